/*
 * Turns the command line into DesktopOptions, and supplies the usage text and the default save
 * directory. parseDesktopOptions starts from the caller's defaults and walks the arguments once,
 * left to right, so a repeated option's last value wins. The small parsers check the numbers, and
 * the first bad argument ends the walk with an error.
 */
#include "program/desktop_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/services/http_client.h"

namespace {

constexpr int kMaxWindowSide = 8192;
// The --match message and the usage text spell out 9 as well and have to change with it.
constexpr int kMaxLevel = 9;

// Takes the whole text or fails: from "12a" from_chars reads 12 but stops short of the end. It has
// written out by then, so out counts only when the answer is true. A minus sign passes, so callers
// check the range.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    // from_chars for doubles accepts neither "+" nor leading spaces, which suits a flag value.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", which isfinite refuses.
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

bool parseWindowSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // "450x800" splits at index 3 into 450 and 800; "450x800x2" fails because "800x2" is not a
    // number. A side may have been written even when a later test fails.
    return parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxWindowSide && h <= kMaxWindowSide;
}

} // namespace

DesktopOptionsResult parseDesktopOptions(const std::vector<std::string>& args, const DesktopOptions& defaults) {
    DesktopOptionsResult r{defaults, {}};
    DesktopOptions& o = r.options;
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // True when n more arguments follow. Each condition tests it first, so args is not read
        // past its end.
        auto value = [&](size_t n) { return i + n < args.size(); };
        if (a == "--help" || a == "-h") {
            // The walk goes on, so a bad argument after --help still gives an error.
            o.help = true;
        } else if (a == "--resources" || a == "--writable" || a == "--screenshot") {
            if (!value(1) || args[i + 1].empty()) return fail(a + " needs a directory or file");
            std::string& target = a == "--resources" ? o.resources : a == "--writable" ? o.writable : o.screenshot;
            // The next argument is taken as it stands, even one like --resume, and the loop then
            // passes over it.
            target = args[++i];
        } else if (a == "--window") {
            if (!value(1) || !parseWindowSize(args[i + 1], o.windowWidth, o.windowHeight))
                return fail("--window needs WIDTHxHEIGHT in pixels, e.g. 450x800");
            ++i;
        } else if (a == "--quit-after") {
            if (!value(1) || !parseSeconds(args[i + 1], o.quitAfterSeconds))
                return fail("--quit-after needs a number of seconds greater than 0");
            ++i;
        } else if (a == "--match") {
            // Filled apart from o, so match is set only when both numbers pass. The character has
            // no upper limit here.
            DesktopOptions::Match m;
            if (!value(2) || !parseInt(args[i + 1], m.character) || !parseInt(args[i + 2], m.level) ||
                m.character <= 0 || m.level < 1 || m.level > kMaxLevel)
                return fail("--match needs a character number and a level from 1 to 9");
            o.match = m;
            i += 2;
        } else if (a == "--resume") {
            o.resume = true;
        } else if (a == "--server") {
            if (!value(1) || !yume::isWebAddress(args[i + 1])) return fail("--server needs an http:// or https:// address");
            o.server = args[++i];
        } else if (a == "--report-startup") {
            o.reportStartup = true;
        } else {
            return fail("unknown option " + a);
        }
    }
    return r;
}

// Written by hand apart from the parser: a new flag or a changed default or limit needs its line
// here.
std::string desktopUsage() {
    return "usage: yumegatari [options]\n"
           "  --resources DIR      the content pack (default: the build's content directory)\n"
           "  --writable DIR       settings and saves (default: $XDG_DATA_HOME/yumegatari)\n"
           "  --window WxH         window size in pixels (default 450x800)\n"
           "  --quit-after SECONDS quit after this long\n"
           "  --screenshot FILE    write a PNG of the window just before quitting\n"
           "  --match CHAR LEVEL   skip the title: the opponent (character number) and level (1-9) to play\n"
           "  --resume             skip the title: go on with the saved match\n"
           "  --server URL         the content server (default: \"server_url\" of config.plist)\n"
           "  --report-startup     print first_frame_ms=N once the first frame is shown (after\n"
           "                       window_ms, launch_ms and scene_ms, when each start-up step\n"
           "                       ended) and peak_rss_mb=N on quitting (for the\n"
           "                       benchmarks)\n"
           "  --help               this text\n"
           "keys: Backspace = back, Esc = back unless the screen takes it, F1 = menu, F12 = screenshot;\n"
           "      arrows, Tab, Enter, Space and 1-8 play; the mouse is the finger\n";
}

// A relative or empty XDG_DATA_HOME is passed over for HOME: "data" and "/home/u" give
// "/home/u/.local/share/yumegatari". With neither usable the result is empty, which the caller has
// to handle.
std::string defaultWritableDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/yumegatari";
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/yumegatari";
    return {};
}
