#pragma once
// The game's three scenes registered with the scene manager by type: the title, the match and the
// final result. The desktop program and the simulator's whole-application mode both run the
// game through this, so they switch between the same scenes.
void registerGameScenes();
