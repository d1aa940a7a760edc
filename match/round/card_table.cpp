/*
 * Builds the id list and the yaku marks at compile time, so both functions only read constant
 * tables and need no set-up.
 */
#include "match/round/card_table.h"

#include <cstddef>

namespace match {
namespace {

constexpr int kYakuMembers[] = {13, 14, 23, 33, 34, 63, 64, 74, 84, 93, 94, 103, 104, 124};

// The members above marked by id, so asking about one is a single look-up.
constexpr int kLastId = 124;
constexpr std::array<bool, kLastId + 1> buildYakuMarks() {
    std::array<bool, kLastId + 1> marks{};
    for (int id : kYakuMembers)
        marks[id] = true;
    return marks;
}
constexpr std::array<bool, kLastId + 1> kYakuMarks = buildYakuMarks();

// Fills the ids month by month, four to a month, so ids[4] is 21.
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

bool isYakuMember(int id) {
    // The range is tested before the table is read, so -1 or 125 gives false.
    return id >= 0 && id <= kLastId && kYakuMarks[static_cast<size_t>(id)];
}

const std::array<int, kCardCount>& allCardIds() {
    return kIds;
}

} // namespace match
