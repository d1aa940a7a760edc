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

YakuInfo fixed(const char* name, std::vector<int> cards, int threshold, int value, const char* caption,
                const char* counter) {
    YakuInfo y{name, std::move(cards), threshold, value};
    y.reachCaption = caption;
    y.counterKey = counter;
    return y;
}

YakuInfo counted(const char* name, std::vector<int> cards, int threshold, const char* caption, const char* kind,
                 const char* counter) {
    YakuInfo y{name, std::move(cards), threshold, 0};
    y.reachCaption = caption;
    y.cardKind = kind;
    y.counterKey = counter;
    y.celebrated = false;
    y.stay = y.stayLast = 1.0f;
    return y;
}

const std::array<YakuInfo, kYakuCount>& table() {
    static const std::array<YakuInfo, kYakuCount> t = [] {
        std::array<YakuInfo, kYakuCount> rows{{
            fixed("五光", {14, 34, 84, 114, 124}, 5, 15, "五光×", "cnt_gokou"),
            fixed("四光", {14, 34, 84, 124}, 4, 10, "四光×", "cnt_shikou"),
            fixed("雨四光", {14, 34, 84, 114, 124}, 4, 8, "雨四光×", "cnt_ameshikou"),
            fixed("三光", {14, 34, 84, 124}, 3, 6, "三光×", "cnt_sankou"),
            fixed("猪鹿蝶", {64, 74, 104}, 3, 6, "猪鹿蝶×", "cnt_inoshikacho"),
            fixed("赤短", {13, 23, 33}, 3, 6, "赤短×", "cnt_akatan"),
            fixed("青短", {63, 93, 103}, 3, 6, "青短×", "cnt_aotan"),
            fixed("花見酒", {34, 94}, 2, 6, "花見酒×", "cnt_hanami"),
            fixed("月見酒", {84, 94}, 2, 6, "月見酒×", "cnt_tsukimi"),
            counted("たね", {24, 44, 54, 64, 74, 83, 94, 104, 113}, 5, "たね×", "たね札", "cnt_tane"),
            counted("短冊", {13, 23, 33, 43, 53, 63, 73, 93, 103, 112}, 5, "短冊×", "短冊札", "cnt_tan"),
            counted("かす", kasuCards(), 10, "かす×", "かす札", "cnt_kasu"),
        }};
        rows[kGokou].big = rows[kShikou].big = true;
        rows[kGokou].sound = rows[kGokou].moodSound = "se_method.mp3";
        rows[kAmeShikou].needsRainMan = true;
        return rows;
    }();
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
    const YakuInfo& y = table()[index];
    if (y.needsRainMan && !rain) return false;
    return counts[index] >= y.threshold;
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
    // The rain man is one card: held before the capture when it is anywhere but in it.
    const bool rainHeld = rainAny && !rainNew;
    for (int i = 0; i < kYakuCount; ++i) {
        const YakuInfo& y = table()[i];
        const int after = old[i] + now[i];
        if (y.counting())
            // Every card from the threshold on announces the yaku again.
            f[i] = now[i] > 0 && after >= y.threshold;
        else
            f[i] = after >= y.threshold && (!y.needsRainMan || rainAny) &&
                   !(old[i] >= y.threshold && (!y.needsRainMan || rainHeld));
    }
    return f;
}

std::pair<std::string, std::string> reachTexts(const YakuCounts& p, bool rainP, const YakuCounts& e,
                                               bool rainE) {
    std::string player, enemy;
    // A line goes to the player when `mine` holds for the player, else to the opponent when it
    // holds the other way round.
    auto line = [&](const char* text, auto mine) {
        if (mine(p, rainP, e))
            player += text;
        else if (mine(e, rainE, p))
            enemy += text;
    };
    // One card short of a yaku the other side cannot block any more (it holds no more of the
    // set than the set can spare); a yaku that needs the rain man only with the rain man held.
    for (int i = 0; i < kYakuCount; ++i) {
        const YakuInfo& y = table()[i];
        if (y.counting()) continue;
        const int spare = static_cast<int>(y.cards.size()) - y.threshold;
        std::string text = std::string(y.reachCaption) + std::to_string(y.threshold - 1) + "\n";
        line(text.c_str(), [&](const YakuCounts& a, bool rain, const YakuCounts& b) {
            return a[i] == y.threshold - 1 && (!y.needsRainMan || rain) && b[i] <= spare;
        });
    }
    // "たね×N", "短冊×N" and "かす×N", a line each; rewritten after every turn, so without printf.
    auto countedLines = [](const YakuCounts& c) {
        std::string text;
        for (int i = 0; i < kYakuCount; ++i) {
            if (!table()[i].counting()) continue;
            char digits[16];
            text += table()[i].reachCaption;
            text.append(digits, std::to_chars(digits, digits + sizeof digits, c[i]).ptr);
            text += '\n';
        }
        return text;
    };
    player += countedLines(p);
    enemy += countedLines(e);
    return {player, enemy};
}

} // namespace match
