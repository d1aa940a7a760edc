#pragma once
// The table with its menu-button overlay and every button's picture, and the in-match menu
// opened and closed by touch.
#include "app/dimension_utils.h"
#include "overlays/menu_button_layer.h"
#include "overlays/menu_layer.h"
#include "tests/support/test_resources.h"
#include "turn_fixture.h"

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
        EXPECT_TRUE(yume::SpriteFrameCache::shared().addSpriteFramesWithFile("buttons.plist"));
        auto& files = yume::FileUtils::shared();
        files.setResourceRoot(YUME_TEST_FIXTURES);
        files.setWritablePath(writable.string());
        yume::SpriteFrameCache::shared().addSpriteFramesWithFile("cardTexture1.plist");
        scene->showButton();
        EXPECT_NE(buttons(), nullptr);
        scene->_moodBackground = yume::Sprite::create();
        scene->addChild(scene->_moodBackground, 3);
    }

    MenuButtonLayer* buttons() const { return scene->child<MenuButtonLayer>(); }
    MenuLayer* menu() const {
        for (const auto& c : buttons()->getChildren())
            if (auto* m = dynamic_cast<MenuLayer*>(c.get())) return m;
        return nullptr;
    }
    static yume::Vec2 centreOf(const yume::Node* node) {
        const yume::Rect box = node->getWorldBoundingBox();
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
    void expectOnTheList(yume::Vec2 point) const {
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
