/*
 * Checks that timers, per-frame updates and network answers are driven by the director's frames.
 * Simulated time moves only through the headless backend, so the number of firings follows from
 * the lengths passed to it. Other tests show what holds a timer back: a stopped frame loop, a
 * paused node, or a node outside the scene. Each test builds its own backend, and a node kept
 * across two of them shows that pauses are forgotten in between.
 */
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
    // The pointer has no initial value and update() writes through it, so it is set before any
    // frame can run.
    counter->frames = &frames;
    scene->addChild(counter);
    counter->scheduleUpdate();

    headless.advance(0.49);
    EXPECT_EQ(once, 0);
    headless.frame(2.0); // one long frame: every whole interval fires, the once-timer once
    EXPECT_EQ(once, 1);
    // The callback is given the timer's own delay, not the 2.0 seconds of the frame that fired it.
    EXPECT_FLOAT_EQ(lastDelay, 0.5f);
    EXPECT_EQ(interval, 9); // 2.49 s / 0.25 s
    headless.advance(1.0);
    EXPECT_EQ(once, 1);
    // 3.49 / 0.25 is 13.96, so thirteen whole intervals have passed.
    EXPECT_EQ(interval, 13);
    // An update comes once a frame whatever its length, unlike the interval timer, which caught up
    // several times in the long frame.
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

TEST(Timers, ANodesTimersWaitWhileItIsPausedOrOutOfTheScene) {
    // Declared outside the block so that it outlives the first backend and can be asked about
    // under the second.
    Ptr<Node> node = Node::create();
    {
        Headless headless;
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        scene->addChild(node);
        int fired = 0;
        // Paused with nothing scheduled yet: what is scheduled afterwards waits too.
        node->pause();
        node->schedule([&](float) { ++fired; }, 0.1f, "t");
        headless.advance(0.5);
        EXPECT_EQ(fired, 0);
        node->resume();
        // Ticks fall at 0.1 and 0.2 seconds of unpaused time; the 0.5 seconds spent paused count
        // for nothing.
        headless.advance(0.25);
        EXPECT_EQ(fired, 2);

        // Out of the scene but not cleaned up: the timer is kept and waits until the node is back.
        node->removeFromParentAndCleanup(false);
        headless.advance(1.0);
        EXPECT_EQ(fired, 2);
        scene->addChild(node);
        headless.advance(0.1);
        EXPECT_EQ(fired, 3);

        // A node not yet in the scene schedules paused.
        Ptr<Node> later = Node::create();
        int laterFired = 0;
        later->scheduleOnce([&](float) { ++laterFired; }, 0.1f, "once");
        headless.advance(0.5);
        EXPECT_EQ(laterFired, 0);
        scene->addChild(later);
        headless.advance(0.2);
        EXPECT_EQ(laterFired, 1);

        // Leaves the node paused when the block ends, so the check under the next backend has a
        // pause to forget.
        node->removeFromParentAndCleanup(false);
        EXPECT_TRUE(Director::shared().getScheduler().isTargetPaused(node));
    }
    // Resetting the director forgets every pause, also of nodes that outlive it.
    Headless headless;
    EXPECT_FALSE(Director::shared().getScheduler().isTargetPaused(node));
}

TEST(Frame, HttpAnswersArriveInsideTheFrameLoop) {
    Headless headless;
    bool answered = false;
    // The unknown scheme makes the request fail. The failure still arrives through the callback,
    // and only once a frame runs, not from within send().
    HttpClient::shared().send({"notascheme://x", "tag", [&](const HttpResponse& r) {
                                   answered = true;
                                   EXPECT_FALSE(r.succeeded);
                                   EXPECT_EQ(r.tag, "tag");
                               }});
    EXPECT_FALSE(answered);
    headless.frame(1.0 / 60);
    EXPECT_TRUE(answered);
}
