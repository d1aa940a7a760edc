#pragma once
// The card artwork: SVG sources (content/cards/*.svg), rendered with librsvg and Cairo. A card is
// the group whose id is its frame name without ".png" ("card_01_4", "cardface"); inside it, the
// element "<id>-frame" is the card's outline, which is fitted to the picture (the sources give
// it a size in pixels, width and height on the root).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

class CardArt {
  public:
    CardArt();
    ~CardArt();
    CardArt(const CardArt&) = delete;
    CardArt& operator=(const CardArt&) = delete;

    // Reads every .svg file of `folder`, in name order. A file that cannot be read or parsed is
    // appended to `errors`; a missing folder holds no artwork.
    void load(const std::string& folder, std::vector<std::string>& errors);

    // Whether some source holds the group of this frame ("card_01_4.png") and its outline.
    bool has(const std::string& frameName) const;

    // Draws the frame's group over the whole canvas, scaled to fit; false when no source holds it
    // or librsvg refuses it.
    bool render(Canvas& canvas, const std::string& frameName) const;

  private:
    struct Source;
    const Source* find(const std::string& id) const;
    std::vector<std::unique_ptr<Source>> _sources;
};

// "card_01_4.png" -> "card_01_4": the id of the group that draws a frame.
std::string artId(const std::string& frameName);

} // namespace assetgen
