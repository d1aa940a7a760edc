#pragma once
// The player's side of the rigged draw as plain rules on card ids: when the player's draw from the
// stock is favoured, which card a favoured draw takes, the lucky round earned with card 123, and
// the draw bonuses a koi-koi call sets. Random draws go through the Random passed in, in order.
#include <cstddef>

#include "engine/services/random.h"
#include "match/round/deal.h"

namespace match {

struct PlayerDrawSetup {
    int level = 3;
    size_t fieldSize = 0;
    bool koikoiBonus = false; // the player's koi-koi draw bonus
    bool lucky = false;       // the player's lucky round
    int playerHp = 20;
    int heroHp = 10;
};
bool playerDrawFavoured(const PlayerDrawSetup& setup, yume::Random& random);
// The favoured card: the first in stock order whose month lies on the field, else the top card.
// The stock must not be empty.
size_t favouredPlayerDrawIndex(const IdList& stock, const IdList& field);

// Capturing card 123 against some opponents may make the next round lucky.
bool capturedLuckyCard(int charNo, yume::Random& random);

struct DrawBonuses {
    bool player = false;
    bool enemy = false;
};
// The draw bonuses after a koi-koi call by the player (playerCalled) or by the computer. Without
// `computerBonus` the computer's call changes no flag (its draw is still made).
DrawBonuses bonusesAfterKoikoi(DrawBonuses now, bool playerCalled, int charNo, bool enemyCatchUp,
                               yume::Random& random, bool computerBonus = true);

} // namespace match
