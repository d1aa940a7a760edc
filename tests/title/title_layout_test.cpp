// What the title shows, compared with the layout's own numbers: the scene's layers, the main
// menu from the bottom up, the record, the new-game list and the level panel. Sizes of the
// generated pack's frames, in points: half buttons 140x48, full buttons 280x56, plates 300x80,
// the picture 270x330, a picture cell 90x110, the close button 40x40.
#include <cmath>

#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "tests/title/title_fixture.h"

using namespace yume;

namespace {

// One expected placement. A z of -1 means the z-order isn't compared, so a table entry can leave
// it open but can't ask for a real z-order of -1.
struct Placed {
    const char* what;
    const Node* node;
    Vec2 anchor, position;
    int z;
};

// The null check comes first because the lines below dereference the node. An ASSERT in a helper
// leaves just the helper, so a missing node fails its own entry and the caller's loop goes on to
// the next one.
void expectPlaced(const Placed& p, double tolerance = 0.01) {
    ASSERT_TRUE(p.node) << p.what;
    EXPECT_NEAR(p.node->getAnchorPoint().x, p.anchor.x, 1e-4) << p.what;
    EXPECT_NEAR(p.node->getAnchorPoint().y, p.anchor.y, 1e-4) << p.what;
    EXPECT_NEAR(p.node->getPositionX(), p.position.x, tolerance) << p.what;
    EXPECT_NEAR(p.node->getPositionY(), p.position.y, tolerance) << p.what;
    if (p.z != -1) {
        EXPECT_EQ(p.node->getLocalZOrder(), p.z) << p.what;
    }
}

// The labels of a node's children, bottom first.
std::vector<const Label*> labelsOf(const Node* parent) {
    std::vector<const Label*> labels;
    // Looks at direct children and no deeper, in child order, so a label inside a plate or a band
    // isn't picked up. The record check below indexes the result and depends on this order.
    for (const auto& child : parent->getChildren())
        if (auto* label = dynamic_cast<const Label*>(child.get())) labels.push_back(label);
    return labels;
}

} // namespace

