#pragma once
// What a help page shows, top to bottom, as its text in help_pages.tsv describes it: one block a
// line. A line "月:N" is the chart row of month N (its plant and its four cards with their kinds),
// a line "札:ID ID ..." a row of those cards with their months and kinds, an empty line a small
// gap, and any other line a line of text.
#include <string>
#include <vector>

namespace assetgen {

struct HelpBlock {
    enum class Kind { Text, Gap, Cards, Month };
    Kind kind = Kind::Text;
    std::string text;       // Text
    std::vector<int> cards; // Cards: card ids in order; Month: the month's four ids
    int month = 0;          // Month
};

// The most cards one row can hold and still show each card's month and kind.
inline constexpr size_t kMaxCardsPerRow = 7;

// The page's blocks. A card or month line that names no card, a card that does not exist or more
// cards than a row holds is reported in `errors` and left out.
std::vector<HelpBlock> parseHelpBlocks(const std::string& text, std::vector<std::string>& errors);

} // namespace assetgen
