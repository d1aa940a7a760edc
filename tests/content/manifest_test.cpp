// The manifest reader refuses the mistakes that would leave the game without an asset.
#include <gtest/gtest.h>

#include "tools/assetgen/manifest.h"

namespace {

using assetgen::AssetKind;

const char* kAtlases = "pngs.plist\tatlas\t-\t-\timg\tpng\t-\t-\n"
                       "jpgs.plist\tatlas\t-\t-\timg\tjpg\t-\t-\n";

TEST(Manifest, ReadsEveryColumn) {
    std::vector<std::string> errors;
    // The comment and the blank line must be skipped without an error. The caption holds a
    // backslash and an n as two characters, which the reader turns into a real line break.
    auto m = assetgen::parseManifest(
        std::string(kAtlases) + "# a comment\n\n"
                                "btn.png\tframe\t280\t96\tpngs.plist\tbutton\t#b71c1c\tこいこい\\n宣言\n"
                                "help_1_1.jpg\timage\t600\t800\timg/help\tpage\t-\t-\n"
                                "se_tap.mp3\tsound\t-\t-\tsound\ttap\t-\t-\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const auto* btn = m.find("btn.png");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->kind, AssetKind::Frame);
    EXPECT_EQ(btn->width, 280);
    EXPECT_EQ(btn->height, 96);
    EXPECT_EQ(btn->colour, "#b71c1c");
    EXPECT_EQ(btn->caption, "こいこい\n宣言");
    // Frames have no file, hence an empty path; the image below joins its place and name.
    EXPECT_EQ(btn->relativePath(), "");
    EXPECT_EQ(m.find("help_1_1.jpg")->relativePath(), "img/help/help_1_1.jpg");
    // A dash in the manifest stands for an empty column.
    EXPECT_EQ(m.find("se_tap.mp3")->caption, "");
    EXPECT_EQ(m.framesOf("pngs.plist").size(), 1u);
}

TEST(Manifest, ReportsFaultyLinesWithTheirNumbers) {
    // A line with one fault and a fragment of the message it must cause. The first has 7 fields in
    // place of 8; the sizes refused are 0, 5000 and, for an image, a dash.
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"a.png\tframe\t10\t10\tpngs.plist\tbutton\t-\n", "expected 8 fields"},
        {"a.png\tpicture\t10\t10\timg\tbutton\t-\t-\n", "unknown kind"},
        {"a.png\tframe\t0\t10\tpngs.plist\tbutton\t-\t-\n", "bad size"},
        {"a.png\tframe\t5000\t10\tpngs.plist\tbutton\t-\t-\n", "bad size"},
        {"a.png\timage\t-\t-\timg\tbutton\t-\t-\n", "bad size"},
        {"a.png\tframe\t10\t10\tpngs.plist\tbutton\tred\t-\n", "bad colour"},
        {"a.png\timage\t10\t10\t../outside\tbutton\t-\t-\n", "bad place"},
        {"a.png\timage\t10\t10\t/etc\tbutton\t-\t-\n", "bad place"},
        {"sub/a.png\timage\t10\t10\timg\tbutton\t-\t-\n", "bad name"},
        {"a.wav\tsound\t-\t-\tsound\ttap\t-\t-\n", "wrong file ending"},
        {"a.png\tframe\t10\t10\tnowhere.plist\tbutton\t-\t-\n", "not an atlas"},
        {"a.png\tframe\t10\t10\tjpgs.plist\tbutton\t-\t-\n", "cannot go on the jpg pages"},
        {"pngs.plist\tatlas\t-\t-\timg\tpng\t-\t-\n", "duplicate name"},
        {"gif.plist\tatlas\t-\t-\timg\tgif\t-\t-\n", "png or jpg pages"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto m = assetgen::parseManifest(std::string(kAtlases) + c.line, errors);
        // Exactly one error: a fault must neither go unnoticed nor set off further messages. The
        // ASSERT also guards the reads of errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].find("line 3"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

} // namespace
