/*
 * Keeps picture file naming and the white text style in one place for the screens that show
 * results.
 */
#include "results/result_nodes.h"

#include "app/load_data.h"
#include "engine/core/log.h"

using namespace yume;

namespace results {

// Item 235 gives "item_235.jpg"; the name is only composed, without checking that such a picture
// exists.
std::string itemPictureFile(int itemNo) {
    return "item_" + std::to_string(itemNo) + ".jpg";
}
std::string charPictureFile(int charNo) {
    return "char_frame_" + std::to_string(charNo) + ".jpg";
}

Ptr<Label> whiteLabel(const std::string& text, float fontSize, float width, TextHAlignment alignment) {
    Ptr<Label> label = Label::createWithTTF(text, "", fontSize, {width, 0}, alignment);
    label->setColor({255, 255, 255});
    return label;
}

} // namespace results
