#pragma once
// A scene that shows what the desktop window can draw (cards from the atlases, Japanese text, a
// button menu, a particle effect) until the title scene exists to be shown instead.
#include <optional>

#include "engine/core/ref.h"
#include "engine/nodes/scene.h"

struct DesktopTestChoice {
    int character = 0, level = 0;
};

// The back key ends the program, as it does on the title's main menu.
yume::Ptr<yume::Scene> createDesktopTestScene(std::optional<DesktopTestChoice> match);
