#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "engine/services/settings_store.h"

using namespace yume;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class SettingsStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "yume_settings_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / UserDefault::kFileName;
        savedWritable = FileUtils::shared().getWritablePath();
        FileUtils::shared().setWritablePath(dir.string());
        UserDefault::reset();
    }
    void TearDown() override {
        UserDefault::reset();
        FileUtils::shared().setWritablePath(savedWritable);
        fs::remove_all(dir);
    }

    fs::path dir, file;
    std::string savedWritable;
};

constexpr const char* kOldContents = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>player_hp</key>
	<integer>1200</integer>
	<key>is_enable_se</key>
	<false/>
	<key>name</key>
	<string>花 &amp; 月</string>
</dict>
</plist>
)";

} // namespace

TEST_F(SettingsStore, SettingsSurviveAReopenOnlyOnceFlushed) {
    {
        UserDefault store(file.string());
        store.setIntegerForKey("player_hp", -350);
        store.setBoolForKey("is_enable_bgm", false);
        store.setStringForKey("name", "こいこい <&>");
        EXPECT_TRUE(store.flush());
        store.setIntegerForKey("player_hp", 99); // not flushed
        EXPECT_TRUE(store.hasPendingWrites());
    }
    UserDefault reopened(file.string());
    EXPECT_EQ(reopened.getIntegerForKey("player_hp", 0), -350);
    EXPECT_FALSE(reopened.getBoolForKey("is_enable_bgm", true));
    EXPECT_EQ(reopened.getStringForKey("name", ""), "こいこい <&>");
    EXPECT_EQ(reopened.getIntegerForKey("absent", 42), 42);
    EXPECT_TRUE(reopened.getBoolForKey("absent", true));
    EXPECT_EQ(reopened.getStringForKey("absent", "d"), "d");
}

TEST_F(SettingsStore, FileIsAPlainPropertyListBothWays) {
    spit(file, kOldContents); // as a standard plist tool writes it
    UserDefault store(file.string());
    EXPECT_EQ(store.getIntegerForKey("player_hp", 0), 1200);
    EXPECT_FALSE(store.getBoolForKey("is_enable_se", true));
    EXPECT_EQ(store.getStringForKey("name", ""), "花 & 月");

    store.setIntegerForKey("level", 3);
    store.setBoolForKey("flag", true);
    ASSERT_TRUE(store.flush());
    std::string text = slurp(file);
    EXPECT_NE(text.find("<integer>3</integer>"), std::string::npos);
    EXPECT_NE(text.find("<true />"), std::string::npos) << text;
    EXPECT_NE(text.find("<false />"), std::string::npos);
    EXPECT_NE(text.find("<string>花 &amp; 月</string>"), std::string::npos);
    auto parsed = plist::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(valueAt(parsed->asValueMap(), "player_hp").getType(), Value::Type::Integer);
}

TEST_F(SettingsStore, ValuesOfAnotherTypeConvertLeniently) {
    ValueMap stored{{"int_as_string", "12"},
                    {"neg_string", "-7"},
                    {"real_string", "3.9"},
                    {"word", "abc"},
                    {"int", 7},
                    {"real", 2.75},
                    {"yes", "YES"},
                    {"zero", 0},
                    {"bool", true},
                    {"huge", int64_t{1} << 40},
                    {"dict", ValueMap{{"a", 1}}}};
    ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(stored, file.string()));
    UserDefault store(file.string());
    struct IntCase {
        const char* key;
        int expected;
    };
    for (auto c : {IntCase{"int_as_string", 12}, IntCase{"neg_string", -7}, IntCase{"real_string", 3},
                   IntCase{"word", -1}, IntCase{"real", 2}, IntCase{"bool", 1},
                   IntCase{"huge", std::numeric_limits<int>::max()}, IntCase{"dict", -1}})
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.expected) << c.key;
    EXPECT_EQ(store.getStringForKey("int", "d"), "7");
    EXPECT_EQ(store.getStringForKey("bool", "d"), "true");
    EXPECT_EQ(store.getStringForKey("dict", "d"), "d");
    EXPECT_TRUE(store.getBoolForKey("yes", false));
    EXPECT_TRUE(store.getBoolForKey("int_as_string", false));
    EXPECT_FALSE(store.getBoolForKey("zero", true));
    EXPECT_TRUE(store.getBoolForKey("word", true)); // no clear meaning: the default
    EXPECT_FALSE(store.getBoolForKey("word", false));
}

