// Buttons inside a scroll view: a tap presses them, a drag scrolls the list and presses nothing.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/nodes/director.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

// A list 300 x 400 at (10, 50) onto 1000 points of content, scrolled to its top, taking touches
// before button menus as the game's lists do; one 40 x 60 button in it, centred at scene (160, 250).
struct ListWithButton {
    Headless headless{Headless::Options{{320, 568}, {320, 568}, 1}};
    fixture::Resources res{"scroll_menu"};
    Ptr<ScrollView> view;
    int presses = 0;

    ListWithButton() {
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        view = ScrollView::create({300, 400});
        view->setTouchPriority(-1002);
        view->setPosition(10, 50);
        view->setContentSize({300, 1000});
        view->setContentOffset({0, -600});
        auto item = MenuItemImage::create("card.png", "card.png", [this](Ref*) { ++presses; });
        item->setPosition(150, 800);
        auto menu = Menu::createWith(item);
        menu->setPosition(0, 0);
        view->getContainer()->addChild(menu);
        scene->addChild(view);
    }
};

} // namespace

TEST(ScrollViewButtons, ATapPressesADragOfTenPointsScrollsOnly) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves; // after the touch begins at (160, 250); the last is the end
        int presses;
        float offsetY;
    } cases[] = {
        {"tap", {{160, 250}}, 1, -600},
        {"9 points up: the finger stays on the button", {{160, 255}, {160, 259}}, 1, -591},
        {"10 points up", {{160, 255}, {160, 260}}, 0, -590},
        {"40 points up", {{160, 270}, {160, 290}}, 0, -560},
        {"10 up and back again", {{160, 260}, {160, 250}}, 0, -600},
        {"ended 12 points away without a move", {{160, 262}}, 0, -588},
    };
    for (const Case& c : cases) {
        ListWithButton list;
        list.headless.touchBegan({160, 250});
        list.headless.frame(1.0 / 60);
        for (size_t i = 0; i + 1 < c.moves.size(); ++i) {
            list.headless.touchMoved(c.moves[i]);
            list.headless.frame(1.0 / 60);
        }
        list.headless.touchEnded(c.moves.back());
        list.headless.frame(1.0 / 60);
        EXPECT_EQ(list.presses, c.presses) << c.what;
        EXPECT_FLOAT_EQ(list.view->getContentOffset().y, c.offsetY) << c.what;
        // The next tap on the button presses it again.
        const float buttonY = 50 + list.view->getContentOffset().y + 800;
        list.headless.tap({160, buttonY});
        EXPECT_EQ(list.presses, c.presses + 1) << c.what;
    }
}

// The wheel moves the list under the pointer as a drag of the same distance does, inside the same
// bounds, and presses nothing.
TEST(ScrollViewWheel, ScrollsTheListUnderThePointerAsADragWould) {
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<float> notches; // positive: towards the top of the list
        float offsetY;
    } cases[] = {
        {"one notch down", {160, 250}, {-1}, -600 + Wheel::kNotchPoints},
        {"down and up again", {160, 250}, {-2, 2}, -600},
        {"half a notch (a smooth wheel)", {160, 250}, {-0.5f}, -600 + Wheel::kNotchPoints / 2},
        {"up at the top stays at the top", {160, 250}, {3}, -600},
        {"far down stops at the bottom", {160, 250}, {-100}, 0},
        {"outside the view", {160, 20}, {-1}, -600},
        {"beside the view", {315, 250}, {-1}, -600},
    };
    for (const Case& c : cases) {
        ListWithButton list;
        for (float n : c.notches) list.headless.wheel(c.at, n);
        EXPECT_FLOAT_EQ(list.view->getContentOffset().y, c.offsetY) << c.what;
        EXPECT_EQ(list.presses, 0) << c.what;
    }

    // The same distance dragged lands on the same offset.
    float draggedTo = 0;
    {
        ListWithButton dragged;
        dragged.headless.drag({160, 250}, {160, 250 + 2 * Wheel::kNotchPoints});
        draggedTo = dragged.view->getContentOffset().y;
    }
    ListWithButton wheeled;
    wheeled.headless.wheel({160, 250}, -2);
    EXPECT_FLOAT_EQ(wheeled.view->getContentOffset().y, draggedTo);
}

TEST(ScrollViewWheel, AHiddenOrSwitchedOffListDoesNotScrollAndTheFirstListTakesIt) {
    {
        ListWithButton list;
        list.view->setVisible(false);
        list.headless.wheel({160, 250}, -1);
        EXPECT_FLOAT_EQ(list.view->getContentOffset().y, -600) << "hidden";
    }
    {
        ListWithButton list;
        list.view->setTouchEnabled(false);
        list.headless.wheel({160, 250}, -1);
        EXPECT_FLOAT_EQ(list.view->getContentOffset().y, -600) << "touch switched off";
    }
    // A panel's list over the screen's list (registered later, at the same priority) scrolls alone.
    ListWithButton list;
    auto panel = ScrollView::create({300, 400});
    panel->setTouchPriority(-1002);
    panel->setPosition(10, 50);
    panel->setContentSize({300, 1000});
    panel->setContentOffset({0, -600});
    Director::shared().getRunningScene()->addChild(panel);
    list.headless.wheel({160, 250}, -1);
    EXPECT_FLOAT_EQ(panel->getContentOffset().y, -600 + Wheel::kNotchPoints);
    EXPECT_FLOAT_EQ(list.view->getContentOffset().y, -600);
}
