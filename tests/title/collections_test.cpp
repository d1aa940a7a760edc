// The character and item collections: the lists, the detail panels, and what a tap opens.
#include "tests/title/screens_fixture.h"
#include "title/detail_panel.h"

using namespace yume;

namespace {

// One expected rectangle; `what` is the label printed when it does not match.
struct Box {
    const char* what;
    Node* node;
    Rect want; // in the parent's coordinates
};

// The ASSERT leaves this helper, not the calling test: a null node ends the comparison at that
// entry and fails the test, but the caller's next lines still run.
void expectBoxes(const std::vector<Box>& boxes) {
    for (const Box& b : boxes) {
        ASSERT_TRUE(b.node) << b.what;
        const Rect got = b.node->getBoundingBox();
        EXPECT_NEAR(got.origin.x, b.want.origin.x, 0.01f) << b.what;
        EXPECT_NEAR(got.origin.y, b.want.origin.y, 0.01f) << b.what;
        EXPECT_NEAR(got.size.width, b.want.size.width, 0.01f) << b.what;
        EXPECT_NEAR(got.size.height, b.want.size.height, 0.01f) << b.what;
    }
}

Node* tagged(const std::vector<Node*>& list, int tag) {
    for (Node* n : list)
        if (n->getTag() == tag) return n;
    return nullptr;
}

// The picture of the character detail panel: the sprite carrying the nine cells.
Sprite* detailPicture(Node* panel) {
    // The picture has no tag to look for, so it is recognised by its nine or more children. A null
    // panel, one of another type, or one without such a child gives null, which the callers assert
    // on.
    auto* view = panel ? dynamic_cast<DetailPanel*>(panel) : nullptr;
    if (!view || !view->getScrollView()) return nullptr;
    for (auto& child : view->getScrollView()->getContainer()->getChildren())
        if (child->getChildrenCount() >= 9) return dynamic_cast<Sprite*>(child.get());
    return nullptr;
}

} // namespace

// A button's tag is the screen's thousand plus the number of what it shows: 4101 is character 101
// in the character list, 6111 is item 111 in the item list.
TEST_F(ScreensTest, CharacterListLayout) {
    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    title->zukan = zukan;
    ScrollView* view = zukan->getZukanScrollView();
    ASSERT_EQ(zukan->hitList().size(), 2u);
    Node* first = tagged(zukan->hitList(), 4101);
    Node* second = tagged(zukan->hitList(), 4102);
    ASSERT_TRUE(first && second);
    // The first character on top; plates 300 x 80 centred, 10 apart from y = 10.
    expectBoxes({
        {"plate 102", second, {10, 10, 300, 80}},
        {"plate 101", first, {10, 100, 300, 80}},
        {"portrait", first->getChildren()[0].get(), {10, 3, 70, 70}},
        {"name", first->getChildren()[1].get(), {150, 3, 140, 30}},
        {"profile", first->getChildren()[2].get(), {90, 63, 200, 24}},
    });
    EXPECT_EQ(view->getPosition(), Vec2(0, 50));
    EXPECT_FLOAT_EQ(view->getViewSize().height, 568 - 50 - 36 - 40);
    // The top plate ends at 100 + 80 = 180, and the content reaches 20 points beyond it.
    EXPECT_FLOAT_EQ(view->getScrollContentSize().height, 180 + 20);
    EXPECT_FALSE(view->isTouchEnabled()); // until the title shows the screen
    // No season label with one season open.
    EXPECT_TRUE(childrenShowing(view->getContainer(), "lbl_season_1.png").empty());
}

