// The in-match menu opened while a turn runs on: the koi-koi question or the round result that
// comes up beneath it must not answer a tap on the menu, however their buttons' priorities stand.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "results/score_layer.h"

using namespace yume;
namespace keys = progress::keys;

TEST(MenuOverTheMatch, TheKoikoiQuestionBeneathTheMenuTakesNoTap) {
    struct Case {
        const char* what;
        Vec2 (*button)(KoikoiLayer*);
    };
    const Case cases[] = {
        {"こいこい", [](KoikoiLayer* k) { return MenuOverTurn::centreOf(k->getKoikoiButton()); }},
        {"あがり", [](KoikoiLayer* k) { return MenuOverTurn::centreOf(k->getAgariButton()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuOverTurn f;
        f.playersYakuUnderTheMenu();
        KoikoiLayer* question = f.scene->child<KoikoiLayer>();
        const Vec2 button = c.button(question);
        f.expectOnTheList(button);

        f.headless.tap(button);
        f.headless.advance(1.5);
        EXPECT_EQ(f.scene->child<KoikoiLayer>(), question);
        EXPECT_EQ(progress::get(keys::kMissionKoikoi), 0);
        EXPECT_EQ(f.scene->roundState().koikoi, 0);
        EXPECT_EQ(f.scene->getRoundResult(), 0);
        EXPECT_EQ(f.scene->child<ScoreLayer>(), nullptr);

        // The menu's own list and buttons still answer; once it is closed the question does.
        ScrollView* list = f.menu()->getScrollView();
        const Vec2 before = list->getContentOffset();
        const Rect view = list->getViewRect();
        f.headless.drag({160, view.getMinY() + 5}, {160, view.getMinY() + 105});
        EXPECT_EQ(list->getContentOffset(), before + Vec2(0, 100));
        f.resumeFromMenu();
        f.headless.tap(button);
        EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
    }
}

TEST(MenuOverTheMatch, TheComputersRoundResultBeneathTheMenuIsNotDismissed) {
    MenuOverTurn f;
    f.scene->roundState().charNo = 7;
    f.scene->roundState().bigYaku = true; // the computer stops at once
    f.captured(false, {64, 74});
    f.lay({51, 52, 53}, {11, 21}, {104, 121}, {101, 31});
    f.scene->roundState().phase = match::Phase::BetweenTurns; // the player's turn is over
    f.scene->turnChange();
    f.openMenu();
    f.headless.advance(30);
    ScoreLayer* result = f.scene->child<ScoreLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(f.scene->getRoundResult(), 2);
    MenuItem* next = result->getButton(ScoreLayer::kTagContinue);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isVisible());
    const Vec2 nextAt = MenuOverTurn::centreOf(next);
    f.expectOnTheList(nextAt);

    const size_t dealtBefore = f.scene->_cardAllList.size();
    f.headless.tap(nextAt);
    f.headless.advance(1.0);
    EXPECT_EQ(f.scene->child<ScoreLayer>(), result);
    EXPECT_EQ(f.scene->_cardAllList.size(), dealtBefore); // no next round dealt
    EXPECT_NE(f.menu(), nullptr);

    f.resumeFromMenu();
    f.headless.tap(nextAt);
    EXPECT_EQ(f.scene->child<ScoreLayer>(), nullptr);
}
