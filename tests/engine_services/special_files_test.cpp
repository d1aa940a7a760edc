// Names in the writable directory that hold something other than a regular file: a FIFO never
// blocks a read or a write, a device never streams into memory, and a read stops at its limit
// whatever size the file claims.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/services/files.h"

using namespace yume;
namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path dir;
    explicit Scratch(const fs::path& base) : dir(base / ("yume_special_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST(SpecialFiles, OnlyRegularFilesAreReadAndNeverPastTheirLimit) {
    Scratch s(fs::temp_directory_path());
    ASSERT_EQ(::mkfifo((s / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", s / "zero");
    fs::create_directory(s / "dir");
    spit(s / "ten", "0123456789");
    fs::create_symlink(s / "ten", s / "link");
    using S = FileBytes::Status;
    struct Case {
        std::string path;
        size_t limit;
        S status;
        std::string bytes;
    } cases[] = {
        {s / "missing", 100, S::Missing, ""},
        {s / "fifo", 100, S::NotRegular, ""},
        {s / "zero", 100, S::NotRegular, ""},
        {s / "dir", 100, S::NotRegular, ""},
        {s / "ten", 10, S::Ok, "0123456789"},
        {s / "ten", 9, S::TooLarge, ""},
        {s / "link", 10, S::Ok, "0123456789"}, // a link to a file is that file
        {s / "ten", 0, S::TooLarge, ""},
        {"/proc/self/status", 16, S::TooLarge, ""}, // claims a size of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " at most " + std::to_string(c.limit));
        const FileBytes read = readRegularFile(c.path, c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
    }
    EXPECT_EQ(readFileStart(s / "ten", 4).bytes, "0123");
    EXPECT_EQ(readFileStart(s / "ten", 40).bytes, "0123456789");
    EXPECT_EQ(readFileStart(s / "fifo", 4).status, S::NotRegular);
    EXPECT_EQ(readFileStart(s / "zero", 4).status, S::NotRegular);

    // Nor do the services that read content and dictionary files wait on them.
    auto& files = FileUtils::shared();
    for (const char* name : {"fifo", "zero", "dir"}) {
        EXPECT_FALSE(files.getContents(s / name)) << name;
        EXPECT_TRUE(files.getValueMapFromFile(s / name).empty()) << name;
    }
    EXPECT_FALSE(files.getContents(s / "ten", 9)) << "beyond the limit the caller gives";
}

// A FIFO as the temporary name of a write would block the write until a reader came, for ever;
// a directory there made every write of that file fail. Anything there but a file is removed as
// an entry and the write goes on; a link there (or inside a directory there) is removed, never
// written or followed through.
TEST(SpecialFiles, AWriteClearsItsTemporaryNameOfAnythingButAFile) {
    // On a disk, and in memory, where a write trades names with the file it replaces.
    for (const fs::path& base : {fs::temp_directory_path(), fs::path("/dev/shm")}) {
        if (!fs::is_directory(base)) continue;
        Scratch s(base);
        std::error_code ec;
        const std::string path = s / "savadata.svd", tmp = temporaryNameFor(path);
        spit(s / "elsewhere", "not ours");
        struct Case {
            const char* what;
            std::function<void()> make;
        } cases[] = {
            {"a FIFO", [&] { ASSERT_EQ(::mkfifo(tmp.c_str(), 0644), 0); }},
            {"a link to a file", [&] { fs::create_symlink(s / "elsewhere", tmp); }},
            {"a link to a device", [&] { fs::create_symlink("/dev/null", tmp); }},
            {"a dangling link", [&] { fs::create_symlink(s / "nowhere", tmp); }},
            {"a directory holding a link", [&] {
                 fs::create_directories(fs::path(tmp) / "sub");
                 fs::create_symlink(s / "elsewhere", fs::path(tmp) / "sub" / "link");
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(base.string() + ": " + c.what);
            fs::remove_all(tmp, ec);
            c.make();
            LogCapture log;
            ASSERT_TRUE(writeFileAtomically(path, c.what));
            EXPECT_EQ(contentsOf(path), c.what);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_FALSE(log.lines().empty());
        }
        EXPECT_EQ(contentsOf(s / "elsewhere"), "not ours");
        EXPECT_FALSE(fs::exists(s / "nowhere"));

        // The save's own name a FIFO: refused by the reader, replaced by the next write, and the
        // write after that (which finds the FIFO as its temporary, in memory) does not block.
        fs::remove(path);
        fs::remove(tmp, ec);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        EXPECT_EQ(readRegularFile(path, 1000).status, FileBytes::Status::NotRegular);
        ASSERT_TRUE(writeFileAtomically(path, "first"));
        ASSERT_TRUE(writeFileAtomically(path, "second"));
        EXPECT_EQ(readRegularFile(path, 1000).bytes, "second");
    }
}

// In memory a file written again and again keeps its two files open between writes. Whatever
// others do to the names meanwhile, each write leaves the whole new version under the file's name
// and never writes into a file that is not under the temporary name.
TEST(SpecialFiles, EachWriteLeavesTheWholeNewVersionWhateverHappenedToTheNamesBetween) {
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no file system in memory";
    const fs::path dir = fs::path("/dev/shm") / ("yume_traded_" + std::to_string(::getpid()));
    const fs::path path = dir / "savadata.svd", tmp = temporaryNameFor((dir / "savadata.svd").string()), aside = dir / "aside";
    struct Case {
        const char* what;
        std::function<void()> meddle;
    } cases[] = {
        {"nothing", [] {}},
        {"the file removed", [&] { fs::remove(path); }},
        {"the file removed through the files service", [&] { FileUtils::shared().removeFile(path.string()); }},
        {"the temporary file removed", [&] { fs::remove(tmp); }},
        {"another file in the temporary's place", [&] {
             fs::remove(tmp);
             spit(tmp.string(), "someone else's, and much longer than any version");
         }},
        {"a link to a file elsewhere as the temporary", [&] {
             fs::remove(tmp);
             spit(aside.string(), "kept");
             fs::create_symlink(aside, tmp);
         }},
        {"the file moved aside", [&] { fs::rename(path, aside); }},
    };
    // Longer and shorter by turns, so a version never ends in the tail of the one before.
    const std::string versions[] = {"the first version", "second", "the third version, the longest", "fourth",
                                    "the fifth version"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // By the third write both files are open and the next one goes into the old file.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(writeFileAtomically(path.string(), versions[i]));
        c.meddle();
        const std::string asideBefore = fs::exists(aside) ? contentsOf(aside.string()) : "";
        for (int i = 3; i < 5; ++i) {
            ASSERT_TRUE(writeFileAtomically(path.string(), versions[i]));
            EXPECT_EQ(contentsOf(path.string()), versions[i]);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        }
        // The name was traded with the version before, which is all the temporary holds.
        EXPECT_EQ(contentsOf(tmp.string()), versions[3]);
        if (!asideBefore.empty()) {
            EXPECT_EQ(contentsOf(aside.string()), asideBefore) << "a file under another name was written into";
        }
    }
    fs::remove_all(dir);
}
