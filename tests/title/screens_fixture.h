/*
 * SetUp builds an atlas, installs the recorded services, loads one season and runs a scene holding
 * a TestTitle. A test puts a screen on that title with show and taps nodes with tapOn; the touch
 * arrives at onTouchEnded and goes through route to the visible screen. texts, shows and
 * childrenShowing then read the node tree back. Route knows a screen only through the title's
 * zukan, katana and help pointers, which show does not set. TearDown clears the season data as
 * well as the services, because it lives in a shared object.
 */
#pragma once
// The title's sub-screens on the headless backend, held by a small title stand-in: it routes a
// tap (a touch moving less than 10 points vertically) to the visible screen's hit list the way
// the title does, and records what the screens ask of it. The atlas frames are listed at their
// sizes in points; the store, audio and host calls are fresh for each test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "tests/support/released_services.h"
#include "tests/support/test_resources.h"
#include "title/help_menu.h"
#include "title/katana_menu.h"
#include "title/setting_menu.h"
#include "title/zukan_menu.h"

class TestTitle : public yume::Layer, public TitleScreenHost {
public:
    // Returned as they are to screens that ask for the season; setSeasons does not update them, so
    // a test with more seasons sets both.
    int season = 1, seasonMax = 1;
    int backTaps = 0;
    // Plain pointers that own nothing. A null one is skipped by buttonMenu and route, so a screen
    // gets routed taps only after its pointer is set here.
    ZukanMenu* zukan = nullptr;
    KatanaMenu* katana = nullptr;
    HelpMenu* help = nullptr;

    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    void buttonMenu() override {
        ++backTaps;
        // The casts give the list one element type, as the three classes differ. All three screens
        // are hidden, whichever one asked, and route then passes them over.
        for (yume::Node* screen : {static_cast<yume::Node*>(zukan), static_cast<yume::Node*>(katana),
                                   static_cast<yume::Node*>(help)})
            if (screen) screen->setVisible(false);
    }
    void setTitleTouchEnabled(bool enabled) override { setTouchEnabled(enabled); }
    yume::Node* panelParent() override { return this; }
    int currentSeason() const override { return season; }
    int highestSeason() const override { return seasonMax; }

    bool onTouchBegan(yume::Touch*) override { return true; }
    void onTouchEnded(yume::Touch* touch) override {
        // Only vertical travel counts: from y 100 to 109 is a tap, to 110 is not, and sideways
        // movement is ignored. The point routed is where the touch began.
        if (std::fabs(touch->getLocation().y - touch->getStartLocation().y) >= 10) return;
        route(touch->getStartLocation());
    }

private:
    // The boxes are in their parent's coordinates, so the point must be converted to that space
    // first. Where boxes overlap, the earlier node in the list wins.
    static int hit(const std::vector<yume::Node*>& list, yume::Vec2 p) {
        for (yume::Node* n : list)
            if (n->getBoundingBox().containsPoint(p)) return n->getTag();
        // Lies outside the 4000, 5000 and 6000 ranges tested in route, so a miss opens nothing.
        return 99;
    }
    // Collections test the point inside the list's content; the help index as it is.
    static yume::Vec2 inContent(yume::ScrollView* view, yume::Vec2 p) {
        // Undoes the scroll and the view's own height on the screen. With a tap at y 300, a view
        // at y 50 and an offset of -120, the result is 300 + 120 - 50 = 370. The x stays as it is.
        return {p.x, p.y - view->getContentOffset().y - view->getPositionY()};
    }
    // At most one screen sees the tap, tried in the order zukan, katana, help. A visible screen
    // that is missed still uses the tap up; it does not fall through to the next.
    void route(yume::Vec2 p) {
        if (zukan && zukan->isVisible()) {
            int btn = hit(zukan->hitList(), inContent(zukan->getZukanScrollView(), p));
            if (btn >= 4000 && btn <= 4999) zukan->showZukan(btn);
        } else if (katana && katana->isVisible()) {
            int btn = hit(katana->hitList(), inContent(katana->getKatanaScrollView(), p));
            if (btn >= 6000 && btn <= 6999) katana->showKatana(btn);
        } else if (help && help->isVisible()) {
            int btn = hit(help->hitList(), p);
            if (btn >= 5000 && btn <= 5999) help->showHelp(btn);
        }
    }
};

