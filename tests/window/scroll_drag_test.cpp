// Lists scroll under the mouse in the desktop window, and a drag presses no button in them.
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
    void mouse(Uint32 type, int x, int y) {
        input.handle(windowfix::mouseEvent(type, x, y), {320, 568}, {320, 568}, Director::shared());
        headless.frame(1.0 / 60);
    }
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
