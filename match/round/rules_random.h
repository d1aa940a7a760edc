#pragma once
// The random generator of the rules of play between matches: a round's state carries its own
// (the deal, the favoured draws, the computer's choices, the lucky draw and the koi-koi bonuses
// draw from it, and nothing else does); a match scene starts from this one and leaves its own
// here as it plays, so the next match goes on with the sequence. Effects,
// particles, doors and animations draw from the platform's generator, so how long a celebration
// runs or how many frames a second the table is drawn at never changes the cards of a round.
#include <cstdint>
#include <vector>

#include "engine/services/random.h"

namespace match {

yume::Random& rulesRandom();

// The first match of a run seeds the rules' generator with one draw of the platform's, so a
// seeded run is still one seed; later matches go on with its sequence, whatever the platform's
// generator gave the effects in between. Does nothing once it was seeded or scripted.
void seedRulesRandomFrom(yume::Random& platform);
// The rules' generator from this seed, or with these draws first (tests).
void seedRulesRandom(uint64_t seed);
void scriptRulesRandom(std::vector<uint32_t> draws);
// Back to unseeded: the next match seeds it from the platform again.
void resetRulesRandom();

} // namespace match