// Members are destroyed in reverse order, so title lets go of its nodes before the resources and
// the headless backend disappear.
struct ScreensTest : ::testing::Test {
    // One pixel per point keeps the test atlas small; 320 x 568 points visible.
    yume::Headless headless{yume::Headless::Options{{320, 568}, {320, 568}, 1}};
    fixture::Resources res{"title_screens"};
    // This pointer and the next are borrowed from the installed services; use them only until
    // TearDown installs null in their place.
    yume::RecordingAudio* audio = nullptr;
    yume::RecordingHost* hostCalls = nullptr;
    yume::Ptr<TestTitle> title;

    void SetUp() override {
        // Frames in points.
        struct F {
            const char* name;
            int w, h;
        };
        const F frames[] = {
            {"btn_half_back.png", 72, 36},        {"btn_half_back_on.png", 72, 36},
            {"btn_half_peke.png", 40, 40},        {"btn_half_peke_on.png", 40, 40},
            {"lbl_zukan.jpg", 160, 40},           {"lbl_katana.jpg", 160, 40},
            {"lbl_setting.jpg", 160, 40},         {"lbl_help.jpg", 160, 40},
            {"title_bg_mask.png", 32, 32},        {"btn_full_base_white.png", 300, 80},
            {"char_img_dummy.png", 140, 140},     {"char_str_dummy.png", 140, 30},
            {"char_pr_dummy.png", 200, 24},       {"char_frame_dummy.jpg", 270, 330},
            {"frame_toumei.png", 90, 110},        {"frame_mask.png", 90, 110},
            {"frame_char.png", 270, 330},         {"frame_mask_line.png", 270, 330},
            {"frame_char_normal.png", 270, 330},  {"thumb_item_dummy.jpg", 100, 100},
            {"item_lock_bg.png", 100, 100},       {"unlock.png", 60, 60},
            {"lbl_noma_bg.jpg", 320, 40},         {"char_str_noma.png", 60, 30},
            {"item_dummy.jpg", 200, 200},         {"frame_item.png", 200, 200},
            {"lbl_season_1.png", 160, 30},        {"lbl_season_2.png", 160, 30},
            {"btn_full_help_asobikata.png", 280, 56}, {"btn_full_help_sousa.png", 280, 56},
            {"btn_full_help_koikoi.png", 280, 56},
        };
        std::vector<fixture::Frame> list;
        for (const F& f : frames) list.push_back({f.name, f.w, f.h});
        // Three kinds, two states and two pressed forms make 12 frames;
        // "btn_full_setting_bgm_off_on.png" is the pressed picture of the off state.
        for (const char* kind : {"bgm", "se", "vibe"})
            for (const char* state : {"_on", "_off"})
                for (const char* pressed : {"", "_on"})
                    list.push_back({std::string("btn_full_setting_") + kind + state + pressed + ".png", 280, 56});
        list.push_back({"btn_full_setting_review.png", 280, 56});
        list.push_back({"btn_full_setting_review_on.png", 280, 56});
        list.push_back({"btn_full_setting_stats.png", 280, 56});
        list.push_back({"btn_full_setting_stats_on.png", 280, 56});
        for (const char* speed : {"normal", "fast", "fastest"})
            for (const char* pressed : {"", "_on"})
                list.push_back({std::string("btn_full_setting_speed_") + speed + pressed + ".png", 280, 56});
        res.addAtlas("screens.plist", list);
        // A fatal failure here skips the test body, but TearDown still runs, with title still
        // null.
        ASSERT_TRUE(yume::SpriteFrameCache::shared().addSpriteFramesWithFile("screens.plist"));
        yume::UserDefault::reset();
        audio = &yume::RecordingAudio::installNew();
        hostCalls = &yume::RecordingHost::installNew();
        yume::Log::shared().setEcho(false);
        // One season with two characters, in step with the title's season and seasonMax of 1.
        setSeasons({{101, 102}});
        title = yume::makeInit<TestTitle>();
        auto scene = yume::Scene::create();
        scene->addChild(title);
        yume::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        fixture::releaseGameServices();
        // releaseGameServices does not touch SharedObject, so without these two calls the rosters
        // would carry over into the next test.
        SharedObject::shared().setCharLists({});
        SharedObject::shared().setSeasonTable({});
    }

