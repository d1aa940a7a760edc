// What stops touches: a dialog takes every touch its own buttons leave, even over another
// dialog; the doors take every touch while a scene is being left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialog_layer.h"
#include "app/fusuma_layer.h"
#include "engine/backends/headless/headless.h"
#include "engine/nodes/menu.h"
#include "engine/services/random.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

struct TouchBlockingTest : ::testing::Test {
    Headless headless;
    fixture::Resources res{"blocking"};
    Ptr<Scene> scene = Scene::create();
    std::vector<std::string> answered;

    void SetUp() override {
        res.addAtlas("doors.plist", {{"fusuma_l_0.jpg", 32, 114}, {"fusuma_r_0.jpg", 32, 114}});
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("doors.plist"));
        Director::shared().runWithScene(scene);
        headless.frame(1.0 / 60);
    }

    // A menu of one 40 x 40 button centred at `at`, at `priority`, that records its name.
    Ptr<Menu> buttonMenu(const std::string& name, Vec2 at, int priority) {
        Ptr<Node> face = Node::create();
        face->setContentSize({40, 40});
        Ptr<MenuItemSprite> item = MenuItemSprite::create(face, nullptr, [this, name](Ref*) {
            answered.push_back(name);
        });
        item->setPosition(at);
        Ptr<Menu> menu = Menu::create({item});
        menu->setPosition(0, 0);
        menu->setTouchPriority(priority);
        return menu;
    }
    // A dialog whose buttons' menu shares its priority, as the game's dialogs are built.
    Ptr<DialogLayer> dialog(const std::string& name, Vec2 button, int priority) {
        Ptr<DialogLayer> layer(new DialogLayer());
        EXPECT_TRUE(layer->initDialog({0, 0, 0, 200}, priority));
        layer->addChild(buttonMenu(name, button, priority));
        return layer;
    }
    std::vector<std::string> tapped(Vec2 at) {
        answered.clear();
        headless.tap(at);
        return answered;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(TouchBlockingTest, ADialogTakesEveryTouchItsButtonsLeaveEvenOverAnotherDialog) {
    const Vec2 panelClose{290, 520}, lowerYes{80, 300}, upperClose{160, 200};
    scene->addChild(buttonMenu("panel close", panelClose, Menu::kDefaultPriority), 100);
    EXPECT_EQ(tapped(panelClose), Names{"panel close"});

    scene->addChild(dialog("lower yes", lowerYes, -1001), 100);
    headless.frame(1.0 / 60);
    EXPECT_EQ(tapped(panelClose), Names{}) << "the panel under the dialog";
    EXPECT_EQ(tapped(lowerYes), Names{"lower yes"});

    // A second dialog over the first, at the same priority: only its own buttons answer.
    Ptr<DialogLayer> upper = dialog("upper close", upperClose, -1001);
    scene->addChild(upper, 200001);
    headless.frame(1.0 / 60);
    EXPECT_EQ(tapped(lowerYes), Names{}) << "the dialog beneath";
    EXPECT_EQ(tapped(panelClose), Names{});
    EXPECT_EQ(tapped(upperClose), Names{"upper close"});

    upper->removeFromParent();
    EXPECT_EQ(tapped(lowerYes), Names{"lower yes"});
}

TEST_F(TouchBlockingTest, TheDoorsTakeEveryTouchFromTheLeavingOnUntilTheyOpen) {
    const Vec2 button{80, 300};
    scene->addChild(buttonMenu("dialog yes", button, -1001), 100);
    Random::shared().script({1}); // the default design
    Ptr<FusumaLayer> doors = FusumaLayer::create(true);
    ASSERT_TRUE(doors);
    scene->addChild(doors, 100001);
    headless.frame(1.0 / 60);
    EXPECT_EQ(tapped(button), Names{"dialog yes"}) << "open doors let touches through";

    // Held before the closing starts, and by the closing itself.
    doors->holdTouches();
    EXPECT_EQ(tapped(button), Names{});
    doors->fusumaOpen();
    EXPECT_EQ(tapped(button), Names{"dialog yes"});
    doors->fusumaClose();
    EXPECT_EQ(tapped(button), Names{});
    headless.advance(1);
    EXPECT_EQ(tapped(button), Names{}) << "closed";
}
