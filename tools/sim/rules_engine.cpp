/*
 * Plays whole matches on the round's model, without scenes, until the asked number of rounds or
 * matches is reached. run prepares the shared services and the in-memory store, then alternates
 * playRound and roundEnded, with startMatch whenever the match before is over. The bot picks among
 * the legal plays, the events each play raises are copied to the settings store, and the
 * settlement decides whether the match goes on. Each round ends up as one record in the sink.
 */
#include "tools/sim/rules_engine.h"

#include <chrono>
#include <iostream>

#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/random.h"
#include "match/round/round.h"
#include "match/round_log.h"
#include "match/match_store.h"
#include "match/yaku_records.h"
#include "progress/new_match.h"
#include "progress/shared_object.h"
#include "results/round_settlement.h"
#include "tools/sim/bot_choices.h"
#include "tools/sim/memory_store.h"
#include "tools/sim/round_record.h"
#include "tools/sim/round_sink.h"
#include "tools/sim/sim_runner.h"

namespace sim {

namespace {

// One match after the other, each play of the round in the order the match scene takes it, and
// each step of the match kept through the same adapters as the scene and its overlays.
class RulesSimulation {
public:
    // Keeps references to the options and the output stream, so both must outlive the simulation.
    // The bot gets a seed of its own, derived from the run's.
    RulesSimulation(const Options& o, uint64_t seed, std::ostream& out)
        : _o(o), _seed(seed), _out(out), _bot(o.player, o.koikoi, botSeed(seed)) {
        _round.state().helps = o.helps;
    }

    int run();

private:
    // A round limit takes precedence and may stop the run in mid-match: with rounds = 100 it ends
    // after the 100th round. With rounds = 0 only finished matches count.
    bool done() const { return _o.rounds > 0 ? _tally.rounds >= _o.rounds : _tally.matchesFinished >= _o.matches; }
    void startMatch();
    void startRound();
    // Plays the round to its end; the winner (1, 2) or 0 for a draw.
    int playRound();
    void roundEnded(int result);

