/*
 * Runs a round as a state machine over _s: legalPlays() lists what the current phase allows, and
 * apply() checks a play, runs its handler, which moves the phase on, and reports one event. A turn
 * goes from a hand card through landing, a draw and a second landing to its end, where new yaku
 * lead to a koi-koi or stop decision. startMatch() and beginRound() come before shuffleDeck(), and
 * the purses must be set before deal(). Both sides share _s.current, the card on its way, and
 * _s.target, the field card it takes, 0 for none.
 */
#include "match/round/round.h"

#include <algorithm>
#include <cstdio>
#include <limits>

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
    char text[32];
    std::snprintf(text, sizeof text, "%d文", mon);
    return text;
}

// Sets what outlives a single round: beginRound() leaves koikoi, the draw bonuses, catchUp and
// bigYaku as they are.
void Round::startMatch(int level, int charNo, int renshou, int koikoi) {
    _s.level = level;
    _s.charNo = charNo;
    _s.renshou = renshou;
    _s.koikoi = koikoi;
    _s.bonusPlayer = _s.bonusEnemy = false;
    // A streak of 16 at level 3 turns this on; a streak of 15, or level 4, does not.
    _s.catchUp = _s.helps.catchUp && level <= kCatchUpLevelMax && renshou > kCatchUpStreakAbove;
    _s.bigYaku = false;
    _s.phase = Phase::Dealing;
    _s.computerMoves = false;
}

// Needs charNo from startMatch(). Against opponent 3 the counter runs in a circle: 0 makes this
// round lucky and returns 1, 1 returns 2, and 2 returns 0. Other opponents use no counter, so
// there is nothing to store.
std::optional<int> Round::beginRound(int storedLucky, int luckyCounter) {
    for (IdList& list : _s.lists)
        list.clear();
    _s.announcements.clear();
    _s.current = _s.target = 0;
    _s.phase = Phase::Dealing;
    _s.computerMoves = false;
    _s.yakuNow.fill(false);
    _s.tally = {};
    _s.torimo = storedLucky;
    if (_s.charNo != kLuckyCounterChar) return std::nullopt;
    if (luckyCounter == 0) _s.torimo = 1; // this round only; the stored flag is left alone
    if (luckyCounter == kLuckyCounterLast) return 0;
    // Adding 1 to the largest int would overflow, which is undefined, so that value goes back
    // unchanged.
    return luckyCounter == std::numeric_limits<int>::max() ? luckyCounter : luckyCounter + 1;
}

// Puts all 48 cards into the stock. The other lists must be empty by now, as beginRound() leaves
// them, or cards would be in the round twice.
void Round::shuffleDeck() {
    const auto& all = allCardIds();
    _s.stock().assign(all.begin(), all.end());
    shuffleList(_s.stock(), kStockShuffles, _s.random);
}

void Round::setPurses(int heroHp, int playerHp) {
    _s.heroHp = heroHp;
    _s.playerHp = playerHp;
}

void Round::deal() {
    DealTable t{std::move(_s.stock()), std::move(_s.your()), std::move(_s.enemy()), std::move(_s.field())};
    // Filled by position, so the order must stay that of DealSetup: two swapped purses or flags
    // would still compile.
    const DealSetup setup{_s.level,  _s.charNo,   _s.renshou,   _s.torimo > 0, _s.heroHp,
                          _s.playerHp, _s.catchUp, _s.helps.playerBrights, _s.helps.computerHandicap,
                          _s.helps.catchUp};
    _s.deal = match::deal(t, setup, _s.random);
    // callKoikoi() passes this flag on when the draw bonuses are worked out, and the next deal
    // starts from it.
    _s.catchUp = _s.deal.catchUp;
    _s.stock() = std::move(t.stock);
    _s.your() = std::move(t.your);
    _s.enemy() = std::move(t.enemy);
    _s.field() = std::move(t.field);
    // The player moves first: the "other side" of a turn that never was.
    _s.phase = Phase::BetweenTurns;
    // changeTurn() flips this, so the first NextTurn gives the player the move.
    _s.computerMoves = true;
}

