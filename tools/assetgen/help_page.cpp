/*
 * Splits a help page's text into lines and turns each one into a typed block, keeping page order.
 * The prefix of a line picks its kind, and a faulty month or card line adds a message to the
 * caller's list and yields no block. Parsing then goes on, so one pass reports the faults of the
 * whole page.
 */
#include "tools/assetgen/help_page.h"

#include <charconv>
#include <sstream>

#include "match/round/card_table.h"

namespace assetgen {

namespace {

constexpr std::string_view kCardsPrefix = "札:";
constexpr std::string_view kMonthPrefix = "月:";

// The whole word must be the number: "12a" stops at the "a", so end falls short and the word is
// refused.
bool parseInt(const std::string& word, int& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// A newline at the very end of the text adds no extra line, while an empty line inside it comes
// out as an empty string and becomes a gap.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

std::vector<HelpBlock> parseHelpBlocks(const std::string& text, std::vector<std::string>& errors) {
    std::vector<HelpBlock> blocks;
    for (const std::string& line : lines(text)) {
        HelpBlock block;
        if (line.empty()) {
            block.kind = HelpBlock::Kind::Gap;
        } else if (line.starts_with(kMonthPrefix)) {
            block.kind = HelpBlock::Kind::Month;
            if (!parseInt(line.substr(kMonthPrefix.size()), block.month) || block.month < 1 || block.month > 12) {
                errors.push_back("not a month: " + line);
                continue;
            }
            // Card ids are month * 10 + index, so month 3 gives 31 to 34 and month 12 gives 121 to
            // 124.
            for (int index = 1; index <= 4; ++index)
                block.cards.push_back(block.month * 10 + index);
        } else if (line.starts_with(kCardsPrefix)) {
            block.kind = HelpBlock::Kind::Cards;
            std::istringstream ids(line.substr(kCardsPrefix.size()));
            bool sound = true;
            for (std::string word; ids >> word;) {
                int id = 0;
                // After the first bad word the rest are no longer parsed and go in as 0, which
                // does no harm because the row is dropped below.
                sound = sound && parseInt(word, id) && match::isCardId(id);
                block.cards.push_back(id);
            }
            if (!sound || block.cards.empty() || block.cards.size() > kMaxCardsPerRow) {
                errors.push_back("not a row of 1 to " + std::to_string(kMaxCardsPerRow) + " cards: " + line);
                continue;
            }
        } else {
            block.text = line;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

} // namespace assetgen
