#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

// A layer that claims touches inside its box and records what it receives.
struct Recorder : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool claims = true;
    bool onTouchBegan(Touch* t) override {
        log->push_back(name + " began");
        return claims && isVisibleInTree() && getWorldBoundingBox().containsPoint(t->getLocation());
    }
    void onTouchEnded(Touch* t) override {
        log->push_back(name + " ended " + std::to_string(int(t->getLocation().x)));
    }
    void onTouchCancelled(Touch*) override { log->push_back(name + " cancelled"); }
    void keyBackClicked() override { log->push_back(name + " back"); }
    std::vector<Key> takes;
    bool keyPressed(Key key) override {
        log->push_back(name + " key " + std::to_string(static_cast<int>(key)));
        return std::find(takes.begin(), takes.end(), key) != takes.end();
    }
};

// Builds a Recorder ready for input. The log is kept by address and must outlive any input the
// layer gets; touch is enabled last, once priority and swallowing are set.
Ptr<Recorder> recorder(std::vector<std::string>& log, const std::string& name, int priority, bool swallows) {
    Ptr<Recorder> r(new Recorder());
    r->init();
    r->log = &log;
    r->name = name;
    r->setTouchPriority(priority);
    r->setSwallowsTouches(swallows);
    r->setTouchEnabled(true);
    return r;
}

} // namespace

TEST(Touch, PriorityAndSwallowingAcrossThreeHandlers) {
    struct Case {
        const char* what;
        // Only the two front layers vary. The one at -128 claims and swallows in every case, with
        // no recorder behind it to notice.
        bool swallow130, swallow129, claim130;
        std::vector<std::string> expected;
    };
    // In the refusal case m130 logs its began and returns false, so it gets no end; o129 then
    // claims and swallows, and b128 hears nothing.
    const Case cases[] = {
        {"the first claimer swallows", true, true, true, {"m130 began", "m130 ended 40"}},
        {"a refusal passes it on", true, true, false, {"m130 began", "o129 began", "o129 ended 40"}},
        {"no swallowing: all claim, all get the end in order",
         false,
         false,
         true,
         {"m130 began", "o129 began", "b128 began", "m130 ended 40", "o129 ended 40", "b128 ended 40"}},
        {"the middle one swallows", false, true, true, {"m130 began", "o129 began", "m130 ended 40", "o129 ended 40"}},
    };
    for (const auto& c : cases) {
        Headless headless;
        std::vector<std::string> log;
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        // Added in an order unlike their priorities: the priority decides.
        auto low = recorder(log, "b128", -128, true);
        auto mid = recorder(log, "o129", -129, c.swallow129);
        // The lowest number is asked first, so this layer, added last, hears the touch before the
        // other two.
        auto high = recorder(log, "m130", -130, c.swallow130);
        high->claims = c.claim130;
        scene->addChild(low);
        scene->addChild(mid);
        scene->addChild(high);
        headless.touchBegan({10, 10});
        headless.touchEnded({40, 10}); // the end arrives at its own point
        headless.frame(1.0 / 60);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// An overlay that shields what lies beneath it goes before priorities: nothing drawn beneath the
// topmost shown shield is touched, while its own children and what is drawn above it are.
TEST(Touch, TheTopmostShieldKeepsTouchesFromEverythingBeneathItWhateverThePriorities) {
    Headless headless;
    std::vector<std::string> log;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    auto tap = [&] {
        log.clear();
        headless.tap({40, 10});
        return log;
    };
    using Lines = std::vector<std::string>;
    // Beneath: a table served before the overlay by its number, and a list served before both.
    auto table = recorder(log, "table", -200, true);
    scene->addChild(table, 1);
    auto list = ScrollView::create({320, 568});
    list->setContentSize({320, 1000});
    list->setContentOffset({0, -432});
    list->setTouchPriority(-1002);
    scene->addChild(list, 1);
    // The overlay, with a button of its own; and a bar drawn above it, served first.
    auto overlay = recorder(log, "overlay", -129, true);
    overlay->setShieldsBeneath(true);
    overlay->addChild(recorder(log, "own", -130, false));
    scene->addChild(overlay, 5);
    auto bar = recorder(log, "bar", -300, false);
    scene->addChild(bar, 9);

    EXPECT_EQ(tap(), (Lines{"bar began", "own began", "overlay began", "bar ended 40", "own ended 40",
                            "overlay ended 40"}));
    headless.wheel({100, 100}, -1);
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -432));

    // A dialog over the overlay shields it and its button in turn, though it comes last by number.
    auto dialog = recorder(log, "dialog", 50, true);
    dialog->setShieldsBeneath(true);
    scene->addChild(dialog, 7);
    EXPECT_EQ(tap(), (Lines{"bar began", "dialog began", "bar ended 40", "dialog ended 40"}));
    dialog->removeFromParent();

    // A hidden overlay covers nothing.
    overlay->setVisible(false);
    bar->removeFromParent();
    EXPECT_EQ(tap(), (Lines{"table began", "table ended 40"}));
    headless.wheel({100, 100}, -1);
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -384));

    // A press made before the overlay came is called off, not completed, under it.
    log.clear();
    headless.touchBegan({40, 10});
    headless.frame(1.0 / 60);
    overlay->setVisible(true);
    headless.touchEnded({40, 10});
    headless.frame(1.0 / 60);
    EXPECT_EQ(log, (Lines{"table began", "table cancelled"}));
}