    // The season data the title loads: one roster per season, each character with a description,
    // and its first item named.
    void setSeasons(const std::vector<std::vector<int>>& rosters) {
        // The same data is stored twice: lists by position from 0, table by file name from 1. Two
        // rosters give lists[0] and lists[1], but "season_1.plist" and "season_2.plist".
        yume::ValueVector lists;
        yume::ValueMap table;
        for (size_t s = 0; s < rosters.size(); ++s) {
            yume::ValueVector chars, items;
            for (int c : rosters[s]) {
                yume::ValueMap character;
                character["char_no"] = std::to_string(c);
                character["char_name"] = "name " + std::to_string(c);
                character["char_desc"] = "desc " + std::to_string(c);
                chars.emplace_back(std::move(character));
                // Only item 1 of each character gets an entry; its other items have no name or
                // description in the table.
                const int first = KatanaMenu::itemNo(c, 1);
                yume::ValueMap item;
                item["item_no"] = first;
                item["item_name"] = "item " + std::to_string(first);
                item["item_desc"] = "about " + std::to_string(first);
                items.emplace_back(std::move(item));
            }
            yume::ValueMap file;
            // Copied here because chars is moved into lists two lines down; moving it here would
            // leave that list without its characters.
            file["char_list"] = chars;
            file["item_list"] = std::move(items);
            lists.emplace_back(std::move(chars));
            table["season_" + std::to_string(s + 1) + ".plist"] = std::move(file);
        }
        SharedObject::shared().setCharLists(lists);
        SharedObject::shared().setSeasonTable(table);
    }
    void setClear(int charNo, int value) {
        yume::UserDefault::shared().setIntegerForKey("clear_" + std::to_string(charNo), value);
    }
    // Adds a screen to the title, shown as the title's menu switch would.
    template <class Screen> Screen* show(yume::Ptr<Screen> screen) {
        // ASSERT_TRUE cannot be used in a function that returns a value, hence the separate null
        // check.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        title->addChild(screen, 20);
        screen->setVisible(true);
        // The pointer stays usable after the parameter is gone, because the title holds the screen
        // as its child.
        return screen.get();
    }
    // A tap on the middle of a node, then one frame.
    void tapOn(yume::Node* node) {
        // A null node ends this helper only; the calling test goes on.
        ASSERT_TRUE(node);
        // The tap needs a screen position, so the world box is used, not the box in the parent's
        // coordinates.
        const yume::Rect box = node->getWorldBoundingBox();
        headless.tap({box.getMidX(), box.getMidY()});
    }
    // Looks at direct children, which is enough because panelParent hands the title itself to the
    // screens.
    yume::Node* panel(int tag) const { return title->getChildByTag(tag); }
    // Every label's text under `node`, depth first.
    static std::vector<std::string> texts(yume::Node* node) {
        // A node's own text comes before its children's, and a null node gives an empty list.
        std::vector<std::string> out;
        if (!node) return out;
        if (auto* label = dynamic_cast<yume::Label*>(node)) out.push_back(label->getString());
        for (auto& child : node->getChildren())
            for (auto& t : texts(child.get())) out.push_back(t);
        return out;
    }
    // Does the node show the atlas frame `name`?
    static bool shows(yume::Node* node, const std::string& name) {
        auto* sprite = dynamic_cast<yume::Sprite*>(node);
        yume::SpriteFrame* frame = yume::SpriteFrameCache::shared().getSpriteFrameByName(name);
        // Compares frame identity, not names. The null check on frame makes an unknown name false,
        // even for a sprite that has no frame.
        return sprite && frame && sprite->getSpriteFrame() == frame;
    }
    // The children of `node` showing the frame `name`.
    static std::vector<yume::Node*> childrenShowing(yume::Node* node, const std::string& name) {
        // Does not descend below the direct children, unlike texts.
        std::vector<yume::Node*> out;
        if (node)
            for (auto& child : node->getChildren())
                if (shows(child.get(), name)) out.push_back(child.get());
        return out;
    }
};
