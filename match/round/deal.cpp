#include "match/round/deal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/services/random.h"
#include "match/round/card_table.h"

namespace match {
namespace {

using yume::Random;

constexpr int kMaxGivenBrights = 5;
// A table that keeps producing three of a month pass after pass gets a fresh stock order.
constexpr int kPassesBeforeReshuffle = 100;
// The longest list shuffled in a block (every list of a round fits).
constexpr uint32_t kShuffleBlock = 64;

// Tops `to` up from the top of the stock; false when the stock ran out first.
bool fillTo(IdList& stock, IdList& to, size_t size) {
    while (to.size() < size) {
        if (stock.empty()) return false;
        to.push_back(stock.front());
        stock.erase(stock.begin());
    }
    return true;
}

// Walks the stock from the top and moves the first `count` cards met for which `wanted` holds,
// in the order they are met.
template <class Wanted>
void takeFirstMet(IdList& stock, IdList& to, size_t count, Wanted wanted) {
    for (auto it = stock.begin(); it != stock.end() && count > 0;) {
        if (wanted(*it)) {
            to.push_back(*it);
            it = stock.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

void takeFirstBrights(IdList& stock, IdList& to, int count) {
    takeFirstMet(stock, to, static_cast<size_t>(std::max(count, 0)),
                 [](int id) { return cardRank(id) == kRankBright; });
}

// The cards of a set, in the order the stock holds them.
void takeCards(IdList& stock, IdList& to, const IdList& ids) {
    takeFirstMet(stock, to, ids.size(), [&ids](int id) { return std::ranges::find(ids, id) != ids.end(); });
}

// The computer's hand with the cards for which `first` holds in front, each group in its order.
void orderHand(IdList& hand, auto first) {
    IdList wanted;
    for (int id : hand)
        if (first(id)) wanted.push_back(id);
    for (int id : hand)
        if (!first(id)) wanted.push_back(id);
    moveToEnd(hand, wanted);
}

enum class Checked { Field, Hand };

void resolveTriples(IdList& cards, IdList& stock, Checked which, Random& random, DealNotes& notes) {
    for (int pass = 1;; ++pass) {
        int counts[13] = {};
        for (int id : cards)
            if (isCardId(id)) ++counts[cardMonth(id)];
        bool found = false, exchanged = false;
        for (int month = 1; month <= 12; ++month) {
            if (counts[month] < 3) continue;
            found = true;
            int exchanges = 0;
            // Erasing shifts the next card into this position, and the walk moves on past it.
            for (size_t i = 0; i < cards.size() && exchanges < 2 && !stock.empty(); ++i) {
                const int id = cards[i];
                if (cardMonth(id) != month) continue;
                if (which == Checked::Hand && cardRank(id) == kRankBright) continue;
                cards.erase(cards.begin() + static_cast<ptrdiff_t>(i));
                cards.push_back(stock.front());
                stock.erase(stock.begin());
                stock.push_back(id);
                ++exchanges;
                exchanged = true;
                notes.push_back({which == Checked::Field ? DealNote::Kind::FieldExchange : DealNote::Kind::HandExchange,
                                 month});
            }
        }
        if (!found) break;
        if (!exchanged) {
            notes.push_back({DealNote::Kind::Stuck});
            break;
        }
        if (pass % kPassesBeforeReshuffle == 0) {
            notes.push_back({DealNote::Kind::Reshuffled, pass});
            shuffleList(stock, kStockShuffles, random);
        }
    }
    shuffleList(stock, kStockShuffles, random);
}

} // namespace

const IdList& setKindCards(int kind) {
    static const IdList kSets[4] = {
        {14, 34, 84, 94, 114, 124},
        {64, 74, 104},
        {13, 23, 33},
        {63, 93, 103},
    };
    return kSets[std::clamp(kind, 0, 3)];
}

void shuffleList(IdList& cards, int times, Random& random) {
    const uint32_t size = static_cast<uint32_t>(cards.size());
    const bool small = size > 0 && size <= kShuffleBlock &&
                       std::ranges::all_of(cards, [](int id) { return id >= 0 && id <= 0xff; });
    if (!small) {
        for (int n = 0; n < times; ++n) {
            const uint32_t i = random.below(size);
            if (i >= size) continue; // an empty list still takes its draws
            // The card at i goes to the end, the ones after it move up a place.
            std::rotate(cards.begin() + i, cards.begin() + i + 1, cards.end());
        }
        return;
    }
    // A round's lists are short and its ids fit a byte: each draw moves a whole block of fixed
    // length one place up, which the compiler does with a few vector moves, where moving just the
    // cards after i is a call of its own. The bytes past the list are padding nobody reads.
    uint8_t block[2 * kShuffleBlock + 1] = {};
    std::ranges::copy(cards, block);
    for (int n = 0; n < times; ++n) {
        const uint32_t i = random.below(size);
        const uint8_t id = block[i];
        // Through a copy of fixed size: both copies become a few vector moves.
        uint8_t moved[kShuffleBlock];
        std::memcpy(moved, block + i + 1, kShuffleBlock);
        std::memcpy(block + i, moved, kShuffleBlock);
        block[size - 1] = id;
    }
    std::copy(block, block + size, cards.begin());
}

void check3Cards(IdList& field, IdList& stock, Random& random, DealNotes& notes) {
    resolveTriples(field, stock, Checked::Field, random, notes);
}
void check3CardsTefuda(IdList& hand, IdList& stock, Random& random, DealNotes& notes) {
    resolveTriples(hand, stock, Checked::Hand, random, notes);
}

void removeFirstOfEach(IdList& list, const IdList& ids) {
    for (int id : ids)
        if (auto it = std::ranges::find(list, id); it != list.end()) list.erase(it);
}

void moveToEnd(IdList& hand, const IdList& ids) {
    for (int id : ids) {
        auto it = std::ranges::find(hand, id);
        if (it == hand.end()) continue;
        hand.erase(it);
        hand.push_back(id);
    }
}

DealResult deal(DealTable& t, const DealSetup& setup, Random& random) {
    auto R = [&random](uint32_t n) { return random.below(n); };
    DealResult out;
    const int L = setup.level, C = setup.charNo;

    // 1. Brights for the player, handicap for the computer, by level.
    if (L <= 3) {
        out.brights = 2;
    } else if (L <= 5) {
        out.brights = 1;
    } else if (L >= 9) {
        const uint32_t r = R(7);
        out.penalty = r == 0 ? 2 : r == 1 ? 3 : r == 2 ? 4 : 1;
    }
    out.charNo = C;
    out.levelPenalty = out.penalty;

    // 2. A fresh start (no streak) sometimes, and a lucky round always, gets two brights.
    if (setup.renshou == 0) {
        const uint32_t r = R(10);
        if (r == 0 || setup.lucky) out.brights = 2;
    }

    // 3. From level 7 the computer catches up when it is behind in mon.
    out.catchUp = setup.catchUp;
    if (L >= 7) {
        out.catchUp = setup.catchUpHelp && setup.heroHp < setup.playerHp;
        if (out.catchUp) out.penalty += 1;
    }

    if (!setup.brights) out.brights = 0;
    if (!setup.handicap) out.penalty = 0;

    // 4. The hands.
    if (out.brights > 0) {
        takeFirstBrights(t.stock, t.your, out.brights);
        out.stockRanOut += !fillTo(t.stock, t.your, kHandSize);
        out.stockRanOut += !fillTo(t.stock, t.enemy, kHandSize);
    } else if (out.penalty == 0) {
        out.stockRanOut += !fillTo(t.stock, t.your, kHandSize);
        out.stockRanOut += !fillTo(t.stock, t.enemy, kHandSize);
    } else {
        if (out.penalty == 1) {
            const uint32_t r = R(9);
            if (r <= 2) {
                out.setKind = static_cast<int>(r) + 1;
                takeCards(t.stock, t.enemy, setKindCards(out.setKind));
            } else {
                takeFirstBrights(t.stock, t.enemy, 1);
            }
        } else {
            takeFirstBrights(t.stock, t.enemy, std::min(out.penalty, kMaxGivenBrights));
        }
        out.stockRanOut += !fillTo(t.stock, t.your, kHandSize);
        out.stockRanOut += !fillTo(t.stock, t.enemy, kHandSize);
    }

    // 5. The order the computer plays its hand in.
    uint32_t s = 0;
    if (L <= 2)
        s = R(10);
    else if (L <= 4)
        s = R(5);
    else if (L <= 6)
        s = R(3);
    const uint32_t r = random.next();
    if (C > 19 || (C > 14 && r % 5 == 0)) {
        const IdList& set = setKindCards(out.setKind);
        orderHand(t.enemy, [&set](int id) { return std::ranges::find(set, id) != set.end(); });
        out.order = HandOrder::SetFirst;
    } else if (s == 0) {
        orderHand(t.enemy, isYakuMember);
        out.order = HandOrder::YakuMembersFirst;
    }

    // 6-7. The field, then no month three times on the field or in the player's hand.
    out.stockRanOut += !fillTo(t.stock, t.field, kFieldSize);
    check3Cards(t.field, t.stock, random, out.notes);
    check3CardsTefuda(t.your, t.stock, random, out.notes);
    shuffleList(t.your, kHandShuffles, random);

    out.yourCards = static_cast<int>(t.your.size());
    out.enemyCards = static_cast<int>(t.enemy.size());
    return out;
}

} // namespace match
