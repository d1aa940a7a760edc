// Labels wrap Japanese and Latin text by the rules of Japanese line breaking, measured by the
// default font (IPA Gothic: a full-width character 1 em wide, a half-width one half an em).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/font.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/utf8.h"
#include "engine/nodes/label.h"

using namespace yume;

namespace {

using Lines = std::vector<std::string>;

// At font size 10 and one pixel a point: a kanji or kana is 10 points, a Latin letter 5.
size_t utf8Length(const std::string& s) { return utf8::length(s); }

// Size 10 at one pixel a point, so widths can be counted by hand: a box of 100 takes ten kana or
// twenty Latin letters.
TextLayout wrapped(const std::string& text, float boxWidth) { return layoutText(text, "", 10, boxWidth, 1); }

} // namespace

TEST(LineBreaking, NoLineStartsWithAClosingMarkNorEndsWithAnOpeningOne) {
    // Several rows sit right at a limit. "abcdefgh." is nine half-width characters, 9 * 5 = 45,
    // and fills its box exactly, so an equal width must count as fitting. In the row with the box
    // of 200, the first sentence takes 19 characters, or 190 points; one more kanji would fit, but
    // the name after it is kept whole and moves down.
    struct Case {
        const char* what;
        std::string text;
        float box;
        Lines lines;
    } cases[] = {
        {"a full stop that does not fit takes the character before it along",
         "あいうえおかきくけこ。さ", 100, {"あいうえおかきくけ", "こ。さ"}},
        {"a full stop that fits stays", "あいうえおかきくけ。こ", 100, {"あいうえおかきくけ。", "こ"}},
        {"a comma and a closing bracket", "「あいうえおかきく」、けこ", 100, {"「あいうえおかき", "く」、けこ"}},
        {"a small kana", "あいうえおかきくけきょう", 100, {"あいうえおかきくけ", "きょう"}},
        {"a small tsu", "あいうえおかきくけまって", 100, {"あいうえおかきくけ", "まって"}},
        {"a prolonged-sound mark ends a katakana word, which stays whole",
         "あいうえおかきくけコーヒー", 100, {"あいうえおかきくけ", "コーヒー"}},
        {"exclamation and question marks", "あいうえおかきくけこ！？", 100, {"あいうえおかきくけ", "こ！？"}},
        {"an opening bracket goes down with what it opens", "あいうえおかきくけ「こ」", 100,
         {"あいうえおかきくけ", "「こ」"}},
        {"an opening parenthesis", "あいうえおかきくけ（こ）", 100, {"あいうえおかきくけ", "（こ）"}},
        {"a run of kanji moves down whole when it fits on the next line",
         "浜で拾った桜色の貝殻を根付にしたもの。小夜のお守り。", 200,
         {"浜で拾った桜色の貝殻を根付にしたもの。", "小夜のお守り。"}},
        {"a name that fits is one line", "小夜", 20, {"小夜"}},
        {"a name wider than its box is split, never overflows", "小夜", 15, {"小", "夜"}},
        {"a run of kanji wider than the box is split where it must", "東西南北中央東西南北中央", 100,
         {"東西南北中央東西南北", "中央"}},
        {"a break at a space, the space dropped", "white sand beach", 50, {"white sand", "beach"}},
        {"a Latin word is not split", "a wonderful day", 50, {"a", "wonderful", "day"}},
        {"a Latin word wider than the box is split", "abcdefghijklmnop", 50, {"abcdefghij", "klmnop"}},
        {"a Latin word after Japanese goes down whole", "あいうえおかきくHello", 100, {"あいうえおかきく", "Hello"}},
        {"a full stop after a Latin word stays with it", "abcdefgh. xy", 45, {"abcdefgh.", "xy"}},
        {"newlines are kept", "あい\nうえ", 100, {"あい", "うえ"}},
        {"a character wider than the box has a line of its own", "あい", 5, {"あ", "い"}},
    };
    // A scale of 1 keeps pixels and points the same, as the widths in the table assume.
    Headless headless{Headless::Options{{320, 568}, {320, 568}, 1}};
    for (const Case& c : cases) {
        const TextLayout layout = wrapped(c.text, c.box);
        EXPECT_EQ(layout.lines, c.lines) << c.what;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            // A lone character cannot be split, so it may be wider than its box: 10 points in a
            // box of 5. Anything longer has to fit.
            if (utf8Length(layout.lines[i]) > 1) {
                EXPECT_LE(layout.widths[i], c.box) << c.what;
            }
        }
    }
}

TEST(LineBreaking, ALabelStaysInsideItsBox) {
    Headless headless{Headless::Options{{320, 568}, {320, 568}, 1}};
    const std::string text = "夜の海に浮かぶ月を映した、小さな手鏡。「いつか、また」と刻まれている。";
    // 95 and 130 differ in kind: the first leaves half a character over, the second is a whole
    // number of them.
    for (float box : {60.0f, 95.0f, 130.0f, 200.0f}) {
        auto label = Label::createWithTTF(text, "", 10, Size(box, 0));
        // The same text, size and box go through the layout function directly, so its lines can
        // stand for the label's own.
        const TextLayout layout = wrapped(text, box);
        EXPECT_EQ(label->getLineCount(), static_cast<int>(layout.lines.size())) << box;
        // The label reports the width of its box, even where its lines are shorter.
        EXPECT_FLOAT_EQ(label->getContentSize().width, box);
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_LE(layout.widths[i], box) << layout.lines[i];
            for (const char* mark : {"。", "、", "」"}) {
                // rfind with position 0 can match only at the very start, so a result of 0 means
                // that the line begins with the mark.
                EXPECT_NE(layout.lines[i].rfind(mark, 0), 0u) << layout.lines[i];
            }
            EXPECT_FALSE(layout.lines[i].ends_with("「")) << layout.lines[i];
        }
    }
}
