// The final result: its three variants as the player sees them, what each stores, the doors, the
// advertisement wall's badge, and where leaving goes.
#include "final_result_fixture.h"

using namespace yume;

namespace {

// The visible area is the design area: W 320, H 568, and the centre line yMid (568 - 50) / 2 + 60.
constexpr float W = 320, H = 568, yMid = 319;

// A row's first field serves as both keys: it is looked up as a picture's file name first, and as
// a label's text when no picture has it. One table can therefore mix sprites and labels, and a
// name that fits both is checked against the picture.
void expectLayout(const ScoreScene* scene, const std::vector<Placement>& rows) {
    for (const Placement& row : rows) {
        const Node* node = FinalResultTest::picture(scene, row.what);
        if (!node) node = FinalResultTest::label(scene, row.what);
        expectPlaced(node, row);
    }
}

// The pictures of a won match; with an item on show the water and the glow sit 100 lower.
std::vector<Placement> winBackground(float drop) {
    // Only the last two rows follow the drop. With H = 568, a drop of 100 puts the third
    // background at 468 and the fourth at 284 - 100 = 184, while 0 leaves them at 568 and 284. The
    // moon and the other two stay where they are.
    return {{"background_result_win.jpg", {0.5f, 0}, {0.5f * W, 0}, 1},
            {"tsuki.png", {0.5f, 0.5f}, {0.3f * W, 0.8f * H}, 11},
            {"background_result_win_1.png", {0.5f, 1}, {0.5f * W, H}, 12},
            {"background_result_win_3.png", {0.5f, 1}, {0.5f * W, H - drop}, 14},
            {"background_result_win_4.png", {0.5f, 0.5f}, {0.5f * W, 0.5f * H - drop}, 15}};
}

// The term and its explanation, chosen by the draw: 7 % 2 picks the second.
const std::vector<Placement> kSecondTerm = {{"花鳥風月", {0.5f, 1}, {0.5f * W, H - 250}, 201},
                                            {"自然の美しさ", {0.5f, 1}, {0.5f * W, H - 280}, 201}};

} // namespace

TEST_F(FinalResultTest, AWinWithANewClearShowsTheItemAndForgetsIt) {
    storeOnDisk("game_result", 1);
    storeOnDisk("enemy_level", 3);
    storeOnDisk("item_get_flg", 111);
    ScoreScene* scene = showFinalResult();
    ASSERT_TRUE(scene);
    std::vector<Placement> rows = winBackground(100);
    // The picture and its frame share one point, 568 - 80 = 488, and differ in z alone: 20 under
    // 21 keeps the frame in front. The name at 458 and the description at 428 hang below that
    // point at z 200, above every background row.
    rows.insert(rows.end(), {{"item_111.jpg", {0.5f, 1}, {0.5f * W, H - 80}, 20, 0.8f},
                             {"frame_item.png", {0.5f, 1}, {0.5f * W, H - 80}, 21, 0.8f},
                             {"貝殻の根付", {0.5f, 1}, {0.5f * W, H - 110}, 200},
                             {"桜色の貝殻", {0.5f, 1}, {0.5f * W, H - 140}, 200}});
    expectLayout(scene, rows);
    EXPECT_FALSE(picture(scene, "label_win.png"));
    // The draw is not scripted in this test, so the absence of both terms is asserted; checking
    // one of them could pass by luck of the draw.
    EXPECT_FALSE(label(scene, "一期一会") || label(scene, "花鳥風月")) << "no term beside an item";
    EXPECT_FLOAT_EQ(label(scene, "貝殻の根付")->getFontSize(), 18);
    EXPECT_FLOAT_EQ(label(scene, "桜色の貝殻")->getFontSize(), 11);
    EXPECT_FLOAT_EQ(label(scene, "桜色の貝殻")->getDimensions().width, 200);

    // The blossoms' z of 13 lies between the backgrounds at 12 and 14, so they fall behind the
    // water. Using at(0) turns a missing particle system into a failed test instead of a read past
    // the end.
    auto* blossoms = childrenOf<ParticleSystem>(scene).at(0);
    EXPECT_EQ(blossoms->getPosition(), Vec2(0.5f * W, 0.5f * H));
    EXPECT_EQ(blossoms->getLocalZOrder(), 13);
    EXPECT_EQ(lastMusic().name, "bgm_result.mp3");
    EXPECT_TRUE(lastMusic().loop);

    // The picture greys over 2 s while the water keeps moving.
    headless.advance(2.1);
    // The extra 0.1 s puts this check beyond the end of the 2 s tint, so the exact final colour
    // can be compared instead of a value on the way to it.
    EXPECT_EQ(picture(scene, "item_111.jpg")->getColor(), (Color3B{100, 100, 100}));
    EXPECT_TRUE(picture(scene, "background_result_win_3.png")->getGrid());

    // Kept until the final result is left, so a relaunch before then shows it again; gone after.
    EXPECT_EQ(stored("item_get_flg"), 111);
    // This tap is the one step between the 111 read above and the 0 read below, so the item has to
    // be cleared by leaving, not by showing it.
    tapOn(scene->getFinishButton());
    EXPECT_EQ(onDisk("item_get_flg"), 0) << "the item is shown for its match alone";
}