TEST_F(TitleTest, TheSceneLayersAndTheMainMenuFromTheBottomUp) {
    // These values are stored before launch() so that the title finds them when it builds the
    // record; each comes back below in its row, such as 3 wins and 2 losses as one text.
    store("player_level", 5);
    store("win_count", 3);
    store("lose_count", 2);
    store("total_monsuu", 1234);
    store("mission_renshou", 2);
    store("max_renshou", 7);
    store("cnt_gokou_total", 1);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->isStarted());

    ScrollView* main = t->getMainContents();
    ASSERT_TRUE(main);
    // The view starts 50 above the bottom and is 518 high, so its upper edge is at 568, the top of
    // the screen.
    EXPECT_EQ(main->getPosition(), Vec2(0, 50));
    EXPECT_EQ(main->getViewSize(), Size(640, 518));
    EXPECT_EQ(main->getTouchPriority(), -1002);
    EXPECT_EQ(main->getLocalZOrder(), 10);
    EXPECT_TRUE(main->isVisible());
    // Scrolled so that the top of the content is at the top of the view.
    const float height = main->getScrollContentSize().height;
    // The offset is the view height less the content height, negative when the content is taller:
    // a content of 1000 would give 518 − 1000 = −482. An offset of 0 would show the bottom end.
    EXPECT_FLOAT_EQ(main->getContentOffset().y, 518 - height);

    const auto& hits = t->mainHitList();
    // Gives null when the list holds no button of that number, which the resume check further down
    // relies on.
    auto at = [&](int btnNo) { return TitleTest::button(hits, btnNo); };
    // Button anchors are at the bottom edge, so a row's y is the y of the row below plus that
    // row's height plus a gap of 15: ranking is at 10 + 48 + 15 = 73 and the collection at 73 + 56
    // + 15 = 144.
    const float ranking = 10 + 48 + 15, zukan = ranking + 56 + 15;
    const Placed table[] = {
        {"background", childShowing(t, "background_seijika.jpg"), {0.5f, 0.5f}, {160, 284}, 1},
        {"header", childShowing(t, "bg_title_header_parts.png"), {0.5f, 1}, {160, 558}, 5},
        {"footer", childShowing(t, "bg_title_footer_parts.png"), {0.5f, 0}, {160, 0}, 5},
        {"doors", t->getFusuma(), {0, 0}, {0, 0}, 100001},
        {"settings", at(1012), {0.5f, 0}, {80, 10}, -1},
        {"help", at(1013), {0.5f, 0}, {240, 10}, -1},
        {"ranking", at(1011), {0.5f, 0}, {160, ranking}, -1},
        {"collection", at(1009), {0.5f, 0}, {160, zukan}, -1},
    };
    for (const Placed& p : table)
        expectPlaced(p);
    // The stains have drifted for one frame since they were placed.
    const Placed stains[] = {
        {"stain 0", childShowing(t, "bg_yogore_0.png"), {0, 0.5f}, {32, 284}, 2},
        {"stain 1", childShowing(t, "bg_yogore_1.png"), {0, 0.5f}, {160, 397.6f}, 2},
        {"stain 2", childShowing(t, "bg_yogore_2.png"), {0, 0.5f}, {224, 170.4f}, 2},
    };
    // Half a point of slack covers that drift. The expected places are fractions of the 320 x 568
    // area: stain 1 is at 0.5 × 320 = 160 and 0.7 × 568 = 397.6.
    for (const Placed& p : stains)
        expectPlaced(p, 0.5);
    EXPECT_FALSE(t->getChildByTag(TitleScene::kTagDataLoading))
        << "the loading sprite goes when the title starts";

    // The record: eight rows bottom to top, names at 0.1 w left-aligned, values at 0.9 w.
    const std::vector<std::pair<std::string, std::string>> record = {
        {"五光成立回数", "1 回"},  {"最高連勝回数", "7 回"}, {"連勝回数", "2 回"},   {"勝敗数", "3 勝 2 敗"},
        {"総獲得文数", "1234 文"}, {"所持文数", "24 文"},    {"次のレベルまで", ""}, {"レベル", "5"},
    };
    // Eight rows of two labels after the two of the term make 18. The size is asserted before any
    // indexing, and it also fails if something else puts a label straight into the container.
    std::vector<const Label*> labels = labelsOf(main->getContainer());
    // The term of the day (description, then term) comes first.
    ASSERT_EQ(labels.size(), 2 + 2 * record.size());
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 12);
    EXPECT_FLOAT_EQ(labels[1]->getFontSize(), 18);
    // Starts from the term's label, so the lowest row of the record is also checked to lie above
    // the term of the day.
    float previousY = labels[1]->getPositionY();
    // Labels come in pairs, name before value: row 0 is labels 2 and 3, row 7 is labels 16 and 17.
    for (size_t i = 0; i < record.size(); ++i) {
        const Label* name = labels[2 + 2 * i];
        const Label* value = labels[3 + 2 * i];
        EXPECT_EQ(name->getString(), record[i].first);
        // An empty expected text leaves the value's wording open; its anchor and position are
        // still checked below.
        if (!record[i].second.empty()) {
            EXPECT_EQ(value->getString(), record[i].second) << record[i].first;
        }
        EXPECT_FLOAT_EQ(name->getFontSize(), 14);
        EXPECT_EQ(name->getAnchorPoint(), Vec2(0, 0));
        EXPECT_FLOAT_EQ(name->getPositionX(), 32);
        EXPECT_EQ(value->getAnchorPoint(), Vec2(1, 0));
        EXPECT_FLOAT_EQ(value->getPositionX(), 288);
        EXPECT_FLOAT_EQ(value->getPositionY(), name->getPositionY());
        EXPECT_GT(name->getPositionY(), previousY) << "rows climb";
        previousY = name->getPositionY();
    }

    // The season's six opponents, the first entry on top, then new game and resume, then the logo.
    std::vector<const Node*> plates;
    // Collected from 106 down to 101 so that index 0 is the lowest plate and back() is the
    // highest, the one the new-game button is measured from.
    for (int charNo = 106; charNo >= 101; --charNo)
        plates.push_back(at(7000 + charNo));
    for (size_t i = 0; i < plates.size(); ++i) {
        ASSERT_TRUE(plates[i]) << i;
        // The lowest plate has no plate under it to measure from. The others are 90 apart: a plate
        // of 80 and a gap of 10.
        if (i > 0) {
            EXPECT_FLOAT_EQ(plates[i]->getPositionY(), plates[i - 1]->getPositionY() + 80 + 10);
        }
    }
    const Node* shinki = at(1001);
    ASSERT_TRUE(shinki);
    // New game and resume share one row, centred at a quarter and three quarters of the width, 80
    // and 240. The loop above has already asserted that plates.back() isn't null.
    expectPlaced({"new game", shinki, {0.5f, 0}, {80, plates.back()->getPositionY() + 80 + 15}, -1});
    EXPECT_FALSE(at(1002)) << "no saved match: the resume button is not a button";
    // The greyed resume picture isn't in the hit list, so it has to be found by its frame name
    // instead of a button number.
    const Node* resumeOff = childShowing(main->getContainer(), "btn_half_saikai_off.png");
    expectPlaced({"resume (off)", resumeOff, {0.5f, 0}, {240, shinki->getPositionY()}, -1});
    const Node* logo = childShowing(main->getContainer(), "title_logo.png");
    expectPlaced({"logo", logo, {0.5f, 0}, {160, shinki->getPositionY() + 48 + 15}, -1});
    // The content ends 165 above the logo's lower edge. This ties the scroll height to the topmost
    // item, so anything that moves the stack must move the height with it.
    EXPECT_FLOAT_EQ(height, logo->getPositionY() + 120 + 45);
    EXPECT_FALSE(childShowing(main->getContainer(), "lbl_noma_bg.jpg")) << "season 1 has no season label";
}

