/*
 * Makes the bot's decisions on card ids alone, so it needs no scene. choose() looks at the kind of
 * play the round offers and hands it to the hand card, field card or koi-koi choice. They share
 * one random generator, so the order and number of draws decide what later calls return for a
 * given seed.
 */
#include "tools/sim/bot_choices.h"

#include <algorithm>

#include "match/round/card_table.h"
#include "match/round/round_state.h"

namespace sim {

BotChoices::BotChoices(PlayerKind kind, KoikoiPolicy koikoi, uint64_t seed)
    : _kind(kind), _koikoi(koikoi), _random(seed) {}

// Needs a count of at least 1, as count - 1 would wrap round at zero; the callers return early on
// an empty list.
size_t BotChoices::pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(_random); }

// Returns 0 for an empty hand.
int BotChoices::handCard(const match::IdList& hand, const match::IdList& field) {
    if (hand.empty()) return 0;
    if (_kind == PlayerKind::Random) return hand[pick(hand.size())];
    // The capture worth the most rank points; without one, the lowest-ranked card goes.
    size_t chosen = 0;
    // Stays -1 until some hand card finds a field card of its month, which is how the fallback
    // below knows that nothing can be captured.
    int best = -1;
    for (size_t i = 0; i < hand.size(); ++i) {
        int taken = -1;
        for (int f : field)
            if (match::cardMonth(f) == match::cardMonth(hand[i])) taken = std::max(taken, match::cardRank(f));
        // A card of rank 1 taking one of rank 20 scores 21 and beats a 10 taking a 5. Only a
        // higher sum replaces the choice, so ties keep the earlier card.
        if (taken >= 0 && match::cardRank(hand[i]) + taken > best) {
            best = match::cardRank(hand[i]) + taken;
            chosen = i;
        }
    }
    if (best < 0)
        for (size_t i = 1; i < hand.size(); ++i)
            if (match::cardRank(hand[i]) < match::cardRank(hand[chosen])) chosen = i;
    return hand[chosen];
}

// Takes the highest-ranked candidate, the first of equals, or 0 when there is none.
int BotChoices::fieldCard(const match::IdList& candidates) {
    if (candidates.empty()) return 0;
    if (_kind == PlayerKind::Random) return candidates[pick(candidates.size())];
    size_t chosen = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
        if (match::cardRank(candidates[i]) > match::cardRank(candidates[chosen])) chosen = i;
    return candidates[chosen];
}

bool BotChoices::callKoikoi() {
    // The generator is drawn from under the Random policy only.
    return _koikoi == KoikoiPolicy::Always || (_koikoi == KoikoiPolicy::Random && pick(2) == 0);
}

// Reads plays[0] unchecked, so the list must not be empty.
match::Play BotChoices::choose(const match::Round& round, const match::Plays& plays) {
    const match::RoundState& s = round.state();
    switch (plays[0].kind) {
    case match::PlayKind::HandCard:
        return {match::PlayKind::HandCard, handCard(s.your(), s.field())};
    case match::PlayKind::FieldCard:
        return {match::PlayKind::FieldCard, fieldCard(round.matchesOf(s.current))};
    case match::PlayKind::Koikoi:
        return {callKoikoi() ? match::PlayKind::Koikoi : match::PlayKind::Stop, 0};
    default:
        return plays[0]; // the model's own step
    }
}

} // namespace sim
