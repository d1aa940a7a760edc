/*
 * Turns a game speed into the factor by which waits are multiplied.
 */
#include "match/game_pace.h"

namespace match {

float paceScale(progress::GameSpeed speed) {
    switch (speed) {
    case progress::GameSpeed::Fast:
        return 0.5f;
    case progress::GameSpeed::Fastest:
        return 0.25f;
    case progress::GameSpeed::Normal:
        break;
    }
    // A value outside the three cases also ends here.
    return 1.0f;
}

float storedPace() { return paceScale(progress::readGameSpeed()); }

} // namespace match
