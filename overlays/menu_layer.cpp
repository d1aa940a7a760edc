/*
 * Puts a dimming layer over the match with two buttons and a scrolling list of the yaku. init()
 * sets up the touch order and then calls showButton(), which places the buttons and has
 * addYakuList() hang the list below them. Resuming removes the layer; abandoning silences the
 * audio and hands over to the shared object.
 */
#include "overlays/menu_layer.h"

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/nodes/director.h"
#include "engine/nodes/label.h"
#include "engine/services/audio.h"
#include "overlays/yaku_list_rows.h"
#include "progress/shared_object.h"

using namespace yume;

Ptr<MenuLayer> MenuLayer::create() { return makeInit<MenuLayer>(); }

bool MenuLayer::init() {
    if (!LayerColor::init(Color4B{0, 0, 0, 180}, Director::shared().getWinSize().width,
                          Director::shared().getWinSize().height))
        return false;
    // Set before showButton(), because the list takes its row positions and container size from
    // it.
    _win = Director::shared().getWinSize();
    // The layer swallows whatever touch reaches it, so the buttons and the list must be asked
    // earlier; their priorities are lower numbers for that reason.
    setTouchPriority(kLayerPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    showButton();
    // showButton() returns early when a button image is missing and leaves _buttons null, which
    // makes creation fail here.
    return _buttons != nullptr;
}

namespace {
// A button whose pressed image has "_on" before the extension; the normal image also serves as
// the disabled one.
Ptr<MenuItemSprite> halfButton(const std::string& normal, MenuItem::Callback cb) {
    // "btn_half_chudan.png" gives "btn_half_chudan_on.png". The name must contain a dot, or the
    // second substr throws.
    std::string pressed = normal.substr(0, normal.rfind('.')) + "_on" + normal.substr(normal.rfind('.'));
    return MenuItemImage::create(normal, pressed, std::move(cb), normal);
}
} // namespace

void MenuLayer::showButton() {
    auto resume = halfButton("btn_half_menu_saikai.png", [this](Ref* s) { menuCloseCallback(s); });
    auto abandon = halfButton("btn_half_chudan.png", [this](Ref* s) { buttonTitle(s); });
    if (!resume || !abandon) return;
    resume->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.25f, 0.7f));
    abandon->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.75f, 0.7f));
    _buttons = Menu::create();
    _buttons->addChild(resume, 100);
    _buttons->addChild(abandon, 100);
    addYakuList(abandon->getPositionY());
    _buttons->setPosition(DimensionUtils::convertPointBaseRatio(0, 0));
    _buttons->setTouchPriority(kButtonPriority);
    addChild(_buttons, 2);
}

void MenuLayer::addYakuList(float buttonsY) {
    const float W = _win.width, H = _win.height;
    auto container = Layer::create();
    container->setContentSize(_win);
    const auto& rows = yakuListRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows run down from the container's top, 30 apart: the first centre is at H - 20 and the
        // twelfth (i = 11) at H - 350, which matches kListHeight. Another row or a different
        // spacing means changing that constant too.
        const float y = H - 20 - 30 * static_cast<float>(i);
        auto name = Label::createWithTTF(rows[i].name, "", 14);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(0.1f * W + 8, y);
        container->addChild(name, 200);
        auto value = Label::createWithTTF(rows[i].value, "", 14);
        value->setAnchorPoint({0, 0.5f});
        value->setPosition(0.75f * W, y);
        container->addChild(value, 200);
        const float x0 = 0.1f * W + 100;
        for (const auto& example : rows[i].examples) {
            // An example is either a card picture or, without a frame name, a short text. A card
            // whose sprite cannot be found is left out and the rest of the row stays.
            if (example.cardFrame) {
                if (auto cardImage = LoadData::shared().spriteWithName(example.cardFrame)) {
                    cardImage->setScale(0.3f);
                    cardImage->setPosition(x0 + example.offset, y);
                    container->addChild(cardImage, 10);
                }
            } else {
                auto note = Label::createWithTTF(example.note, "", 10);
                note->setAnchorPoint({0, 0.5f});
                note->setPosition(x0 + example.offset, y);
                container->addChild(note, 200);
            }
        }
    }
    _scrollView = ScrollView::create({W, kListHeight});
    _scrollView->setTouchPriority(kListPriority);
    // Puts the top of the list 70 below the buttons' centre: with buttonsY at 450 the view reaches
    // from 30 to 380.
    _scrollView->setPosition(0, buttonsY - 70 - kListHeight);
    _scrollView->setContainer(container);
    _scrollView->setContentSize(_win);
    // Opens the list at its first row by lining up the container's top with the view's. With H =
    // 568 the offset is -218, so the first row's centre at 548 shows at 330, 20 below the view's
    // top.
    _scrollView->setContentOffset({0, kListHeight - H});
    addChild(_scrollView, 3);
}

bool MenuLayer::keyPressed(Key key) {
    if (key == Key::Escape || key == Key::Enter) menuCloseCallback(nullptr);
    return true;
}

void MenuLayer::menuCloseCallback(Ref*) {
    setTouchEnabled(false);
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    // Kept last, since removal can destroy this layer and no member may be touched afterwards.
    removeFromParentAndCleanup(true);
}

void MenuLayer::buttonTitle(Ref*) {
    auto& audio = AudioEngine::shared();
    audio.stopBackgroundMusic();
    audio.stopAllEffects();
    SharedObject::shared().buttonTitle();
}