// Both bars are centred on y = 568 - 30 = 538: the back button spans 520 to 556 and the heading
// 518 to 558. The heading is also centred across the screen, from x = 80 to 240.
TEST_F(ScreensTest, TheTopBarOfBothCollections) {
    for (Node* screen : {static_cast<Node*>(show(ZukanMenu::create(*title))),
                         static_cast<Node*>(show(KatanaMenu::create(*title)))}) {
        Menu* menu = nullptr;
        Node* heading = nullptr;
        for (auto& child : screen->getChildren()) {
            if (auto* m = dynamic_cast<Menu*>(child.get())) menu = m;
            if (shows(child.get(), "lbl_zukan.jpg") || shows(child.get(), "lbl_katana.jpg")) heading = child.get();
        }
        ASSERT_TRUE(menu && heading);
        // Back button at x = 10, centred 30 below the top; the heading centred at that height.
        expectBoxes({{"back", menu->getChildren()[0].get(), {10, 520, 72, 36}},
                     {"heading", heading, {80, 518, 160, 40}}});
    }
}

TEST_F(ScreensTest, ItemListLayout) {
    setSeasons({{101}});
    // The stored value is one more than the last level beaten, so 4 means levels 1 to 3 are done.
    setClear(101, 4); // items 1 to 3 unlocked
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    Node* content = katana->getKatanaScrollView()->getContainer();
    const auto& hits = katana->hitList();
    ASSERT_EQ(hits.size(), 3u);
    auto locked = childrenShowing(content, "item_lock_bg.png");
    // Item k is found at locked[9 - k]: item 4 at index 5, item 9 at index 0.
    ASSERT_EQ(locked.size(), 6u);
    // Added k = 9 down to 1, so the locked cells are 9..4 in that order.
    Node* plate = childrenShowing(content, "lbl_noma_bg.jpg").at(0);
    // Three columns of 100 with gaps of 5 start at x = 5, 110 and 215, and the rows at y = 10, 115
    // and 220 count up from the bottom, so item 1 is in the top row. The name plate sits 15 above
    // that row, at 220 + 100 + 15 = 335.
    expectBoxes({
        {"item 1", tagged(hits, 6111), {5, 220, 100, 100}},
        {"item 2", tagged(hits, 6112), {110, 220, 100, 100}},
        {"item 3", tagged(hits, 6113), {215, 220, 100, 100}},
        {"item 4", locked[5], {5, 115, 100, 100}},
        {"item 6", locked[3], {215, 115, 100, 100}},
        {"item 7", locked[2], {5, 10, 100, 100}},
        {"item 9", locked[0], {215, 10, 100, 100}},
        {"lock", locked[0]->getChildren().at(0).get(), {20, 20, 60, 60}},
        {"name plate", plate, {0, 335, 320, 40}},
        {"name", plate->getChildren().at(0).get(), {10, 5, 140, 30}},
        {"の間", plate->getChildren().at(1).get(), {160, 5, 60, 30}},
    });
    EXPECT_FLOAT_EQ(katana->getKatanaScrollView()->getScrollContentSize().height, 375 + 20);
}

// No clear value is stored at all here, which is how a character that was never played looks to
// both screens.
TEST_F(ScreensTest, ANeverPlayedCharacterIsMaskedAndItsItemsLocked) {
    setSeasons({{101}});
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    EXPECT_TRUE(katana->hitList().empty());
    EXPECT_EQ(childrenShowing(katana->getKatanaScrollView()->getContainer(), "item_lock_bg.png").size(), 9u);

    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    // Called directly rather than through a tap, so neither the hit list nor the touch state
    // matters to this check.
    zukan->showZukan(4101);
    Sprite* picture = detailPicture(panel(ZukanMenu::kDetailTag));
    ASSERT_TRUE(picture);
    EXPECT_EQ(childrenShowing(picture, "frame_mask.png").size(), 9u);
    EXPECT_EQ(childrenShowing(picture, "frame_mask_line.png").size(), 1u);
    // The outer frame comes in two kinds that exclude each other: this one while levels remain,
    // frame_char.png once all nine are beaten.
    EXPECT_EQ(childrenShowing(picture, "frame_char_normal.png").size(), 1u);
    EXPECT_TRUE(childrenShowing(picture, "frame_char.png").empty());
}

