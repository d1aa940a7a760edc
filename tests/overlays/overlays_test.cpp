/*
 * Drives the pause overlays through a headless engine: taps and drags go in, and labels, child
 * nodes, recorded sounds and stored settings are read back. The fixture builds a fresh scene, an
 * atlas of placeholder sprites and a recording audio engine, then clears the settings store, so
 * the first reads in a test yield defaults. Touch tests lay a screen-filling table button under
 * the overlays and count how many taps get through to it. The last test compares the list as drawn
 * with the yaku table it is meant to mirror.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "overlays/menu_button_layer.h"
#include "overlays/menu_layer.h"
#include "overlays/status_layer.h"
#include "overlays/yaku_list_rows.h"
#include "match/round/yaku.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

// Members are built in declaration order and destroyed in reverse, so the headless engine exists
// before the resources and the scene and outlives both.
struct OverlaysTest : ::testing::Test {
    Headless headless;
    fixture::Resources res{"overlays"};
    Ptr<Scene> scene = Scene::create();
    // A plain pointer to the recorder that SetUp installs; TearDown uninstalls it, so it is meant
    // for use inside a test body only.
    RecordingAudio* audio = nullptr;
    int tableTouches = 0;

    // The atlas must be registered before a test creates an overlay, because the layers look up
    // their sprites by frame name. The listed sizes matter to the touch tests, which tap 5 points
    // inside a button's corner.
    void SetUp() override {
        res.addAtlas("ui.plist", {{"btn_half_yaku.png", 60, 30},
                                  {"btn_half_yaku_on.png", 60, 30},
                                  {"btn_half_menu_saikai.png", 100, 40},
                                  {"btn_half_menu_saikai_on.png", 100, 40},
                                  {"btn_half_chudan.png", 100, 40},
                                  {"btn_half_chudan_on.png", 100, 40},
                                  {"char_img_dummy.png", 200, 240},
                                  {"char_img_name_bg.png", 110, 24},
                                  {"card_01_4.png", 40, 60}});
        // A failed assertion here skips the test body, so a broken atlas shows up as this failure
        // rather than as missing sprites later on.
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui.plist"));
        UserDefault::reset();
        audio = &RecordingAudio::installNew();
        SceneManager::shared().registerBuilder(0, [] { return Scene::create(); });
        SceneManager::shared().setCurrentScene(2);
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        AudioEngine::install(nullptr);
        UserDefault::reset();
    }
    // A button menu of the table at the ordinary priority, covering the screen.
    void addTableButton() {
        // The 200x240 image scaled by 6 measures 1200x1440. Centred on (160, 284) it spans x from
        // -440 to 760 and y from -436 to 1004, so a tap at (20, 20) hits it unless something above
        // swallows the touch.
        auto item = MenuItemImage::create("char_img_dummy.png", "char_img_dummy.png", [this](Ref*) { ++tableTouches; });
        item->setScale(6);
        item->setPosition(160, 284);
        auto menu = Menu::createWith(item);
        menu->setPosition(0, 0);
        scene->addChild(menu, 1);
    }
};

} // namespace

TEST_F(OverlaysTest, StatusLineWithAnEmptyAndAFilledStore) {
    EXPECT_EQ(StatusLayer::statusText(), "LV1  0勝0敗  0連勝中");
    // The layer is created before the values are stored, so the filled line below can only come
    // from updateStatus reading the store again.
    auto status = StatusLayer::create();
    UserDefault::shared().setIntegerForKey("player_level", 7);
    UserDefault::shared().setIntegerForKey("win_count", 12);
    UserDefault::shared().setIntegerForKey("lose_count", 3);
    UserDefault::shared().setIntegerForKey("mission_renshou", 4);
    status->updateStatus();
    EXPECT_EQ(status->getStatusLabel()->getString(), "LV7  12勝3敗  4連勝中");
    // Anchored at the middle of its right edge, the label grows to the left when the numbers gain
    // digits.
    EXPECT_EQ(status->getStatusLabel()->getAnchorPoint(), Vec2(1, 0.5f));
}

TEST_F(OverlaysTest, MenuButtonLayerShowsTheDummyPortraitAndTheLevelText) {
    auto layer = MenuButtonLayer::create();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getPortrait()->getSpriteFrame(), SpriteFrameCache::shared().getSpriteFrameByName("char_img_dummy.png"));
    EXPECT_FLOAT_EQ(layer->getPortrait()->getScale(), 0.5f);
    // With nothing stored the name is empty and the level falls back to 3; the separating space
    // stays, hence the leading blank.
    EXPECT_EQ(layer->getNameLabel()->getString(), " Lv.3");
    UserDefault::shared().setStringForKey("char_name", "白露");
    UserDefault::shared().setIntegerForKey("enemy_level", 9);
    // A second layer is created because the stored name and level are checked on a newly built
    // label, not on the one already showing.
    EXPECT_EQ(MenuButtonLayer::create()->getNameLabel()->getString(), "白露 Lv.9");
}

TEST_F(OverlaysTest, TheMenuTakesEveryTouchButItsOwnButtonsAndListStillWork) {
    addTableButton();
    auto buttons = MenuButtonLayer::create();
    scene->addChild(buttons, 100002);
    // With only the button layer on top, a tap away from its buttons still reaches the table,
    // which sets the count to 1 before the menu opens.
    headless.tap({20, 20});
    EXPECT_EQ(tableTouches, 1);

    // The yaku button opens the menu over the overlay.
    Vec2 yaku = buttons->getYakuButton()->getWorldBoundingBox().origin + Vec2(5, 5);
    headless.tap(yaku);
    MenuLayer* menu = nullptr;
    // The opened menu is a child of the button layer rather than of the scene, so it is looked for
    // among that layer's children.
    for (auto& c : buttons->getChildren())
        if (auto* m = dynamic_cast<MenuLayer*>(c.get())) menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), MenuButtonLayer::kMenuZ);

    headless.tap({20, 20});
    headless.tap(yaku); // swallowed: no second menu
    EXPECT_EQ(tableTouches, 1);
    // Counted separately because the search above keeps just the last match and would not notice a
    // second menu.
    int menus = 0;
    for (auto& c : buttons->getChildren()) menus += dynamic_cast<MenuLayer*>(c.get()) != nullptr;
    EXPECT_EQ(menus, 1);

    // The list can be dragged up by H - 350 in all.
    ScrollView* list = menu->getScrollView();
    // The offset starts at 350 - 568 = -218, which shows the top of the list; 0 is the other end,
    // with the bottom row in view.
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 350 - 568));
    Rect view = list->getViewRect();
    // The drag runs almost the full height of the view, staying 5 points inside both edges so that
    // it begins and ends on the list.
    headless.drag({160, view.getMinY() + 5}, {160, view.getMaxY() - 5});
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));

    // Resume closes it with the closing sound; the table takes touches again.
    audio->clearEvents();
    // The resume button is the first child of the button menu, so the order in which those buttons
    // are added matters here. The sound log was emptied just before, leaving only what this tap
    // plays.
    auto* resume = dynamic_cast<MenuItem*>(menu->getButtonMenu()->getChildren()[0].get());
    headless.tap(resume->getWorldBoundingBox().origin + Vec2(5, 5));
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_tsutsumi.mp3"}));
    // The count goes from 1 to 2: the taps made while the menu was open were dropped, not queued
    // for later.
    headless.tap({20, 20});
    EXPECT_EQ(tableTouches, 2);
}

TEST_F(OverlaysTest, AbandonStopsTheSoundGoesToTheTitleAndWritesNothing) {
    UserDefault::shared().setIntegerForKey("saikai", 1);
    // Flushing leaves no write pending, so a pending write found after the handler could only be
    // one the handler made.
    UserDefault::shared().flush();
    auto menu = MenuLayer::create();
    scene->addChild(menu);
    audio->playBackgroundMusic("bgm_game.mp3", true);
    audio->clearEvents();
    // The handler is called directly without a sender, so it has to work without looking at its
    // argument.
    menu->buttonTitle(nullptr);
    // Both stops must come before the tap sound, otherwise stopping all effects would cut that
    // sound off as well. The size is asserted first because the next lines index into the list.
    ASSERT_GE(audio->events().size(), 3u);
    EXPECT_EQ(audio->events()[0].kind, AudioEvent::Kind::StopMusic);
    EXPECT_EQ(audio->events()[1].kind, AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_tap.mp3"}));
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), 0);
    EXPECT_FALSE(UserDefault::shared().hasPendingWrites());
    // The stored value is still 1, so abandoning a round leaves this setting as it was.
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("saikai"), 1);
}

// The pause menu's yaku list as built, row by row: the list's order, each row's name and value,
// the counting yaku's notes, and each row the same yaku as the yaku table's row it names.
TEST_F(OverlaysTest, ThePauseMenusYakuListFollowsTheYakuTable) {
    // One expected row, top to bottom. The shown text and the table value are kept apart because
    // they differ for counting yaku: たね shows 1文 while its fixed value is 0.
    struct Row {
        int yaku;
        const char* name;
        const char* value;
        int fixedValue; // 0 for a counting yaku
        const char* note;
    };
    const Row expected[] = {
        {match::kGokou, "五光", "15文", 15, nullptr},
        {match::kShikou, "四光", "10文", 10, nullptr},
        {match::kAmeShikou, "雨四光", "8文", 8, "のうち3枚"},
        {match::kSankou, "三光", "6文", 6, "のうち3枚"},
        {match::kInoshikacho, "猪鹿蝶", "6文", 6, nullptr},
        {match::kAotan, "青短", "6文", 6, nullptr},
        {match::kAkatan, "赤短", "6文", 6, nullptr},
        {match::kTsukimi, "月見酒", "6文", 6, nullptr},
        {match::kHanami, "花見酒", "6文", 6, nullptr},
        {match::kTane, "たね", "1文", 0, "たね札を5枚\n以降1枚毎に+1文"},
        {match::kTan, "短冊", "1文", 0, "短冊札を5枚\n以降1枚毎に+1文"},
        {match::kKasu, "かす", "1文", 0, "かす札を10枚\n以降1枚毎に+1文"},
    };
    auto menu = MenuLayer::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu, 10);
    // The container's labels by row: name at the left, value at 0.75 W, notes between.
    std::map<float, std::vector<std::string>, std::greater<>> shown;
    // Labels are grouped by exact y, so the labels of one row must share the very same float.
    // Within a row they keep the order in which they were added: name, value, then the note if
    // there is one. The descending map yields the top row first.
    for (auto& child : menu->getScrollView()->getContainer()->getChildren())
        if (auto* label = dynamic_cast<Label*>(child.get())) shown[label->getPositionY()].push_back(label->getString());
    // Equal sizes are asserted because the loop below advances through the expected rows without a
    // bounds check of its own.
    ASSERT_EQ(shown.size(), std::size(expected));
    size_t i = 0;
    for (const auto& [y, texts] : shown) {
        const Row& row = expected[i++];
        SCOPED_TRACE(row.name);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], row.name);
        EXPECT_EQ(texts[1], row.value);
        // A row without a note has two labels and compares as an empty string, so a stray third
        // label with text fails too.
        EXPECT_EQ(texts.size() > 2 ? texts[2] : std::string(), row.note ? row.note : "");
        const match::YakuInfo& info = match::yakuInfo(row.yaku);
        EXPECT_EQ(std::string(info.name), row.name);
        EXPECT_EQ(info.value, row.fixedValue);
        EXPECT_EQ(info.counting(), row.fixedValue == 0);
    }
    // Every yaku of the table has its row.
    std::set<int> listed;
    for (const YakuListRow& row : yakuListRows())
        listed.insert(row.yaku);
    // The set drops duplicates, so a yaku listed twice cannot make up for one left out.
    EXPECT_EQ(listed.size(), static_cast<size_t>(match::kYakuCount));
}
