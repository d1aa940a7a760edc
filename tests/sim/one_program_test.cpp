// One program at a time on a writable directory, through two real processes: a second run on a
// directory that a running one holds says so in one line and exits with status 1, touching
// nothing there. Before, both ran, wrote the same temporaries and lost each other's rounds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/output_text.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// A program started without a shell, its output in a file; stopped (if still running) and reaped
// when it goes out of scope.
class Started {
public:
    Started(std::vector<std::string> args, const fs::path& output) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        if (posix_spawn(&_pid, argv[0], &io, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&io);
    }
    ~Started() { kill(); }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    void kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    bool running() const { return _pid > 0 && ::waitpid(_pid, nullptr, WNOHANG) == 0; }
    // The exit status, or -1 when it did not end within `limit`.
    int wait(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (_pid > 0 && ::waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
};

std::vector<std::string> simulator(const fs::path& writable, const char* rounds) {
    return {YUME_SIM_PROGRAM, "--resources", YUME_CONTENT_DIR, "--writable", writable.string(),
            "--rounds",       rounds,        "--seed",         "5"};
}

} // namespace

TEST(OneProgramAtATime, ASecondSimulatorOnAHeldDirectorySaysSoAndExitsWithOne) {
    const fs::path dir = fs::temp_directory_path() / ("yume_one_program_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A temporary a killed writer left: whoever takes the directory next clears it away.
    std::ofstream(dir / "data" / "savadata.svd.4194000.tmp") << "torn";

    Started first(simulator(dir / "data", "100000"), dir / "first.txt");
    // The first run holds the directory once it has written its store.
    for (int i = 0; i < 1000 && !fs::exists(dir / "data" / "UserDefault.plist"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(first.running()) << simtest::readAll((dir / "first.txt").string());
    EXPECT_FALSE(fs::exists(dir / "data" / "savadata.svd.4194000.tmp"));

    Started second(simulator(dir / "data", "3"), dir / "second.txt");
    EXPECT_EQ(second.wait(std::chrono::seconds(120)), 1);
    const std::string said = simtest::readAll((dir / "second.txt").string());
    EXPECT_NE(said.find("yumegatari-sim: another copy (process "), std::string::npos) << said;
    EXPECT_NE(said.find(" is using " + (dir / "data").string() + "; only one run can use it at a time\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("rounds="), std::string::npos) << "it played nothing: " << said;
    EXPECT_TRUE(first.running()) << "the first run goes on";

    // Once the first has gone (killed: the system lets go of its lock), the directory is free.
    first.kill();
    Started third(simulator(dir / "data", "1"), dir / "third.txt");
    EXPECT_EQ(third.wait(std::chrono::seconds(120)), 0) << simtest::readAll((dir / "third.txt").string());
    fs::remove_all(dir);
}
