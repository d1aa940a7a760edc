#pragma once
// How much of its stored length each wait and animation of the deal and of the computer's turn
// takes at the player's game speed: all of it at normal.
#include "progress/play_options.h"

namespace match {

float paceScale(progress::GameSpeed speed);
// The share at the speed the settings store holds, read once when a match scene is set up.
float storedPace();

} // namespace match
