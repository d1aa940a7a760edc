// The generator itself: the same bytes on every run, and a clear refusal of a faulty manifest.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/content/content_pack.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator (no shell in between) and returns its exit status.
int runGenerator(const std::vector<std::string>& args, const fs::path& logFile) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string program = YUME_ASSETGEN;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        FILE* out = std::freopen(logFile.c_str(), "w", stderr);
        (void)out;
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GeneratorRun : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("yume_assetgen_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_F(GeneratorRun, WritesTheSameBytesAsTheBuild) {
    fs::path out = _dir / "pack";
    ASSERT_EQ(runGenerator({out.string(), "--source", YUME_CONTENT_SOURCE}, _dir / "log.txt"), 0)
        << content::readFile((_dir / "log.txt").string());
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content::packDir())) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), content::packDir());
        ASSERT_TRUE(fs::exists(out / relative)) << relative;
        EXPECT_TRUE(content::readFile(entry.path().string()) == content::readFile((out / relative).string()))
            << relative;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

TEST_F(GeneratorRun, RefusesAFaultyManifestAndSaysWhere) {
    fs::create_directories(_dir / "src" / "text");
    std::ofstream(_dir / "src" / "manifest.tsv") << "a.plist\tatlas\t-\t-\timg\tpng\t-\t-\n"
                                                    "b.png\tframe\t10\t10\ta.plist\tno_such_look\t-\t-\n"
                                                    "b.png\tframe\t10\t10\ta.plist\tbutton\t-\t-\n";
    EXPECT_EQ(runGenerator({(_dir / "pack").string(), "--source", (_dir / "src").string()}, _dir / "log.txt"),
              1);
    std::string log = content::readFile((_dir / "log.txt").string());
    EXPECT_NE(log.find("manifest line 3: duplicate name b.png"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(_dir / "pack" / "img" / "a.plist"));
}

TEST_F(GeneratorRun, NeedsAnOutputDirectory) {
    EXPECT_EQ(runGenerator({}, _dir / "log.txt"), 2);
}

} // namespace
