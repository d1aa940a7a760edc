#pragma once
// The stains that drift across the title's and the match's backgrounds.
#include <span>

#include "engine/core/ref.h"
#include "engine/nodes/sprite.h"

namespace stain_drift {

// Every stain that has drifted past the right edge (x > width + 10) comes back in just left of
// the screen at the same height and moves right to x = width + 20 again, for 10, 20 or 30 s.
void recycle(std::span<const yume::Ptr<yume::Sprite>> stains, float visibleWidth);

} // namespace stain_drift