// A stored clear of 1 gives the "new" badge, 10 the "clear" badge and a value between them, here
// 4, no badge.
TEST_F(TitleTest, PlatesCarryTheBadgeOfTheirClears) {
    store("clear_101", 1);
    store("clear_102", 4);
    store("clear_103", 10);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    struct Case {
        int charNo;
        const char* badge; // nullptr: none
    };
    for (const Case& c : {Case{101, "icon_new.png"}, Case{102, nullptr}, Case{103, "icon_clear.png"}}) {
        // The same character has a plate in both lists under different numbers, 7101 in the main
        // menu and 3101 in the new-game list, and both must carry the same badge.
        for (const auto* list : {&t->mainHitList(), &t->shinkiHitList()}) {
            const int base = list == &t->mainHitList() ? 7000 : 3000;
            const Node* plate = button(*list, base + c.charNo);
            ASSERT_TRUE(plate) << c.charNo;
            // With no badge expected, this looks for the "new" icon and the branch below looks for
            // the "clear" icon too, so that neither may be present.
            const Node* badge = childShowing(plate, c.badge ? c.badge : "icon_new.png");
            if (!c.badge) {
                EXPECT_FALSE(badge) << c.charNo;
                EXPECT_FALSE(childShowing(plate, "icon_clear.png")) << c.charNo;
                continue;
            }
            // The badge's right edge is 5 inside the 300 wide plate. It is anchored at 0.7 of its
            // height on the plate's top edge, so 30 percent of it stands out above the plate.
            expectPlaced({c.badge, badge, {1, 0.7f}, {295, 80}, -1});
        }
    }
}

