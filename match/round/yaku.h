#pragma once
// The twelve yaku of the standard match as one table: each row holds its cards, when it is formed,
// what it is worth, how it is counted and shown while it is in reach, how it is announced and
// celebrated, the counter that records it and whether it makes the computer stop. Everything
// about a yaku (the new-yaku check, the reach texts, the counters, the announcements and the
// pause menu's list) is read from its row; adding a yaku is one row and its pictures.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace match {

inline constexpr int kYakuCount = 12;
enum YakuIndex {
    kGokou = 0,   // 五光
    kShikou,      // 四光
    kAmeShikou,   // 雨四光
    kSankou,      // 三光
    kInoshikacho, // 猪鹿蝶
    kAkatan,      // 赤短
    kAotan,       // 青短
    kHanami,      // 花見酒
    kTsukimi,     // 月見酒
    kTane,        // たね
    kTan,         // 短冊
    kKasu,        // かす
};

struct YakuInfo {
    const char* name;
    std::vector<int> cards;
    int threshold;
    // Fixed value in mon; 0 for the counting yaku, worth one mon per card from the threshold on.
    int value;
    // Formed only with the rain man among the cards (雨四光, whose set is all five brights).
    bool needsRainMan = false;
    // The reach line's caption: "五光×" shows "五光×4" one card short of it; a counting yaku shows
    // its count on every turn.
    const char* reachCaption = "";
    // The pause menu's note on a counting yaku's cards ("たね札").
    const char* cardKind = "";
    // The player's lifetime counter in the settings store.
    const char* counterKey = "";
    // Formed in a match, the computer stops after its every yaku from then on.
    bool big = false;
    // Announced with a celebration of its cards; the counting yaku have none.
    bool celebrated = true;
    // The announcement: how long the title stays, before others and as the last one, and its
    // sound in a calm round and under a koi-koi call ("" for the usual yaku sound).
    float stay = 1.2f, stayLast = 1.7f;
    const char* sound = "";
    const char* moodSound = "";

    bool counting() const { return value == 0; }
};
const YakuInfo& yakuInfo(int index);

using YakuCounts = std::array<int, kYakuCount>;
using YakuFlags = std::array<bool, kYakuCount>;

// How many of the cards belong to each yaku's set (雨四光 counts all five brights).
YakuCounts countYakuCards(const std::vector<int>& ids);
// Adds one card to the counts: one more for every yaku whose set holds it.
void addYakuCard(YakuCounts& counts, int id);
// The rain man is among the cards.
bool hasRainMan(const std::vector<int>& ids);

bool isYakuFormed(int index, const YakuCounts& counts, bool rain);
int yakuValue(int index, const YakuCounts& counts);
// Every yaku the cards make, in index order.
std::vector<int> formedYaku(const std::vector<int>& ids);

// The yaku that a capture of `captured` (two cards) forms for a side that held `held` before it.
// 雨四光 needs the rain man among the new cards when it completes the fifth bright
// (`rainNew`), or anywhere in the side's cards otherwise (`rainAny`).
YakuFlags newYaku(const YakuCounts& held, const YakuCounts& captured, bool rainNew, bool rainAny);

// The player's and the opponent's reach texts.
std::pair<std::string, std::string> reachTexts(const YakuCounts& player, bool rainPlayer,
                                               const YakuCounts& enemy, bool rainEnemy);

} // namespace match