TEST(Touch, HandlersLeaveWithTheirLayerAndKeysReachEnabledLayers) {
    Headless headless;
    std::vector<std::string> log;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    auto a = recorder(log, "a", 0, true);
    a->setKeypadEnabled(true);
    scene->addChild(a);
    headless.pressBack();
    // The test still holds a pointer to the layer, so the silence that follows comes from leaving
    // the scene and not from the layer being destroyed.
    a->removeFromParent();
    headless.tap({5, 5});
    headless.pressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"a back"}));
}

// The keys of keyboard play go by priority, the last registered first among equals, and stop at
// the first handler that takes them; Escape nobody takes is the back key, for every handler.
TEST(Touch, KeysOfKeyboardPlayGoByPriorityAndStopWhereTaken) {
    struct Case {
        const char* what;
        Key key;
        std::vector<Key> dialogTakes, screenTakes;
        std::vector<std::string> expected;
    };
    const int enter = static_cast<int>(Key::Enter), escape = static_cast<int>(Key::Escape);
    const int three = static_cast<int>(Key::Digit3);
    auto line = [](const char* name, int key) { return std::string(name) + " key " + std::to_string(key); };
    const Case cases[] = {
        {"the dialog takes Enter first", Key::Enter, {Key::Enter}, {Key::Enter}, {line("dialog", enter)}},
        {"what the dialog leaves goes on", Key::Digit3, {Key::Enter}, {Key::Digit3},
         {line("dialog", three), line("later", three), line("screen", three)}},
        {"Escape taken is only Escape", Key::Escape, {Key::Escape}, {}, {line("dialog", escape)}},
        {"Escape nobody takes is the back key",
         Key::Escape,
         {},
         {},
         {line("dialog", escape), line("later", escape), line("screen", escape), "dialog back", "screen back",
          "later back"}},
    };
    for (const Case& c : cases) {
        Headless headless;
        std::vector<std::string> log;
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        auto dialog = recorder(log, "dialog", -1001, true);
        auto screen = recorder(log, "screen", 0, true);
        auto later = recorder(log, "later", 0, true); // equal priority, registered after the screen
        dialog->takes = c.dialogTakes;
        screen->takes = c.screenTakes;
        for (Recorder* r : {dialog.get(), screen.get(), later.get()}) r->setKeypadEnabled(true);
        scene->addChild(dialog); // registered first, served first by its priority
        scene->addChild(screen);
        scene->addChild(later);
        headless.pressKey(c.key);
        EXPECT_EQ(log, c.expected) << c.what;
    }
    EXPECT_EQ(digitOf(digitKey(8)), 8);
    EXPECT_EQ(digitOf(Key::Enter), 0);
}

