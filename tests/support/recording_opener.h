#pragma once
// Stands in for the desktop's opener (xdg-open): a small script that writes the arguments it was
// started with, one a line, then renames the file into place, so a test never reads it half
// written. A real program started the real way, without a shell in between.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fixture {

class RecordingOpener {
  public:
    // Writes the script into `dir`, which must exist and outlive the opener.
    explicit RecordingOpener(const std::filesystem::path& dir)
        : _script(dir / "opener.sh"), _argv(dir / "argv.txt") {
        const std::string partial = (dir / "argv.tmp").string();
        std::ofstream(_script) << "#!/bin/sh\n"
                               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << partial << "'\nmv '"
                               << partial << "' '" << _argv.string() << "'\n";
        std::filesystem::permissions(_script, std::filesystem::perms::owner_all);
    }

    std::string program() const { return _script.string(); }

    // The arguments of the next run (waits up to 5 s for it), consumed; empty when none came.
    std::vector<std::string> openedWith() const {
        using namespace std::chrono_literals;
        for (int i = 0; i < 1000 && !std::filesystem::exists(_argv); ++i)
            std::this_thread::sleep_for(5ms);
        std::vector<std::string> args;
        std::ifstream in(_argv);
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        std::filesystem::remove(_argv);
        return args;
    }

    // True when nothing has been opened since the last look.
    bool nothingOpened() const { return !std::filesystem::exists(_argv); }

  private:
    std::filesystem::path _script, _argv;
};

} // namespace fixture
