// The settings and help screens: the switches and what they store, the guides and their pages.
#include "tests/title/screens_fixture.h"
#include "title/detail_panel.h"

using namespace yume;

namespace {

// Null comes back both when no child has the tag and when the child is not a toggle, as
// dynamic_cast passes a null pointer through. Callers that go on to use the toggle directly assert
// it first.
MenuItemToggle* toggleOf(SettingMenu* menu, int tag) {
    return dynamic_cast<MenuItemToggle*>(menu->getButtons()->getChildByTag(tag));
}

// The normal image of the state a toggle shows.
Node* shownImage(MenuItemToggle* toggle) {
    // A null toggle, or a selected item that is no sprite item, ends in null here instead of a
    // crash, so a lookup can be passed straight in.
    auto* item = toggle ? dynamic_cast<MenuItemSprite*>(toggle->getSelectedItem()) : nullptr;
    return item ? item->getNormalImage() : nullptr;
}

// Searches direct children in order and stops at the first Menu, so the result depends on the
// order in which a screen adds its menus. The tests take that menu's first child as the back or
// close button.
Menu* menuOf(Node* node) {
    for (auto& c : node->getChildren())
        if (auto* m = dynamic_cast<Menu*>(c.get())) return m;
    return nullptr;
}

} // namespace

TEST_F(ScreensTest, SettingsLayout) {
    SettingMenu* setting = show(SettingMenu::create(*title));
    // One below the other from h − 60 − back height − 30, each the previous height + 20 lower.
    struct Row {
        int tag;
        float centreY;
    } rows[] = {{10, 442}, {11, 366}, {12, 290}, {SettingMenu::kSpeedTag, 214}, {6, 138},
                {SettingMenu::kStatsTag, 62}};
    for (const Row& r : rows) {
        Node* item = setting->getButtons()->getChildByTag(r.tag);
        // The assert ends the test before the null item is dereferenced for its box.
        ASSERT_TRUE(item) << r.tag;
        const Rect box = item->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMidX(), 160) << r.tag;
        EXPECT_FLOAT_EQ(box.getMidY(), r.centreY) << r.tag;
    }
    EXPECT_TRUE(childrenShowing(setting, "title_bg_mask.png").size() == 1);
    Node* back = menuOf(setting)->getChildren().at(0).get();
    EXPECT_EQ(back->getBoundingBox().origin, Vec2(10, 520));
}

TEST_F(ScreensTest, EachSwitchOpensInItsStoredStateAndOneTapFlipsAndStoresIt) {
    struct Case {
        int tag;
        const char* key;
        const char* onFrame;
        const char* offFrame;
    } cases[] = {
        {10, "is_enable_bgm", "btn_full_setting_bgm_on.png", "btn_full_setting_bgm_off.png"},
        {11, "is_enable_se", "btn_full_setting_se_on.png", "btn_full_setting_se_off.png"},
        {12, "is_enable_vibe", "btn_full_setting_vibe_on.png", "btn_full_setting_vibe_off.png"},
    };
    for (const Case& c : cases) {
        // Stored before the menu is created, since the state it opens in is what the next check
        // reads.
        UserDefault::shared().setBoolForKey(c.key, false);
        Ptr<SettingMenu> setting = SettingMenu::create(*title);
        show(setting);
        MenuItemToggle* toggle = toggleOf(setting.get(), c.tag);
        ASSERT_TRUE(toggle) << c.key;
        EXPECT_TRUE(shows(shownImage(toggle), c.offFrame)) << c.key;

        tapOn(toggle);
        EXPECT_TRUE(shows(shownImage(toggle), c.onFrame)) << c.key;
        // A second store on the same path sees what is on the disk, not what the shared store
        // holds in memory. The test never flushes, so the tap itself must have written it. The
        // default is the opposite of the expected value, here and after the second tap, so a
        // missing key fails too.
        UserDefault fresh(UserDefault::shared().path());
        EXPECT_TRUE(fresh.getBoolForKey(c.key, false)) << c.key;

        tapOn(toggle);
        EXPECT_TRUE(shows(shownImage(toggle), c.offFrame)) << c.key;
        EXPECT_FALSE(UserDefault(UserDefault::shared().path()).getBoolForKey(c.key, true)) << c.key;
        // Removed before the next pass, so that its taps meet one settings screen and not a stack
        // of them.
        setting->removeFromParent();
    }
}

