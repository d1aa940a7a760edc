"""The report's tables from a hand-made run, checked against numbers worked out by hand. The run's
rounds are tests/report/rounds.jsonl; counts.json is what the simulator's counter makes of them
(the simulator's own tests check that)."""
import json
import math
import os
import tempfile
import unittest
from collections import Counter

from report import aggregate, page, runs, stats

HERE = os.path.dirname(os.path.abspath(__file__))


def rows(table, **where):
    return [r for r in table if all(r[k] == v for k, v in where.items())]


def one(table, **where):
    found = rows(table, **where)
    assert len(found) == 1, (where, found)
    return found[0]


class HandMadeRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tally = aggregate.tally_file(os.path.join(HERE, "counts.json"), "never")
        cls.tables = cls.tally.tables()

    def test_every_round_is_counted(self):
        self.assertEqual(self.tally.rounds_read, 11)

    def test_win_rates_and_their_wilson_intervals(self):
        # (opponent, level): matches, matches won, match rate and interval; rounds won / lost / drawn,
        # round rate and interval. The unfinished second match against 102 counts for rounds only.
        cases = [
            (101, 1, 3, 2, 0.6667, 0.2077, 0.9385, 6, 3, 2, 1, 0.5, 0.1876, 0.8124),
            (102, 1, 1, 0, 0.0, 0.0, 0.7935, 2, 0, 1, 1, 0.0, 0.0, 0.6576),
            (101, 9, 1, 1, 1.0, 0.2065, 1.0, 3, 2, 1, 0, 0.6667, 0.2077, 0.9385),
        ]
        for (char_no, level, matches, won, rate, low, high, rounds, r_won, r_lost, r_drawn, r_rate, r_low,
             r_high) in cases:
            with self.subTest(char_no=char_no, level=level):
                row = one(self.tables["win_rates"], opponents=str(char_no), level=level)
                self.assertEqual((row["matches"], row["matches_won"]), (matches, won))
                self.assertEqual((row["rounds"], row["rounds_won"], row["rounds_lost"], row["rounds_drawn"]),
                                 (rounds, r_won, r_lost, r_drawn))
                for key, value in (("match_win_rate", rate), ("match_win_ci_low", low), ("match_win_ci_high", high),
                                   ("round_win_rate", r_rate), ("round_win_ci_low", r_low),
                                   ("round_win_ci_high", r_high)):
                    self.assertAlmostEqual(row[key], value, places=4, msg=key)

    def test_yaku_counted_once_per_round_and_side(self):
        # Level 1 has 8 rounds; a yaku listed twice in one round counts once.
        cases = [("player", "赤短", 1), ("player", "たね", 2), ("player", "かす", 1), ("player", "五光", 0),
                 ("computer", "雨四光", 3), ("computer", "三光", 3), ("computer", "五光", 1),
                 ("computer", "赤短", 0)]
        for side, name, made in cases:
            with self.subTest(side=side, yaku=name):
                row = one(self.tables["yaku"], level=1, side=side, yaku=name)
                self.assertEqual((row["rounds"], row["made"]), (8, made))
                self.assertAlmostEqual(row["rate"], made / 8)
        self.assertEqual(len(rows(self.tables["yaku"], level=9)), 24)

    def test_mon_and_match_length_distributions(self):
        won = one(self.tables["mon_per_round"], level=1, side="won")
        lost = one(self.tables["mon_per_round"], level=1, side="lost")
        self.assertEqual((won["count"], won["mean"], won["median"], won["max"]), (3, 7.0, 6, 10))
        self.assertEqual((lost["count"], lost["median"], lost["max"]), (3, 12, 20))
        self.assertAlmostEqual(lost["mean"], 13.3333, places=4)
        length = one(self.tables["match_length"], level=1)
        self.assertEqual((length["count"], length["mean"], length["median"], length["max"]), (4, 1.75, 1.5, 3))
        counts = {r["rounds"]: r["count"] for r in rows(self.tables["match_length_counts"], level=1)}
        self.assertEqual(counts, {1: 2, 2: 1, 3: 1})

    def test_how_the_rigged_deal_and_the_favoured_draw_move_the_win_rate(self):
        rig = one(self.tables["rig_effect"], level=9, lever="rigged_deal")
        self.assertEqual((rig["rounds_with"], rig["won_with"], rig["rounds_without"], rig["won_without"]),
                         (2, 1, 1, 1))
        for key, value in (("win_with_ci_low", 0.0945), ("win_with_ci_high", 0.9055), ("win_without_ci_low", 0.2065),
                           ("difference", -0.5), ("difference_ci_low", -0.9055), ("difference_ci_high", 0.3910)):
            self.assertAlmostEqual(rig[key], value, places=4, msg=key)
        drawn = one(self.tables["rig_effect"], level=1, lever="favoured_draw_computer")
        self.assertEqual((drawn["rounds_with"], drawn["won_with"], drawn["rounds_without"], drawn["won_without"]),
                         (2, 0, 6, 3))
        use = one(self.tables["rig_use"], level=1)
        self.assertEqual((use["rigged_deal_rounds"], use["player_brights_rounds"], use["koikoi_player_rounds"],
                          use["koikoi_computer_rounds"]), (0, 4, 1, 1))
        self.assertAlmostEqual(use["favoured_draws_computer_per_round"], 3 / 8)

    def test_experience_and_matches_to_player_levels(self):
        # Level 1: matches worth 70, 15, 50 and 20 experience; a new store needs 9900, 562400 and
        # 1562400 experience for player levels 10, 50 and 100.
        row = one(self.tables["experience"], level=1)
        self.assertEqual(row["matches"], 4)
        self.assertAlmostEqual(row["exp_per_match"], 38.75)
        self.assertAlmostEqual(row["matches_to_level_10"], 255.4839, places=4)
        self.assertAlmostEqual(row["matches_to_level_50"], 14513.5484, places=4)
        self.assertAlmostEqual(row["matches_to_level_100"], 40320.0, places=4)
        self.assertAlmostEqual(one(self.tables["experience"], level=9)["exp_per_match"], 60.0)


