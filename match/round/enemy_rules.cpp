/*
 * Decides the computer's moves from card ids and numbers alone, keeping no state between calls.
 * The answer of enemyHoldsBack() goes into chooseEnemyCard(), and a favourable enemyDrawFavoured()
 * is followed by favouredEnemyDrawIndex(). Some paths take no random number, so reordering the
 * tests would shift every later draw of the generator.
 */
#include "match/round/enemy_rules.h"

#include <algorithm>

#include "match/round/card_table.h"

namespace match {

namespace {
constexpr size_t kHoldBackFieldMax = 4;
constexpr int kHoldBackCharMax = 6;
constexpr size_t kAlwaysFavouredAbove = 12;

size_t enemyDrawThreshold(int level) {
    if (level >= 8) return 5;
    if (level >= 6) return 6;
    return 7;
}

bool monthOnField(int id, const IdList& field) {
    return std::ranges::any_of(field, [id](int f) { return cardMonth(f) == cardMonth(id); });
}
} // namespace

IdList matchesOf(int id, const IdList& field) {
    IdList matches;
    for (int f : field)
        if (cardMonth(f) == cardMonth(id)) matches.push_back(f);
    return matches;
}

int betterMatch(const IdList& matches) {
    int best = -1;
    for (int id : matches)
        if (best < 0 || cardRank(id) >= cardRank(best)) best = id;
    return best;
}

bool enemyHoldsBack(size_t fieldSize, int charNo, yume::Random& random) {
    if (fieldSize > kHoldBackFieldMax || charNo > kHoldBackCharMax) return false;
    return random.next() % 2 == 0;
}

EnemyPlay chooseEnemyCard(const IdList& hand, const IdList& field, bool holdBack) {
    for (size_t i = 0; i < hand.size(); ++i) {
        const IdList matches = matchesOf(hand[i], field);
        if (holdBack) {
            // Holding back discards the first card that captures nothing, whatever its rank.
            if (matches.empty()) return {i, -1};
            // Every card has a match: the first one captures after all.
            if (i + 1 == hand.size()) return {0, betterMatch(matchesOf(hand[0], field))};
        } else if (!matches.empty()) {
            return {i, betterMatch(matches)};
        }
    }
    // Nothing captures: throw away the first of the lowest-ranked cards.
    size_t lowest = 0;
    for (size_t i = 1; i < hand.size(); ++i)
        if (cardRank(hand[i]) < cardRank(hand[lowest])) lowest = i;
    return {lowest, -1};
}

// At level 8 the threshold is 5: with six field cards c is 0 to 5, and only 0 favours the draw
// unless the bonus is set; with five, it takes the bonus and a one in five draw. Below level 7 c
// stays 1, so in the middle range only the bonus counts. The player's luck vetoes last, after the
// draws are made.
bool enemyDrawFavoured(const EnemyDrawSetup& setup, yume::Random& random, int* randomNo) {
    if (randomNo) *randomNo = -1;
    const size_t t = enemyDrawThreshold(setup.level);
    const size_t f = setup.fieldSize;
    bool favoured = false;
    if (f > kAlwaysFavouredAbove) {
        favoured = true;
    } else if (f > t) {
        uint32_t c = 1;
        if (setup.level >= 9)
            c = random.below(4);
        else if (setup.level >= 7)
            c = random.below(6);
        if (randomNo) *randomNo = static_cast<int>(c);
        favoured = c == 0 || setup.koikoiBonus;
    } else {
        favoured = setup.koikoiBonus && random.below(5) == 0;
    }
    return favoured && !setup.playerLucky;
}

size_t favouredEnemyDrawIndex(const IdList& stock, const IdList& field) {
    // i is unsigned, so the decrement sits in the test: the last pass uses index 0 and an empty
    // stock makes none.
    for (size_t i = stock.size(); i-- > 0;)
        if (monthOnField(stock[i], field)) return i;
    return 0;
}

bool enemyCallsKoikoi(bool handEmpty, bool bigYaku, yume::Random& random) {
    if (handEmpty || bigYaku) return false;
    return random.below(4) != 0;
}

} // namespace match
