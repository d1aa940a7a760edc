/*
 * Checks how the desktop program turns its command line into options and picks its writable
 * directory. Argument lists go through parse(), which supplies one known default, and the tests
 * read either the options or the error text of the result. An empty error means success. The
 * directory rule is a plain function of two strings, so it is tested without touching the
 * environment.
 */
#include <gtest/gtest.h>

#include "program/desktop_options.h"


namespace {

// The list starts at the first option, without a program name. The preset resource path shows
// whether an option left out keeps the caller's default.
DesktopOptionsResult parse(std::vector<std::string> args) {
    DesktopOptions defaults;
    defaults.resources = "/built/content";
    return parseDesktopOptions(args, defaults);
}

} // namespace

TEST(DesktopOptions, ReadsEveryOption) {
    auto r = parse({"--resources", "/pack", "--writable", "/data", "--window", "600x900", "--quit-after", "2.5",
                    "--screenshot", "/tmp/s.png", "--match", "101", "3"});
    ASSERT_EQ(r.error, "");
    const DesktopOptions& o = r.options;
    EXPECT_EQ(o.resources, "/pack");
    EXPECT_EQ(o.writable, "/data");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 900);
    EXPECT_DOUBLE_EQ(o.quitAfterSeconds, 2.5);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    // match is optional, so it has to be asserted before it is dereferenced below.
    ASSERT_TRUE(o.match);
    EXPECT_EQ(o.match->character, 101);
    EXPECT_EQ(o.match->level, 3);

    auto plain = parse({});
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.options.resources, "/built/content");
    EXPECT_EQ(plain.options.windowWidth, 450);
    EXPECT_EQ(plain.options.windowHeight, 800);
    EXPECT_FALSE(plain.options.match);
    EXPECT_FALSE(plain.options.resume);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--resume"}).options.resume);
    EXPECT_FALSE(plain.options.server);
    EXPECT_EQ(parse({"--server", "http://127.0.0.1:9000/"}).options.server, "http://127.0.0.1:9000/");
    EXPECT_FALSE(plain.options.reportStartup);
    EXPECT_TRUE(parse({"--report-startup"}).options.reportStartup);
}

TEST(DesktopOptions, RefusesBadCommandLinesWithOneLine) {
    // Covers unknown options, missing values, malformed numbers and values out of range; levels
    // run from 1 to 9, so 0 and 10 both fail. "nan" needs its own case because it compares false
    // with everything, so a test for "zero or less" alone would let it through.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--window"},
        {"--window", "450"},
        {"--window", "0x800"},
        {"--window", "450x-8"},
        {"--window", "450x800x2"},
        {"--window", "99999x800"},
        {"--quit-after", "soon"},
        {"--quit-after", "-1"},
        {"--quit-after", "0"},
        {"--quit-after", "nan"},
        {"--match", "101"},
        {"--match", "101", "0"},
        {"--match", "101", "10"},
        {"--match", "abc", "3"},
        {"--resources"},
        {"--writable", ""},
        {"--server"},
        {"--server", "file:///etc/"},
    };
    for (const auto& args : bad) {
        auto r = parse(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(DesktopOptions, WritableDirectoryFollowsTheDataHomeConvention) {
    EXPECT_EQ(defaultWritableDirectory("/xdg", "/home/u"), "/xdg/yumegatari");
    EXPECT_EQ(defaultWritableDirectory(nullptr, "/home/u"), "/home/u/.local/share/yumegatari");
    EXPECT_EQ(defaultWritableDirectory("", "/home/u"), "/home/u/.local/share/yumegatari");
    // A relative data home is ignored, as the XDG convention asks, and the home directory is used
    // instead.
    EXPECT_EQ(defaultWritableDirectory("relative", "/home/u"), "/home/u/.local/share/yumegatari");
    // With neither value known the result is empty, which callers must handle before they build a
    // path from it.
    EXPECT_EQ(defaultWritableDirectory(nullptr, nullptr), "");
}
