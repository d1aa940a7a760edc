/*
 * Holds the fixed facts of the 48 cards, whose ids are month * 10 + index, so each question about
 * a card is answered by arithmetic or a small table.
 */
#include "match/card_table.h"

#include <algorithm>

namespace match {
namespace {

// Rank by month (row) and index (column).
constexpr int kRanks[12][4] = {
    {1, 1, 5, 20}, {1, 1, 5, 10},  {1, 1, 5, 20}, {1, 1, 5, 10}, {1, 1, 5, 10},  {1, 1, 5, 10},
    {1, 1, 5, 10}, {1, 1, 10, 20}, {1, 1, 5, 10}, {1, 1, 5, 10}, {1, 5, 10, 20}, {1, 1, 1, 20},
};

constexpr int kYakuMembers[] = {13, 14, 23, 33, 34, 63, 64, 74, 84, 93, 94, 103, 104, 124};

// Gives 11, 12, 13, 14, 21 and so on up to 124; the face slots in card.cpp depend on this order.
constexpr std::array<int, kCardCount> buildIds() {
    std::array<int, kCardCount> ids{};
    int n = 0;
    for (int month = 1; month <= 12; ++month)
        for (int index = 1; index <= 4; ++index)
            ids[n++] = month * 10 + index;
    return ids;
}

constexpr std::array<int, kCardCount> kIds = buildIds();

} // namespace

bool isCardId(int id) {
    const int month = cardMonth(id), index = cardIndex(id);
    return id > 0 && month >= 1 && month <= 12 && index >= 1 && index <= 4;
}

// Card 83 reads row 7, column 2, which is 10; an id that is no card gives 0 without touching the
// table.
int cardRank(int id) {
    return isCardId(id) ? kRanks[cardMonth(id) - 1][cardIndex(id) - 1] : 0;
}

bool isYakuMember(int id) {
    return std::ranges::find(kYakuMembers, id) != std::end(kYakuMembers);
}

const std::array<int, kCardCount>& allCardIds() {
    return kIds;
}

} // namespace match