TEST_F(SettingsStore, InterruptedOrFailedFlushLeavesTheOldFile) {
    spit(file, kOldContents);
    // A crash in the middle of a flush leaves the old file and a torn temporary one (under the
    // name an older version wrote through, or this process's own).
    for (const fs::path& tmp : {fs::path(file.string() + ".tmp"), fs::path(temporaryNameFor(file.string()))}) {
        spit(tmp, std::string(kOldContents).substr(0, 120));
        UserDefault store(file.string());
        EXPECT_EQ(store.getIntegerForKey("player_hp", 0), 1200);
        EXPECT_EQ(slurp(file), kOldContents);
        fs::remove(tmp);
    }
    // The file's own name taken by a directory: the flush fails, nothing is lost of what it held.
    UserDefault blocked(file.string());
    blocked.setIntegerForKey("player_hp", 5);
    fs::rename(file, dir / "kept");
    fs::create_directory(file);
    spit(file / "inside", "x");
    {
        LogCapture log;
        EXPECT_FALSE(blocked.flush());
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_TRUE(blocked.hasPendingWrites());
    EXPECT_EQ(slurp(file / "inside"), "x");
    fs::remove_all(file);
    fs::rename(dir / "kept", file);
    EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp", 0), 1200);
    EXPECT_TRUE(blocked.flush()); // the pending change is written on the next try
    EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp", 0), 5);
    EXPECT_FALSE(fs::exists(temporaryNameFor(file.string())));
}

// A directory at the temporary's name (left by anyone, holding anything) is removed as an entry,
// never followed, and the flush goes through; before, every flush of the session failed.
TEST_F(SettingsStore, ADirectoryAtTheTemporaryNameIsRemovedAndTheFlushGoesThrough) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    spit(outside / "keep", "not ours");
    const fs::path tmp = temporaryNameFor(file.string());
    fs::create_directories(tmp / "sub");
    spit(tmp / "sub" / "f", "x");
    fs::create_directory_symlink(outside, tmp / "link");
    UserDefault store(file.string());
    store.setIntegerForKey("player_hp", 5);
    LogCapture log;
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp", 0), 5);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    EXPECT_EQ(slurp(outside / "keep"), "not ours");
    EXPECT_TRUE(log.contains("#### " + tmp.string() + " was not a regular file; removed")) << log.lines().size();
}