TEST_F(TitleTest, TheNewGameListHoldsTheSeasonUnderItsBackButton) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    Node* shinki = t->getShinkiContents();
    ScrollView* view = t->getShinkiScrollView();
    ASSERT_TRUE(shinki && view);
    EXPECT_FALSE(shinki->isVisible());
    EXPECT_EQ(shinki->getLocalZOrder(), 20);
    // The list is built at launch but hidden, and its touch stays off so that it can't take drags
    // meant for the main menu.
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(view->getPosition(), Vec2(0, 50));
    // Visible height − 50 − the back button's 36 − 30.
    EXPECT_FLOAT_EQ(view->getViewSize().height, 568 - 50 - 36 - 30);
    const auto& hits = t->shinkiHitList();
    ASSERT_EQ(hits.size(), 6u);
    // Last entry first from y = 10, so the first entry ends on top; content height = top + 20.
    for (int i = 0; i < 6; ++i) {
        // Counts down from 3106: i = 0 is the plate at y = 10, i = 5 is 3101 at y = 460.
        const Node* plate = button(hits, 3000 + 106 - i);
        ASSERT_TRUE(plate) << i;
        EXPECT_FLOAT_EQ(plate->getPositionY(), 10 + 90.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(view->getScrollContentSize().height, 10 + 6 * 90 + 20);
    // With a view of 452 and a content of 570 the offset is −118, which shows the first entry at
    // the top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y,
                    view->getViewSize().height - view->getScrollContentSize().height);
    expectPlaced({"heading", childShowing(shinki, "lbl_shinki.jpg"), {0.5f, 0.5f}, {160, 538}, -1});
}

TEST_F(TitleTest, TheLevelPanelOffersTheBeatenLevelsAndTheNext) {
    // Character 104 (mod 8 = 0): levels 5 1 8 / 3 6 9 / 2 7 4 in the cells.
    struct Case {
        // The stored number is the next level to beat, not the last one beaten: 4 means that 1 to
        // 3 are beaten and 4 is open, 10 means that all nine are beaten.
        int clear; // the stored "clear_104"; 0: none stored
        std::vector<int> offered;
        // Runs parallel to offered. Cells count from 0 at the top left, row by row, so level 2 in
        // the lower-left corner is cell 6.
        std::vector<int> cellsOffered;
        std::vector<int> faded;
    };
    const Case cases[] = {
        {0, {1}, {1}, {}},
        {4, {1, 2, 3, 4}, {1, 6, 3, 8}, {1, 2, 3}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 6, 3, 8, 0, 4, 7, 2, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        // Each case starts from no scene and no stored values; without this a clear stored by one
        // case would reach the next. The store must come after the reset, which would wipe it.
        Director::shared().reset();
        UserDefault::reset();
        if (c.clear) store("clear_104", c.clear);
        TitleScene* t = launch();
        ASSERT_TRUE(t);
        t->dispatchButton(7104);
        Node* panel = t->getChildByTag(TitleScene::kTagLevelPanel);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->getLocalZOrder(), 100);
        EXPECT_FALSE(t->getMainContents()->isTouchEnabled()) << "the list behind stops scrolling";
        EXPECT_TRUE(t->isTouchEnabled()) << "the title keeps its touch for the level buttons";

        std::vector<int> offered;
        for (Node* b : t->levelHitList())
            offered.push_back(b->getTag() - 12000);
        // The order of the hit list isn't part of the check, so the levels are sorted before they
        // are compared.
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, c.offered);

        // Close button 40 tall centred at 568 − 30 − 20; the picture hangs 10 below it, and the
        // grid's centre is 0.4 × the picture's 330 below its top.
        const float top = 568 - 30 - 40 - 10;
        // The centre works out at y = 488 − 132 = 356.
        const Vec2 centre{160, top - 0.4f * 330};
        for (size_t i = 0; i < c.offered.size(); ++i) {
            const int level = c.offered[i], cell = c.cellsOffered[i];
            const Node* b = panel->getChildByTag(12000 + level);
            ASSERT_TRUE(b) << level;
            // Columns run −1, 0, 1 from the left and rows 1, 0, −1 from the top, since y grows
            // upwards. Cell 6 gives 160 − 72 = 88 and 356 − 88 = 268. The steps of 72 and 88 are
            // 0.8 of the 90 x 110 picture cell.
            const Vec2 want{centre.x + static_cast<float>(cell % 3 - 1) * 72,
                            centre.y + static_cast<float>(1 - cell / 3) * 88};
            expectPlaced({"level button", b, {0.5f, 0.5f}, want, 13});
            const bool faded = std::find(c.faded.begin(), c.faded.end(), level) != c.faded.end();
            EXPECT_EQ(b->getOpacity(), faded ? 100 : 255) << level;
            EXPECT_TRUE(showsFrame(b, "btn_level_" + std::to_string(level) + ".png")) << level;
        }
        // For a stored 4 this finds five locks and three uncovered cells; the level that is open
        // but not beaten has neither.
        int locked = 0, uncovered = 0;
        for (const auto& child : panel->getChildren()) {
            if (showsFrame(child.get(), "unlock.png")) ++locked;
            if (showsFrame(child.get(), "frame_toumei.png")) ++uncovered;
        }
        EXPECT_EQ(locked, 9 - static_cast<int>(c.offered.size()));
        EXPECT_EQ(uncovered, static_cast<int>(c.faded.size())) << "one cell uncovered per level beaten";
    }
}

