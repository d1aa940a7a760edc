/*
 * Derives from the match flag and the two purses whether a final result is still owed, and ends
 * that state by clearing the flag.
 */
#include "results/final_result_due.h"

#include "progress/keys.h"
#include "results/round_settlement.h"

namespace keys = progress::keys;

namespace results {

bool finalResultDue() {
    return progress::get(keys::kSaikai) >= 1 &&
           matchOver(progress::get(keys::kHeroHp), progress::get(keys::kPlayerHp));
}

void finalResultLeft() {
    progress::set(keys::kSaikai, 0);
    progress::set(keys::kItemGetFlg, 0);
    progress::flush();
}

} // namespace results
