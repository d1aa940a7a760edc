#pragma once
// The simulator's player: it plays through the same touches and buttons a person uses, reading
// the table only to decide where to touch. Each choice is made once, when the table first asks
// for it, however many frames pass before the touch can land.
#include <cstdint>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "tools/sim/bot_choices.h"
#include "tools/sim/sim_options.h"

class GameScene;
class Card;

namespace sim {

class PlayerBot {
public:
    PlayerBot(PlayerKind kind, KoikoiPolicy koikoi, uint64_t seed);

    // When the running match waits for the player (a card to play or take, the koi-koi choice,
    // the round result's buttons), touches what it chose and returns true.
    bool act(yume::Headless& headless);

    static GameScene* runningMatch();
    void reseed(uint64_t seed) { _choices.reseed(seed); }

private:
    bool playHandCard(yume::Headless& headless, GameScene& scene);
    bool takeFieldCard(yume::Headless& headless, GameScene& scene);
    bool answerOverlays(yume::Headless& headless, GameScene& scene);
    // Whether `card` stands where it stood at the last look; remembers where it stands now.
    bool stillSinceLastLook(const Card* card);
    // Taps a point of `card` that none of `over` covers; false when there is none.
    bool touchClear(yume::Headless& headless, const Card* card, const std::vector<const Card*>& over);
    // The choice for the moment the table is at, made the first time it is asked for. A moment is
    // what is asked, the phase and the cards in play.
    struct Moment {
        int what = 0, phase = 0, current = 0;
        std::vector<int> your, field, stock;
        bool operator==(const Moment&) const = default;
    };
    static Moment momentOf(const GameScene& scene, int what);
    template <class Choose> int choice(const Moment& moment, Choose choose);

    BotChoices _choices;
    Moment _decided{};
    int _choice = 0;
    int _lastAimed = -1;
    yume::Rect _lastAimedBox;
};

} // namespace sim
