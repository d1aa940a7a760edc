#pragma once
// Where a paragraph may break into lines, by the rules Japanese typesetting keeps: no line starts
// with closing punctuation, a prolonged-sound mark or a small kana, and none ends with an opening
// bracket; a break falls at a space where there is one; a Latin word, a run of kanji and a run of
// katakana stay whole unless they are wider than the whole box.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yume::line_breaking {

// Closing punctuation, prolonged-sound marks, small kana, iteration marks.
bool mayNotStartLine(char32_t c);
// Opening brackets and quotes.
bool mayNotEndLine(char32_t c);

// The width of a text in the box's units.
using Measure = std::function<float(const std::string&)>;

// Breaks a paragraph (no newlines) into lines no wider than `boxWidth`, each as long as it can be.
// Each line ends at the last place the rules allow; where there is none, inside a word; where
// even that breaks a rule (a word of closing marks wider than the box), between any two
// characters. A single character wider than the box has a line of its own. Spaces at a break are
// dropped.
std::vector<std::string> wrap(std::string_view paragraph, float boxWidth, const Measure& width);

} // namespace yume::line_breaking