    const Options& _o;
    uint64_t _seed;
    std::ostream& _out;
    BotChoices _bot;
    match::Round _round;
    match::Events _events;
    SimTally _tally;
    RoundSink _sink;
    bool _matchOver = false;
};

void RulesSimulation::startMatch() {
    // The title's choice for a new match, then the match scene's set-up.
    if (_o.playerLevel > 0) new_match::storePlayerLevel(_o.playerLevel);
    new_match::storeChoice(_o.charNo, _o.level);
    // openMatch comes after the choice is stored, and the level it returns picks the purses of the
    // new match.
    match::stored::storeNewMatchPurses(match::stored::openMatch(_round).level);
    _matchOver = false;
    _tally.roundInMatch = 0;
}

void RulesSimulation::startRound() {
    // beginRound gives a counter only in some rounds; without one nothing is stored.
    if (const auto counter = match::stored::beginRound(_round)) match::stored::storeLuckyCounter(*counter);
    const int match = _tally.matchesFinished + 1, round = _tally.roundInMatch + 1;
    // Both generators restart from the run's seed, the match and the round. A round's random
    // numbers therefore don't depend on how many the rounds before it used up. This has to come
    // before the shuffle and the deal.
    _round.state().random.seed(roundSeed(rulesSeed(_seed), match, round));
    _bot.reseed(roundSeed(botSeed(_seed), match, round));
    _round.shuffleDeck();
    match::stored::loadPurses(_round);
    _round.deal();
    match::logDeal(_round.state().deal);
    match::stored::markRoundInPlay();
    match::stored::storeLuckyFlagAfterDeal(_round);
}

int RulesSimulation::playRound() {
    startRound();
    for (;;) {
        const match::Plays plays = _round.legalPlays();
        // An empty list of plays is the only way out of this loop; the breaks further down leave
        // just the switch.
        if (plays.empty()) break;
        _round.apply(_bot.choose(_round, plays), _events);
        match::logEvents(_events);
        for (const match::Event& e : _events) {
            switch (e.kind) {
            case match::Event::Kind::Landed:
                if (e.storeLucky) match::stored::storeLuckyFlag(_round.state().torimo);
                break;
            case match::Event::Kind::KoikoiCalled:
                // Only the player's calls are counted, but a call by either side is stored as in
                // force.
                if (!e.computer) match::stored::countPlayerKoikoi();
                match::stored::storeKoikoiCall(true);
                break;
            case match::Event::Kind::Stopped:
                if (e.first) match::stored::storeKoikoiCall(false);
                break;
            default:
                break;
            }
        }
    }
    // The phase is checked first, so a drawn round gives 0 whatever roundResult holds.
    return _round.state().phase == match::Phase::RoundDrawn ? 0 : _round.state().roundResult;
}

void RulesSimulation::roundEnded(int result) {
    ++_tally.rounds;
    ++_tally.roundInMatch;
    RoundRecord record;
    if (result == 0) {
        // A draw is not settled: points and experience stay 0, the yaku list stays empty and the
        // match goes on.
        record = recordRound(_round.state(), result);
        ++_tally.draws;
    } else {
        // The round result's settlement, as the overlay makes it.
        const match::YakuScore score = match::scoreYaku(_round.winnerCards());
        if (result == 1) match::recordPlayerYaku(score, _round.state().charNo);
        results::RoundOutcome outcome;
        outcome.playerWon = result == 1;
        outcome.points = score.total;
        outcome.roundExp = _round.experience();
        outcome.season = &SharedObject::shared().getCurrentSeasonDic();
        const results::RoundSettlement settlement = results::settleRound(outcome);
        // Taken after settleRound, so that the stored values it reads are those the settlement
        // left.
        record = recordRound(_round.state(), result);
        record.yaku = match::yakuNames(_round.winnerCards());
        record.points = score.total;
        record.exp = settlement.experience.earned;
        ++(result == 1 ? _tally.player : _tally.computer);
        // The settlement stored how a finished match ended; the next match's choice starts over.
        _matchOver = settlement.matchOver();
    }
    record.job = _o.jobIndex;
    // The count of finished matches has not moved yet, hence the + 1, while roundInMatch was
    // raised above. The first round of a run is recorded as match 1, round 1, the same numbers
    // startRound seeded it with.
    record.match = _tally.matchesFinished + 1;
    record.round = _tally.roundInMatch;
    _sink.add(record);
    if (_matchOver) {
        ++_tally.matchesFinished;
        return;
    }
    // The next round in the same match, without a koi-koi call in force.
    _round.clearAfterRestart();
    match::stored::storeKoikoiCall(false);
}

// Returns 2 when an output or the starting store cannot be used, 1 when the last write fails, and
// 0 otherwise.
int RulesSimulation::run() {
    if (!_sink.open(_o.jsonl, _o.counts, _o.playerLevel)) return 2;
    auto& files = yume::FileUtils::shared();
    files.setResourceRoot(_o.resources);
    files.setSearchPaths({});
    // With a fixed clock and fixed seeds, the date and time of the run don't influence its rounds.
    yume::Clock::shared().setFixed(kSimulatedEpoch, kSimulatedUtcOffset);
    yume::Random::shared().seed(_seed);
    _round.state().random.seed(rulesSeed(_seed));
    // A directory given by --writable is a starting store, read and never written.
    const MemoryStore store(_o.writable.empty() || _o.fresh ? std::string() : _o.writable + "/UserDefault.plist");
    if (!store.ok()) {
        std::cerr << "yumegatari-sim: --writable: " << _o.writable << "/UserDefault.plist is not a settings file\n";
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    startMatch();
    while (!done()) {
        // Checked here rather than at the end of a match, so no new match is opened once the last
        // one asked for is done.
        if (_matchOver) startMatch();
        roundEnded(playRound());
    }
    // Measured before finish, so the last write of the counts is not part of the time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int status = _sink.finish(true) ? 0 : 1;
    _out << summaryLine(_tally, seconds, _seed) << std::endl;
    return status;
}

} // namespace

int runRulesSimulation(const Options& options, uint64_t seed, std::ostream& out) {
    RulesSimulation simulation(options, seed, out);
    return simulation.run();
}

} // namespace sim