// The speed row opens on the stored speed (anything else reads as normal) and each tap moves on
// to the next, written to the disk at once; after fastest comes normal again.
TEST_F(ScreensTest, TheSpeedRowCyclesNormalFastFastestAndStoresEachAtOnce) {
    const char* const frames[] = {"btn_full_setting_speed_normal.png", "btn_full_setting_speed_fast.png",
                                  "btn_full_setting_speed_fastest.png"};
    struct Case {
        int stored;
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}};
    // Stored 7 and −1 lie outside 0 to 2 and open on frame 0, then cycle from there like a stored
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserDefault::shared().setIntegerForKey("game_speed", c.stored);
        Ptr<SettingMenu> setting = SettingMenu::create(*title);
        show(setting);
        MenuItemToggle* row = toggleOf(setting.get(), SettingMenu::kSpeedTag);
        ASSERT_TRUE(row);
        EXPECT_TRUE(shows(shownImage(row), frames[c.shown]));
        for (int tap = 1; tap <= 3; ++tap) {
            tapOn(row);
            // Three taps make a full round from any start: a row opening on 2 goes to (2 + 1) % 3
            // = 0, then 1, then 2 again.
            const int now = (c.shown + tap) % 3;
            EXPECT_TRUE(shows(shownImage(row), frames[now])) << tap;
            // The default −5 is no valid speed, so a key missing from the disk cannot pass for
            // one.
            EXPECT_EQ(UserDefault(UserDefault::shared().path()).getIntegerForKey("game_speed", -5), now) << tap;
        }
        setting->removeFromParent();
    }
}

TEST_F(ScreensTest, MusicSwitchedOnAtOnceAndTheOtherSwitchesLeftAlone) {
    UserDefault::shared().setBoolForKey("is_enable_bgm", false);
    // Silenced first, so the volume of 1 below has to come from the tap.
    audio->setBackgroundMusicVolume(0);
    SettingMenu* setting = show(SettingMenu::create(*title));
    EXPECT_TRUE(shows(shownImage(toggleOf(setting, 10)), "btn_full_setting_bgm_off.png"));
    EXPECT_TRUE(shows(shownImage(toggleOf(setting, 11)), "btn_full_setting_se_on.png"));
    tapOn(toggleOf(setting, 10));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1);
    UserDefault fresh(UserDefault::shared().path());
    EXPECT_TRUE(fresh.getBoolForKey("is_enable_bgm", false));
    // With true as the default, these two pass whether the key is missing or true; a stored false
    // is what would fail them.
    EXPECT_TRUE(fresh.getBoolForKey("is_enable_se", true));
    EXPECT_TRUE(fresh.getBoolForKey("is_enable_vibe", true));
}

TEST_F(ScreensTest, TheReviewButtonOpensTheStorePageAndTheBackButtonLeaves) {
    SettingMenu* setting = show(SettingMenu::create(*title));
    tapOn(setting->getButtons()->getChildByTag(SettingMenu::kReviewTag));
    EXPECT_EQ(hostCalls->count("rateAndReviewApp"), 1);
    // The same key set to 1 keeps the title's review prompt away in title_flow_test.cpp.
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("btn_review", 0), 1);
    tapOn(menuOf(setting)->getChildren().at(0).get());
    EXPECT_EQ(title->backTaps, 1);
}

struct HelpTest : ScreensTest {
    void SetUp() override {
        // The base set-up runs first because the page files go into its resource directory. Each
        // guide gets 11 files, as many as the longest one shows, so the shorter guides' counts
        // cannot come from files running out.
        ScreensTest::SetUp();
        // Pages 150 x 200 points as files of their own.
        for (int guide = 1; guide <= 3; ++guide)
            for (int page = 1; page <= 11; ++page)
                fixture::savePng(res.dir / ("help_" + std::to_string(guide) + "_" + std::to_string(page) + ".jpg"),
                                 150, 200, 0xffffffff);
    }
    // Null until showHelpScreen() has run; tests call that before they use it.
    HelpMenu* help = nullptr;
    HelpMenu* showHelpScreen() {
        help = show(HelpMenu::create(*title));
        title->help = help;
        return help;
    }
    // The page sprites of the open panel, bottom first, by page number.
    std::vector<Node*> pages() {
        std::vector<Node*> out;
        // No panel and a panel without a scroll view both give an empty list, so a test expecting
        // zero pages must check for the panel separately.
        auto* detail = dynamic_cast<DetailPanel*>(panel(HelpMenu::kDetailTag));
        if (detail && detail->getScrollView())
            for (auto& c : detail->getScrollView()->getContainer()->getChildren()) out.push_back(c.get());
        return out;
    }
};

