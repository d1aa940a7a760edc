/*
 * Checks that the static SocialSetting calls reach the installed Host, and that RecordingHost
 * keeps each one as a name with text arguments, in call order. The installed host is shared by the
 * whole process, so each test first sets the one it needs.
 */
#include <gtest/gtest.h>

#include "platform/recording_host.h"
#include "platform/social_setting.h"

namespace yume {
namespace {

TEST(RecordingHostTest, IsTheHostWhenNoneIsInstalled) {
    // Drops a host left by an earlier test. The call to vibe then lands in a default RecordingHost
    // whose record holds nothing else.
    Host::install(nullptr);
    SocialSetting::vibe();
    auto* recording = dynamic_cast<RecordingHost*>(&Host::current());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->calls(), (std::vector<HostCall>{{"vibe", {}}}));
}

TEST(RecordingHostTest, RecordsEveryOperationInOrderWithItsArguments) {
    RecordingHost& host = RecordingHost::installNew();
    SocialSetting::standBy();
    SocialSetting::rateAndReviewApp("https://example.com/store");
    SocialSetting::postToTwitter("三光で6文", "/w/screenshot.jpg");
    // Numbers are recorded as decimal text, so 1 and 110 become "1" and "110".
    SocialSetting::postHighScore(1, 110);
    SocialSetting::postHighScore(3, 2);
    SocialSetting::openRanking();
    SocialSetting::vibe();
    EXPECT_EQ(host.calls(), (std::vector<HostCall>{
                                {"standBy", {}},
                                {"rateAndReviewApp", {"https://example.com/store"}},
                                {"postToTwitter", {"三光で6文", "/w/screenshot.jpg"}},
                                {"postHighScore", {"1", "110"}},
                                {"postHighScore", {"3", "2"}},
                                {"openRanking", {}},
                                {"vibe", {}},
                            }));
    EXPECT_EQ(host.count("postHighScore"), 2);
    host.clear();
    EXPECT_TRUE(host.calls().empty());
}

} // namespace
} // namespace yume
