/*
 * Judges a side's cards by counting them per yaku. One table holds each yaku's card set, threshold
 * and value; a mask per card id is derived from it on first use, and counting a pile adds up those
 * masks. The other checks read the counts, plus a rain flag, because the 雨四光 count cannot tell
 * which brights it holds. newYaku and reachTexts write their numbers out instead of reading the
 * table, so a changed set or threshold must be changed there as well.
 */
#include "match/round/yaku.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

#include "match/round/card_table.h"

namespace match {
namespace {

std::vector<int> kasuCards() {
    std::vector<int> ids;
    for (int id : allCardIds())
        if (cardRank(id) == kRankKasu) ids.push_back(id);
    ids.push_back(kSakeCup); // the sake cup doubles as a plain card
    return ids;
}

const std::array<YakuInfo, kYakuCount>& table() {
    static const std::array<YakuInfo, kYakuCount> t{{
        {"五光", {14, 34, 84, 114, 124}, 5, 15},
        {"四光", {14, 34, 84, 124}, 4, 10},
        {"雨四光", {14, 34, 84, 114, 124}, 4, 8},
        {"三光", {14, 34, 84, 124}, 3, 6},
        {"猪鹿蝶", {64, 74, 104}, 3, 6},
        {"赤短", {13, 23, 33}, 3, 6},
        {"青短", {63, 93, 103}, 3, 6},
        {"花見酒", {34, 94}, 2, 6},
        {"月見酒", {84, 94}, 2, 6},
        {"たね", {24, 44, 54, 64, 74, 83, 94, 104, 113}, 5, 0},
        {"短冊", {13, 23, 33, 43, 53, 63, 73, 93, 103, 112}, 5, 0},
        {"かす", kasuCards(), 10, 0},
    }};
    return t;
}

// The largest card id (December's plain card, 124); ids above it name no card.
constexpr int kLastCardId = 124;
using YakuMask = uint16_t;
static_assert(kYakuCount <= 16, "a card's yaku fit in its mask");

// For every id, the yaku whose sets hold it, one bit per yaku index; made once from the table,
// so counting a pile is one look-up per card.
const std::array<YakuMask, kLastCardId + 1>& yakuMasks() {
    static const std::array<YakuMask, kLastCardId + 1> masks = [] {
        std::array<YakuMask, kLastCardId + 1> m{};
        // The bits are ORed in, so an id listed twice in one set still counts once.
        for (int i = 0; i < kYakuCount; ++i)
            for (int id : table()[i].cards)
                if (id >= 0 && id <= kLastCardId) m[id] |= static_cast<YakuMask>(1u << i);
        return m;
    }();
    return masks;
}

} // namespace

const YakuInfo& yakuInfo(int index) {
    // An index out of range gives the nearest yaku: -1 gives 五光, 12 gives かす.
    return table()[std::clamp(index, 0, kYakuCount - 1)];
}

void addYakuCard(YakuCounts& counts, int id) {
    if (id < 0 || id > kLastCardId) return;
    // Each pass counts the lowest set bit and then clears it. Card 84 has bits 0 to 3 and 8, a
    // mask of 271, so five counts go up by one.
    for (YakuMask mask = yakuMasks()[id]; mask != 0; mask &= static_cast<YakuMask>(mask - 1))
        ++counts[std::countr_zero(mask)];
}

YakuCounts countYakuCards(const std::vector<int>& ids) {
    YakuCounts counts{};
    for (int id : ids)
        addYakuCard(counts, id);
    return counts;
}

bool hasRainMan(const std::vector<int>& ids) {
    return std::ranges::find(ids, kRainMan) != ids.end();
}

bool isYakuFormed(int index, const YakuCounts& counts, bool rain) {
    if (index < 0 || index >= kYakuCount) return false;
    // 14, 34, 84 and 124 reach the threshold of four here too, but without the rain man they are
    // only 四光.
    if (index == kAmeShikou && !rain) return false;
    return counts[index] >= table()[index].threshold;
}

int yakuValue(int index, const YakuCounts& counts) {
    const YakuInfo& y = yakuInfo(index);
    // With a threshold of 5, five たね cards give 5 - 4 = 1 mon and seven give 3. Below the
    // threshold this is zero or less, so the value means something only for a formed yaku.
    return y.value > 0 ? y.value : counts[index] - (y.threshold - 1);
}

std::vector<int> formedYaku(const std::vector<int>& ids) {
    const YakuCounts counts = countYakuCards(ids);
    const bool rain = hasRainMan(ids);
    std::vector<int> out;
    // A higher yaku does not remove a lower one: 14, 34, 84 and 124 list both 四光 and 三光.
    for (int i = 0; i < kYakuCount; ++i)
        if (isYakuFormed(i, counts, rain)) out.push_back(i);
    return out;
}

YakuFlags newYaku(const YakuCounts& old, const YakuCounts& now, bool rainNew, bool rainAny) {
    YakuFlags f{};
    // The old counts must leave out the captured cards. A completed 五光 holds 5, not 4, so it is
    // not reported again.
    f[kGokou] = old[0] == 4 && now[0] > 0;
    f[kShikou] = (old[1] == 3 && now[1] > 0) || (old[1] == 2 && now[1] == 2);
    // With four brights held, only the rain man arriving now makes it new; if he was among the
    // four, it was formed before.
    f[kAmeShikou] = (old[2] == 4 && now[2] > 0 && rainNew) || (old[2] == 3 && now[2] > 0 && rainAny) ||
                    (old[2] == 2 && now[2] == 2 && rainAny);
    for (int i = kSankou; i <= kAotan; ++i)
        f[i] = (old[i] == 2 && now[i] > 0) || (old[i] == 1 && now[i] == 2);
    for (int i = kHanami; i <= kTsukimi; ++i)
        f[i] = (old[i] == 1 && now[i] > 0) || (old[i] == 0 && now[i] == 2);
    // Has no upper limit, unlike the fixed yaku: at five or more, each further card reports the
    // yaku again, as its value grows.
    for (int i = kTane; i <= kTan; ++i)
        f[i] = (old[i] > 3 && now[i] > 0) || (old[i] == 3 && now[i] == 2);
    f[kKasu] = (old[kKasu] > 8 && now[kKasu] > 0) || (old[kKasu] == 8 && now[kKasu] == 2);
    return f;
}

std::pair<std::string, std::string> reachTexts(const YakuCounts& p, bool rainP, const YakuCounts& e,
                                               bool rainE) {
    std::string player, enemy;
    // A line goes to the player when `mine` holds for the player, else to the opponent when it
    // holds the other way round.
    auto line = [&](const char* text, auto mine) {
        // No condition below can hold for both sides at once, so the else drops no line.
        if (mine(p, rainP, e))
            player += text;
        else if (mine(e, rainE, p))
            enemy += text;
    };
    using C = const YakuCounts&;
    line("五光×4\n", [](C a, bool, C b) { return a[0] == 4 && b[0] == 0; });
    line("四光×3\n", [](C a, bool, C b) { return a[1] == 3 && b[1] == 0; });
    // One bright with the opponent is allowed: 3 + 1 leaves one of the five still to be had.
    line("雨四光×3\n", [](C a, bool rain, C b) { return a[2] == 3 && rain && b[2] <= 1; });
    line("三光×2\n", [](C a, bool, C b) { return a[3] == 2 && b[3] <= 1; });
    line("猪鹿蝶×2\n", [](C a, bool, C b) { return a[4] == 2 && b[4] == 0; });
    line("赤短×2\n", [](C a, bool, C b) { return a[5] == 2 && b[5] == 0; });
    line("青短×2\n", [](C a, bool, C b) { return a[6] == 2 && b[6] == 0; });
    line("花見酒×1\n", [](C a, bool, C b) { return a[7] == 1 && b[7] == 0; });
    line("月見酒×1\n", [](C a, bool, C b) { return a[8] == 1 && b[8] == 0; });
    // "たね×N", "短冊×N" and "かす×N", a line each; rewritten after every turn, so without printf.
    auto counted = [](const YakuCounts& c) {
        std::string text;
        for (auto [caption, count] : {std::pair{"たね×", c[kTane]}, {"短冊×", c[kTan]}, {"かす×", c[kKasu]}}) {
            char digits[16];
            text += caption;
            // Sixteen characters hold any int, so the conversion cannot fail; it writes no
            // terminator, hence the append by range.
            text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
            text += '\n';
        }
        return text;
    };
    player += counted(p);
    enemy += counted(e);
    return {player, enemy};
}

} // namespace match
