#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "tests/support/strict_xml.h"

using namespace yume;

namespace {

// As written by a standard plist tool: DOCTYPE, comments, tabs, entities, a nested array.
constexpr const char* kForeignPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<!-- written elsewhere -->
	<key>name</key>
	<string>月 &amp; 花</string>
	<key>count</key>
	<integer>-42</integer>
	<key>ratio</key>
	<real>0.25</real>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>list</key>
	<array>
		<string>a</string>
		<dict>
			<key>n</key>
			<integer>7</integer>
		</dict>
	</array>
	<key>empty</key>
	<dict/>
</dict>
</plist>
)";

} // namespace

TEST(Plist, ReadsFileWrittenByAnotherTool) {
    auto v = plist::parse(kForeignPlist);
    ASSERT_TRUE(v);
    const auto& m = v->asValueMap();
    EXPECT_EQ(valueAt(m, "name").asString(), "月 & 花");
    EXPECT_EQ(valueAt(m, "count").asInt(), -42);
    EXPECT_DOUBLE_EQ(valueAt(m, "ratio").asDouble(), 0.25);
    EXPECT_TRUE(valueAt(m, "on").asBool());
    EXPECT_FALSE(valueAt(m, "off").asBool());
    const auto& list = valueAt(m, "list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(valueAt(list[1].asValueMap(), "n").asInt(), 7);
    EXPECT_EQ(valueAt(m, "empty").getType(), Value::Type::Map);
}

TEST(Plist, WrittenByEngineReadsBackEqual) {
    ValueMap inner{{"id", 114}, {"text", std::string("<雨> \"quoted\"")}};
    ValueMap root{{"cards", ValueVector{Value(11), Value(12), Value(inner)}},
                  {"flag", true},
                  {"real", 1.5},
                  {"big", int64_t{1} << 40}};
    auto text = plist::serialize(Value(root));
    EXPECT_NE(text.find("<!DOCTYPE plist"), std::string::npos);
    auto back = plist::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(root));
}

// Every string comes back exactly as it went in, as a value and as a key: carriage returns, and
// spaces at either end or nothing but spaces.
TEST(Plist, TextRoundTripsExactlyInValuesAndKeys) {
    const std::string cases[] = {
        "line\rbreak", "\r\n", "\r", "a\r\n\r\nb", " leading", "trailing ", "   ", "\t", "\n\n", " \t\r\n ",
        "", "]]>", "&amp; as text", "<string>", "月\r花 ",
    };
    for (const std::string& text : cases) {
        ValueMap root{{text, Value(text)}, {"list", ValueVector{Value(text)}}};
        const std::string xml = plist::serialize(Value(root));
        auto back = plist::parse(xml);
        ASSERT_TRUE(back) << xml;
        EXPECT_EQ(*back, Value(root)) << xml;
        EXPECT_EQ(fixture::strictXmlProblem(xml), "") << xml;
    }
}

// Text XML cannot carry is written as U+FFFD, so the file stays readable by every plist tool;
// the rest of the string and the file around it are kept.
TEST(Plist, TextXmlCannotHoldIsReplacedOnWrite) {
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        {"bad\xff" "byte", "bad\uFFFDbyte"},
        {"cut \xe6\x9c", "cut \uFFFD"},
        {"\x01" "ctl\x1f", "\uFFFDctl\uFFFD"},
        {std::string("nul\0x", 5), "nul\uFFFDx"},
        {"\xed\xa0\x80", "\uFFFD"}, // an encoded surrogate
        {"\xc0\xaf", "\uFFFD"},     // an overlong slash
        {"\xef\xbf\xbe", "\uFFFD"},             // U+FFFE
        {"ok \xf0\x9f\x8e\xb4", "ok \xf0\x9f\x8e\xb4"},
    };
    for (const Case& c : cases) {
        const std::string xml = plist::serialize(Value(ValueMap{{c.text, Value(c.text)}}));
        EXPECT_EQ(fixture::strictXmlProblem(xml), "") << c.written;
        auto back = plist::parse(xml);
        ASSERT_TRUE(back) << xml;
        EXPECT_EQ(*back, Value(ValueMap{{c.written, Value(c.written)}}));
    }
}