TEST_F(FinalResultTest, AWinAtALevelClearedBeforeShowsTheWinLabelAndATerm) {
    store("game_result", 1);
    store("enemy_level", 2);
    // The draw has to be scripted before the screen is built, since the labels are looked up
    // straight after showFinalResult without a frame in between.
    Random::shared().script({7});
    ScoreScene* scene = showFinalResult();
    ASSERT_TRUE(scene);
    std::vector<Placement> rows = winBackground(0);
    // The win label stands at yMid + 50 = 369, well above the term, whose top is at 568 - 250 =
    // 318.
    rows.push_back({"label_win.png", {0.5f, 0}, {0.5f * W, yMid + 50}, 200});
    rows.insert(rows.end(), kSecondTerm.begin(), kSecondTerm.end());
    expectLayout(scene, rows);
    EXPECT_FALSE(picture(scene, "frame_item.png"));

    Label* term = label(scene, "花鳥風月");
    Label* explanation = label(scene, "自然の美しさ");
    EXPECT_FLOAT_EQ(term->getFontSize(), 18);
    EXPECT_EQ(term->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_FLOAT_EQ(explanation->getFontSize(), 12);
    EXPECT_FLOAT_EQ(explanation->getDimensions().width, 200);
    // The term exists from the start but is invisible. Its fade is checked at three moments: 0 at
    // once, strictly between the ends after 1 s, and full after 2.1 s. The middle check uses
    // bounds so that it does not depend on the exact step of the fade.
    EXPECT_EQ(term->getOpacity(), 0);
    headless.advance(1);
    EXPECT_GT(term->getOpacity(), 0);
    EXPECT_LT(term->getOpacity(), 255);
    headless.advance(1.1);
    EXPECT_EQ(term->getOpacity(), 255);
    EXPECT_EQ(explanation->getOpacity(), 255);
    // The value -9999 stands for a missing key, so a win without an item must not create the key,
    // not even with 0.
    EXPECT_EQ(stored("item_get_flg"), -9999) << "nothing stored without an item";
}

TEST_F(FinalResultTest, ALossShowsTheDimRoomWithItsFlickeringShadowAndATerm) {
    storeOnDisk("game_result", 2);
    storeOnDisk("enemy_level", 9);
    storeOnDisk("item_get_flg", 0);
    Random::shared().script({7});
    ScoreScene* scene = showFinalResult();
    ASSERT_TRUE(scene);
    std::vector<Placement> rows = {{"background_result.jpg", {0.5f, 0}, {0.5f * W, 0}, 1},
                                   {"label_lose.png", {0.5f, 0}, {0.5f * W, yMid + 50}, 200}};
    rows.insert(rows.end(), kSecondTerm.begin(), kSecondTerm.end());
    expectLayout(scene, rows);
    for (const char* winOnly : {"tsuki.png", "background_result_win.jpg", "label_win.png"})
        EXPECT_FALSE(picture(scene, winOnly)) << winOnly;
    EXPECT_TRUE(childrenOf<ParticleSystem>(scene).empty());
    EXPECT_EQ(lastMusic().name, "bgm_lose.mp3");
    EXPECT_TRUE(lastMusic().loop);

    Sprite* background = picture(scene, "background_result.jpg");
    // The mask is a child of the background, so its place is measured in the background's own size
    // and not in W and H. Anchor {1, 1} at (width, height) joins the two top right corners, and z
    // 10 counts among the background's children.
    const Size size = background->getContentSize();
    expectPlaced(picture(background, "background_result_mask.png"),
                 {"background_result_mask.png", {1, 1}, {size.width, size.height}, 10});
    Sprite* mask = picture(background, "background_result_mask.png");
    std::vector<int> flicker;
    // One sample is taken after each 0.1 s, so the list pins both the opacities and their timing:
    // 120 at 0.1 s, 0 at 0.5 s, and 120 again at 0.9 s. A change to the length of a step shifts
    // the samples and breaks the comparison.
    for (int step = 0; step < 9; ++step) {
        headless.advance(0.1);
        flicker.push_back(mask->getOpacity());
    }
    EXPECT_EQ(flicker, (std::vector<int>{120, 40, 20, 80, 0, 100, 0, 60, 120}));

    // Comparing both reads of each key shows that the loss leaves no change waiting in memory that
    // the file lacks.
    for (const char* key : {"game_result", "enemy_level", "item_get_flg"})
        EXPECT_EQ(onDisk(key), stored(key)) << key;
}

TEST_F(FinalResultTest, TheDoorsOpenAfterAFifthOfASecondUnderTheButtons) {
    store("game_result", 1);
    ScoreScene* scene = showFinalResult();
    ASSERT_TRUE(scene);
    FusumaLayer* doors = scene->getFusumaLayer();
    ASSERT_TRUE(doors);
    // With z 100010 against 210 for the button menu, the closed doors cover the buttons as well as
    // the pictures.
    EXPECT_EQ(doors->getLocalZOrder(), 100010);
    EXPECT_EQ(doors->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(doors->isOpen());
    // The two checks at 0.19 s and 0.21 s enclose the 0.2 s delay: a door that opens at once fails
    // the first, a late one the second.
    headless.advance(0.19);
    EXPECT_FALSE(doors->isOpen());
    headless.advance(0.02);
    EXPECT_TRUE(doors->isOpen());
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_fusuma_open.mp3"}));

    Menu* buttons = scene->getButtonMenu();
    EXPECT_EQ(buttons->getLocalZOrder(), 210);
    EXPECT_EQ(buttons->getPosition(), Vec2(0, 0));
    // The order of the children matters: index 0 is the wall button and index 1 the finish button,
    // and the wall tests below rely on at(0). The size is asserted before either item is indexed.
    const auto items = childrenOf<MenuItemSprite>(buttons);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getPosition(), Vec2(0.25f * W, 0.2f * H)) << "the advertisement wall";
    EXPECT_EQ(items[1]->getPosition(), Vec2(0.75f * W, 0.2f * H)) << "finish";
}

TEST_F(FinalResultTest, TheWallButtonWearsTheNewBadgeOnceTwoDaysHavePassedSinceItsLastTap) {
    struct Case {
        int64_t lastTap;
        bool badge;
    };
    // The limit is strict: 172800 s is 2 * 86400 and still shows no badge, while one second more
    // does.
    const Case cases[] = {
        {0, true},                         // never tapped
        {kFinalResultNow - 172800, false}, // exactly two days
        {kFinalResultNow - 172801, true},
        {kFinalResultNow - 60, false},
    };
    for (const Case& c : cases) {
        // Each pass starts with the title as the manager's current scene, so the final result of
        // the previous pass is not the starting point of the next.
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        store("last_tap", static_cast<int>(c.lastTap));
        ScoreScene* scene = showFinalResult();
        ASSERT_TRUE(scene);
        MenuItemSprite* wall = childrenOf<MenuItemSprite>(scene->getButtonMenu()).at(0);
        Sprite* badge = picture(wall, "icon_new.png");
        EXPECT_EQ(badge != nullptr, c.badge) << "last tap " << c.lastTap;
        if (!badge) continue;
        const Size size = wall->getContentSize();
        // The badge's right edge sits 5 inside the button's right edge. With its anchor at 0.7 of
        // its height on the button's top edge, the upper 30% of the badge stands out above the
        // button.
        expectPlaced(badge, {"icon_new.png", {1, 0.7f}, {size.width - 5, size.height}, 10});
    }
}

TEST_F(FinalResultTest, TheWallButtonRemembersItsTapAndOpensTheWall) {
    store("last_tap", 0);
    ScoreScene* scene = showFinalResult();
    ASSERT_TRUE(scene);
    // Half a second takes the scene past the doors' 0.2 s delay before the button is tapped.
    headless.advance(0.5);
    tapOn(childrenOf<MenuItemSprite>(scene->getButtonMenu()).at(0));
    EXPECT_EQ(onDisk("last_tap"), static_cast<int>(kFinalResultNow));
    // The doors have already played their own sound by now, so the last entry is checked and not
    // the whole list.
    EXPECT_EQ(audio->effectsPlayed().back(), "se_tap.mp3");
    EXPECT_FALSE(onTitle());
}

TEST_F(FinalResultTest, AnItemMissingFromItsSeasonFileShowsItsPictureWithEmptyTexts) {
    struct Case {
        int item;
        const char* shown; // the picture file, or the dummy frame when the item has none
    };
    const Case cases[] = {
        {119, "item_119.jpg"},   // season 1 has no entry 119, but its picture is there
        {521, "item_dummy.jpg"}, // no season 5 file and no picture at all
    };
    // The file has to exist before the screen is built; without it item 119 would get the dummy
    // frame just as 521 does.
    fixture::savePng(res.dir / "item_119.jpg", 40, 40, 0x4080c0ff);
    for (const Case& c : cases) {
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        store("game_result", 1);
        store("item_get_flg", c.item);
        ScoreScene* scene = showFinalResult();
        ASSERT_TRUE(scene);
        expectPlaced(picture(scene, c.shown), {c.shown, {0.5f, 1}, {0.5f * W, H - 80}, 20, 0.8f});
        expectPlaced(label(scene, ""), {"empty name", {0.5f, 1}, {0.5f * W, H - 110}, 200});
        // The count rules out a term: a term and its explanation would bring two more labels.
        EXPECT_EQ(childrenOf<Label>(scene).size(), 2u) << "an empty name and description, no term";
        // The stored item number alone selects the item variant, so the win label stays away even
        // when the item has no entry.
        EXPECT_FALSE(picture(scene, "label_win.png"));
    }
}
