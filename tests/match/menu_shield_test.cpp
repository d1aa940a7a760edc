// The in-match menu opened while a turn runs on: the koi-koi question or the round result that
// comes up beneath it must not answer a tap on the menu, however their buttons' priorities stand.
#include <gtest/gtest.h>

#include "app/dimension_utils.h"
#include "overlays/menu_button_layer.h"
#include "overlays/menu_layer.h"
#include "tests/support/test_resources.h"
#include "turn_fixture.h"
#include "results/score_layer.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// The table with its menu-button overlay, every button with its picture.
struct MenuOverTurn : TurnFixture {
    fixture::Resources res{"menu_shield"};

    MenuOverTurn() {
        res.addAtlas("buttons.plist", {{"btn_half_yaku.png", 60, 30},
                                       {"btn_half_yaku_on.png", 60, 30},
                                       {"btn_half_menu_saikai.png", 140, 48},
                                       {"btn_half_menu_saikai_on.png", 140, 48},
                                       {"btn_half_chudan.png", 140, 48},
                                       {"btn_half_chudan_on.png", 140, 48},
                                       {"btn_half_koikoi.png", 140, 48},
                                       {"btn_half_koikoi_on.png", 140, 48},
                                       {"btn_half_agari.png", 140, 48},
                                       {"btn_half_agari_on.png", 140, 48},
                                       {"btn_half_finish.png", 140, 48},
                                       {"btn_half_finish_on.png", 140, 48},
                                       {"char_img_dummy.png", 200, 240},
                                       {"char_img_name_bg.png", 110, 24}});
        EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("buttons.plist"));
        auto& files = FileUtils::shared();
        files.setResourceRoot(YUME_TEST_FIXTURES);
        files.setWritablePath(writable.string());
        SpriteFrameCache::shared().addSpriteFramesWithFile("cardTexture1.plist");
        scene->showButton();
        EXPECT_NE(buttons(), nullptr);
        scene->_moodBackground = Sprite::create();
        scene->addChild(scene->_moodBackground, 3);
    }

    MenuButtonLayer* buttons() const { return scene->child<MenuButtonLayer>(); }
    MenuLayer* menu() const {
        for (const auto& c : buttons()->getChildren())
            if (auto* m = dynamic_cast<MenuLayer*>(c.get())) return m;
        return nullptr;
    }
    static Vec2 centreOf(const Node* node) {
        const Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    void openMenu() {
        ASSERT_NE(buttons(), nullptr);
        headless.tap(centreOf(buttons()->getYakuButton()));
        ASSERT_NE(menu(), nullptr);
    }
    void resumeFromMenu() {
        headless.tap(centreOf(menu()->getButtonMenu()->getChildren()[0].get()));
        ASSERT_EQ(menu(), nullptr);
    }
    // Where a tap on `point` lands on the menu's yaku list.
    void expectOnTheList(Vec2 point) const {
        EXPECT_TRUE(menu()->getScrollView()->getViewRect().containsPoint(point)) << point.x << "," << point.y;
    }

    // The player captures 104 and forms 猪鹿蝶; the menu opens during the capture, and the
    // koi-koi question comes up beneath it.
    void playersYakuUnderTheMenu() {
        captured(true, {64, 74});
        lay({51, 52, 53}, {104, 11}, {61, 62}, {101, 31});
        touchHand(104);
        openMenu();
        headless.advance(3.65);
        ASSERT_NE(scene->child<KoikoiLayer>(), nullptr);
        ASSERT_NE(menu(), nullptr);
    }
};

} // namespace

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