// _s.torimo itself is not lowered, because the draws of this round still test it. A flag of 1
// gives 0 to store.
std::optional<int> Round::luckyFlagAfterDeal() const {
    if (_s.torimo <= 0) return std::nullopt;
    return _s.torimo - 1;
}

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::Dealing: return "dealing";
    case Phase::BetweenTurns: return "between turns";
    case Phase::PlayerHand: return "player hand";
    case Phase::PlayerChoosesPlayed: return "player chooses played";
    case Phase::PlayerPlayedLands: return "player played lands";
    case Phase::PlayerDraws: return "player draws";
    case Phase::PlayerChoosesDrawn: return "player chooses drawn";
    case Phase::PlayerDrawnLands: return "player drawn lands";
    case Phase::ComputerHand: return "computer hand";
    case Phase::ComputerPlayedLands: return "computer played lands";
    case Phase::ComputerDraws: return "computer draws";
    case Phase::ComputerDrawnLands: return "computer drawn lands";
    case Phase::TurnOver: return "turn over";
    case Phase::Announced: return "announced";
    case Phase::PlayerAsked: return "player asked";
    case Phase::RoundWon: return "round won";
    case Phase::RoundDrawn: return "round drawn";
    }
    return "?";
}

const char* playName(PlayKind kind) {
    switch (kind) {
    case PlayKind::HandCard: return "hand card";
    case PlayKind::FieldCard: return "field card";
    case PlayKind::Land: return "land";
    case PlayKind::Draw: return "draw";
    case PlayKind::ComputerCard: return "computer card";
    case PlayKind::EndTurn: return "end turn";
    case PlayKind::Decide: return "decide";
    case PlayKind::Koikoi: return "koi-koi";
    case PlayKind::Stop: return "stop";
    case PlayKind::NextTurn: return "next turn";
    }
    return "?";
}

bool Round::hasMatch(int id) const {
    const int month = cardMonth(id);
    return std::ranges::any_of(_s.field(), [month](int f) { return cardMonth(f) == month; });
}

IdList Round::matchesOf(int id) const {
    return match::matchesOf(id, _s.field());
}

void Round::take(IdList& list, int id) {
    if (auto it = std::ranges::find(list, id); it != list.end()) list.erase(it);
}

Plays Round::legalPlays() const {
    Plays plays;
    auto only = [&plays](PlayKind kind) { plays.push({kind, 0}); };
    switch (_s.phase) {
    case Phase::Dealing:
    case Phase::RoundWon:
    case Phase::RoundDrawn:
        break;
    case Phase::BetweenTurns: only(PlayKind::NextTurn); break;
    case Phase::PlayerHand:
        for (int id : _s.your())
            plays.push({PlayKind::HandCard, id});
        break;
    case Phase::PlayerChoosesPlayed:
    case Phase::PlayerChoosesDrawn:
        for (int id : _s.field())
            if (cardMonth(id) == cardMonth(_s.current)) plays.push({PlayKind::FieldCard, id});
        break;
    case Phase::PlayerPlayedLands:
    case Phase::PlayerDrawnLands:
    case Phase::ComputerPlayedLands:
    case Phase::ComputerDrawnLands: only(PlayKind::Land); break;
    case Phase::PlayerDraws:
    case Phase::ComputerDraws: only(PlayKind::Draw); break;
    case Phase::ComputerHand: only(PlayKind::ComputerCard); break;
    case Phase::TurnOver: only(PlayKind::EndTurn); break;
    case Phase::Announced: only(PlayKind::Decide); break;
    case Phase::PlayerAsked:
        only(PlayKind::Koikoi);
        only(PlayKind::Stop);
        break;
    }
    return plays;
}

// Hand and field cards are looked up directly, without building the list of plays. Any other kind
// must carry card 0, as legalPlays() writes it, and be found in that list.
bool Round::isLegal(const Play& play) const {
    switch (play.kind) {
    case PlayKind::HandCard:
        return _s.phase == Phase::PlayerHand && std::ranges::find(_s.your(), play.card) != _s.your().end();
    case PlayKind::FieldCard:
        return (_s.phase == Phase::PlayerChoosesPlayed || _s.phase == Phase::PlayerChoosesDrawn) &&
               _s.current != 0 && cardMonth(play.card) == cardMonth(_s.current) &&
               std::ranges::find(_s.field(), play.card) != _s.field().end();
    default:
        break;
    }
    if (play.card != 0) return false;
    const Plays plays = legalPlays();
    return std::ranges::find(plays, play) != plays.end();
}