TEST(Plist, MalformedDocumentsAreRejected) {
    const char* cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",                   // key without value
        "<plist><dict><string>x</string></dict></plist>",             // value without key
        "<plist><dict><key>a</key><integer>x1</integer></dict></plist>", // bad integer
        "<plist version=\"1.0\"><dict><key>a</key><string>cut", // truncated
        "<other/>",
    };
    for (const char* text : cases) EXPECT_FALSE(plist::parse(text)) << text;
}

namespace {

// `depth` containers one inside the other around a string, alternating dictionaries and arrays.
std::string nestedPlist(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += i % 2 == 0 ? "<dict><key>k</key>" : "<array>";
    for (int i = depth - 1; i >= 0; --i) close += i % 2 == 0 ? "</dict>" : "</array>";
    return std::string(plist::kDocumentStart) + open + "<string>x</string>" + close + std::string(plist::kDocumentEnd);
}

size_t linesWith(const LogCapture& log, std::string_view part) {
    return static_cast<size_t>(std::ranges::count_if(log.lines(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

} // namespace

// Atlases, particle files, season files, the store and the save all share this reader.
TEST(Plist, DocumentsNestedDeeperThanTheBoundAreRefused) {
    struct Case {
        int depth;
        bool read;
    } cases[] = {{1, true}, {plist::kMaxDepth, true}, {plist::kMaxDepth + 1, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        LogCapture log;
        const std::optional<Value> value = plist::parse(nestedPlist(c.depth));
        EXPECT_EQ(value.has_value(), c.read);
        EXPECT_EQ(linesWith(log, "nests deeper than"), c.read ? 0u : 1u);
    }
    // Through a dictionary file as well: read as empty, with its line.
    auto dir = std::filesystem::temp_directory_path() / ("yume_deep_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "deep.plist").string();
    ASSERT_TRUE(writeFileAtomically(path, nestedPlist(plist::kMaxDepth + 1)));
    EXPECT_TRUE(FileUtils::shared().getValueMapFromFile(path).empty());
    ASSERT_TRUE(writeFileAtomically(path, nestedPlist(plist::kMaxDepth - 1)));
    EXPECT_EQ(FileUtils::shared().getValueMapFromFile(path).size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(Files, DictionaryFileRoundTripThroughDiskAndSearchPaths) {
    auto dir = std::filesystem::temp_directory_path() / ("yume_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res" / "img");
    auto& files = FileUtils::shared();
    files.setResourceRoot((dir / "res").string());
    files.setWritablePath((dir / "w").string());
    files.setSearchPaths({files.getWritablePath() + "img", "img"});

    ValueMap m{{"word", ValueVector{Value("五光")}}};
    ASSERT_TRUE(files.writeValueMapToFile(m, (dir / "res" / "img" / "a.plist").string()));
    EXPECT_EQ(files.fullPathForFilename("a.plist"), (dir / "res" / "img" / "a.plist").string());
    EXPECT_EQ(files.getValueMapFromFile("a.plist"), m);

    // A file of the same name in the writable directory is found first.
    ValueMap newer{{"word", ValueVector{Value("四光")}}};
    ASSERT_TRUE(files.writeValueMapToFile(newer, files.getWritablePath() + "img/a.plist"));
    EXPECT_EQ(files.getValueMapFromFile("a.plist"), newer);

    EXPECT_TRUE(files.getValueMapFromFile("missing.plist").empty());
    EXPECT_FALSE(files.isFileExist("missing.plist"));
    std::filesystem::remove_all(dir);
}

TEST(Files, RelativeRootsAreResolvedOnce) {
    auto dir = std::filesystem::temp_directory_path() / ("yume_rel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res");
    auto& files = FileUtils::shared();
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    files.setResourceRoot("res");
    files.setSearchPaths({});
    ASSERT_TRUE(files.writeValueMapToFile(ValueMap{{"a", 1}}, (dir / "res" / "x.plist").string()));
    std::string full = files.fullPathForFilename("x.plist");
    EXPECT_EQ(full.front(), '/');
    EXPECT_EQ(files.getValueMapFromFile(full), (ValueMap{{"a", 1}}));
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

TEST(Files, WriteListenerHearsEveryCompletedWrite) {
    auto dir = std::filesystem::temp_directory_path() / ("yume_listen_" + std::to_string(::getpid()));
    std::vector<std::string> heard;
    setFileWriteListener([&](const std::string& path) { heard.push_back(path); });
    ASSERT_TRUE(writeFileAtomically((dir / "a.svd").string(), "x"));
    EXPECT_FALSE(writeFileAtomically("/proc/nope/b.svd", "y"));
    setFileWriteListener(nullptr);
    ASSERT_TRUE(writeFileAtomically((dir / "c.svd").string(), "z"));
    EXPECT_EQ(heard, (std::vector<std::string>{(dir / "a.svd").string()}));
    std::filesystem::remove_all(dir);
}

// A file system in memory takes no sync, and there the new file and the old one trade names;
// either way each write replaces the file whole, and a torn temporary file is never read.
TEST(Files, AWriteReplacesTheFileWholeOnDiskAndInMemory) {
    std::vector<std::filesystem::path> roots{std::filesystem::temp_directory_path()};
    if (std::filesystem::is_directory("/dev/shm")) roots.emplace_back("/dev/shm");
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const auto& root : roots) {
        const auto dir = root / ("yume_replace_" + std::to_string(::getpid()));
        const std::string path = (dir / "savadata.svd").string();
        for (const char* contents : {"first", "second, longer than the first", "third"}) {
            ASSERT_TRUE(writeFileAtomically(path, contents)) << root;
            EXPECT_EQ(slurp(path), contents) << root;
        }
        // Left only where the two files trade names, and then it is the version before.
        if (std::filesystem::exists(yume::temporaryNameFor(path))) {
            EXPECT_EQ(slurp(yume::temporaryNameFor(path)), "second, longer than the first") << root;
        }
        std::filesystem::remove_all(dir);
    }
}

// Lookups are remembered, found or not; what the game writes or removes itself, and a change of
// search paths, must show at once.
TEST(Files, RememberedLookupsFollowWritesRemovalsAndSearchPathChanges) {
    auto dir = std::filesystem::temp_directory_path() / ("yume_lookups_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res" / "img");
    std::filesystem::create_directories(dir / "res" / "sound");
    auto& files = FileUtils::shared();
    files.setResourceRoot((dir / "res").string());
    files.setWritablePath((dir / "w").string());
    files.setSearchPaths({files.getWritablePath() + "img", "img"});
    const std::string shipped = (dir / "res" / "img" / "season_2.plist").string();
    const std::string downloaded = files.getWritablePath() + "img/season_2.plist";
    ASSERT_TRUE(writeFileAtomically(shipped, "<plist/>"));

    EXPECT_EQ(files.fullPathForFilename("season_2.plist"), shipped);
    EXPECT_EQ(files.fullPathForFilename("season_3.plist"), "");
    // A download lands in the writable directory, ahead of the shipped copy; a new file is found
    // after a remembered miss.
    ASSERT_TRUE(files.writeStringToFile("<plist/>", downloaded));
    ASSERT_TRUE(files.writeStringToFile("<plist/>", files.getWritablePath() + "img/season_3.plist"));
    EXPECT_EQ(files.fullPathForFilename("season_2.plist"), downloaded);
    EXPECT_EQ(files.fullPathForFilename("season_3.plist"), files.getWritablePath() + "img/season_3.plist");
    EXPECT_TRUE(files.removeFile(downloaded));
    EXPECT_EQ(files.fullPathForFilename("season_2.plist"), shipped);

    // Files put in place by someone else show after the search paths change, or when asked.
    std::ofstream(dir / "res" / "sound" / "se_tap.mp3") << "x";
    files.setSearchPaths({"img", "sound"});
    EXPECT_EQ(files.fullPathForFilename("se_tap.mp3"), (dir / "res" / "sound" / "se_tap.mp3").string());
    EXPECT_EQ(files.fullPathForFilename("se_win.mp3"), "");
    std::ofstream(dir / "res" / "sound" / "se_win.mp3") << "x";
    files.purgeCachedEntries();
    EXPECT_TRUE(files.isFileExist("se_win.mp3"));
    files.addSearchPath(files.getWritablePath() + "img", true);
    EXPECT_EQ(files.fullPathForFilename("season_3.plist"), files.getWritablePath() + "img/season_3.plist");
    std::filesystem::remove_all(dir);
}
