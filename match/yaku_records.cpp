#include "match/yaku_records.h"

#include "platform/social_setting.h"
#include "progress/keys.h"

namespace keys = progress::keys;

namespace match {

namespace {
// The five-brights leaderboard.
constexpr int kGokouBoard = 3;
// Opponents whose five brights do not count towards the leaderboard.
constexpr int kNoBoardCharFirst = 31, kNoBoardCharLast = 35;
} // namespace

void recordPlayerYaku(const YakuScore& score, int charNo) {
    for (int i : score.formed) {
        progress::add(keys::kYakuCounters[static_cast<size_t>(i)], 1);
        if (i == kGokou && (charNo < kNoBoardCharFirst || charNo > kNoBoardCharLast)) {
            const int total = progress::add(keys::kCntGokouTotal, 1);
            yume::SocialSetting::postHighScore(kGokouBoard, total);
        }
    }
    progress::add(keys::kTotalPoint, score.total);
    progress::add(keys::kTotalMonsuu, score.total);
}

} // namespace match
