// Taps on the title: which menu is showing, which of its buttons was hit, what that button does;
// the menu switches and the back key.
#include <cmath>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "platform/social_setting.h"
#include "progress/shared_object.h"
#include "title/stats_panel.h"
#include "title/title_scene.h"

using namespace yume;

namespace {

// The point in a scroll view's content: the view's scrolling and position taken off.
Vec2 inContent(const ScrollView* view, Vec2 p) {
    // A null view leaves the point unchanged. Otherwise only y is converted: with the view at y
    // 100 and a content offset of -300, a tap at y 250 becomes 250 + 300 - 100 = 450.
    if (!view) return p;
    return {p.x, p.y - view->getContentOffset().y - view->getPositionY()};
}

// Returns the tag of the first button under the point, so list order decides between overlapping
// buttons. Null entries are skipped.
int firstHit(const std::vector<Node*>& hitList, Vec2 p) {
    for (Node* button : hitList)
        if (button && button->getBoundingBox().containsPoint(p)) return button->getTag();
    return TitleScene::kNoButton;
}

bool shown(const Node* node) {
    return node && node->isVisible();
}

void setScrollTouch(ScrollView* view, bool on) {
    if (view) view->setTouchEnabled(on);
}

} // namespace

bool TitleScene::onTouchBegan(Touch* touch) {
    // The start point is kept because onTouchEnded() needs it both to measure the movement and to
    // look up the button.
    _touch_point = touch->getLocation();
    return true;
}

void TitleScene::onTouchEnded(Touch* touch) {
    const Vec2 end = touch->getLocation();
    // Only vertical travel separates a tap from a scroll, so a purely sideways drag still counts
    // as a tap. The lookup must run before _touch_point is overwritten: the button hit is the one
    // where the finger went down, not where it lifted.
    if (std::fabs(end.y - _touch_point.y) < kTapThreshold) buttonSwitcher();
    _touch_point = end;
}

bool TitleScene::mainMenuVisible() const {
    return shown(_main_contents.get());
}
bool TitleScene::shinkiVisible() const {
    return shown(_shinki_contents.get());
}

int TitleScene::buttonAt(Vec2 p) const {
    if (mainMenuVisible() || shinkiVisible()) {
        // While level buttons exist they take the whole tap. One that misses them gives kNoButton
        // and never reaches the menu behind. They are tested with the unconverted point, as they
        // do not scroll with the list.
        if (!_levelButtons.empty()) return firstHit(_levelButtons, p);
        if (mainMenuVisible()) return firstHit(_mainButtons, inContent(_main_contents.get(), p));
        return firstHit(_shinkiButtons, inContent(_scrollview_shinki.get(), p));
    }
    if (shown(_zukan_contents.get()))
        return firstHit(_zukan_contents->hitList(), inContent(_zukan_contents->getZukanScrollView(), p));
    if (shown(_katana_contents.get()))
        return firstHit(_katana_contents->hitList(), inContent(_katana_contents->getKatanaScrollView(), p));
    // The help list is tested without conversion, unlike the two scrolling collections above. With
    // no known menu showing, a tap ends as kNoButton and dispatchButton() ignores it.
    if (shown(_help_contents.get())) return firstHit(_help_contents->hitList(), p);
    return kNoButton;
}

void TitleScene::buttonSwitcher() {
    // Touches arrive in scene coordinates already.
    const int btnNo = buttonAt(_touch_point);
    log("#### btn_no %d", btnNo);
    dispatchButton(btnNo);
}

void TitleScene::dispatchButton(int btnNo) {
    // Each base owns a block of 1000 numbers: ZukanMenu::kButtonBase is 4000, so 4000 to 4999 are
    // its plates. The fixed buttons are matched first in the switch, so these ranges see only what
    // is left.
    auto in = [btnNo](int base) { return btnNo >= base && btnNo < base + 1000; };
    switch (btnNo) {
    case kNoButton:
        return;
    case kButtonShinki:
        buttonShinki();
        return;
    case kButtonSaikai:
        gameRestart();
        return;
    case kButtonZukan:
        buttonZukan();
        return;
    case kButtonRanking:
        SocialSetting::openRanking();
        return;
    case kButtonSetting:
        buttonSetting();
        return;
    case kButtonHelp:
        buttonHelp();
        return;
    case kButtonKatana:
        buttonKatana();
        return;
    case kButtonGamefeat:
        SharedObject::shared().buttonGamefeat();
        return;
    default:
        break;
    }
    if (in(kShinkiCharBase)) {
        // The offset from the base is the character number, stored before showLevel() runs. The
        // main menu's characters have a base of their own but end in the same field.
        _char_no = btnNo - kShinkiCharBase;
        // The new-game list stops scrolling once a character is picked from it; a pick from the
        // main menu leaves that list's touch setting alone.
        if (shinkiVisible()) setScrollTouch(_scrollview_shinki.get(), false);
        showLevel();
    } else if (in(ZukanMenu::kButtonBase)) {
        // The collection screens get the whole button number, base included, not the offset.
        if (_zukan_contents) _zukan_contents->showZukan(btnNo);
    } else if (in(HelpMenu::kButtonBase)) {
        log("ヘルプ詳細表示");
        if (_help_contents) _help_contents->showHelp(btnNo);
    } else if (in(KatanaMenu::kButtonBase)) {
        if (_katana_contents) _katana_contents->showKatana(btnNo);
    } else if (in(kMainCharBase)) {
        _char_no = btnNo - kMainCharBase;
        showLevel();
    } else if (in(kLevelBase)) {
        // The level arrives in a later tap than the character, so _char_no still holds the earlier
        // choice here.
        _enemy_level = btnNo - kLevelBase;
        checkSaikai();
    }
}

