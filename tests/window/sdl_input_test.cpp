/*
 * Feeds hand-built SDL mouse and keyboard events to SdlInput and checks what reaches a layer in
 * the running scene. Each test builds a Window, which puts a RecordingLayer into a scene and runs
 * it on the shared Director. Its mouse and key helpers pass an event to the input handler, advance
 * one frame, and return whether the event was used. The tests then compare that result with the
 * touches and key letters the layer recorded, in order of arrival.
 */
#include "engine/backends/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "tests/window/window_fixture.h"

using namespace yume;

namespace {

// Records the touches and keys that reach a layer of the running scene.
class RecordingLayer : public Layer {
public:
    struct Seen {
        char phase; // 'b'egan, 'm'oved, 'e'nded
        Vec2 point;
    };
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch* t) override {
        seen.push_back({'b', t->getLocation()});
        return true;
    }
    void onTouchMoved(Touch* t) override { seen.push_back({'m', t->getLocation()}); }
    void onTouchEnded(Touch* t) override { seen.push_back({'e', t->getLocation()}); }
    void keyBackClicked() override { keys += 'B'; }
    void keyMenuClicked() override { keys += 'M'; }
    // Takes every key of keyboard play but Escape, which then comes back as the back key.
    bool keyPressed(Key key) override {
        // Indexed by the numeric value of Key, so the letters must stay in the order of that enum:
        // value 2 gives 'E', for example. Inserting or reordering keys there shifts the letters
        // recorded here.
        static const char kCodes[] = "BMENSTLRUD12345678";
        keys += kCodes[static_cast<int>(key)];
        return key != Key::Escape;
    }
    std::vector<Seen> seen;
    std::string keys;
};

// The headless member comes first, so it is constructed before the input and the layer and
// destroyed after them.
struct Window {
    // A high-DPI window: 450x800 in window units, 900x1600 drawable pixels.
    Headless headless{Headless::Options{{900, 1600}, {320, 568}, 2}};
    Size windowSize{450, 800}, outputSize{900, 1600};
    SdlInput input;
    Ptr<RecordingLayer> layer = makeInit<RecordingLayer>();

    Window() {
        Ptr<Scene> scene = Scene::create();
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
    }
    bool send(const SDL_Event& e) {
        // The result is taken before the frame runs, so it reports on the event alone.
        bool used = input.handle(e, windowSize, outputSize, Director::shared());
        headless.frame(1.0 / 60);
        return used;
    }
    bool mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        return send(windowfix::mouseEvent(type, x, y, button));
    }
    bool key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return send(e);
    }
};

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

} // namespace

// Window points double to drawable pixels, and the scale is the smaller of 900/320 = 2.8125 and
// 1600/568 = 2.817. So x 225 becomes pixel 450, and 450 / 2.8125 = 160.
TEST(SdlInput, TheLeftButtonIsTheFingerInScenePoints) {
    Window w;
    // The window's centre is the design area's centre; y turns upwards.
    EXPECT_TRUE(w.mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    EXPECT_TRUE(w.mouse(SDL_MOUSEMOTION, 0, 400));
    // Scaled, the design area is 568 * 2.8125 = 1597.5 pixels tall, leaving bars of 1.25. Window y
    // 800 is pixel 1600, which is 1.25 pixels below the area: -1.25 / 2.8125 = -0.44.
    EXPECT_TRUE(w.mouse(SDL_MOUSEBUTTONUP, 0, 800));
    ASSERT_EQ(w.layer->seen.size(), 3u);
    EXPECT_EQ(w.layer->seen[0].phase, 'b');
    expectPoint(w.layer->seen[0].point, {160, 284});
    EXPECT_EQ(w.layer->seen[1].phase, 'm');
    expectPoint(w.layer->seen[1].point, {0, 284});
    EXPECT_EQ(w.layer->seen[2].phase, 'e');
    // The bottom edge lies in the thin letterbox bar, just below the design area.
    EXPECT_NEAR(w.layer->seen[2].point.y, -0.44f, 0.01f);
}

TEST(SdlInput, IgnoresOtherButtonsAndMotionWithoutAPress) {
    Window w;
    EXPECT_FALSE(w.mouse(SDL_MOUSEMOTION, 100, 100));
    EXPECT_FALSE(w.mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(w.mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT));
    // Even the left button's release is unused when no press came before it.
    EXPECT_FALSE(w.mouse(SDL_MOUSEBUTTONUP, 100, 100));
    EXPECT_TRUE(w.layer->seen.empty());
}

TEST(SdlInput, APressAfterALostReleaseStillStartsATouch) {
    Window w;
    w.mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // The release happened outside the window and never arrived.
    w.mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    w.mouse(SDL_MOUSEBUTTONUP, 300, 300);
    std::string phases;
    for (auto& s : w.layer->seen) phases += s.phase;
    // The second press first ends the open touch and then begins its own, giving "eb" from one
    // event.
    EXPECT_EQ(phases, "bebe");
    // That forced end is reported where the first touch began, not at the new press's 300, 300.
    expectPoint(w.layer->seen[1].point, w.layer->seen[0].point);
    EXPECT_FALSE(w.input.isPressed());
}

TEST(SdlInput, KeysOfTheKeyboard) {
    struct Case {
        SDL_Keycode sym;
        bool repeat;
        const char* keys;
    };
    // Escape records "EB" because keyPressed notes it but returns false, and the back key follows;
    // Backspace goes straight to back.
    const Case cases[] = {
        {SDLK_ESCAPE, false, "EB"}, {SDLK_BACKSPACE, false, "B"}, {SDLK_F1, false, "M"},
        {SDLK_ESCAPE, true, ""},    {SDLK_a, false, ""},          {SDLK_RETURN, false, "N"},
        {SDLK_KP_ENTER, false, "N"}, {SDLK_SPACE, false, "S"},    {SDLK_TAB, false, "T"},
        {SDLK_LEFT, false, "L"},    {SDLK_RIGHT, false, "R"},     {SDLK_UP, false, "U"},
        {SDLK_DOWN, false, "D"},    {SDLK_1, false, "1"},         {SDLK_8, false, "8"},
        {SDLK_KP_5, false, "5"},    {SDLK_9, false, ""},          {SDLK_0, false, ""},
        {SDLK_RETURN, true, ""},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps letters from one key out of the next comparison.
        Window w;
        // An empty expected string also means that the event must be reported as unused.
        EXPECT_EQ(w.key(c.sym, c.repeat), c.keys[0] != '\0') << SDL_GetKeyName(c.sym);
        EXPECT_EQ(w.layer->keys, c.keys) << SDL_GetKeyName(c.sym);
    }
}