def run_counts(char_no, level, outcomes):
    """The counts of a run of finished matches, "W" won and "L" lost, in order."""
    with open(os.path.join(HERE, "counts.json"), encoding="utf-8") as f:
        group = dict(json.load(f)["groups"][0])
    group.update({"char_no": char_no, "level": level, "outcomes": outcomes, "matches": len(outcomes),
                  "matches_won": outcomes.count("W")})
    return {"format": 1, "complete": True, "rounds": group["rounds"], "matches": len(outcomes), "groups": [group]}


class PairedWhatIf(unittest.TestCase):
    """The same seeds played with a help and without it: the difference is worked out match by match."""

    @classmethod
    def setUpClass(cls):
        cls.tally = aggregate.Tally()
        # Match 3 against 102 never finished as the game is, and match 5 against 101 has no twin:
        # neither is paired.
        for char_no, outcomes, without in ((101, "WWLW", None), (102, "LL", None),
                                           (101, "WWWWL", "rigged-deal"), (102, "WLW", "rigged-deal")):
            cls.tally.add_counts(run_counts(char_no, 5, outcomes), "never", without)

    def test_the_paired_difference_and_its_interval(self):
        # Pairs at level 5: 101 gives 0, 0, -1, 0 and 102 gives -1, 0. Mean -1/3; the differences'
        # standard deviation is sqrt((4/9 + 8/9) / 5); the interval is 1.96 of it over sqrt(6).
        tables = self.tally.tables()
        row = one(tables["help_effect"], help="rigged-deal", level=5)
        self.assertEqual((row["pairs"], row["won_with_help"], row["won_without_help"]), (6, 3, 5))
        half = stats.Z95 * math.sqrt((4 / 9 + 8 / 9) / 5) / math.sqrt(6)
        for key, value in (("effect", -1 / 3), ("effect_ci_low", -1 / 3 - half), ("effect_ci_high", -1 / 3 + half),
                           ("win_rate_with_help", 0.5), ("win_rate_without_help", 5 / 6)):
            self.assertAlmostEqual(row[key], value, places=9, msg=key)
        alone = one(tables["help_effect_by_opponent"], help="rigged-deal", level=5, opponents="101")
        self.assertEqual(alone["pairs"], 4)
        self.assertAlmostEqual(alone["effect"], -0.25)
        self.assertAlmostEqual(alone["effect_ci_high"] - alone["effect"], stats.Z95 * 0.5 / 2)

    def test_opponents_with_the_same_rules_share_one_line(self):
        pools = {101: "101+102", 102: "101+102"}
        tables = self.tally.tables(pools)
        row = one(tables["win_rates"], opponents="101+102", level=5)
        self.assertEqual((row["matches"], row["matches_won"]), (6, 3))
        pooled = one(tables["help_effect_by_opponent"], help="rigged-deal", level=5, opponents="101+102")
        self.assertEqual(pooled["pairs"], 6)

    def test_runs_without_a_help_stay_out_of_the_other_tables(self):
        row = one(self.tally.tables()["win_rates"], opponents="101", level=5)
        self.assertEqual((row["matches"], row["matches_won"]), (4, 3))


