#include "engine/backends/sdl/frame_pacer.h"

#include <gtest/gtest.h>

using yume::FramePacer;

TEST(FramePacer, StepsAreTheTimeBetweenFramesCappedAfterAStall) {
    FramePacer pacer(1.0 / 60);
    struct Step {
        double now, expected;
    };
    const Step steps[] = {
        {100.0, 1.0 / 60},  // the first frame takes one interval
        {100.02, 0.02},     // then the real time since the previous frame
        {100.03, 0.01},
        {105.0, 0.1},       // a five-second stall is one capped step
        {104.0, 0.0},       // a clock that went back gives no time
    };
    for (const Step& s : steps) EXPECT_NEAR(pacer.nextStep(s.now), s.expected, 1e-9) << s.now;
}

TEST(FramePacer, WaitsOnlyForWhatIsLeftOfTheInterval) {
    FramePacer pacer(0.02);
    EXPECT_EQ(pacer.waitBeforeNext(5), 0);
    pacer.nextStep(10);
    EXPECT_NEAR(pacer.waitBeforeNext(10.005), 0.015, 1e-9);
    EXPECT_EQ(pacer.waitBeforeNext(10.5), 0);
    // After the loop was stopped the time away is not a step of the game.
    pacer.restart();
    EXPECT_NEAR(pacer.nextStep(60), 0.02, 1e-9);
}
