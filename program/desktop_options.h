#pragma once
// The desktop program's command line.
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
    std::string resources;  // the content pack
    std::string writable;   // empty: the user's data directory
    int windowWidth = 450, windowHeight = 800;
    double quitAfterSeconds = 0; // 0: run until closed
    std::string screenshot;      // PNG of the window written just before quitting
    struct Match {
        int character = 0, level = 0;
    };
    std::optional<Match> match; // the opponent and level to play
    bool resume = false;        // go on with the saved match, as the title's resume button does
    std::optional<std::string> server; // the content server's base address instead of "server_url"
    bool reportStartup = false; // print the time to the first frame and, at the end, the peak memory
    bool help = false;
};

struct DesktopOptionsResult {
    DesktopOptions options;
    std::string error; // one line; empty when the command line was good
};

// `args` without the program name; `defaults` supplies the built-in content directory.
DesktopOptionsResult parseDesktopOptions(const std::vector<std::string>& args, const DesktopOptions& defaults);
std::string desktopUsage();

// "$XDG_DATA_HOME/yumegatari", else "$HOME/.local/share/yumegatari"; empty when neither is known.
// A relative XDG_DATA_HOME is ignored, as the base directory convention asks.
std::string defaultWritableDirectory(const char* xdgDataHome, const char* home);