// Character 101 (row 5 of the level layout: level 1 in cell 0) after beating level 1.
TEST_F(ScreensTest, OneClearUncoversOneCellAndUnlocksTheFirstItem) {
    setClear(101, 2);
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    title->katana = katana;
    ASSERT_EQ(katana->hitList().size(), 1u);
    Node* item = katana->hitList()[0];
    EXPECT_EQ(item->getTag(), 6111);
    EXPECT_TRUE(shows(item, "thumb_item_dummy.jpg")); // no picture file for it here
    // Switched on by hand so that finding it off once the panel is open shows that opening the
    // panel did it.
    katana->getKatanaScrollView()->setTouchEnabled(true);
    tapOn(item);
    Node* detail = panel(KatanaMenu::kDetailTag);
    ASSERT_TRUE(detail);
    // The description is added before the name, and texts() keeps that order.
    EXPECT_EQ(texts(detail), (std::vector<std::string>{"about 111", "item 111"}));
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_FALSE(katana->getKatanaScrollView()->isTouchEnabled());

    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    // The item panel is still open under the title, so finding the right one relies on the two
    // screens using different detail tags.
    zukan->showZukan(4101);
    Sprite* picture = detailPicture(panel(ZukanMenu::kDetailTag));
    ASSERT_TRUE(picture);
    auto clear = childrenShowing(picture, "frame_toumei.png");
    ASSERT_EQ(clear.size(), 1u);
    // The picture is 270 x 330 with its centre at (135, 165), and a cell is 90 x 110. One cell
    // left and one up gives (45, 275), the centre of the top left cell.
    EXPECT_EQ(clear[0]->getPosition(), Vec2(135 - 90, 165 + 110)); // cell 0: top left
    EXPECT_EQ(childrenShowing(picture, "frame_mask.png").size(), 8u);
}

// A stored 10 means level 9 is beaten, the end of a character's levels.
TEST_F(ScreensTest, AllNineLevelsBeatenShowTheWholePictureAndEveryItem) {
    setSeasons({{101}});
    setClear(101, 10);
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    std::vector<int> tags;
    for (Node* n : katana->hitList()) tags.push_back(n->getTag());
    // The hit list follows the order in which the cells are added, from 9 down to 1, so code that
    // wants a given item should look it up by tag and not by index.
    EXPECT_EQ(tags, (std::vector<int>{6119, 6118, 6117, 6116, 6115, 6114, 6113, 6112, 6111}));

    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    zukan->showZukan(4101);
    Sprite* picture = detailPicture(panel(ZukanMenu::kDetailTag));
    ASSERT_TRUE(picture);
    EXPECT_EQ(childrenShowing(picture, "frame_toumei.png").size(), 9u);
    EXPECT_EQ(childrenShowing(picture, "frame_char.png").size(), 1u);
    EXPECT_TRUE(childrenShowing(picture, "frame_char_normal.png").empty());
    EXPECT_TRUE(childrenShowing(picture, "frame_mask_line.png").empty());
}

TEST_F(ScreensTest, SecondSeasonOpenStacksTwoLabelledBlocksLatestOnTop) {
    setSeasons({{101, 102}, {201}});
    title->season = title->seasonMax = 2;
    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    Node* content = zukan->getZukanScrollView()->getContainer();
    auto label1 = childrenShowing(content, "lbl_season_1.png");
    auto label2 = childrenShowing(content, "lbl_season_2.png");
    ASSERT_EQ(label1.size(), 1u);
    ASSERT_EQ(label2.size(), 1u);
    // 101 and 201 come first in their rosters and therefore lie on top of their blocks, right
    // under the labels.
    const Rect plate101 = tagged(zukan->hitList(), 4101)->getBoundingBox();
    const Rect plate201 = tagged(zukan->hitList(), 4201)->getBoundingBox();
    // Each block topped by its label 20 points above; season 2 above season 1.
    EXPECT_FLOAT_EQ(label1[0]->getBoundingBox().getMinY(), plate101.getMaxY() + 20);
    EXPECT_FLOAT_EQ(label2[0]->getBoundingBox().getMinY(), plate201.getMaxY() + 20);
    EXPECT_GT(plate201.getMinY(), label1[0]->getBoundingBox().getMaxY());
    EXPECT_FLOAT_EQ(zukan->getZukanScrollView()->getScrollContentSize().height,
                    label2[0]->getBoundingBox().getMaxY() + 20);

    // The item list orders its blocks the same way.
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    Node* items = katana->getKatanaScrollView()->getContainer();
    ASSERT_EQ(childrenShowing(items, "lbl_season_2.png").size(), 1u);
    EXPECT_GT(childrenShowing(items, "lbl_season_2.png")[0]->getPositionY(),
              childrenShowing(items, "lbl_season_1.png")[0]->getPositionY());

    // A season above the highest one present is left out.
    title->seasonMax = 1;
    ZukanMenu* limited = show(ZukanMenu::create(*title));
    EXPECT_EQ(limited->hitList().size(), 2u);
}

