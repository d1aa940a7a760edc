// The mouse wheel scrolls every list of the title, over the list, as a drag of the same distance.
#include <algorithm>

#include "engine/nodes/scroll_view.h"
#include "title/detail_panel.h"
#include "title/help_menu.h"
#include "title/katana_menu.h"
#include "title/zukan_menu.h"
#include "tests/title/title_fixture.h"

using namespace yume;

namespace {

struct TitleWheelTest : TitleTest {
    // Three notches towards the user over the middle of the list, then three back: the list moves
    // 144 points towards its end, or to its end when that is nearer, and back.
    void wheelsBothWays(ScrollView* view, const char* what) {
        ASSERT_TRUE(view) << what;
        const Rect shown = view->getViewRect();
        const Vec2 middle{shown.getMidX(), shown.getMidY()};
        const float top = view->getContentOffset().y;
        ASSERT_LT(top, 0) << what << ": the list is taller than its view";
        headless.wheel(middle, -3);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, std::min(0.0f, top + 3 * Wheel::kNotchPoints)) << what;
        headless.wheel(middle, 3);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << what;
        headless.wheel(middle, 3);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << what << ": the top is the top";
    }
    ScrollView* panelView(int tag) {
        auto* panel = dynamic_cast<DetailPanel*>(title()->getChildByTag(tag));
        return panel ? panel->getScrollView() : nullptr;
    }
};

} // namespace

TEST_F(TitleWheelTest, EveryListOfTheTitleScrollsUnderTheWheel) {
    store("clear_101", 10); // every item of the first character, so its detail opens
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    headless.advance(1);
    wheelsBothWays(t->getMainContents(), "main menu");

    tapButton(t->mainHitList(), TitleScene::kButtonShinki);
    wheelsBothWays(t->getShinkiScrollView(), "new-game list");
    headless.pressBack();

    tapButton(t->mainHitList(), TitleScene::kButtonZukan);
    wheelsBothWays(t->getZukanContents()->getZukanScrollView(), "character collection");
    headless.pressBack();

    tapButton(t->mainHitList(), TitleScene::kButtonKatana);
    ScrollView* items = t->getKatanaContents()->getKatanaScrollView();
    wheelsBothWays(items, "item collection");

    tapButton(t->getKatanaContents()->hitList(), 6111);
    ScrollView* detail = panelView(KatanaMenu::kDetailTag);
    ASSERT_TRUE(detail) << "the item detail";
    const float behind = items->getContentOffset().y;
    headless.wheel({160, 300}, -1);
    EXPECT_FLOAT_EQ(items->getContentOffset().y, behind) << "the list behind an open detail stays";
    headless.pressBack();

    tapButton(t->mainHitList(), TitleScene::kButtonHelp);
    tapButton(t->getHelpContents()->hitList(), 5001);
    wheelsBothWays(panelView(HelpMenu::kDetailTag), "help pages");
}
