#pragma once
// What the simulator's player chooses, on card ids: the hand card to play, the field card to
// take when two match, and whether to call koi-koi. The scene's bot touches what it says and the
// rules engine plays it straight; each choice takes its draws (if any) once, so both engines
// make the same choices in the same order.
#include <cstddef>
#include <cstdint>
#include <random>

#include "match/round/deal.h"
#include "match/round/round.h"
#include "tools/sim/sim_options.h"

namespace sim {

class BotChoices {
public:
    BotChoices(PlayerKind kind, KoikoiPolicy koikoi, uint64_t seed);

    // The hand card to play (the hand must not be empty).
    int handCard(const match::IdList& hand, const match::IdList& field);
    // Of the field cards the played or drawn card may take, the one to take.
    int fieldCard(const match::IdList& candidates);
    bool callKoikoi();
    // Draws from this seed on (each round of a twin run starts from a seed of its own).
    void reseed(uint64_t seed) { _random.seed(seed); }
    // The play to make among the round's legal ones: the bot's where the player chooses, else
    // the model's own step.
    match::Play choose(const match::Round& round, const match::Plays& plays);

private:
    size_t pick(size_t count);

    PlayerKind _kind;
    KoikoiPolicy _koikoi;
    std::mt19937_64 _random;
};

} // namespace sim
