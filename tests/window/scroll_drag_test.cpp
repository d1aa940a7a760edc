// Lists scroll under the mouse in the desktop window, by a drag or by the wheel, and neither presses
// a button in them.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/nodes/director.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"
#include "tests/support/test_resources.h"
#include "tests/window/window_fixture.h"

using namespace yume;

namespace {

// A window of 320 x 568 pixels showing the design area one pixel per point: window (x, y) is
// scene (x, 568 − y).
struct WindowWithList {
    Headless headless{Headless::Options{{320, 568}, {320, 568}, 1}};
    fixture::Resources res{"scroll_drag"};
    SdlInput input;
    Ptr<ScrollView> view;
    int presses = 0;

    WindowWithList() {
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        view = ScrollView::create({320, 400});
        view->setTouchPriority(-1002);
        view->setPosition(0, 50);
        view->setContentSize({320, 1000});
        view->setContentOffset({0, -600});
        auto item = MenuItemImage::create("card.png", "card.png", [this](Ref*) { ++presses; });
        item->setPosition(160, 800); // scene (160, 250): window (160, 318)
        auto menu = Menu::createWith(item);
        menu->setPosition(0, 0);
        view->getContainer()->addChild(menu);
        scene->addChild(view);
    }
    bool send(const SDL_Event& e) {
        bool used = input.handle(e, {320, 568}, {320, 568}, Director::shared());
        headless.frame(1.0 / 60);
        return used;
    }
    void mouse(Uint32 type, int x, int y) { send(windowfix::mouseEvent(type, x, y)); }
};

} // namespace

TEST(ScrollDrag, TheMouseDragsTheListAndPressesNothing) {
    WindowWithList w;
    // Down on the button, 60 pixels up in three motions, released.
    w.mouse(SDL_MOUSEBUTTONDOWN, 160, 318);
    for (int y : {298, 278, 258}) w.mouse(SDL_MOUSEMOTION, 160, y);
    w.mouse(SDL_MOUSEBUTTONUP, 160, 258);
    EXPECT_FLOAT_EQ(w.view->getContentOffset().y, -540);
    EXPECT_EQ(w.presses, 0);

    // A click on the button where it now is presses it.
    w.mouse(SDL_MOUSEBUTTONDOWN, 160, 258);
    w.mouse(SDL_MOUSEBUTTONUP, 160, 258);
    EXPECT_EQ(w.presses, 1);
}

TEST(ScrollDrag, TheWheelScrollsTheListUnderThePointerAsADragOfItsNotchesWould) {
    const float notch = Wheel::kNotchPoints;
    struct Case {
        const char* what;
        SDL_Event event;
        float offsetY; // from -600
    } cases[] = {
        {"one notch towards the user", windowfix::wheelEvent(160, 318, -1), -600 + notch},
        {"two notches away: back towards the top", windowfix::wheelEvent(160, 318, 2), -600},
        {"a smooth wheel's fraction", windowfix::wheelEvent(160, 318, 0, -0.25f), -600 + notch / 4},
        {"a flipped wheel (natural scrolling)", windowfix::wheelEvent(160, 318, 1, 0, SDL_MOUSEWHEEL_FLIPPED),
         -600 + notch},
        {"the pointer above the list", windowfix::wheelEvent(160, 100, -1), -600},
    };
    for (Case& c : cases) {
        WindowWithList w;
        w.send(c.event);
        EXPECT_FLOAT_EQ(w.view->getContentOffset().y, c.offsetY) << c.what;
        EXPECT_EQ(w.presses, 0) << c.what;
    }

    // Three notches down the list move it as a 144-pixel drag upwards does; the button follows.
    float draggedTo = 0;
    {
        WindowWithList w;
        w.mouse(SDL_MOUSEBUTTONDOWN, 160, 400);
        w.mouse(SDL_MOUSEMOTION, 160, 256);
        w.mouse(SDL_MOUSEBUTTONUP, 160, 256);
        draggedTo = w.view->getContentOffset().y;
    }
    WindowWithList w;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.send(windowfix::wheelEvent(160, 318, -1)));
    EXPECT_FLOAT_EQ(w.view->getContentOffset().y, draggedTo);
    const int buttonY = 318 - static_cast<int>(3 * notch);
    w.mouse(SDL_MOUSEBUTTONDOWN, 160, buttonY);
    w.mouse(SDL_MOUSEBUTTONUP, 160, buttonY);
    EXPECT_EQ(w.presses, 1);
}