class OpponentPools(unittest.TestCase):
    def test_opponents_that_played_alike_are_pooled_and_named_by_their_members(self):
        same = aggregate.fingerprint(run_counts(101, 5, "WLW"))
        self.assertEqual(same, aggregate.fingerprint(run_counts(106, 5, "WLW")))
        other = aggregate.fingerprint(run_counts(201, 5, "WWW"))
        pools = aggregate.opponent_pools({101: same, 106: same, 201: other, 202: ("unknown", 202)})
        self.assertEqual(pools, {101: "101+106", 106: "101+106", 201: "201", 202: "202"})


class MatchesToReachALevel(unittest.TestCase):
    def test_long_ways_follow_the_renewal_approximation(self):
        # Matches worth 70, 15, 50 and 20: mean 38.75, variance 504.6875 (of the four as a population).
        # Player level 100 needs 1562400 experience: 40320 matches at the mean, and the 90th
        # percentile 1.2816 standard deviations of sqrt(T * variance / mean^3) above.
        found = aggregate.matches_to_reach([70, 15, 50, 20], [1562400])
        median, p90 = found[1562400]
        self.assertAlmostEqual(median, 40320.0, places=6)
        self.assertAlmostEqual(p90, 40320 + 1.2815515655446004 * math.sqrt(1562400 * 504.6875 / 38.75 ** 3), places=6)

    def test_short_ways_are_drawn_from_the_matches_played(self):
        found = aggregate.matches_to_reach([70, 15, 50, 20], [9900, 200])
        median, p90 = found[9900]
        self.assertLess(abs(median - 9900 / 38.75), 0.03 * 9900 / 38.75)
        self.assertGreater(p90, median)
        # 200 experience takes at least 3 matches (70 at most each) and at most 14 (15 at least).
        self.assertTrue(3 <= found[200][0] <= found[200][1] <= 14)
        self.assertEqual(aggregate.matches_to_reach([0, 0], [200]), {200: (None, None)})
        # A histogram of the same matches gives the same walk.
        self.assertEqual(aggregate.matches_to_reach(Counter({70: 1, 15: 1, 50: 1, 20: 1}), [200]),
                         aggregate.matches_to_reach([70, 15, 50, 20], [200]))


class Histograms(unittest.TestCase):
    def test_quantiles_and_intervals_of_a_histogram_match_the_values_spelt_out(self):
        values = [1, 1, 2, 5, 5, 5, 9, 40]
        counts = Counter(values)
        for q in (0, 0.1, 0.25, 0.5, 0.75, 0.9, 1):
            with self.subTest(q=q):
                self.assertAlmostEqual(stats.histogram_quantile(counts, q), stats.quantile(sorted(values), q))
        m, low, high = stats.histogram_mean_interval(counts)
        self.assertAlmostEqual(m, sum(values) / len(values))
        sd = math.sqrt(sum((v - m) ** 2 for v in values) / 7)
        self.assertAlmostEqual(high - m, stats.Z95 * sd / math.sqrt(8))
        self.assertEqual(stats.histogram_quantile(Counter(), 0.5), None)


class Page(unittest.TestCase):
    def test_rates_are_shown_in_percent_and_counts_add_up(self):
        rows = [{"level": 1, "matches": 3, "match_win_rate": 0.5, "exp_ci_low": 2.0},
                {"level": 2, "matches": 4, "match_win_rate": 0.25, "exp_ci_low": 3.0}]
        shown = page.in_percent(rows)
        self.assertEqual(shown[0], {"level": 1, "matches": 3, "match_win_rate_pct": 50.0, "exp_ci_low": 2.0})
        total = page.totals(rows, ["matches"])
        self.assertEqual((total["level"], total["matches"], total["match_win_rate"]), ("all 2 rows", 7, None))

    def test_previews_show_the_first_middle_and_last_levels(self):
        rows = [{"policy": p, "help": h, "level": l} for p in ("never", "always") for h in ("a", "b")
                for l in range(1, 10)]
        shown = page.preview_rows(rows)
        self.assertEqual([(r["help"], r["level"]) for r in shown],
                         [("a", 1), ("a", 5), ("a", 9), ("b", 1), ("b", 5), ("b", 9)])
        self.assertTrue(all(r["policy"] == "never" for r in shown))
        self.assertEqual(page.preview_rows([{"run": i} for i in range(30)]), [{"run": i} for i in range(15)])