TEST(Menu, PressedImageCallbackAndDisabledItems) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("menu");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    int taps = 0;
    auto button = MenuItemImage::create("card.png", "wide.png", [&](Ref*) { ++taps; }, "photo.png");
    ASSERT_TRUE(button);
    // A missing normal image yields an empty pointer rather than an item without a picture.
    EXPECT_FALSE(MenuItemImage::create("absent.png", "card.png", nullptr));
    auto menu = Menu::createWith(button);
    // With the menu at the origin, item positions equal scene positions, which the touch points
    // below rely on.
    menu->setPosition(0, 0);
    button->setPosition(100, 100); // 40x60 around (100, 100)
    scene->addChild(menu);

    // The button covers x 80 to 120 and y 70 to 130, so (110, 120) hits it off centre and (200,
    // 200) misses.
    headless.touchBegan({110, 120});
    headless.frame(1.0 / 60);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    headless.touchEnded({110, 120});
    headless.frame(1.0 / 60);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(button->getNormalImage()->isVisible());

    // Sliding off the button before lifting does not press it.
    headless.touchBegan({110, 120});
    headless.touchMoved({200, 200});
    headless.touchEnded({200, 200});
    headless.frame(1.0 / 60);
    EXPECT_EQ(taps, 1);

    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    headless.tap({100, 100});
    EXPECT_EQ(taps, 1);
    // Enabled again before the menu is hidden, so the next ignored tap can be put down to
    // visibility alone.
    button->setEnabled(true);
    menu->setVisible(false);
    headless.tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST(Menu, ToggleStepsBetweenItsTwoStates) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("toggle");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    std::vector<unsigned> seen;
    // Declared ahead of create() because the callback captures it by reference and reads it at tap
    // time, when it has been assigned.
    Ptr<MenuItemToggle> toggle;
    toggle = MenuItemToggle::create({MenuItemImage::create("card.png", "card.png", nullptr),
                                     MenuItemImage::create("card.png", "card.png", nullptr)},
                                    [&](Ref*) { seen.push_back(toggle->getSelectedIndex()); });
    auto menu = Menu::createWith(toggle);
    menu->setPosition(0, 0);
    toggle->setPosition(50, 50);
    scene->addChild(menu);
    headless.tap({50, 50});
    headless.tap({50, 50});
    headless.tap({50, 50});
    // The index has already moved on when the callback runs: from 0, three taps report 1, 0, 1.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
}

TEST(ScrollView, DragMovesTheContentWithinItsBounds) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    auto view = ScrollView::create({300, 400});
    view->setPosition(10, 50);
    view->setContentSize({300, 1000});
    // The offset ranges from view height minus content height, 400 - 1000 = -600, up to 0 at the
    // bottom end.
    view->setContentOffset({0, -600}); // scrolled to the top
    scene->addChild(view);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));

    headless.drag({100, 300}, {100, 200}); // finger down 100: content follows down
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600)); // already at the top: clamped

    // The finger rises 250 points: -600 + 250 = -350.
    headless.drag({100, 100}, {100, 350});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -350));
    // A rise of 380 would give -350 + 380 = 30, which is clamped to 0.
    headless.drag({100, 60}, {100, 440});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)); // the bottom end

    // Outside the view nothing moves; with touch off nothing moves.
    headless.drag({100, 20}, {100, 10});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // From offset 0 a drag down by 200 has room to move the list to -200, so an unchanged 0 means
    // the drag was ignored.
    view->setTouchEnabled(false);
    headless.drag({100, 300}, {100, 100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    // Content shorter than the view stays with its top at the view's top.
    view->setContentSize({300, 100});
    // The lower limit is now 400 - 100 = 300, above the requested -50, so the offset becomes 300.
    view->setContentOffset({0, -50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 300));
}
