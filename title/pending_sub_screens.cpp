// Stand-ins for the collection, settings and help screens until their own files arrive: each an
// empty hidden container; the collections hold an empty scroll view. Nothing relies on more.
#include <vector>

#include "title/help_menu.h"
#include "title/katana_menu.h"
#include "title/setting_menu.h"
#include "title/zukan_menu.h"

using namespace yume;

namespace {

// Links hiddenScreen, which adds the view under this tag, with scrollViewOf, which finds it again;
// the classes' own _scrollView members are not set here.
constexpr int kScrollViewTag = 1;

// The vector is static because callers receive a reference, which must stay valid after the call;
// the screens here share it.
const std::vector<Node*>& noButtons() {
    static const std::vector<Node*> none;
    return none;
}

// Constructs the screen without running its init, so members such as _host keep their null
// defaults. The methods below therefore use none of them.
template <class Screen> Ptr<Screen> hiddenScreen(bool withScrollView) {
    Ptr<Screen> screen(new Screen());
    screen->setVisible(false);
    if (withScrollView) {
        Ptr<ScrollView> view = ScrollView::create({320, 400});
        view->setTouchEnabled(false);
        screen->addChild(view, 0, kScrollViewTag);
    }
    return screen;
}

// The cast is unchecked and relies on this tag being given to nothing but a ScrollView.
ScrollView* scrollViewOf(const Node& screen) { return static_cast<ScrollView*>(screen.getChildByTag(kScrollViewTag)); }

} // namespace

Ptr<ZukanMenu> ZukanMenu::create(TitleScreenHost&) { return hiddenScreen<ZukanMenu>(true); }
ScrollView* ZukanMenu::getZukanScrollView() const { return scrollViewOf(*this); }
const std::vector<Node*>& ZukanMenu::hitList() const { return noButtons(); }
// With an empty hit list there is no button number to pass in, so showing and hiding have nothing
// to do.
void ZukanMenu::showZukan(int) {}
void ZukanMenu::hideZukan() {}

Ptr<KatanaMenu> KatanaMenu::create(TitleScreenHost&) { return hiddenScreen<KatanaMenu>(true); }
ScrollView* KatanaMenu::getKatanaScrollView() const { return scrollViewOf(*this); }
const std::vector<Node*>& KatanaMenu::hitList() const { return noButtons(); }
void KatanaMenu::showKatana(int) {}
void KatanaMenu::hideKatana() {}

Ptr<SettingMenu> SettingMenu::create(TitleScreenHost&) { return hiddenScreen<SettingMenu>(false); }

Ptr<HelpMenu> HelpMenu::create(TitleScreenHost&) { return hiddenScreen<HelpMenu>(false); }
const std::vector<Node*>& HelpMenu::hitList() const { return noButtons(); }
void HelpMenu::showHelp(int) {}
void HelpMenu::hideHelp() {}
