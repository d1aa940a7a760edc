#pragma once
// The application's screenshot: what the window shows, saved for the share button. It draws on
// an off-screen target, so it works the same with no window (tests, the simulator).
#include <string>

namespace app {

inline constexpr const char* kScreenshotFileName = "screenshot.jpg";

// Draws the running scene at the window's pixel size and writes it as "screenshot.jpg" in the
// writable directory, replacing an earlier file. False (logged) when nothing could be written;
// a stale file from an earlier share is removed then, so it is never taken for this one.
bool saveScreenShot();

// The full path of "screenshot.jpg" in the writable directory.
std::string screenshotPath();

} // namespace app
