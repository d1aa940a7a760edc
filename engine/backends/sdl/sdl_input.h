#pragma once
// Desktop input as the phone's: the left mouse button is the finger, Esc or Backspace the back
// key, F1 the menu key. The wheel scrolls the list under the pointer.
#include <SDL.h>

#include "engine/core/geometry.h"

namespace yume {

class Director;

class SdlInput {
public:
    // Window coordinates are scaled to drawable pixels (they differ on high-DPI screens), then
    // converted to scene points by the director. True when the event was input for the game.
    bool handle(const SDL_Event& event, Size windowSize, Size outputSize, Director& director);
    bool isPressed() const { return _pressed; }

private:
    Vec2 toScene(int x, int y, Size windowSize, Size outputSize, const Director& director) const;
    bool _pressed = false;
    Vec2 _last;
};

} // namespace yume