class RunCounts(unittest.TestCase):
    def test_a_run_is_done_only_when_its_counts_are_complete_and_whole(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run.counts.json")
            run = runs.Run(0, 101, 5, "never", 1, 4, path)
            self.assertEqual(runs.counted_matches(path), (0, False))  # not written yet
            for complete, matches, done in ((False, 2, False), (True, 3, False), (True, 4, True)):
                with self.subTest(complete=complete, matches=matches):
                    counts = run_counts(101, 5, "W" * matches)
                    counts["complete"] = complete
                    with open(path, "w") as f:
                        json.dump(counts, f)
                    self.assertEqual(runs.counted_matches(path), (matches, complete))
                    self.assertEqual(runs.finished(run), done)
            with open(path, "w") as f:
                f.write('{"format": 1, "complete": tr')  # torn: never what the simulator leaves
            self.assertEqual(runs.counted_matches(path), (0, False))
            with self.assertRaises(aggregate.CountsError):
                aggregate.read_counts(path)


class TwinsAndProgression(unittest.TestCase):
    def test_twins_count_the_rounds_they_played_alike_round_by_round(self):
        # Match 1 alike but for its second round, match 2 but for its first (each round has draws of
        # its own), match 3 has one round more as the game is: 2 + 1 + 1 of 3 + 2 + 2 rounds.
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, prints in (("as_it_is", ["aaaa1111bbbb", "cccc2222", "dddd3333"]),
                                 ("without", ["aaaa1112bbbb", "ccc02222", "dddd"])):
                counts = run_counts(101, 5, "WLW")
                counts["round_prints"] = prints
                paths.append(os.path.join(folder, name + ".json"))
                with open(paths[-1], "w") as f:
                    json.dump(counts, f)
            tally = aggregate.tally_file(paths[1], "never", "lucky-draw", twin=paths[0])
        row = one(tally.twins_table(), help="lucky-draw", level=5)
        self.assertEqual((row["rounds"], row["rounds_alike"]), (7, 4))
        self.assertAlmostEqual(row["alike_share"], 4 / 7)

    def test_progression_is_the_match_each_store_reached_a_level_at(self):
        tally = aggregate.Tally()
        for reached in ([[10, 4]], [[10, 6], [50, 30]], [[10, 8]], []):
            counts = run_counts(101, 2, "W")
            counts["stores"] = [{"first_level": 1, "reached": reached}]
            tally.add_progression(counts, "never")
        row = one(tally.progression(), level=2)
        self.assertEqual((row["stores"], row["reached_level_10"], row["reached_level_50"]), (4, 3, 1))
        self.assertAlmostEqual(row["matches_to_level_10_median"], 7.0)  # 4, 6, 8 and one not there
        self.assertIsNone(row["matches_to_level_10_p90"])  # the store that never got there
        self.assertIsNone(row["matches_to_level_50_median"])  # one store of four

    def test_every_run_of_a_player_level_holds_it(self):
        plan = runs.plan([101], 10, 3, "/tmp", helps=("lucky-draw",), player_levels=(1, 30))
        held = [r for r in plan if r.player_level == 30]
        self.assertEqual(len(held), 2 * len(runs.LEVELS) * len(runs.POLICIES))
        self.assertTrue(all(r.name.startswith("p30-") for r in held))
        self.assertEqual([r.seed for r in held if not r.without], [r.seed for r in held if r.without])
        words = runs.command(held[0], "sim", "content", "rules")
        self.assertEqual(words[words.index("--player-level") + 1], "30")
        free = [r for r in plan if not r.probe and r.player_level == 0]
        self.assertTrue(free and all(r.without is None and "--player-level" not in runs.command(r, "s", "c", "rules")
                                     for r in free))


class LevelTable(unittest.TestCase):
    def test_requirements_at_the_table_edges(self):
        for level, needed in ((1, 200), (8, 2000), (9, 2500), (10, 3000), (24, 10000), (25, 11000), (33, 19000),
                              (34, 20000), (199, 20000), (200, 30000), (399, 40000), (499, 50000), (500, 200000)):
            with self.subTest(level=level):
                self.assertEqual(stats.level_requirement(level), needed)


if __name__ == "__main__":
    unittest.main()
