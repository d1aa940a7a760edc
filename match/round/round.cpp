/*
 * Runs a koi-koi round as a state machine over the lists and flags in _s; callers invoke a step
 * and act on its result. A round goes through beginRound(), shuffleDeck() and deal(), then turns:
 * a hand card is played, capture() books a pair, followUp() names the next step, the stock card is
 * resolved likewise, and finishTurn() reports yaku or the end. _s.phase keeps the order: 1 to 5
 * are the player's steps, 11 and 12 the computer's. Chances and choices come from the rule
 * functions, which share one generator, so the order of calls affects the outcome.
 */
#include "match/round/round.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "match/round/card_table.h"
#include "match/round/draw_rules.h"
#include "match/round/enemy_rules.h"

namespace match {

namespace {
// Opponent 3 gives the player a lucky round every third round.
constexpr int kLuckyCounterChar = 3;
constexpr int kLuckyCounterLast = 2;
// A long streak at the low levels makes the computer play catch-up for the whole match.
constexpr int kCatchUpLevelMax = 3;
constexpr int kCatchUpStreakAbove = 15;
} // namespace

// The lists run in parallel: values[n] is the worth of yaku formed[n]. With nothing formed both
// are empty and the total is 0.
YakuScore scoreYaku(const IdList& cards) {
    YakuScore score;
    const YakuCounts counts = countYakuCards(cards);
    score.formed = formedYaku(cards);
    for (int i : score.formed) {
        const int value = yakuValue(i, counts);
        score.values.push_back(value);
        score.total += value;
    }
    return score;
}

std::vector<std::string> yakuNames(const IdList& cards) {
    std::vector<std::string> names;
    for (int i : formedYaku(cards))
        names.emplace_back(yakuInfo(i).name);
    return names;
}

std::string monText(int mon) {
    // Room for the longest int, the character after it and the terminator; 12 gives "12文".
    char text[32];
    std::snprintf(text, sizeof text, "%d文", mon);
    return text;
}

Round::Round(yume::Random& random) : _random(&random) {}

// The draw bonuses and bigYaku are reset here and not in beginRound(), so they carry over from
// round to round within a match.
void Round::startMatch(int level, int charNo, int renshou, int koikoi) {
    _s.level = level;
    _s.charNo = charNo;
    _s.renshou = renshou;
    _s.koikoi = koikoi;
    _s.bonusPlayer = _s.bonusEnemy = false;
    // At level 3 a streak of 16 sets the flag and 15 does not. From level 7 deal() decides it
    // again.
    _s.catchUp = _s.helps.catchUp && level <= kCatchUpLevelMax && renshou > kCatchUpStreakAbove;
    _s.bigYaku = false;
    _s.phase = 0;
}

// Returns the counter value to store, or null when this opponent does not use the counter. It runs
// 0, 1, 2, 0, and the round that starts at 0 is the lucky one.
std::optional<int> Round::beginRound(int storedLucky, int luckyCounter) {
    for (IdList& list : _s.lists)
        list.clear();
    _s.announcements.clear();
    _s.current = _s.target = 0;
    _s.phase = 0;
    _s.yakuNow.fill(false);
    _s.tally = {};
    _s.torimo = storedLucky;
    if (_s.charNo != kLuckyCounterChar) return std::nullopt;
    if (luckyCounter == 0) _s.torimo = 1; // this round only; the stored flag is left alone
    if (luckyCounter == kLuckyCounterLast) return 0;
    // The largest int stays where it is, because adding one would overflow.
    return luckyCounter == std::numeric_limits<int>::max() ? luckyCounter : luckyCounter + 1;
}

// Belongs between beginRound(), which empties the stock, and deal(), which needs it full.
void Round::shuffleDeck() {
    const auto& all = allCardIds();
    _s.stock().assign(all.begin(), all.end());
    shuffleList(_s.stock(), kStockShuffles, *_random);
}

// Set the purses before deal(): from level 7 it compares them to decide catch-up, and the player's
// draws read them again.
void Round::setPurses(int heroHp, int playerHp) {
    _s.heroHp = heroHp;
    _s.playerHp = playerHp;
}

void Round::deal() {
    // The lists are moved out and back to avoid copying, so those in _s must not be read until the
    // moves below are done.
    DealTable t{std::move(_s.stock()), std::move(_s.your()), std::move(_s.enemy()), std::move(_s.field())};
    // Filled by position: heroHp comes before playerHp here, the reverse of PlayerDrawSetup in
    // drawForPlayer(). Both are ints, so a swap would still compile.
    const DealSetup setup{_s.level,  _s.charNo,   _s.renshou,   _s.torimo > 0, _s.heroHp,
                          _s.playerHp, _s.catchUp, _s.helps.riggedDeal, _s.helps.catchUp};
    _s.deal = match::deal(t, setup, *_random);
    // Kept because callKoikoi() passes it on to the bonus rule later in the round.
    _s.catchUp = _s.deal.catchUp;
    _s.stock() = std::move(t.stock);
    _s.your() = std::move(t.your);
    _s.enemy() = std::move(t.enemy);
    _s.field() = std::move(t.field);
}

// The flag to store once this deal has used up one lucky round: 1 becomes 0. _s.torimo itself is
// unchanged, so the luck still holds for this round's draws.
std::optional<int> Round::luckyFlagAfterDeal() const {
    if (_s.torimo <= 0) return std::nullopt;
    return _s.torimo - 1;
}

void Round::beginPlayerTurn() {
    _s.phase = 1;
}

bool Round::hasMatch(int id) const {
    const int month = cardMonth(id);
    return std::ranges::any_of(_s.field(), [month](int f) { return cardMonth(f) == month; });
}

IdList Round::matchesOf(int id) const {
    return match::matchesOf(id, _s.field());
}

// Removes the first card with this id; an id that is not in the list changes nothing.
void Round::take(IdList& list, int id) {
    if (auto it = std::ranges::find(list, id); it != list.end()) list.erase(it);
}

// Null means the wrong phase or a card not in the hand, and nothing has changed. Otherwise the
// phase leaves 1, so a second card is refused in the same turn.
std::optional<Resolution> Round::playHandCard(int id) {
    if (_s.phase != 1) return std::nullopt;
    auto it = std::ranges::find(_s.your(), id);
    if (it == _s.your().end()) return std::nullopt;
    _s.phase = 3;
    _s.your().erase(it);
    yume::log("######### temp_card %d", id);

    _s.current = id;
    const IdList matches = matchesOf(id);
    if (matches.empty()) {
        _s.field().push_back(id);
        return Resolution::Discard;
    }
    if (matches.size() == 1) {
        _s.target = matches.front();
        take(_s.field(), _s.target);
        return Resolution::Capture;
    }
    // The card is now in neither the hand nor the field; _s.current alone holds it until
    // takeFieldCard() finds its partner.
    _s.phase = 2;
    return Resolution::Choose;
}

// A refused pick changes nothing, so the player can pick again. The card must lie on the field and
// share the month of _s.current.
bool Round::takeFieldCard(int id) {
    if ((_s.phase != 2 && _s.phase != 5) || _s.current == 0) return false;
    if (cardMonth(id) != cardMonth(_s.current) || std::ranges::find(_s.field(), id) == _s.field().end())
        return false;
    // 2 is the choice for a hand card and 5 the one for a drawn card: 3 makes followUp() go on to
    // the draw, 4 makes it end the turn.
    _s.phase = _s.phase == 2 ? 3 : 4;
    yume::log("######### temp_card %d", id);
    _s.target = id;
    take(_s.field(), id);
    return true;
}

// Call once after a Capture result or a takeFieldCard() that returned true; a discard sets current
// but leaves target as it was. Both cards have already left their lists, and this adds them to the
// mover's.
Capture Round::capture() {
    Capture out;
    const int card = _s.current, target = _s.target;
    if (card == 0 || target == 0) return out;
    const bool computer = _s.computerMoving();

    // The yaku this capture forms, against the mover's captured cards as they were before it.
    IdList& now = _s.nowGet();
    now = {card, target};
    const IdList& held = computer ? _s.enemyGet() : _s.yourGet();
    const bool rainNew = hasRainMan(now);
    const bool rainAny = rainNew || hasRainMan(held);
    const YakuFlags formed = newYaku(countYakuCards(held), countYakuCards(now), rainNew, rainAny);
    for (int i = 0; i < kYakuCount; ++i) {
        if (!formed[i]) continue;
        // These flags add up over the captures of a turn until changeTurn() clears them, while
        // bigYaku lasts until the next startMatch().
        _s.yakuNow[i] = true;
        out.newYaku = true;
        if (i == kGokou || i == kShikou) _s.bigYaku = true;
    }
    now.clear();

    IdList& got = computer ? _s.enemyGet() : _s.yourGet();
    // Each card is booked twice, in the mover's full list and in the pile of its rank, and the two
    // must stay in step.
    for (int id : {card, target}) {
        got.push_back(id);
        _s.pile(!computer, cardRank(id)).push_back(id);
    }
    if (card == kLuckyCard || target == kLuckyCard) {
        // The computer's capture ends the player's luck. In the player's case capturedLuckyCard()
        // stands first in the &&, so its number is drawn even with luckyDraw off.
        if (computer) {
            _s.torimo = 0;
        } else if (capturedLuckyCard(_s.charNo, *_random) && _s.helps.luckyDraw) {
            _s.torimo = 1;
        }
        // Stored whatever the draw gave: capturing 123 in a lucky round carries the luck into the
        // next round.
        out.storeLucky = true;
    }
    return out;
}

FollowUp Round::followUp() {
    switch (_s.phase) {
    case 3:
        // Moves on before the draw, so the next call ends the turn. The computer's matching step
        // to 12 is made in drawForComputer().
        _s.phase = 4;
        return FollowUp::PlayerDraw;
    case 4:
    case 12:
        return FollowUp::TurnEnd;
    case 11:
        return FollowUp::ComputerDraw;
    default:
        // A move outside a turn (a resumed or broken state): end the turn rather than stall.
        yume::log("#### followUp: unexpected phase %d", _s.phase);
        return FollowUp::TurnEnd;
    }
}

Resolution Round::resolveDrawn(int card, bool playerChooses) {
    yume::log("##### currentCard %d", card);
    _s.current = card;
    const IdList matches = matchesOf(card);
    if (matches.empty()) {
        _s.field().push_back(card);
        return Resolution::Discard;
    }
    if (matches.size() >= 2 && playerChooses) {
        _s.phase = 5;
        return Resolution::Choose;
    }
    // The computer takes its best match without being asked; a single match also ends up here for
    // either side.
    _s.target = betterMatch(matches);
    take(_s.field(), _s.target);
    return Resolution::Capture;
}

// The stock must not be empty, and index must refer to it as it stands now. A favoured draw is
// counted even when no month matched and the search fell back to the top card.
Draw Round::drawFromStock(bool favoured, size_t index, bool player) {
    if (favoured) {
        yume::log("#####  オマケ %d", _s.charNo);
        ++(player ? _s.tally.favouredPlayerDraws : _s.tally.favouredEnemyDraws);
    } else {
        yume::log("##### 通常 %d", _s.charNo);
    }
    Draw draw;
    draw.favoured = favoured;
    draw.card = _s.stock()[index];
    _s.stock().erase(_s.stock().begin() + static_cast<std::ptrdiff_t>(index));
    draw.resolution = resolveDrawn(draw.card, player);
    return draw;
}

std::optional<Draw> Round::drawForPlayer() {
    yume::log("##### nextCardPlayer %d", _s.charNo);
    // The deal leaves 24 cards in the stock, and one draw for each of the 16 hand cards brings
    // that down to 8.
    if (_s.stock().empty()) {
        // Eight cards stay in the stock in every round; an empty one means a broken table.
        yume::log("#### nextCardPlayer: the stock is empty");
        return std::nullopt;
    }
    const PlayerDrawSetup setup{_s.level, _s.field().size(), _s.bonusPlayer, _s.torimo > 0, _s.playerHp, _s.heroHp};
    // Without the favoured draws their draws are still made, so the rest of the round draws alike.
    const bool favoured = playerDrawFavoured(setup, *_random) && _s.helps.favouredDraws;
    const Draw draw = drawFromStock(favoured, favoured ? favouredPlayerDrawIndex(_s.stock(), _s.field()) : 0, true);
    yume::log("#### nextCardPlayer %d", static_cast<int>(_s.field().size()));
    return draw;
}

std::optional<Resolution> Round::computerPlay() {
    if (_s.enemy().empty()) {
        // The turn never goes to an empty hand; end the turn rather than stall.
        yume::log("#### searchEnemyCard: the computer's hand is empty");
        _s.phase = 12;
        return std::nullopt;
    }
    // Draws at most one number, and none with more than 4 cards on the field or a charNo above 6.
    const bool holdBack = enemyHoldsBack(_s.field().size(), _s.charNo, *_random);
    const EnemyPlay play = chooseEnemyCard(_s.enemy(), _s.field(), holdBack);
    const int card = _s.enemy()[play.handIndex];
    _s.current = card;
    Resolution resolution = Resolution::Discard;
    if (play.target >= 0) {
        _s.target = play.target;
        take(_s.field(), play.target);
        resolution = Resolution::Capture;
    } else {
        _s.field().push_back(card);
    }
    _s.enemy().erase(_s.enemy().begin() + static_cast<std::ptrdiff_t>(play.handIndex));
    _s.phase = 11;
    return resolution;
}

std::optional<Draw> Round::drawForComputer() {
    yume::log("##### nextCardEnemy");
    yume::log("#####  _cardFieldList->count() %d", static_cast<int>(_s.field().size()));
    // Set before the stock is checked, so that followUp() ends the turn even when no card could be
    // drawn.
    _s.phase = 12;
    if (_s.stock().empty()) {
        yume::log("#### nextCardEnemy: the stock is empty");
        return std::nullopt;
    }
    const EnemyDrawSetup setup{_s.level, _s.charNo, _s.field().size(), _s.bonusEnemy, _s.torimo > 0};
    const bool favoured = enemyDrawFavoured(setup, *_random) && _s.helps.favouredDraws;
    const Draw draw = drawFromStock(favoured, favoured ? favouredEnemyDrawIndex(_s.stock(), _s.field()) : 0, false);
    yume::log("#### nextCardEnemy %d", static_cast<int>(_s.field().size()));
    return draw;
}

TurnEnd Round::finishTurn() {
    yume::log("#### turnFinish %d", static_cast<int>(_s.field().size()));
    // かす first, 五光 last.
    for (int i = kYakuCount - 1; i >= 0; --i)
        if (_s.yakuNow[i]) _s.announcements.push_back(i);
    // Yaku come before the empty-hand test, so one made with the last card still gets announced.
    // decide() must then clear the list, or the next turn's end would announce it again.
    if (!_s.announcements.empty()) return TurnEnd::Announce;
    // Equal hands mean the player is to move, so the computer's hand is the last to run out.
    return _s.enemy().empty() ? TurnEnd::Drawn : TurnEnd::NextTurn;
}

// True means the player's turn has begun. False means the computer is to move, and the phase stays
// as it is until computerPlay() sets it.
bool Round::changeTurn() {
    _s.yakuNow.fill(false);
    if (!_s.computerMoving()) return false;
    beginPlayerTurn();
    return true;
}

Decision Round::decide() {
    _s.announcements.clear();
    if (!_s.computerMoving()) {
        // The last hand card: nothing left to play on with.
        return _s.your().empty() ? Decision::Stop : Decision::AskPlayer;
    }
    return enemyCallsKoikoi(_s.enemy().empty(), _s.bigYaku, *_random) ? Decision::Koikoi : Decision::Stop;
}

// One koikoi flag serves both sides; the result is true just for the call that switches it on.
bool Round::callKoikoi() {
    const bool first = _s.koikoi == 0;
    _s.koikoi = 1;
    const bool playerCalled = !_s.computerMoving();
    ++(playerCalled ? _s.tally.koikoiPlayer : _s.tally.koikoiEnemy);
    const DrawBonuses bonuses = bonusesAfterKoikoi({_s.bonusPlayer, _s.bonusEnemy}, playerCalled, _s.charNo,
                                                   _s.catchUp, *_random, _s.helps.computerKoikoiBonus);
    _s.bonusPlayer = bonuses.player;
    _s.bonusEnemy = bonuses.enemy;
    return first;
}

// Must run while the phase still shows who moved, since the winner is read from it: 2 for the
// computer, 1 for the player.
bool Round::stop() {
    const bool wasOn = _s.koikoi > 0;
    _s.koikoi = 0;
    _s.roundResult = _s.computerMoving() ? 2 : 1;
    return wasOn;
}

void Round::clearAfterRestart() {
    _s.koikoi = 0;
    _s.bonusPlayer = false;
}

// Valid after stop() has set roundResult; any value but 2 gives the player's cards.
const IdList& Round::winnerCards() const {
    return _s.roundResult == 2 ? _s.enemyGet() : _s.yourGet();
}

// Adds up the ranks of the player's captured cards whoever won the round; with no captures it is
// 0.
int Round::experience() const {
    int exp = 0;
    for (int id : _s.yourGet())
        exp += cardRank(id);
    return exp;
}

std::pair<std::string, std::string> Round::reachTexts() const {
    return match::reachTexts(countYakuCards(_s.yourGet()), hasRainMan(_s.yourGet()), countYakuCards(_s.enemyGet()),
                             hasRainMan(_s.enemyGet()));
}

// Replaces the lists and drops any half-made move; luck, bonuses and yakuNow are left alone. Hands
// of 5 and 5 give phase 10, hands of 5 and 6 give phase 0.
void Round::restore(const RoundLists& lists) {
    _s.lists = lists;
    _s.announcements.clear();
    _s.current = _s.target = 0;
    // Equal hands: the player's turn begins; one card fewer: the computer's.
    _s.phase = _s.your().size() >= _s.enemy().size() ? 10 : 0;
}

} // namespace match