TEST_F(ScreensTest, CharacterDetailLayout) {
    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    zukan->showZukan(4101);
    auto* detail = dynamic_cast<DetailPanel*>(panel(ZukanMenu::kDetailTag));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->getLocalZOrder(), 100);
    EXPECT_EQ(detail->getOpacity(), 200);
    ScrollView* view = detail->getScrollView();
    Node* content = view->getContainer();
    Label* description = nullptr;
    for (auto& c : content->getChildren())
        if (auto* l = dynamic_cast<Label*>(c.get())) description = l;
    ASSERT_TRUE(description);
    // The panel adds a line break and a full-width space to the text from the season data, which
    // is just "desc 101".
    EXPECT_EQ(description->getString(), "desc 101\n　");
    EXPECT_FLOAT_EQ(description->getFontSize(), 17);
    // The height of the wrapped text depends on the font, so it is measured, and the rest of the
    // column is expected relative to it.
    const float d = description->getContentSize().height;
    Sprite* picture = detailPicture(detail);
    ASSERT_TRUE(picture);
    Node* profile = childrenShowing(content, "char_pr_dummy.png").at(0);
    Menu* closeMenu = nullptr;
    for (auto& c : detail->getChildren())
        if (auto* m = dynamic_cast<Menu*>(c.get())) closeMenu = m;
    ASSERT_TRUE(closeMenu);
    // The column is built from the bottom up. The portrait is 200 x 24 scaled by 1.5 to 300 x 36
    // and starts 10 above the description; the picture follows 10 above that, at d + 10 + 36 + 10
    // = d + 56.
    expectBoxes({
        {"description", description, {20, 0, 280, d}},
        {"portrait x1.5", profile, {10, d + 10, 300, 36}},
        {"picture", picture, {25, d + 56, 270, 330}},
        {"close", closeMenu->getChildren()[0].get(), {270, 498, 40, 40}},
        {"name", childrenShowing(detail, "char_str_dummy.png").at(0), {10, 503, 140, 30}},
    });
    EXPECT_EQ(view->getPosition(), Vec2(0, 50));
    EXPECT_FLOAT_EQ(view->getViewSize().height, 568 - 50 - 40 - 40);
    EXPECT_FLOAT_EQ(view->getScrollContentSize().height, d + 56 + 330 + 20);
    // Scrolled to its top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->getViewSize().height - view->getScrollContentSize().height);
}