// An illegal play returns false and leaves both the round and events untouched. A legal one
// empties events first, so the caller finds just this play's event. The handlers do not check the
// phase again.
bool Round::apply(const Play& play, Events& events) {
    if (!isLegal(play)) return false;
    events.clear();
    switch (play.kind) {
    case PlayKind::HandCard: playHandCard(play.card, events); break;
    case PlayKind::FieldCard: takeFieldCard(play.card, events); break;
    case PlayKind::Land: land(events); break;
    case PlayKind::Draw: draw(events); break;
    case PlayKind::ComputerCard: computerPlay(events); break;
    case PlayKind::EndTurn: finishTurn(events); break;
    case PlayKind::Decide: decide(events); break;
    case PlayKind::Koikoi: callKoikoi(events); break;
    case PlayKind::Stop: stop(events); break;
    case PlayKind::NextTurn: changeTurn(events); break;
    }
    return true;
}

void Round::playHandCard(int id, Events& events) {
    // Erasing end() would be undefined; isLegal() has already found the card in the hand.
    _s.your().erase(std::ranges::find(_s.your(), id));
    _s.current = id;
    _s.target = 0;
    Event played{.kind = Event::Kind::Played, .card = id};
    const IdList matches = matchesOf(id);
    // A discard joins the field at once, and a single match leaves it at once. With two or more,
    // the played card waits in _s.current until takeFieldCard(): playing 11 onto 12 alone takes
    // 12, while 12 and 13 together ask the player.
    if (matches.empty()) {
        _s.field().push_back(id);
        played.resolution = Resolution::Discard;
        _s.phase = Phase::PlayerPlayedLands;
    } else if (matches.size() == 1) {
        _s.target = matches.front();
        take(_s.field(), _s.target);
        played.resolution = Resolution::Capture;
        played.target = _s.target;
        _s.phase = Phase::PlayerPlayedLands;
    } else {
        played.resolution = Resolution::Choose;
        _s.phase = Phase::PlayerChoosesPlayed;
    }
    events.push_back(played);
}

void Round::takeFieldCard(int id, Events& events) {
    // The old phase is what tells a choice for a hand card from one for a drawn card. It decides
    // whether land() goes on to the draw or to the end of the turn.
    _s.phase = _s.phase == Phase::PlayerChoosesPlayed ? Phase::PlayerPlayedLands : Phase::PlayerDrawnLands;
    _s.target = id;
    take(_s.field(), id);
    events.push_back({.kind = Event::Kind::Took, .card = _s.current, .target = id, .resolution = Resolution::Capture});
}

// Settles the card just played or drawn. With target 0 it was a discard that already lies on the
// field, so only the phase moves. Otherwise the pair joins the mover's captured cards, after the
// yaku it forms are worked out.
void Round::land(Events& events) {
    const bool computer = _s.computerMoving();
    Event landed{.kind = Event::Kind::Landed, .card = _s.current, .computer = computer};
    if (_s.target != 0) {
        const int card = _s.current, target = _s.target;
        landed.target = target;
        // The yaku this capture forms, against the mover's captured cards as they were before it.
        IdList& now = _s.nowGet();
        now = {card, target};
        const IdList& held = computer ? _s.enemyGet() : _s.yourGet();
        const bool rainNew = hasRainMan(now);
        const bool rainAny = rainNew || hasRainMan(held);
        const YakuFlags formed = newYaku(countYakuCards(held), countYakuCards(now), rainNew, rainAny);
        for (int i = 0; i < kYakuCount; ++i) {
            if (!formed[i]) continue;
            // Flags add up over the turn, since the played and the drawn card may both capture;
            // finishTurn() reads them together.
            _s.yakuNow[i] = true;
            landed.newYaku = true;
            if (yakuInfo(i).big) _s.bigYaku = true;
        }
        now.clear();

        IdList& got = computer ? _s.enemyGet() : _s.yourGet();
        for (int id : {card, target}) {
            got.push_back(id);
            _s.pile(!computer, cardRank(id)).push_back(id);
        }
        // A capture by the computer ends the luck for the draws still to come in this round. For
        // the player, capturedLuckyCard() stands first in the test, so its random draw is made
        // even with the help switched off; a lost draw leaves the flag as it was.
        if (card == kLuckyCard || target == kLuckyCard) {
            if (computer) {
                _s.torimo = 0;
            } else if (capturedLuckyCard(_s.charNo, _s.random) && _s.helps.luckyDraw) {
                _s.torimo = 1;
            }
            // Stored whatever the draw gave: capturing 123 in a lucky round carries the luck into
            // the next round.
            landed.storeLucky = true;
        }
        _s.target = 0;
    }
    switch (_s.phase) {
    case Phase::PlayerPlayedLands: _s.phase = Phase::PlayerDraws; break;
    case Phase::ComputerPlayedLands: _s.phase = Phase::ComputerDraws; break;
    // Land is legal in four phases, so what remains here is a drawn card landing, for either side.
    default: _s.phase = Phase::TurnOver; break;
    }
    events.push_back(landed);
}

