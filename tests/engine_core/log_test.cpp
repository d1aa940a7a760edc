#include <gtest/gtest.h>

#include "engine/core/log.h"

using namespace yume;

// Lines that nobody receives are skipped; a listener still gets every line, formatted exactly.
TEST(Log, ListenersGetEveryLineWhetherOrNotItIsEchoed) {
    Log::shared().setEcho(false);
    EXPECT_FALSE(Log::shared().hasReceivers());
    log("nobody hears %d", 1);
    {
        LogCapture capture;
        EXPECT_TRUE(Log::shared().hasReceivers());
        log("#### %s: %d pt, %.1f%%", "経験値", 250, 12.5);
        log("%s", "");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"#### 経験値: 250 pt, 12.5%", ""}));
    }
    EXPECT_FALSE(Log::shared().hasReceivers());
    Log::shared().setEcho(true);
    EXPECT_TRUE(Log::shared().hasReceivers());
}
