/*
 * Translates SDL events into touches, wheel turns and keys queued on the director. Pointer
 * positions pass through toScene first, while keys pass through keyOfSdl. Between events, _pressed
 * and _last hold the one simulated touch: a left press opens it, motion counts only while it is
 * open, and a release closes it.
 */
#include "engine/backends/sdl/sdl_input.h"

#include "engine/nodes/director.h"

namespace yume {

namespace {
// Began, moved and ended must carry the same id to belong to one touch.
constexpr int kMouseFinger = 0;
}

std::optional<Key> keyOfSdl(SDL_Keycode sym) {
    // Digit keycodes are consecutive, so SDLK_3 gives 2 + 1 = 3. The digits 0 and 9 find no case
    // below and give nullopt.
    if (sym >= SDLK_1 && sym <= SDLK_8) return digitKey(sym - SDLK_1 + 1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_8) return digitKey(sym - SDLK_KP_1 + 1);
    switch (sym) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_F1:
    case SDLK_MENU: return Key::Menu;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

Vec2 SdlInput::toScene(int x, int y, Size windowSize, Size outputSize, const Director& director) const {
    // An 800-wide window with a 1600-wide output gives 2, so x = 100 becomes pixel 200. A zero
    // width falls back to 1 instead of dividing by zero.
    float sx = windowSize.width > 0 ? outputSize.width / windowSize.width : 1;
    float sy = windowSize.height > 0 ? outputSize.height / windowSize.height : 1;
    return director.convertToGL({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

bool SdlInput::handle(const SDL_Event& e, Size windowSize, Size outputSize, Director& director) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        // A release lost outside the window would leave the finger down for good and every later
        // press ignored: finish it first.
        if (_pressed) director.queueTouchEnded(kMouseFinger, _last);
        _pressed = true;
        _last = toScene(e.button.x, e.button.y, windowSize, outputSize, director);
        director.queueTouchBegan(kMouseFinger, _last);
        return true;
    case SDL_MOUSEMOTION:
        // Mere hovering is no touch; only a drag moves one.
        if (!_pressed) return false;
        _last = toScene(e.motion.x, e.motion.y, windowSize, outputSize, director);
        director.queueTouchMoved(kMouseFinger, _last);
        return true;
    case SDL_MOUSEBUTTONUP:
        // A release without a press begun here must not end a touch that never started.
        if (e.button.button != SDL_BUTTON_LEFT || !_pressed) return false;
        _pressed = false;
        _last = toScene(e.button.x, e.button.y, windowSize, outputSize, director);
        director.queueTouchEnded(kMouseFinger, _last);
        return true;
    case SDL_MOUSEWHEEL: {
        // SDL marks wheel events made from a touch device with this id; they are left out.
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // Smooth-scrolling devices report fractions of a notch; older SDLs and synthetic events
        // only whole ones.
        float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return false;
        director.queueWheel(toScene(e.wheel.mouseX, e.wheel.mouseY, windowSize, outputSize, director), notches);
        return true;
    }
    case SDL_KEYDOWN:
        // A held key is queued once, not again for each auto-repeat.
        if (e.key.repeat) return false;
        if (std::optional<Key> key = keyOfSdl(e.key.keysym.sym)) {
            director.queueKey(*key);
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace yume
