// Match costs: whole rounds through the simulator (the scene at both steps, and the rules alone),
// the deal, the yaku check of one capture, and building the match scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/application.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/random.h"
#include "engine/services/settings_store.h"
#include "match/round/deal.h"
#include "match/game_scene.h"
#include "match/round/yaku.h"
#include "progress/new_match.h"
#include "tools/sim/bot_choices.h"
#include "tools/sim/sim_runner.h"

using namespace yume;

namespace {

// Each iteration is a complete simulator run with the same seed and options, so iterations repeat
// the same work and differ in time only.
void fullRounds(benchmark::State& state, bool eventStep, sim::Engine engine = sim::Engine::Scene) {
    Log::shared().setEcho(false);
    // The rules engine gets 50 times the rounds of the scene; the counter below multiplies by this
    // number, which keeps the two rates comparable.
    const int kRounds = engine == sim::Engine::Rules ? 5000 : 100;
    for (auto _ : state) {
        sim::Options o;
        o.rounds = kRounds;
        o.matches = 0;
        o.level = 5;
        o.seed = 7;
        o.resources = YUME_CONTENT_DIR;
        o.eventStep = eventStep;
        o.engine = engine;
        // The report goes to a string that is thrown away, which keeps it out of the benchmark's
        // own output.
        std::ostringstream out;
        sim::runSimulation(o, out);
    }
    // Three iterations of 100 rounds count as 300, which kIsRate divides by the measured time.
    state.counters["rounds_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRounds), benchmark::Counter::kIsRate);
}

} // namespace

// Differs from the next benchmark only in the eventStep flag, so their rates can be set side by
// side.
static void BM_FullRoundsAtSixtyFramesPerSecond(benchmark::State& state) { fullRounds(state, false); }
BENCHMARK(BM_FullRoundsAtSixtyFramesPerSecond)->Unit(benchmark::kMillisecond);

static void BM_FullRoundsAtTheFastestStep(benchmark::State& state) { fullRounds(state, true); }
BENCHMARK(BM_FullRoundsAtTheFastestStep)->Unit(benchmark::kMillisecond);

// The same rounds on the round's model alone: the simulator's rules engine.
static void BM_RulesRounds(benchmark::State& state) { fullRounds(state, false, sim::Engine::Rules); }
BENCHMARK(BM_RulesRounds)->Unit(benchmark::kMillisecond);

// The bare round the rules engine is measured against: the round's model alone with the same bot
// and seed, rounds one after the other, with no match around them (no store, no settlement, no
// log, no record). The rules engine's rate over this one is what its match costs.
static void BM_BareRounds(benchmark::State& state) {
    constexpr int kRounds = 5000;
    const sim::Options o;
    for (auto _ : state) {
        match::Round round;
        round.state().random.seed(sim::rulesSeed(7));
        sim::BotChoices bot(o.player, o.koikoi, sim::botSeed(7));
        match::Events events;
        round.startMatch(5, o.charNo, 0, 0);
        for (int i = 0; i < kRounds; ++i) {
            round.beginRound(0, 0);
            round.shuffleDeck();
            round.setPurses(60, 20);
            round.deal();
            for (match::Plays plays = round.legalPlays(); !plays.empty(); plays = round.legalPlays())
                round.apply(bot.choose(round, plays), events);
            benchmark::DoNotOptimize(round.state().roundResult);
            round.clearAfterRestart();
        }
    }
    state.counters["rounds_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareRounds)->Unit(benchmark::kMillisecond);

static void BM_Deal(benchmark::State& state) {
    // Seeded once, outside the loop: passes go on drawing from one sequence, so the deals vary
    // within a run but start alike in each run.
    Random::shared().seed(1);
    match::DealSetup setup;
    setup.level = 9;
    setup.charNo = 101;
    match::IdList all;
    // Ids are m * 10 + i: 11 to 14, then 21 to 24, up to 121 to 124, 48 in all.
    for (int m = 1; m <= 12; ++m)
        for (int i = 1; i <= 4; ++i) all.push_back(m * 10 + i);
    for (auto _ : state) {
        match::DealTable table;
        // The shuffle reorders the stock in place, so each pass starts from a new copy; that copy
        // is part of the measured time.
        table.stock = all;
        match::shuffleList(table.stock, 2, Random::shared());
        benchmark::DoNotOptimize(match::deal(table, setup, Random::shared()));
    }
}
BENCHMARK(BM_Deal);

static void BM_YakuCheckOfOneCapture(benchmark::State& state) {
    const std::vector<int> held{11, 31, 81, 14, 34, 44, 13, 23, 61, 62, 71, 72, 91, 101};
    const std::vector<int> captured{121, 124};
    // Both hands are counted before the loop, which leaves newYaku alone in the timing.
    const auto heldCounts = match::countYakuCards(held);
    const auto capturedCounts = match::countYakuCards(captured);
    for (auto _ : state)
        benchmark::DoNotOptimize(match::newYaku(heldCounts, capturedCounts, false, false));
}
BENCHMARK(BM_YakuCheckOfOneCapture);

static void BM_BuildMatchScene(benchmark::State& state) {
    Log::shared().setEcho(false);
    Headless headless;
    auto& files = FileUtils::shared();
    files.setResourceRoot(YUME_CONTENT_DIR);
    files.setWritablePath(std::filesystem::temp_directory_path() / "yume_bench_scene");
    files.setSearchPaths({});
    UserDefault::reset();
    Application().launch({640, 1136});
    // The choice is stored after the settings reset and the launch, and before the first scene is
    // built.
    new_match::storeChoice(101, 3);
    // The scenes are built but not handed to the director here, so no frames are timed.
    for (auto _ : state) benchmark::DoNotOptimize(GameScene::scene());
}
BENCHMARK(BM_BuildMatchScene)->Unit(benchmark::kMicrosecond);
