"""The report's tables from a hand-made run, checked against numbers worked out by hand."""
import json
import math
import os
import unittest

from report import aggregate, page, stats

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
        cls.rounds, cls.bad = aggregate.read_file(os.path.join(HERE, "rounds.jsonl"), "never", "hand-made")
        cls.tables = aggregate.all_tables(cls.rounds)

    def test_a_broken_line_is_skipped_and_counted(self):
        self.assertEqual(len(self.rounds), 11)
        self.assertEqual(self.bad, 1)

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
                row = one(self.tables["win_rates"], char_no=char_no, level=level)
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


def match_lines(char_no, level, outcomes, first=1):
    """One finished one-round match per outcome ("won" or "lost"), numbered from `first`; None leaves
    that match unfinished."""
    lines = []
    for number, outcome in enumerate(outcomes, start=first):
        hero_hp = {"won": -1, "lost": 5, None: 5}[outcome]
        player_hp = {"won": 20, "lost": -2, None: 20}[outcome]
        lines.append(json.dumps({"match": number, "round": 1, "char_no": char_no, "level": level,
                                 "result": "player" if outcome == "won" else "computer", "points": 1, "exp": 10,
                                 "hero_hp": hero_hp, "player_hp": player_hp, "rigged_deal": False,
                                 "deal_player_brights": 0, "favoured_draws_computer": 0, "favoured_draws_player": 0,
                                 "koikoi_player": 0, "koikoi_computer": 0, "yaku_player": [], "yaku_computer": []}))
    return lines


class PairedWhatIf(unittest.TestCase):
    """The same seeds played with a help and without it: the difference is worked out match by match."""

    @classmethod
    def setUpClass(cls):
        def run(lines, source, without=None):
            return aggregate.read_rounds(lines, "never", source, without)[0]

        cls.rounds = (
            run(match_lines(101, 5, ["won", "won", "lost", "won"]), "as-is-101")
            + run(match_lines(102, 5, ["lost", "lost", None]), "as-is-102")
            # Match 3 against 102 never finished as the game is, and match 5 against 101 has no twin:
            # neither is paired.
            + run(match_lines(101, 5, ["won", "won", "won", "won", "lost"]), "without-101", "rigged-deal")
            + run(match_lines(102, 5, ["won", "lost", "won"]), "without-102", "rigged-deal")
        )
        cls.tables = aggregate.all_tables(cls.rounds)

    def test_the_paired_difference_and_its_interval(self):
        # Pairs at level 5: 101 gives 0, 0, -1, 0 and 102 gives -1, 0. Mean -1/3; the differences'
        # standard deviation is sqrt((4/9 + 8/9) / 5); the interval is 1.96 of it over sqrt(6).
        row = one(self.tables["help_effect"], help="rigged-deal", level=5)
        self.assertEqual((row["pairs"], row["won_with_help"], row["won_without_help"]), (6, 3, 5))
        half = stats.Z95 * math.sqrt((4 / 9 + 8 / 9) / 5) / math.sqrt(6)
        for key, value in (("effect", -1 / 3), ("effect_ci_low", -1 / 3 - half), ("effect_ci_high", -1 / 3 + half),
                           ("win_rate_with_help", 0.5), ("win_rate_without_help", 5 / 6)):
            self.assertAlmostEqual(row[key], value, places=9, msg=key)
        alone = one(self.tables["help_effect_by_opponent"], help="rigged-deal", level=5, char_no=101)
        self.assertEqual(alone["pairs"], 4)
        self.assertAlmostEqual(alone["effect"], -0.25)
        self.assertAlmostEqual(alone["effect_ci_high"] - alone["effect"], stats.Z95 * 0.5 / 2)

    def test_runs_without_a_help_stay_out_of_the_other_tables(self):
        row = one(self.tables["win_rates"], char_no=101, level=5)
        self.assertEqual((row["matches"], row["matches_won"]), (4, 3))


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


class Page(unittest.TestCase):
    def test_rates_are_shown_in_percent_and_counts_add_up(self):
        rows = [{"level": 1, "matches": 3, "match_win_rate": 0.5, "exp_ci_low": 2.0},
                {"level": 2, "matches": 4, "match_win_rate": 0.25, "exp_ci_low": 3.0}]
        shown = page.in_percent(rows)
        self.assertEqual(shown[0], {"level": 1, "matches": 3, "match_win_rate_pct": 50.0, "exp_ci_low": 2.0})
        total = page.totals(rows, ["matches"])
        self.assertEqual((total["level"], total["matches"], total["match_win_rate"]), ("all 2 rows", 7, None))


class Progress(unittest.TestCase):
    def test_finished_matches_are_counted_from_the_lines_as_they_grow(self):
        import tempfile
        from report import runs
        lines = match_lines(101, 1, ["won", None, "lost"])
        compact = [l.replace(": ", ":") for l in match_lines(101, 1, ["lost"])]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run.jsonl")
            counter = runs.MatchCounter(path)
            self.assertEqual(counter.poll(), 0)  # not written yet
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n" + compact[0][:20])  # the last line half written
            self.assertEqual(counter.poll(), 2)
            with open(path, "a") as f:
                f.write(compact[0][20:] + "\n")
            self.assertEqual(counter.poll(), 3)


class LevelTable(unittest.TestCase):
    def test_requirements_at_the_table_edges(self):
        for level, needed in ((1, 200), (8, 2000), (9, 2500), (10, 3000), (24, 10000), (25, 11000), (33, 19000),
                              (34, 20000), (199, 20000), (200, 30000), (399, 40000), (499, 50000), (500, 200000)):
            with self.subTest(level=level):
                self.assertEqual(stats.level_requirement(level), needed)


if __name__ == "__main__":
    unittest.main()