TEST_F(SettingsStore, BadFileReadsAsEmptyAndIsKeptAside) {
    const std::string valid = kOldContents;
    // Well formed, but far larger than any settings file: never parsed, kept aside whole.
    const std::string huge =
        plist::serialize(Value(ValueMap{{"player_hp", 5}, {"name", std::string(UserDefault::kMaxFileBytes + 1, 'x')}}));
    for (const std::string& bad : {std::string("not a plist at all"), valid.substr(0, valid.size() / 2),
                                   std::string("<plist version=\"1.0\"><array/></plist>"), std::string(), huge}) {
        SCOPED_TRACE(bad.substr(0, 80));
        fs::remove_all(dir);
        fs::create_directories(dir);
        spit(dir / "UserDefault.plist.corrupt-1", "an earlier copy");
        spit(file, bad);
        LogCapture log;
        UserDefault store(file.string());
        EXPECT_EQ(store.getIntegerForKey("player_hp", -1), -1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(slurp(dir / "UserDefault.plist.corrupt-1"), "an earlier copy");
        EXPECT_EQ(slurp(dir / "UserDefault.plist.corrupt-2"), bad);

        store.setIntegerForKey("player_hp", 10);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp", 0), 10);
    }
}

// Copies kept aside have a limit. Reaching it, the oldest go (a directory set aside goes whole)
// and the bad store is still set aside: before, with 9,999 copies present, the store was read as
// empty and the next flush overwrote it.
TEST_F(SettingsStore, AtTheLimitOfCopiesAsideTheOldestGoNeverTheStore) {
    struct Case {
        const char* what;
        int present; // copies 1..present
    };
    const Case cases[] = {{"one below the limit", static_cast<int>(kMaxCopiesAside) - 1},
                          {"at the limit", static_cast<int>(kMaxCopiesAside)},
                          {"far beyond it, as an older version left them", 9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int n = 1; n <= c.present; ++n) spit(dir / ("UserDefault.plist.corrupt-" + std::to_string(n)), "old");
        fs::remove(dir / "UserDefault.plist.corrupt-1");
        fs::create_directories(dir / "UserDefault.plist.corrupt-1" / "inside");
        spit(dir / "UserDefault.plist.corrupt-x", "not a copy");
        spit(file, "not a plist");
        UserDefault store(file.string());
        EXPECT_FALSE(fs::exists(file));
        const fs::path newest = dir / ("UserDefault.plist.corrupt-" + std::to_string(c.present + 1));
        EXPECT_EQ(slurp(newest), "not a plist");
        size_t copies = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            copies += entry.path().filename().string().rfind("UserDefault.plist.corrupt-", 0) == 0;
        EXPECT_EQ(copies, std::min<size_t>(static_cast<size_t>(c.present), kMaxCopiesAside - 1) + 1 + 1)
            << "the copies kept, the new one and the name that is no copy";
        EXPECT_EQ(fs::exists(dir / "UserDefault.plist.corrupt-1"), c.present < static_cast<int>(kMaxCopiesAside));
        EXPECT_TRUE(fs::exists(dir / ("UserDefault.plist.corrupt-" + std::to_string(c.present))));
        EXPECT_EQ(slurp(dir / "UserDefault.plist.corrupt-x"), "not a copy");
        store.setIntegerForKey("player_hp", 10);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(slurp(newest), "not a plist") << "the flush wrote the store, not over its copy";
    }
}

// Something other than a file under the store's name: a FIFO once hung the start for ever, a link
// to /dev/zero read gigabytes. It is set aside unread, the store starts empty, and the next flush
// writes a file in its place.
TEST_F(SettingsStore, AnythingButARegularFileIsSetAsideUnread) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool (*stillThere)(const fs::path&);
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
         [](const fs::path& p) { return fs::is_symlink(p); }},
        {"a directory", [&] { fs::create_directory(file); }, [](const fs::path& p) { return fs::is_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        LogCapture log;
        UserDefault::reset();
        UserDefault& store = UserDefault::shared();
        EXPECT_EQ(store.getIntegerForKey("player_hp", -1), -1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(c.stillThere(dir / "UserDefault.plist.corrupt-1")) << "kept aside as it was";

        store.setIntegerForKey("player_hp", 10);
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp", 0), 10);
    }
}

// Keys and texts have a size limit, and the file as a whole too: what goes beyond is refused with
// a log line and the store keeps what it held, so no flush ever writes a file it would refuse.
TEST_F(SettingsStore, KeysAndTextsBeyondTheLimitsAreRefused) {
    UserDefault store(file.string());
    store.setStringForKey("char_name", "白露");
    LogCapture log;
    store.setStringForKey("char_name", std::string(UserDefault::kMaxTextChars + 1, 'a'));
    store.setIntegerForKey(std::string(UserDefault::kMaxKeyChars + 1, 'k'), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(store.getStringForKey("char_name"), "白露");
    EXPECT_EQ(store.getIntegerForKey(std::string(UserDefault::kMaxKeyChars + 1, 'k'), -1), -1);

    // A key at its limit that grows when written (each control character becomes U+FFFD, three
    // bytes) is still a key of the same length when read back.
    store.setIntegerForKey(std::string(UserDefault::kMaxKeyChars, '\x02'), 5);

    // Texts at their limit under ever more keys, however they escape: the store stops taking new
    // ones before the file could outgrow its limit, and everything taken reads back.
    const std::string widest(UserDefault::kMaxTextChars, '\r');
    int taken = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string key = "text_" + std::to_string(i);
        store.setStringForKey(key, widest);
        if (store.getStringForKey(key) == widest) ++taken;
    }
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 200);
    ASSERT_TRUE(store.flush());
    EXPECT_LE(fs::file_size(file), UserDefault::kMaxFileBytes);
    UserDefault fresh(file.string());
    EXPECT_FALSE(fs::exists(dir / "UserDefault.plist.corrupt-1")) << "the store took back what it wrote";
    EXPECT_EQ(fresh.getStringForKey("char_name"), "白露");
    EXPECT_EQ(fresh.getStringForKey("text_" + std::to_string(taken - 1)), widest);
    std::string replacedKey;
    for (size_t i = 0; i < UserDefault::kMaxKeyChars; ++i) replacedKey += "\uFFFD";
    EXPECT_EQ(fresh.getIntegerForKey(replacedKey), 5);
    fresh.setStringForKey("char_name", "秋風"); // a full store still takes changes that do not grow it
    EXPECT_EQ(fresh.getStringForKey("char_name"), "秋風");
}