TEST_F(ScreensTest, ItemDetailLayoutAndAMissingEntry) {
    KatanaMenu* katana = show(KatanaMenu::create(*title));
    // In place before the panel is opened, so that the lines logged while it looks up the item are
    // counted.
    LogCapture logs;
    katana->showKatana(6111);
    // Every entry of the season's item list is walked, past the one shown (the first).
    EXPECT_EQ(logs.count("item_no 111"), 1);
    EXPECT_EQ(logs.count("item_no 121"), 1);
    auto* detail = dynamic_cast<DetailPanel*>(panel(KatanaMenu::kDetailTag));
    ASSERT_TRUE(detail);
    Node* content = detail->getScrollView()->getContainer();
    std::vector<Label*> labels;
    for (auto& c : content->getChildren())
        if (auto* l = dynamic_cast<Label*>(c.get())) labels.push_back(l);
    ASSERT_EQ(labels.size(), 2u);
    const float d = labels[0]->getContentSize().height, n = labels[1]->getContentSize().height;
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 14);
    // Pictures of 200 scaled by 0.8 are 160 wide, centred at x = (320 - 160) / 2 = 80. The frame
    // lies exactly over the picture, and both start 10 above the name, at d + 10 + n + 10.
    expectBoxes({
        {"description", labels[0], {20, 0, 280, d}},
        {"name", labels[1], {20, d + 10, 280, n}},
        {"picture x0.8", childrenShowing(content, "item_dummy.jpg").at(0), {80, d + n + 20, 160, 160}},
        {"frame x0.8", childrenShowing(content, "frame_item.png").at(0), {80, d + n + 20, 160, 160}},
    });
    // Unlike the character panel, this one leaves no margin above the picture.
    EXPECT_FLOAT_EQ(detail->getScrollView()->getScrollContentSize().height, d + n + 20 + 160);
    katana->hideKatana();
    EXPECT_EQ(panel(KatanaMenu::kDetailTag), nullptr);

    // Item 112 has no entry in the season file; season 7 has no file at all.
    for (int btn : {6112, 6711}) {
        // The panel opens in both cases with its two labels empty, rather than not opening or
        // keeping the text of the item shown before.
        katana->showKatana(btn);
        ASSERT_TRUE(panel(KatanaMenu::kDetailTag)) << btn;
        EXPECT_EQ(texts(panel(KatanaMenu::kDetailTag)), (std::vector<std::string>{"", ""})) << btn;
        // Closed before the next number, so the lookup by tag cannot find the panel of the
        // previous one.
        katana->hideKatana();
    }
}

// Opening, closing and opening again must leave no trace: neither in the text nor in the touch
// state that the second tap depends on.
TEST_F(ScreensTest, TheSameDetailOpenedTwiceShowsTheSameText) {
    ZukanMenu* zukan = show(ZukanMenu::create(*title));
    title->zukan = zukan;
    zukan->getZukanScrollView()->setTouchEnabled(true);
    std::vector<std::vector<std::string>> seen;
    for (int round = 0; round < 2; ++round) {
        tapOn(tagged(zukan->hitList(), 4102));
        auto* detail = dynamic_cast<DetailPanel*>(panel(ZukanMenu::kDetailTag));
        ASSERT_TRUE(detail);
        seen.push_back(texts(detail));
        // The back button lies under the panel: a tap there reaches nothing behind it.
        headless.tap({20, 538});
        // The point (20, 538) is inside the back button, which spans x = 10 to 82 and y = 520 to
        // 556, so a zero here means that the panel held the tap back.
        EXPECT_EQ(title->backTaps, 0);
        Menu* closeMenu = nullptr;
        for (auto& c : detail->getChildren())
            if (auto* m = dynamic_cast<Menu*>(c.get())) closeMenu = m;
        ASSERT_TRUE(closeMenu);
        // Forgets the sounds so far, leaving the closing tap's own effect as the one to compare.
        audio->clearEvents();
        tapOn(closeMenu->getChildren()[0].get());
        EXPECT_EQ(panel(ZukanMenu::kDetailTag), nullptr);
        EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_tsutsumi.mp3"}));
        // Closing gives the touches back to the title and to the list; the second round could not
        // open its panel otherwise.
        EXPECT_TRUE(title->isTouchEnabled());
        EXPECT_TRUE(zukan->getZukanScrollView()->isTouchEnabled());
    }
    // One label is found because the character's name is a picture in this panel.
    EXPECT_EQ(seen[0], (std::vector<std::string>{"desc 102\n　"}));
    EXPECT_EQ(seen[1], seen[0]);

    // The counterpart of the check inside the loop: with the panel gone the same tap is counted,
    // so the point was right and the panel was what stopped it.
    headless.tap({20, 538});
    EXPECT_EQ(title->backTaps, 1);
}
