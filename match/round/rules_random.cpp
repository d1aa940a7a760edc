/*
 * Holds the rules' one shared generator beside a flag that tells whether a seed or script was
 * given, which decides if the platform may still seed it.
 */
#include "match/round/rules_random.h"

#include <utility>

namespace match {

namespace {
struct RulesGenerator {
    yume::Random random;
    bool seeded = false;
};
RulesGenerator& generator() {
    static RulesGenerator instance;
    return instance;
}
} // namespace

yume::Random& rulesRandom() {
    return generator().random;
}

void seedRulesRandomFrom(yume::Random& platform) {
    // Leaves before drawing, so the platform's sequence does not move.
    if (generator().seeded) return;
    seedRulesRandom(platform.next());
}

void seedRulesRandom(uint64_t seed) {
    generator().random.seed(seed);
    generator().seeded = true;
}

void scriptRulesRandom(std::vector<uint32_t> draws) {
    generator().random.script(std::move(draws));
    generator().seeded = true;
}

void resetRulesRandom() {
    generator().seeded = false;
}

} // namespace match