// Index 0 is the top card. With two or more matches the player is asked, while the computer takes
// the better one: drawing 11 with 12 and 13 on the field, it takes 13, rank 5 against 1.
void Round::drawFromStock(bool favoured, size_t index, Event& drew) {
    if (favoured) ++(drew.computer ? _s.tally.favouredEnemyDraws : _s.tally.favouredPlayerDraws);
    drew.favoured = favoured;
    const int card = _s.stock()[index];
    drew.card = card;
    _s.stock().erase(_s.stock().begin() + static_cast<std::ptrdiff_t>(index));
    _s.current = card;
    _s.target = 0;
    const bool player = !drew.computer;
    _s.phase = player ? Phase::PlayerDrawnLands : Phase::ComputerDrawnLands;
    const IdList matches = matchesOf(card);
    if (matches.empty()) {
        _s.field().push_back(card);
        drew.resolution = Resolution::Discard;
    } else if (matches.size() >= 2 && player) {
        _s.phase = Phase::PlayerChoosesDrawn;
        drew.resolution = Resolution::Choose;
    } else {
        _s.target = betterMatch(matches);
        take(_s.field(), _s.target);
        drew.resolution = Resolution::Capture;
        drew.target = _s.target;
    }
    // Counted after the card has settled: from 8 field cards a discard gives 9, a capture 7, and a
    // choice still open 8.
    drew.fieldAfter = static_cast<int>(_s.field().size());
}

void Round::draw(Events& events) {
    const bool computer = _s.computerMoving();
    Event drew{.kind = Event::Kind::Drew, .computer = computer, .charNo = _s.charNo,
               .fieldBefore = static_cast<int>(_s.field().size())};
    // Tested before the draw rules, because the favoured index and drawFromStock() need at least
    // one card.
    if (_s.stock().empty()) {
        // Eight cards stay in the stock in every round; an empty one means a broken table.
        drew.kind = Event::Kind::StockEmpty;
        _s.phase = Phase::TurnOver;
        events.push_back(drew);
        return;
    }
    // Without the favoured draws their draws are still made, so the rest of the round draws alike.
    if (computer) {
        const EnemyDrawSetup setup{_s.level, _s.charNo, _s.field().size(), _s.bonusEnemy, _s.torimo > 0};
        drew.bonus = _s.bonusEnemy;
        // The rule stands left of the && on purpose: with the help tested first, switching it off
        // would skip the call and the random numbers it takes.
        const bool favoured = enemyDrawFavoured(setup, _s.random, &drew.randomNo) && _s.helps.favouredDrawsComputer;
        drawFromStock(favoured, favoured ? favouredEnemyDrawIndex(_s.stock(), _s.field()) : 0, drew);
    } else {
        const PlayerDrawSetup setup{_s.level, _s.field().size(), _s.bonusPlayer, _s.torimo > 0, _s.playerHp,
                                    _s.heroHp};
        const bool favoured = playerDrawFavoured(setup, _s.random) && _s.helps.favouredDrawsPlayer;
        drawFromStock(favoured, favoured ? favouredPlayerDrawIndex(_s.stock(), _s.field()) : 0, drew);
    }
    events.push_back(drew);
}

void Round::computerPlay(Events& events) {
    if (_s.enemy().empty()) {
        // The turn never goes to an empty hand; end the turn rather than stall.
        _s.phase = Phase::TurnOver;
        events.push_back({.kind = Event::Kind::HandEmpty, .computer = true});
        return;
    }
    const bool holdBack = enemyHoldsBack(_s.field().size(), _s.charNo, _s.random);
    const EnemyPlay play = chooseEnemyCard(_s.enemy(), _s.field(), holdBack);
    // handIndex fits the hand only as it is now, so the card is read here and erased below before
    // anything else changes the hand.
    const int card = _s.enemy()[play.handIndex];
    _s.current = card;
    _s.target = 0;
    Event played{.kind = Event::Kind::Played, .card = card, .computer = true};
    if (play.target >= 0) {
        _s.target = play.target;
        take(_s.field(), play.target);
        played.resolution = Resolution::Capture;
        played.target = play.target;
    } else {
        _s.field().push_back(card);
    }
    _s.enemy().erase(_s.enemy().begin() + static_cast<std::ptrdiff_t>(play.handIndex));
    _s.phase = Phase::ComputerPlayedLands;
    events.push_back(played);
}

