/*
 * Puts stains that have left on the right back at the left with a fresh drift; nothing here
 * repeats by itself, so it relies on being called again and again.
 */
#include "app/stain_drift.h"

#include "engine/actions/interval_actions.h"
#include "engine/services/random.h"

using namespace yume;

namespace stain_drift {

void recycle(std::span<const Ptr<Sprite>> stains, float visibleWidth) {
    for (const auto& stain : stains) {
        if (!stain || stain->getPositionX() <= visibleWidth + 10) continue;
        const float y = stain->getPositionY();
        stain->setPositionX(-stain->getBoundingBox().size.width - 10);
        const float seconds = static_cast<float>(Random::shared().below(3) + 1) * 10;
        // The goal lies 10 past the recycling limit: at width 640 a stain ends at 660, beyond 650,
        // so a later call catches it.
        stain->runAction(MoveTo::create(seconds, {visibleWidth + 20, y}));
    }
}

} // namespace stain_drift
