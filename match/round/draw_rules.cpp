/*
 * Decides whether the player's draw from the stock is favoured, from level, field size, purses and
 * bonus flags, and finds the card such a draw takes. Two further rules turn a lucky capture or a
 * koi-koi call into luck and bonus flags, which feed back into later draws. Nothing is stored here
 * except in the generator, so an early return also settles how many numbers are consumed.
 */
#include "match/round/draw_rules.h"

#include <algorithm>

#include "match/round/card_table.h"

namespace match {

namespace {
constexpr size_t kAlwaysFavouredAbove = 8;
// Nearly broke against a rich opponent, the player is helped two times in three.
constexpr int kPoorPlayerHp = 4;
constexpr int kRichHeroHp = 30;

size_t playerDrawThreshold(int level) {
    if (level <= 4) return 2;
    if (level <= 10) return 5;
    return 3;
}

uint32_t playerDrawOdds(int level) {
    if (level <= 2) return 3;
    if (level <= 4) return 5;
    return 10;
}
} // namespace

bool playerDrawFavoured(const PlayerDrawSetup& setup, yume::Random& random) {
    const size_t t = playerDrawThreshold(setup.level);
    bool favoured = false;
    if (setup.fieldSize > kAlwaysFavouredAbove) {
        favoured = true;
    } else if (setup.fieldSize > t) {
        // At level 3 a field of 6 is over the threshold of 2 and gets one chance in five. The
        // number is drawn even when a bonus or luck already decides the matter.
        const bool hit = random.below(playerDrawOdds(setup.level)) == 0;
        favoured = hit || setup.koikoiBonus || setup.lucky;
    } else if (setup.koikoiBonus || setup.lucky) {
        favoured = random.next() % 2 == 0;
    }
    if (setup.playerHp <= kPoorPlayerHp && setup.heroHp > kRichHeroHp) {
        if (random.below(3) != 1) favoured = true;
    }
    return favoured;
}

size_t favouredPlayerDrawIndex(const IdList& stock, const IdList& field) {
    for (size_t i = 0; i < stock.size(); ++i) {
        const int month = cardMonth(stock[i]);
        if (std::ranges::any_of(field, [month](int f) { return cardMonth(f) == month; })) return i;
    }
    return 0;
}

bool capturedLuckyCard(int charNo, yume::Random& random) {
    switch (charNo) {
    case 9:
    case 10:
    case 11:
    case 17:
    case 27:
        return random.below(3) == 0;
    default:
        // Below 16 the && stops before the draw, so those opponents consume no number.
        return charNo >= 16 && random.below(10) == 0;
    }
}

DrawBonuses bonusesAfterKoikoi(DrawBonuses now, bool playerCalled, int charNo, bool enemyCatchUp,
                               yume::Random& random, bool computerBonus) {
    if (playerCalled) {
        if (random.below(5) == 0) now = {true, false};
        return now;
    }
    // The weaker opponents gain nothing by their calls.
    if (charNo <= 10) return now;
    const bool hit = random.below(8) == 0;
    if (!computerBonus) return now;
    // A miss without catch-up leaves both flags as they were; a miss with it also ends the
    // player's bonus.
    if (hit) {
        now.enemy = true;
        if (charNo > 30) now.player = false;
    } else if (enemyCatchUp) {
        now = {false, true};
    }
    return now;
}

} // namespace match