void Round::finishTurn(Events& events) {
    Event ended{.kind = Event::Kind::TurnEnded, .computer = _s.computerMoving(),
                .fieldBefore = static_cast<int>(_s.field().size())};
    // かす first, 五光 last.
    for (int i = kYakuCount - 1; i >= 0; --i)
        if (_s.yakuNow[i]) _s.announcements.push_back(i);
    // Yaku come first, so one made with the very last card still counts before the round can be
    // drawn. The computer's hand decides a draw because the player moves first: after the player's
    // eighth card the computer still holds one.
    if (!_s.announcements.empty()) {
        ended.end = TurnEnd::Announce;
        _s.phase = Phase::Announced;
    } else if (_s.enemy().empty()) {
        ended.end = TurnEnd::Drawn;
        _s.phase = Phase::RoundDrawn;
    } else {
        ended.end = TurnEnd::NextTurn;
        _s.phase = Phase::BetweenTurns;
    }
    events.push_back(ended);
}

// A player with cards left is only asked, and the answer comes as a separate Koikoi or Stop play.
// The computer answers within this same play, which therefore ends in BetweenTurns or RoundWon.
void Round::decide(Events& events) {
    _s.announcements.clear();
    if (!_s.computerMoving()) {
        // The last hand card: nothing left to play on with.
        if (_s.your().empty()) {
            stop(events);
            return;
        }
        _s.phase = Phase::PlayerAsked;
        events.push_back({.kind = Event::Kind::Asked});
        return;
    }
    if (enemyCallsKoikoi(_s.enemy().empty(), _s.bigYaku, _s.random))
        callKoikoi(events);
    else
        stop(events);
}

// koikoi is one flag for both sides, so first is true only for a call made while none was in
// force, whoever made it.
void Round::callKoikoi(Events& events) {
    const bool first = _s.koikoi == 0;
    _s.koikoi = 1;
    const bool playerCalled = !_s.computerMoving();
    ++(playerCalled ? _s.tally.koikoiPlayer : _s.tally.koikoiEnemy);
    const DrawBonuses bonuses = bonusesAfterKoikoi({_s.bonusPlayer, _s.bonusEnemy}, playerCalled, _s.charNo,
                                                   _s.catchUp, _s.random, _s.helps.computerKoikoiBonus);
    _s.bonusPlayer = bonuses.player;
    _s.bonusEnemy = bonuses.enemy;
    _s.phase = Phase::BetweenTurns;
    events.push_back({.kind = Event::Kind::KoikoiCalled, .computer = !playerCalled, .first = first});
}

// The side on the move wins: 1 for the player, 2 for the computer. koikoi is read before it is
// cleared, because in this event first tells whether a call was in force.
void Round::stop(Events& events) {
    const bool wasOn = _s.koikoi > 0;
    _s.koikoi = 0;
    _s.roundResult = _s.computerMoving() ? 2 : 1;
    _s.phase = Phase::RoundWon;
    events.push_back({.kind = Event::Kind::Stopped, .computer = _s.computerMoving(), .first = wasOn});
}

void Round::changeTurn(Events& events) {
    // Without this, a yaku that led to a koi-koi call would be announced again at the end of the
    // next turn.
    _s.yakuNow.fill(false);
    _s.computerMoves = !_s.computerMoves;
    _s.phase = _s.computerMoves ? Phase::ComputerHand : Phase::PlayerHand;
    events.push_back({.kind = Event::Kind::TurnChanged, .computer = _s.computerMoves});
}

void Round::clearAfterRestart() {
    _s.koikoi = 0;
    _s.bonusPlayer = false;
}

const IdList& Round::winnerCards() const {
    return _s.roundResult == 2 ? _s.enemyGet() : _s.yourGet();
}

// Sums the ranks of the player's captures: 14, 13 and 11 give 20 + 5 + 1 = 26.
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

void Round::restore(const RoundLists& lists) {
    _s.lists = lists;
    _s.announcements.clear();
    _s.current = _s.target = 0;
    // Equal hands: the player's turn begins; one card fewer: the computer's.
    _s.phase = Phase::BetweenTurns;
    // Between turns computerMoves names the side that moved last, and changeTurn() flips it: 8
    // cards against 8 give true, so the player is next; 7 against 8 give false, so the computer
    // is.
    _s.computerMoves = _s.your().size() >= _s.enemy().size();
}

} // namespace match
