#pragma once
// The nodes the final result and the ending are made of: atlas frames, the per-season pictures
// that are files of their own (so a downloaded season brings its own) with a stand-in frame in the
// atlases, and their white texts.
#include <string>

#include "engine/core/ref.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

namespace results {

inline constexpr const char* kItemDummyFrame = "item_dummy.jpg";
inline constexpr const char* kCharPictureDummyFrame = "char_frame_dummy.jpg";

std::string itemPictureFile(int itemNo); // "item_%d.jpg"
std::string charPictureFile(int charNo); // "char_frame_%d.jpg"

// White text in the default font; `width` > 0 wraps it to that width.
yume::Ptr<yume::Label> whiteLabel(const std::string& text, float fontSize, float width,
                                  yume::TextHAlignment alignment);

} // namespace results