TEST_F(HelpTest, IndexLayout) {
    showHelpScreen();
    const auto& hits = help->hitList();
    // Guards the indexing by i below.
    ASSERT_EQ(hits.size(), 3u);
    struct Row {
        int tag;
        const char* frame;
        float centreY;
    } rows[] = {{5000, "btn_full_help_asobikata.png", 442},
                {5001, "btn_full_help_sousa.png", 376},
                {5002, "btn_full_help_koikoi.png", 310}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i]->getTag(), rows[i].tag);
        EXPECT_TRUE(shows(hits[i], rows[i].frame)) << rows[i].frame;
        EXPECT_FLOAT_EQ(hits[i]->getBoundingBox().getMidX(), 160);
        EXPECT_FLOAT_EQ(hits[i]->getBoundingBox().getMidY(), rows[i].centreY);
    }
    EXPECT_TRUE(childrenShowing(help, "lbl_help.jpg").size() == 1);
}

TEST_F(HelpTest, GuideTwoShowsExactlyFivePagesPageOneOnTop) {
    showHelpScreen();
    // Index 1 is the button tagged 5001, the second guide.
    tapOn(help->hitList()[1]);
    auto* detail = dynamic_cast<DetailPanel*>(panel(HelpMenu::kDetailTag));
    ASSERT_TRUE(detail);
    EXPECT_FALSE(title->isTouchEnabled());
    auto stack = pages();
    ASSERT_EQ(stack.size(), 5u);
    for (size_t i = 0; i < stack.size(); ++i) {
        EXPECT_EQ(stack[i]->getTag(), 5 - static_cast<int>(i)); // page 5 at the bottom
        // x centres a page: (320 − 150) / 2 = 85. Each step up is a 200 point page plus a gap of
        // 10, which puts page 1 at 840.
        EXPECT_EQ(stack[i]->getBoundingBox().origin, Vec2(85, 210.0f * static_cast<float>(i)));
    }
    ScrollView* view = detail->getScrollView();
    EXPECT_EQ(view->getPosition(), Vec2(0, 50));
    EXPECT_FLOAT_EQ(view->getViewSize().height, 568 - 60 - 40 - 40);
    EXPECT_FLOAT_EQ(view->getScrollContentSize().height, 5 * 200 + 4 * 10 + 20);
    // Page 1 at the top of the view.
    const float pageOneTop = stack[4]->getBoundingBox().getMaxY() + view->getContentOffset().y;
    EXPECT_LE(pageOneTop, view->getViewSize().height);
    EXPECT_GE(pageOneTop, view->getViewSize().height - 20);

    help->hideHelp();
    EXPECT_EQ(panel(HelpMenu::kDetailTag), nullptr);
    EXPECT_TRUE(title->isTouchEnabled());
    EXPECT_TRUE(help->isVisible()); // the index stays
}

TEST_F(HelpTest, PageCountsOfTheGuidesAndAnUnknownGuide) {
    showHelpScreen();
    struct Case {
        int btn;
        // 5003 belongs to no guide: the panel still opens, without pages, and must close like the
        // others.
        size_t pages;
    } cases[] = {{5000, 11}, {5001, 5}, {5002, 9}, {5003, 0}};
    for (const Case& c : cases) {
        help->showHelp(c.btn);
        ASSERT_TRUE(panel(HelpMenu::kDetailTag)) << c.btn;
        EXPECT_EQ(pages().size(), c.pages) << c.btn;
        // Closed each time, so the next lookup by the same tag cannot find the previous guide's
        // panel.
        help->hideHelp();
    }
}

// Dragging the pages scrolls them; the close button answers a tap.
TEST_F(HelpTest, DraggingThePagesScrollsThem) {
    showHelpScreen();
    help->showHelp(5000);
    auto* detail = dynamic_cast<DetailPanel*>(panel(HelpMenu::kDetailTag));
    ASSERT_TRUE(detail);
    ScrollView* view = detail->getScrollView();
    const float top = view->getContentOffset().y;
    // The finger goes up 100 points and the offset grows by as much. The 11 pages make a content
    // of 11 × 200 + 10 × 10 + 20 = 2320 against a view of 428, so the drag stays well short of the
    // end.
    headless.drag({160, 200}, {160, 300});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top + 100);

    EXPECT_TRUE(panel(HelpMenu::kDetailTag));
    // The tap takes the panel off the title, so detail and view are not used after it.
    tapOn(menuOf(detail)->getChildren().at(0).get());
    EXPECT_EQ(panel(HelpMenu::kDetailTag), nullptr);
}
