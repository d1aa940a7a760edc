#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/nodes/scene.h"
#include "engine/services/http_client.h"

using namespace yume;

TEST(Timers, OnceIntervalAndEveryFrameUnderLongAndShortFrames) {
    Headless headless;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    int once = 0, interval = 0, frames = 0;
    float lastDelay = 0;
    scene->scheduleOnce([&](float dt) { ++once; lastDelay = dt; }, 0.5f, "once");
    scene->schedule([&](float) { ++interval; }, 0.25f, "interval");

    struct Counter : Node {
        int* frames;
        void update(float) override { ++*frames; }
    };
    Ptr<Counter> counter(new Counter());
    counter->frames = &frames;
    scene->addChild(counter);
    counter->scheduleUpdate();

    headless.advance(0.49);
    EXPECT_EQ(once, 0);
    headless.frame(2.0); // one long frame: every whole interval fires, the once-timer once
    EXPECT_EQ(once, 1);
    EXPECT_FLOAT_EQ(lastDelay, 0.5f);
    EXPECT_EQ(interval, 9); // 2.49 s / 0.25 s
    headless.advance(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(interval, 13);
    EXPECT_EQ(frames, static_cast<int>(Director::shared().getTotalFrames()));
    scene->unschedule("interval");
    headless.advance(1.0);
    EXPECT_EQ(interval, 13);
}

TEST(Timers, StoppedFrameLoopFreezesTimeAndDropsInput) {
    Headless headless;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
    Director::shared().stopAnimation();
    headless.advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(headless.now(), 0);
    Director::shared().startAnimation();
    headless.advance(0.2);
    EXPECT_EQ(fired, 1);
}

TEST(Frame, HttpAnswersArriveInsideTheFrameLoop) {
    Headless headless;
    bool answered = false;
    HttpClient::shared().send({"notascheme://x", "tag", [&](const HttpResponse& r) {
                                   answered = true;
                                   EXPECT_FALSE(r.succeeded);
                                   EXPECT_EQ(r.tag, "tag");
                               }});
    EXPECT_FALSE(answered);
    headless.frame(1.0 / 60);
    EXPECT_TRUE(answered);
}
