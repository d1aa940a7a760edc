#pragma once
// The 48 cards by id (month x 10 + index) and what each one is worth.
#include <array>

namespace match {

inline constexpr int kRankBright = 20; // 光
inline constexpr int kRankTane = 10;   // たね: animals and objects
inline constexpr int kRankTanzaku = 5; // 短冊: ribbons
inline constexpr int kRankKasu = 1;    // かす: plain cards

inline constexpr int kCardCount = 48;
inline constexpr int kSakeCup = 94;
inline constexpr int kRainMan = 114;
// The plain December card whose capture may earn the player a lucky round.
inline constexpr int kLuckyCard = 123;

inline constexpr int cardMonth(int id) {
    return id / 10;
}
inline constexpr int cardIndex(int id) {
    return id % 10;
}
inline constexpr bool isCardId(int id) {
    const int month = cardMonth(id), index = cardIndex(id);
    return id > 0 && month >= 1 && month <= 12 && index >= 1 && index <= 4;
}

namespace detail {
// Rank by month (row) and index (column).
inline constexpr int kRanks[12][4] = {
    {1, 1, 5, 20}, {1, 1, 5, 10},  {1, 1, 5, 20}, {1, 1, 5, 10}, {1, 1, 5, 10},  {1, 1, 5, 10},
    {1, 1, 5, 10}, {1, 1, 10, 20}, {1, 1, 5, 10}, {1, 1, 5, 10}, {1, 5, 10, 20}, {1, 1, 1, 20},
};
} // namespace detail

// 20, 10, 5 or 1; 0 for an id that names no card. Asked for often, so worked out in place.
inline constexpr int cardRank(int id) {
    return isCardId(id) ? detail::kRanks[cardMonth(id) - 1][cardIndex(id) - 1] : 0;
}
// Members of the named set yaku, the rain man excepted.
bool isYakuMember(int id);

// Every id, month by month: 11, 12, 13, 14, 21, ... 124.
const std::array<int, kCardCount>& allCardIds();

} // namespace match
