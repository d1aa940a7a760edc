#pragma once
// How much of its stored length each wait and animation of the deal and of the computer's turn
// takes at the player's game speed: all of it at normal.
#include "progress/play_options.h"

namespace match {

float paceScale(progress::GameSpeed speed);

} // namespace match
