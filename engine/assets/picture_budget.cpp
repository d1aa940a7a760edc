/*
 * Counts decoded bytes against one limit.
 */
#include "engine/assets/picture_budget.h"

namespace yume {

PictureBudget& PictureBudget::shared() {
    static PictureBudget instance;
    return instance;
}

bool PictureBudget::take(size_t bytes) {
    // Subtracting from the limit, not adding to `_held`, keeps a huge request from wrapping round.
    if (bytes > _limit || _held > _limit - bytes) return false;
    _held += bytes;
    return true;
}

void PictureBudget::giveBack(size_t bytes) { _held = bytes > _held ? 0 : _held - bytes; }

} // namespace yume