// A file that holds an entry beyond the limits: the rest is read, the file is kept aside as it
// was, and the next flush writes what the store kept.
TEST_F(SettingsStore, AnOversizedEntryInTheFileIsLeftOutAndTheFileKept) {
    const std::string original = plist::serialize(
        Value(ValueMap{{"player_hp", 1200}, {"char_name", std::string(UserDefault::kMaxTextChars + 1, 'n')}}));
    spit(file, original);
    UserDefault store(file.string());
    EXPECT_EQ(store.getIntegerForKey("player_hp"), 1200);
    EXPECT_EQ(store.getStringForKey("char_name", "none"), "none");
    EXPECT_TRUE(slurp(dir / "UserDefault.plist.corrupt-1") == original) << "kept aside byte for byte";
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("player_hp"), 1200);
}

TEST_F(SettingsStore, MissingFileReadsAsEmptyWithOneLogLine) {
    LogCapture log;
    UserDefault store(file.string());
    EXPECT_EQ(store.getIntegerForKey("player_hp", 500), 500);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store.flush()); // nothing to write
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsStore, SharedStoreFollowsTheWritablePath) {
    UserDefault::shared().setIntegerForKey("k", 1);
    ASSERT_TRUE(UserDefault::shared().flush());
    EXPECT_EQ(UserDefault::shared().path(), file.string());

    UserDefault::shared().setIntegerForKey("k", 2); // pending when the directory changes
    fs::path other = dir / "other";
    FileUtils::shared().setWritablePath(other.string());
    EXPECT_EQ(UserDefault::shared().path(), (other / UserDefault::kFileName).string());
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("k", 0), 0);
    EXPECT_EQ(UserDefault(file.string()).getIntegerForKey("k", 0), 2);

    // reset() drops unflushed writes and rereads the file.
    UserDefault::shared().setIntegerForKey("k", 3);
    UserDefault::reset();
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("k", 0), 0);
}

// A write looks for its directory only when the file cannot be made without it: a store whose
// directory went away (or was never there) still writes, making the directories on the way.
TEST_F(SettingsStore, AFlushMakesTheDirectoriesItsFileNeeds) {
    const fs::path nested = dir / "gone" / "deeper" / UserDefault::kFileName;
    UserDefault store(nested.string());
    store.setIntegerForKey("player_hp", 21);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(nested.string()).getIntegerForKey("player_hp"), 21);
    EXPECT_FALSE(fs::exists(temporaryNameFor(nested.string())));
}
