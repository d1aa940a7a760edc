// The generator itself: the same bytes on every run, a clear refusal of a faulty manifest, and
// the card artwork drawn from its SVG sheets.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/sprite_frame.h"
#include "engine/services/plist.h"
#include "tests/content/content_pack.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator (no shell in between) and returns its exit status.
int runGenerator(const std::vector<std::string>& args, const fs::path& logFile) {
    // Both processes go on from here: the child sees 0 and turns into the generator, the parent
    // gets the child's id and waits for it below.
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string program = YUME_ASSETGEN;
        argv.push_back(program.data());
        // execv takes pointers to mutable characters, so the arguments are copied. The copies and
        // program own the text that argv points into and must stay alive until the call.
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // The generator inherits the redirected stderr, so its messages are in the log once it has
        // ended. Mode "w" empties the log on each run.
        FILE* out = std::freopen(logFile.c_str(), "w", stderr);
        (void)out;
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // that the child inherited from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no real exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives each test an empty scratch directory and removes it afterwards. The process id in the name
// keeps test processes running side by side apart.
class GeneratorRun : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("yume_assetgen_" + std::to_string(getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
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
    // The walk follows the build's pack: each regular file there must exist in the new output with
    // equal bytes.
    for (const auto& entry : fs::recursive_directory_iterator(content::packDir())) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), content::packDir());
        ASSERT_TRUE(fs::exists(out / relative)) << relative;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's path and not two whole
        // binary files.
        EXPECT_TRUE(content::readFile(entry.path().string()) == content::readFile((out / relative).string()))
            << relative;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

TEST_F(GeneratorRun, RefusesAFaultyManifestAndSaysWhere) {
    fs::create_directories(_dir / "src" / "text");
    // The temporary stream closes at the end of the statement, so the manifest is complete on disk
    // before the generator starts. Its third line repeats the name on the second, which is the
    // fault looked for in the log.
    std::ofstream(_dir / "src" / "manifest.tsv") << "a.plist\tatlas\t-\t-\timg\tpng\t-\t-\n"
                                                    "b.png\tframe\t10\t10\ta.plist\tno_such_look\t-\t-\n"
                                                    "b.png\tframe\t10\t10\ta.plist\tbutton\t-\t-\n";
    EXPECT_EQ(runGenerator({(_dir / "pack").string(), "--source", (_dir / "src").string()}, _dir / "log.txt"),
              1);
    std::string log = content::readFile((_dir / "log.txt").string());
    EXPECT_NE(log.find("manifest line 3: duplicate name b.png"), std::string::npos) << log;
    // A refused manifest must not leave an atlas behind.
    EXPECT_FALSE(fs::exists(_dir / "pack" / "img" / "a.plist"));
}

// A source tree of one card and the back, with the card sheets given.
class CardSources : public GeneratorRun {
  protected:
    void SetUp() override {
        // Has to come first: it empties and creates _dir, in which the source tree is then built.
        GeneratorRun::SetUp();
        fs::create_directories(_dir / "src" / "text");
        fs::create_directories(_dir / "src" / "cards");
        std::ofstream(_dir / "src" / "manifest.tsv")
            << "cards.plist\tatlas\t-\t-\timg\tpng\t-\t-\n"
               "card_01_1.png\tframe\t108\t172\tcards.plist\tcard\t#2e7d32\t1 松 カス\n"
               "cardface.png\tframe\t108\t172\tcards.plist\tcard_back\t#8e1b1b\t夢\n";
        // Creates the help text as an empty file.
        std::ofstream(_dir / "src" / "text" / "help_pages.tsv");
    }
    // Writes one SVG sheet around the given groups. At 120 wide it has room for two 54 wide cards,
    // at x 0 and x 60.
    void sheet(const std::string& file, const std::string& groups) {
        std::ofstream(_dir / "src" / "cards" / file)
            << "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='86'>" << groups << "</svg>";
    }
    // Draws one card as a group with an outline rectangle, "<id>-frame", and a circle far larger
    // than it. With radius 90 around x 27 the circle reaches from -63 to 117, so a card at 0
    // spills over the whole of one at 60 unless it is cut at its outline.
    static std::string card(const std::string& id, int x, const std::string& fill) {
        return "<g id='" + id + "' transform='translate(" + std::to_string(x) + " 0)'><rect id='" + id +
               "-frame' width='54' height='86' fill='" + fill + "'/><circle cx='27' cy='43' r='90' fill='" +
               fill + "'/></g>";
    }
    int run() {
        return runGenerator({(_dir / "pack").string(), "--source", (_dir / "src").string(), "--contact-sheet",
                             (_dir / "sheet.png").string()},
                            _dir / "log.txt");
    }
    std::string log() { return content::readFile((_dir / "log.txt").string()); }
};

TEST_F(CardSources, DrawsEachCardFromItsOutlineAndWritesTheSheet) {
    sheet("a.svg", card("card_01_1", 0, "#102030") + card("cardface", 60, "#8e1b1b"));
    ASSERT_EQ(run(), 0) << log();
    SDL_Surface* page = IMG_Load((_dir / "pack" / "img" / "cards.png").c_str());
    ASSERT_NE(page, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(page, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(page);
    // The drawing overflowing the outline is cut at it: the card's own colour reaches its edges
    // and nothing of the card beside it shows.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    auto root = yume::plist::parse(content::readFile((_dir / "pack" / "img" / "cards.plist").string()));
    ASSERT_TRUE(root.has_value());
    std::set<std::vector<int>> colours;
    for (const auto& [name, value] : yume::valueAt(root->asValueMap(), "frames").asValueMap()) {
        yume::Rect r;
        ASSERT_TRUE(yume::parseRect(yume::valueAt(value.asValueMap(), "frame").asString(), r)) << name;
        int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        EXPECT_EQ(static_cast<int>(r.size.width), 108) << name;
        EXPECT_EQ(static_cast<int>(r.size.height), 172) << name;
        // Takes the four corner pixels, at offsets 0 and 107 across and 0 and 171 down in a 108 x
        // 172 frame. A transparent corner or a neighbour's colour would add a second entry.
        std::set<std::vector<int>> own;
        for (int y : {y0, y0 + 171})
            for (int x : {x0, x0 + 107})
                own.insert(pixel(x, y));
        EXPECT_EQ(own.size(), 1u) << name;
        colours.insert(own.begin(), own.end());
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(colours.size(), 2u); // one colour per card, over the whole frame
    SDL_Surface* sheetPng = IMG_Load((_dir / "sheet.png").c_str());
    ASSERT_NE(sheetPng, nullptr);
    // The two cards stand in one column with 8 pixels around and between them: 124 wide and 8 + 2
    // * 180 = 368 high.
    EXPECT_EQ(sheetPng->w, 8 + 108 + 8);
    EXPECT_EQ(sheetPng->h, 8 + 2 * (172 + 8));
    SDL_FreeSurface(sheetPng);
}

TEST_F(CardSources, RefusesACardWithoutArtworkAndABrokenSheetNamingThem) {
    // The group for card_01_1 exists but is empty, and is expected to be reported as no group at
    // all. The unclosed b.svg adds a second fault, and one run must name both.
    sheet("a.svg", card("cardface", 0, "#8e1b1b") + "<g id='card_01_1'/>");
    std::ofstream(_dir / "src" / "cards" / "b.svg") << "<svg><g id='card_01_1'>";
    EXPECT_EQ(run(), 1);
    std::string text = log();
    EXPECT_NE(text.find("b.svg"), std::string::npos) << text;
    EXPECT_NE(text.find("card_01_1.png: no group \"card_01_1\""), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(_dir / "pack" / "img" / "cards.plist"));
}

TEST_F(GeneratorRun, NeedsAnOutputDirectory) {
    // Status 2 marks a call without the output directory, as against 1 for faulty sources and 0
    // for success.
    EXPECT_EQ(runGenerator({}, _dir / "log.txt"), 2);
}

} // namespace
