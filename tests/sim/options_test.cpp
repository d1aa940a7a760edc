/*
 * Feeds argument lists to parseOptions and compares the options or the error text it returns. The
 * first test covers accepted input: an empty list, one long list that sets many options together,
 * then short lists for values that need a parse of their own. The second runs a table of refused
 * lists and checks how each error begins. No simulation is started.
 */
#include <gtest/gtest.h>

#include "tools/sim/sim_options.h"

using namespace sim;

TEST(SimOptions, DefaultsAndEveryOption) {
    auto r = parseOptions({}, "/content");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.matches, 1);
    EXPECT_EQ(r.options.rounds, 0);
    EXPECT_EQ(r.options.charNo, 101);
    EXPECT_EQ(r.options.level, 1);
    EXPECT_FALSE(r.options.seed);
    EXPECT_EQ(r.options.resources, "/content");
    EXPECT_EQ(r.options.server, "") << "no server: the version check stays offline";
    EXPECT_FALSE(r.options.fresh) << "a run starts from the store its directory holds";

    r = parseOptions({"--rounds", "500", "--level", "9", "--seed", "7", "--player", "random", "--koikoi", "always",
                      "--char", "104", "--writable", "/w", "--fresh", "--resume", "--trace", "--dump-saves", "/d", "--jsonl",
                      "/j.jsonl", "--step", "event", "--resources", "/r", "--app", "--jobs", "0"},
                     "/content");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.rounds, 500);
    // The list never mentions matches, yet the default of 1 becomes 0: giving --rounds leaves
    // rounds as the sole limit, and giving both is an error.
    EXPECT_EQ(r.options.matches, 0);
    EXPECT_EQ(r.options.level, 9);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.player, PlayerKind::Random);
    EXPECT_EQ(r.options.koikoi, KoikoiPolicy::Always);
    EXPECT_EQ(r.options.charNo, 104);
    EXPECT_TRUE(r.options.fresh && r.options.resume && r.options.trace && r.options.eventStep && r.options.app);
    EXPECT_EQ(r.options.dumpSaves, "/d");
    EXPECT_EQ(r.options.jsonl, "/j.jsonl");
    // The option wins over the "/content" still passed as second argument, which the empty list
    // above fell back to.
    EXPECT_EQ(r.options.resources, "/r");
    // Zero is an accepted job count, distinct from the default of 1; -1 is refused in the table
    // below.
    EXPECT_EQ(r.options.jobs, 0);
    EXPECT_EQ(parseOptions({}, "").options.jobs, 1);
    // Leaving the option out is what gives 0 here, since an explicit "--player-level 0" is
    // refused.
    EXPECT_EQ(parseOptions({}, "").options.playerLevel, 0) << "the player levels up freely";
    EXPECT_EQ(parseOptions({"--player-level", "30"}, "").options.playerLevel, 30);
    // --step takes either the word "event", which sets eventStep, or a number of its own; 0 is
    // refused.
    EXPECT_DOUBLE_EQ(parseOptions({"--step", "0.02"}, "").options.step, 0.02);
    EXPECT_EQ(parseOptions({}, "").options.engine, sim::Engine::Scene);
    EXPECT_EQ(parseOptions({"--engine", "rules"}, "").options.engine, sim::Engine::Rules);
    const match::Helps some = parseOptions({"--without", "lucky-draw,catch-up"}, "").options.helps;
    EXPECT_EQ(some, (match::Helps{true, true, true, true, true, false, false}));
    // The old names switch both sides' help; each side's has a name of its own.
    EXPECT_EQ(parseOptions({"--without", "rigged-deal,favoured-draws"}, "").options.helps,
              (match::Helps{false, false, false, false, true, true, true}));
    // These two names clear two of the four flags that the two old names clear together.
    EXPECT_EQ(parseOptions({"--without", "computer-handicap,favoured-draws-player"}, "").options.helps,
              (match::Helps{true, false, false, true, true, true, true}));
    EXPECT_EQ(parseOptions({}, "").options.helps, match::Helps{});
    // Unset differs from Normal: a run without the option keeps the speed its store holds.
    EXPECT_FALSE(parseOptions({}, "").options.gameSpeed);
    for (auto [text, speed] : {std::pair{"normal", progress::GameSpeed::Normal}, std::pair{"fast", progress::GameSpeed::Fast},
                               std::pair{"fastest", progress::GameSpeed::Fastest}})
        EXPECT_EQ(parseOptions({"--game-speed", text}, "").options.gameSpeed, speed) << text;
    EXPECT_EQ(parseOptions({"--server", "http://127.0.0.1:8765/"}, "").options.server, "http://127.0.0.1:8765/");
}

TEST(SimOptions, BadOptionsNameTheOption) {
    // Among the refused pairs, --app with --player-level blames the latter, while --rounds with
    // --matches must name both.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--level", "12"}, "--level"},     {{"--level"}, "--level"},      {{"--rounds", "x"}, "--rounds"},
        {{"--player", "smart"}, "--player"}, {{"--koikoi", "maybe"}, "--koikoi"}, {{"--step", "0"}, "--step"},
        {{"--seed", "-3"}, "--seed"},       {{"--frobnicate"}, "--frobnicate"}, {{"--server"}, "--server"},
        {{"--jobs", "-1"}, "--jobs"},       {{"--player-level", "0"}, "--player-level"},
        {{"--app", "--player-level", "5"}, "--player-level"},
        {{"--engine", "fast"}, "--engine"}, {{"--game-speed", "slow"}, "--game-speed"},
        {{"--game-speed"}, "--game-speed"}, {{"--without", "catch-up,luck"}, "--without"},
        {{"--without", ""}, "--without"}, {{"--engine", "rules", "--app"}, "--app"},
        {{"--rounds", "3", "--matches", "2"}, "--rounds and --matches"},
    };
    for (auto& [args, option] : cases) {
        auto r = parseOptions(args, "");
        // rfind with position 0 matches at the very start or not at all, so a list accepted by
        // mistake, with its empty error, fails too.
        EXPECT_EQ(r.error.rfind(option, 0), 0u) << r.error;
    }
}