// ---- menu switching ----

namespace {

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace

// The lists opened from the main menu: the main menu and the new-game list hide, the list shows
// and its scroll view takes touches.
void TitleScene::openList(Node* list, ScrollView* view) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    show(_main_contents.get(), false);
    show(_shinki_contents.get(), false);
    // Showing comes after hiding because the list may be _shinki_contents itself, which was hidden
    // just above. In the other order the new-game list would never appear.
    show(list, true);
    setScrollTouch(view, true);
}

void TitleScene::buttonShinki() {
    openList(_shinki_contents.get(), _scrollview_shinki.get());
}

void TitleScene::buttonZukan() {
    // The check belongs here because the scroll view is fetched through the pointer before
    // openList() can test anything. Without the collection the tap does nothing: no sound, and the
    // current menu stays up.
    if (_zukan_contents) openList(_zukan_contents.get(), _zukan_contents->getZukanScrollView());
}

void TitleScene::buttonKatana() {
    if (_katana_contents) openList(_katana_contents.get(), _katana_contents->getKatanaScrollView());
}

void TitleScene::buttonSetting() {
    AudioEngine::shared().playEffect("se_tap.mp3");
    show(_main_contents.get(), false);
    show(_shinki_contents.get(), false);
    show(_zukan_contents.get(), false);
    show(_setting_contents.get(), true);
}

void TitleScene::buttonHelp() {
    AudioEngine::shared().playEffect("se_tap.mp3");
    show(_main_contents.get(), false);
    show(_shinki_contents.get(), false);
    show(_zukan_contents.get(), false);
    show(_setting_contents.get(), false);
    show(_help_contents.get(), true);
}

void TitleScene::showMainMenuOnly() {
    show(_main_contents.get(), true);
    for (Node* menu :
         std::initializer_list<Node*>{_shinki_contents.get(), _zukan_contents.get(), _katana_contents.get(),
                                      _setting_contents.get(), _help_contents.get()})
        show(menu, false);
    // Undoes what openList() switched on, so a list takes scroll touches only after it is opened
    // again. The main menu's own scroll touch is not changed here; keyBackClicked() turns it on
    // itself.
    setScrollTouch(_scrollview_shinki.get(), false);
    if (_zukan_contents) setScrollTouch(_zukan_contents->getZukanScrollView(), false);
    if (_katana_contents) setScrollTouch(_katana_contents->getKatanaScrollView(), false);
}

void TitleScene::buttonMenu() {
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    showMainMenuOnly();
}

void TitleScene::keyBackClicked() {
    if (!_started) {
        keyBackWhileChecking();
        return;
    }
    // This has to come before the main menu test: the level panel can be open while the main menu
    // is still visible, and the key would then end the application instead of closing the panel.
    if (getChildByTag(kTagLevelPanel)) {
        hideLevel();
        return;
    }
    if (mainMenuVisible()) {
        log("#### title: back key on the main menu, ending");
        Director::shared().end();
        return;
    }
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    // Detail panels are children of this layer, found by tag, so hiding the menus would not take
    // them away. Any that are open are removed before the main menu returns.
    for (int panel : {KatanaMenu::kDetailTag, HelpMenu::kDetailTag, ZukanMenu::kDetailTag, stats_panel::kTag})
        if (Node* open = getChildByTag(panel)) open->removeFromParent();
    showMainMenuOnly();
    setScrollTouch(_main_contents.get(), true);
    // Title touches are off while a detail panel is open. Since the panel was removed here
    // directly, they must be turned on again here or the main menu would ignore taps.
    setTitleTouchEnabled(true);
}

// Before the menus are up the title is waiting for the version check: the key ends the
// application, as it does on the main menu. A dialog the check opens holds the keys itself.
void TitleScene::keyBackWhileChecking() {
    log("#### title: back key while waiting for the server, ending");
    Director::shared().end();
}
