#pragma once
// Decoding many images at once: at launch the atlases are decoded on worker threads so the
// first frame does not wait for them one after another.
#include <functional>
#include <vector>

#include "engine/assets/texture.h"

namespace yume {

// Decodes the pixels of every texture on up to `threads` worker threads (0: one per core),
// taking them in the order given, and calls `decoded` on the calling thread for each as soon as
// it is done, in the order they finish; an image that cannot be decoded is logged and not
// passed on. Returns when all are done. Nothing else may touch these textures meanwhile.
void decodeInParallel(const std::vector<Ptr<Texture>>& textures, const std::function<void(Texture&)>& decoded,
                      unsigned threads = 0);

} // namespace yume