TEST_F(TitleTest, FromTheSecondSeasonBothListsNameTheirSeasons) {
    // A downloaded season 2 with one opponent.
    ValueMap season2{{"char_list", ValueVector{Value(ValueMap{{"char_no", 201}, {"char_name", "二幕"}})}}};
    // Written before launch(), so that the season's opponents are there when the title builds its
    // lists.
    ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(season2, (writable / "season_2.plist").string()));
    store("season", 2);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->currentSeason(), 2);
    EXPECT_EQ(t->highestSeason(), 2);

    // The main menu: only season 2's opponent, under the season band.
    const auto& hits = t->mainHitList();
    ASSERT_TRUE(button(hits, 7201));
    EXPECT_FALSE(button(hits, 7101));
    const Node* band = childShowing(t->getMainContents()->getContainer(), "lbl_noma_bg.jpg");
    ASSERT_TRUE(band);
    // The band takes the place above the top plate that new game has in season 1, 95 over the
    // plate's lower edge, and pushes new game up to 145.
    EXPECT_FLOAT_EQ(band->getPositionY(), button(hits, 7201)->getPositionY() + 80 + 10 + 5);
    const Node* label = childShowing(band, "lbl_season_2.png");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getPosition(), Vec2(160, 20)) << "centred on the 320 x 40 band";
    EXPECT_FLOAT_EQ(button(hits, 1001)->getPositionY(), band->getPositionY() + 40 + 10);

    // The new-game list: season 1's six, its label 20 above them, then season 2 on top.
    const Node* list = t->getShinkiScrollView()->getContainer();
    const Node* first = childShowing(list, "lbl_season_1.png");
    const Node* second = childShowing(list, "lbl_season_2.png");
    ASSERT_TRUE(first && second);
    const Node* top1 = button(t->shinkiHitList(), 3101);
    const Node* only2 = button(t->shinkiHitList(), 3201);
    ASSERT_TRUE(top1 && only2);
    // Measured from the lower edge of season 1's top plate, its label is at 100, season 2's plate
    // at 140 and season 2's label at 240.
    EXPECT_FLOAT_EQ(first->getPositionY(), top1->getPositionY() + 80 + 20);
    EXPECT_FLOAT_EQ(only2->getPositionY(), first->getPositionY() + 30 + 10);
    EXPECT_FLOAT_EQ(second->getPositionY(), only2->getPositionY() + 80 + 20);
}
