#pragma once
// Captions drawn with the game's default font, shrunk until they fit their box.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct TextStyle {
    Rgba colour{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0}; // alpha 0: none
    int outlinePx = 0;
    int maxSizePx = 48;
    enum class Align { Left, Centre } align = Align::Centre;
};

class Fonts {
  public:
    // False when the font file cannot be opened.
    bool open(const std::string& path);
    ~Fonts();
    TTF_Font* get(int sizePx, int outlinePx);

    // Lays `text` ("\n" between lines) inside the box, centred vertically, at the largest size up to
    // the style's that fits. Returns the size used.
    int draw(Canvas& canvas, const std::string& text, float x, float y, float w, float h,
             const TextStyle& style);

  private:
    std::string _path;
    std::map<std::pair<int, int>, TTF_Font*> _fonts;
};

} // namespace assetgen
