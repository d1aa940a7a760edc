#pragma once
// Desktop input as the phone's: the left mouse button is the finger, Backspace the back key, F1
// the menu key. The wheel scrolls the list under the pointer. The keyboard also plays: the
// arrows, Tab, Enter, Space, the digits 1 to 8 and Escape (the back key wherever nothing takes
// Escape itself).
#include <SDL.h>

#include <optional>

#include "engine/core/geometry.h"
#include "engine/nodes/touch.h"

namespace yume {

class Director;

// The key of keyboard play an SDL key stands for, if any (the keypad's digits and Enter too).
std::optional<Key> keyOfSdl(SDL_Keycode sym);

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
