"""From the simulator's counts (yumegatari-sim --counts) to the report's tables: plain rows, one
dict per table line.

A run's counts are grouped by opponent and level: its rounds, its finished matches (in order, as
W or L), the distributions behind the box plots as value -> count, the yaku, the helps that came
up and each store's player levels. Every count is tagged here with the run's koi-koi policy and
the help it played without (None for the game as it is).
"""
import itertools
import json
import math
import random
from collections import Counter, defaultdict

from . import stats

# The bot's koi-koi policies, in the order the report shows them.
POLICIES = ("never", "always", "random")
# The twelve yaku in their fixed order, as the round records name them.
YAKU = ("五光", "四光", "雨四光", "三光", "猪鹿蝶", "赤短", "青短", "花見酒", "月見酒", "たね", "短冊", "かす")
PLAYER_LEVELS = (10, 50, 100)
# The helps the simulator's --without switches turn off, a side each, in the order the report
# shows them.
HELPS = ("player-brights", "computer-handicap", "favoured-draws-player", "favoured-draws-computer",
         "computer-koikoi-bonus", "lucky-draw", "catch-up")
SIDES = ("player", "computer")
COUNTS_FORMAT = 1

# The computer's helps and the player's that may come up in a round, as the simulator counts
# them: (name, what it means, the side it helps).
LEVERS = (
    ("rigged_deal", "the computer was handed brights or a set in the deal", "computer"),
    ("favoured_draw_computer", "the computer took at least one favoured draw", "computer"),
    ("koikoi_computer", "the computer called koi-koi", "computer"),
    ("player_brights", "the player was handed brights in the deal", "player"),
    ("favoured_draw_player", "the player took at least one favoured draw", "player"),
    ("koikoi_player", "the player called koi-koi", "player"),
)
_COUNTS = ("favoured_draws_computer", "favoured_draws_player", "koikoi_computer", "koikoi_player")


class CountsError(ValueError):
    """A counts file that is not one the simulator wrote."""


def _ordered(items):
    """Sorted by key, the policy (the key's first part) in the report's order."""
    def key(item):
        k = item[0]
        return ((POLICIES.index(k[0]) if k[0] in POLICIES else len(POLICIES), k[0]),) + tuple(k[1:])
    return sorted(items, key=key)


def read_counts(path):
    """A counts file as the simulator wrote it: (counts, complete). CountsError when it is not one."""
    try:
        with open(path, encoding="utf-8") as f:
            counts = json.load(f)
    except (OSError, ValueError) as error:
        raise CountsError("%s: %s" % (path, error)) from error
    if not isinstance(counts, dict) or counts.get("format") != COUNTS_FORMAT or \
            not isinstance(counts.get("groups"), list):
        raise CountsError("%s: not the simulator's counts" % path)
    return counts, counts.get("complete") is True


def _histogram(values):
    """A JSON histogram (value as text -> count) as a Counter of numbers."""
    return Counter({int(k): int(v) for k, v in values.items()})


def _rate_columns(prefix, successes, trials):
    rate, low, high = stats.wilson(successes, trials)
    return {prefix + "rate": rate, prefix + "ci_low": low, prefix + "ci_high": high}


def _summary(histogram):
    """Count, mean, quantiles and the largest value of a value -> count histogram."""
    total = sum(histogram.values())
    q = {p: stats.histogram_quantile(histogram, p) for p in (0.1, 0.25, 0.5, 0.75, 0.9)}
    return {"count": total, "mean": sum(v * n for v, n in histogram.items()) / total if total else None,
            "p10": q[0.1], "p25": q[0.25], "median": q[0.5], "p75": q[0.75], "p90": q[0.9],
            "max": max(histogram) if histogram else None}


def histogram(samples, value_name):
    """Counts of each value in each sample: the whole distribution behind a box plot."""
    table = []
    for key, counts in _ordered(samples.items()):
        for value in sorted(counts):
            row = dict(zip(("policy", "level", "side"), key))
            row.update({value_name: value, "count": counts[value]})
            table.append(row)
    return table


def opponent_pools(fingerprints):
    """Opponents whose rules are the same, found from what they did with the same draws:
    `fingerprints` maps each opponent to what its probe runs counted (anything comparable), and
    opponents with equal fingerprints share a pool. Returns char_no -> pool name ("101-106" for
    several, "101" alone), pools named by their opponents in order."""
    by_print = defaultdict(list)
    for char_no in sorted(fingerprints):
        by_print[fingerprints[char_no]].append(char_no)
    pools = {}
    for members in by_print.values():
        name = "%d" % members[0] if len(members) == 1 else "+".join("%d" % c for c in members)
        for c in members:
            pools[c] = name
    return pools


def fingerprint(counts):
    """What a probe run counted, level by level, with the opponent's number left out: equal for
    two opponents exactly when the same draws went the same way against both."""
    levels = []
    for group in sorted(counts.get("groups", []), key=lambda g: g.get("level", 0)):
        levels.append(json.dumps({k: v for k, v in group.items() if k != "char_no"}, sort_keys=True))
    return tuple(levels)


class Tally:
    """What the report's tables need, added up run by run from the simulator's counts: counts and
    the distributions (value -> count) behind the box plots, and each run's match results in
    order (for pairing a run with its twin without a help). Memory grows with the distinct
    values seen, not with the rounds played."""

    def __init__(self):
        self.win = {}          # (policy, char_no, level) -> [rounds, won, lost, drawn, matches, matches won]
        self.mon = defaultdict(Counter)       # (policy, level, "won"|"lost") -> mon -> decided rounds
        self.length = defaultdict(Counter)    # (policy, level) -> rounds -> finished matches
        self.yaku_rounds = defaultdict(int)   # (policy, level) -> rounds
        self.yaku_made = defaultdict(int)     # (policy, level, side, yaku) -> rounds with it
        self.rig = {}          # (policy, level) -> [rounds, per lever: rounds with it, per count: sum]
        self.rig_effect = {}   # (policy, level, lever) -> [with, won with, without, won without]
        self.exp_match = defaultdict(Counter)  # (policy, level) -> experience -> finished matches
        self.exp_round = defaultdict(int)     # (policy, level) -> experience of those matches' rounds
        self.exp_rounds = defaultdict(int)    # (policy, level) -> how many rounds that was
        self.outcomes = {}     # (policy, char_no, level, without) -> "WL..." by match number
        self.rounds_read = 0   # every round counted, with or without a help
        self.twins = {}        # (policy, level, without) -> [rounds of the game as it is, rounds alike]
        self.reached = defaultdict(list)  # (policy, level) -> per new store: player level -> match reached

    def add_counts(self, counts, policy, without=None):
        """One run's counts. Runs without a help only give their match results."""
        self.rounds_read += int(counts.get("rounds", 0))
        for g in counts["groups"]:
            char_no, level = g["char_no"], g["level"]
            key = (policy, char_no, level, without)
            self.outcomes[key] = self.outcomes.get(key, "") + g["outcomes"]
            if without is None:
                self._add_group(policy, char_no, level, g)

    def add_twins(self, counts, twin, policy, without):
        """How many of the rounds of `twin` (the game as it is) a run without a help played alike:
        round by round, match by match, from the fingerprints the simulator keeps of each round."""
        level = counts["groups"][0]["level"] if counts.get("groups") else 0
        kept = self.twins.setdefault((policy, level, without), [0, 0])
        mine = counts.get("round_prints", [])
        for m, theirs in enumerate(twin.get("round_prints", [])):
            ours = mine[m] if m < len(mine) else ""
            kept[0] += len(theirs) // 4
            kept[1] += sum(1 for i in range(0, min(len(theirs), len(ours)) - 3, 4) if theirs[i:i + 4] == ours[i:i + 4])

    def add_progression(self, counts, policy):
        """A run from a new store, its player levelling freely: the match at which it first held
        each player level."""
        level = counts["groups"][0]["level"] if counts.get("groups") else 0
        for store in counts.get("stores", []):
            self.reached[(policy, level)].append({int(l): int(m) for l, m in store.get("reached", [])})

    def _add_group(self, policy, char_no, level, g):
        key = (policy, level)
        win = self.win.setdefault((policy, char_no, level), [0] * 6)
        for i, name in enumerate(("rounds", "won", "lost", "drawn", "matches", "matches_won")):
            win[i] += g[name]
        self.mon[(policy, level, "won")].update(_histogram(g["mon_won"]))
        self.mon[(policy, level, "lost")].update(_histogram(g["mon_lost"]))
        self.length[key].update(_histogram(g["match_rounds"]))
        self.exp_match[key].update(_histogram(g["match_exp"]))
        self.exp_round[key] += g["finished_round_exp"]
        self.exp_rounds[key] += g["finished_rounds"]
        self.yaku_rounds[key] += g["rounds"]
        for side in SIDES:
            for name, n in g["yaku_" + side].items():
                self.yaku_made[(policy, level, side, name)] += n
        rig = self.rig.setdefault(key, [0] * (1 + len(LEVERS) + len(_COUNTS)))
        rig[0] += g["rounds"]
        for i, (name, _, _) in enumerate(LEVERS):
            came_up = g["helps"].get(name, [0, 0, 0, 0])
            rig[1 + i] += came_up[0]
            effect = self.rig_effect.setdefault((policy, level, name), [0, 0, 0, 0])
            for j in range(4):
                effect[j] += came_up[j]
        for i, count in enumerate(_COUNTS):
            rig[1 + len(LEVERS) + i] += g["sums"].get(count, 0)

    def merge(self, other):
        for mine, theirs in ((self.win, other.win), (self.rig, other.rig), (self.rig_effect, other.rig_effect)):
            for key, counts in theirs.items():
                kept = mine.setdefault(key, [0] * len(counts))
                for i, c in enumerate(counts):
                    kept[i] += c
        for mine, theirs in ((self.mon, other.mon), (self.length, other.length), (self.exp_match, other.exp_match)):
            for key, values in theirs.items():
                mine[key].update(values)
        for mine, theirs in ((self.yaku_rounds, other.yaku_rounds), (self.yaku_made, other.yaku_made),
                             (self.exp_round, other.exp_round), (self.exp_rounds, other.exp_rounds)):
            for key, n in theirs.items():
                mine[key] += n
        for key, (rounds, alike) in other.twins.items():
            kept = self.twins.setdefault(key, [0, 0])
            kept[0] += rounds
            kept[1] += alike
        for key, stores in other.reached.items():
            self.reached[key].extend(stores)
        for key, results in other.outcomes.items():
            self.outcomes[key] = self.outcomes.get(key, "") + results
        self.rounds_read += other.rounds_read
        return self

    # The tables.

    def win_rates(self, pools=None):
        """Match and round win rates per policy, opponent (or pool of opponents with the same rules)
        and level, with Wilson intervals."""
        pooled = {}
        for (policy, char_no, level), counts in self.win.items():
            kept = pooled.setdefault((policy, _pool(pools, char_no), level), [0] * 6)
            for i, c in enumerate(counts):
                kept[i] += c
        table = []
        for (policy, pool, level), (rounds, won, lost, drawn, matches, matches_won) in _ordered(pooled.items()):
            row = {"policy": policy, "opponents": pool, "level": level, "matches": matches,
                   "matches_won": matches_won}
            row.update(_rate_columns("match_win_", matches_won, matches))
            row.update({"rounds": rounds, "rounds_won": won, "rounds_lost": lost, "rounds_drawn": drawn})
            row.update(_rate_columns("round_win_", won, rounds))
            table.append(row)
        return table

    def mon_per_round(self):
        return [{"policy": policy, "level": level, "side": side, **_summary(values)}
                for (policy, level, side), values in _ordered(self.mon.items())]

    def match_length(self):
        return [{"policy": policy, "level": level, **_summary(values)}
                for (policy, level), values in _ordered(self.length.items())]

    def yaku_rates(self):
        """How often each side held each yaku at the end of a round, per policy and level."""
        table = []
        for (policy, level), n in _ordered(self.yaku_rounds.items()):
            for side in SIDES:
                for index, name in enumerate(YAKU):
                    k = self.yaku_made.get((policy, level, side, name), 0)
                    table.append({"policy": policy, "level": level, "side": side, "yaku_index": index,
                                  "yaku": name, "rounds": n, "made": k, "rate": k / n})
        return table

    def rig_use(self):
        """Per policy and level: how often each lever came up, and the mean counts per round."""
        table = []
        for (policy, level), counts in _ordered(self.rig.items()):
            n = counts[0]
            row = {"policy": policy, "level": level, "rounds": n}
            for i, (name, _, _) in enumerate(LEVERS):
                row[name + "_rounds"] = counts[1 + i]
                row[name + "_share"] = counts[1 + i] / n
            for i, count in enumerate(_COUNTS):
                row[count + "_per_round"] = counts[1 + len(LEVERS) + i] / n
            table.append(row)
        return table

    def rig_effect_table(self):
        """The player's round win rate in rounds with and without each lever, and their difference."""
        meanings = {name: meaning for name, meaning, _ in LEVERS}
        order = [name for name, _, _ in LEVERS]
        table = []
        for (policy, level), _ in _ordered(self.rig.items()):
            for name in order:
                n1, k1, n2, k2 = self.rig_effect.get((policy, level, name), [0, 0, 0, 0])
                row = {"policy": policy, "level": level, "lever": name, "meaning": meanings[name],
                       "rounds_with": n1, "won_with": k1}
                row.update(_rate_columns("win_with_", k1, n1))
                row.update({"rounds_without": n2, "won_without": k2})
                row.update(_rate_columns("win_without_", k2, n2))
                d, low, high = stats.difference_interval(k1, n1, k2, n2)
                row.update({"difference": d, "difference_ci_low": low, "difference_ci_high": high})
                table.append(row)
        return table

    def experience(self):
        """Experience per finished match and the matches a new store needs for player levels 10, 50, 100."""
        needed = {target: stats.experience_to_reach(target) for target in PLAYER_LEVELS}
        table = []
        for key, values in _ordered(self.exp_match.items()):
            mean, low, high = stats.histogram_mean_interval(values)
            row = {"policy": key[0], "level": key[1], "matches": sum(values.values()), "exp_per_match": mean,
                   "exp_ci_low": low, "exp_ci_high": high,
                   "exp_per_round": self.exp_round[key] / self.exp_rounds[key] if self.exp_rounds[key] else None}
            spread = matches_to_reach(values, list(needed.values()))
            for target in PLAYER_LEVELS:
                row["matches_to_level_%d" % target] = needed[target] / mean if mean else None
                row["matches_to_level_%d_median" % target], row["matches_to_level_%d_p90" % target] = \
                    spread[needed[target]]
            table.append(row)
        return table

    def help_effects(self, pools=None):
        """What each help is worth: the player's match win rate with the help minus without it, over
        matches paired by opponent, level and match number (the same seed played both ways), with the
        95 % interval of a paired difference. Two tables: by level over every opponent, and by
        opponent (or pool of opponents with the same rules)."""
        # Per group: matches won with and without, then the pairs that differ each way.
        pooled = defaultdict(lambda: [0, 0, 0, 0, 0])
        by_opponent = defaultdict(lambda: [0, 0, 0, 0, 0])
        for (policy, char_no, level, without), results in self.outcomes.items():
            if without is None:
                continue
            base = self.outcomes.get((policy, char_no, level, None), "")
            pairs = min(len(base), len(results))
            won_with = base[:pairs].count("W")
            won_without = results[:pairs].count("W")
            only_with = sum(1 for a, b in zip(base, results) if a == "W" and b != "W")
            only_without = sum(1 for a, b in zip(base, results) if a != "W" and b == "W")
            for groups, group in ((pooled, (policy, without, level)),
                                  (by_opponent, (policy, without, level, _pool(pools, char_no)))):
                kept = groups[group]
                for i, n in enumerate((pairs, won_with, won_without, only_with, only_without)):
                    kept[i] += n

        def ordered(groups, names):
            def key(item):
                k = item[0]
                return (POLICIES.index(k[0]) if k[0] in POLICIES else len(POLICIES), k[0],
                        HELPS.index(k[1]) if k[1] in HELPS else len(HELPS), k[1]) + tuple(str(x) for x in k[2:])
            return [{**dict(zip(names, k)), **_paired_row(*counts)} for k, counts in sorted(groups.items(), key=key)]

        return (ordered(pooled, ("policy", "help", "level")),
                ordered(by_opponent, ("policy", "help", "level", "opponents")))

    def twins_table(self):
        """Per what-if: the share of the rounds of the game as it is that its twin without the help
        played alike (the rounds the help did not touch)."""
        def key(item):
            policy, level, without = item[0]
            return (POLICIES.index(policy) if policy in POLICIES else len(POLICIES), policy,
                    HELPS.index(without) if without in HELPS else len(HELPS), without, level)
        return [{"policy": policy, "help": without, "level": level, "rounds": rounds, "rounds_alike": alike,
                 "alike_share": alike / rounds if rounds else None}
                for (policy, level, without), (rounds, alike) in sorted(self.twins.items(), key=key)]

    def progression(self):
        """Matches a new store took to reach player levels 10, 50 and 100, measured from each run's
        own levels: per policy and level, the stores that got there, the median and the 90th
        percentile of the match that did it (None where fewer than half the stores got there: the
        median is then beyond the matches played)."""
        table = []
        for (policy, level), stores in _ordered(self.reached.items()):
            row = {"policy": policy, "level": level, "stores": len(stores)}
            for target in PLAYER_LEVELS:
                got = sorted(s[target] for s in stores if target in s)
                row["reached_level_%d" % target] = len(got)
                # Stores that never got there count as beyond every match played.
                ranked = got + [math.inf] * (len(stores) - len(got))
                for name, q in (("median", 0.5), ("p90", 0.9)):
                    value = stats.quantile(ranked, q) if ranked else None
                    row["matches_to_level_%d_%s" % (target, name)] = None if value is None or not math.isfinite(value) else value
            table.append(row)
        return table

    def tables(self, pools=None):
        """Every table of the report, by its CSV name. Runs played without a help only feed the
        what-if tables; every other table is the game as it is. `pools` (char_no -> pool name)
        puts opponents with the same rules together."""
        effects, effects_by_opponent = self.help_effects(pools)
        return {
            "win_rates": self.win_rates(pools),
            "mon_per_round": self.mon_per_round(),
            "mon_per_round_counts": histogram(self.mon, "mon"),
            "match_length": self.match_length(),
            "match_length_counts": histogram(self.length, "rounds"),
            "yaku": self.yaku_rates(),
            "rig_use": self.rig_use(),
            "rig_effect": self.rig_effect_table(),
            "help_effect": effects,
            "help_effect_by_opponent": effects_by_opponent,
            "experience": self.experience(),
            "twins": self.twins_table(),
            "progression": self.progression(),
        }


def _pool(pools, char_no):
    return pools.get(char_no, str(char_no)) if pools else str(char_no)


# Up to this many matches the distribution is drawn by resampling; beyond, the renewal theorem's
# normal approximation is exact enough and does not take millions of draws.
SIMULATED_MATCHES = 2000
Z90 = 1.2815515655446004  # one-sided 90 %


def matches_to_reach(exp_per_match, targets, draws=400, seed=1):
    """The matches a new store needs to earn each target's experience, as a distribution: a
    target -> (median, 90th percentile) dict. `exp_per_match` holds experience -> matches (or a
    list of each match's experience). Matches are taken at random from the ones played until
    their experience adds up; each walk passes every target in turn. Nothing is known
    (None, None) when no match earned experience."""
    counts = exp_per_match if isinstance(exp_per_match, Counter) else Counter(
        v for v in exp_per_match if v is not None)
    values, weights = list(counts), list(counts.values())
    total = sum(weights)
    mean = sum(v * n for v, n in counts.items()) / total if total else 0
    if mean <= 0:
        return {t: (None, None) for t in targets}
    variance = sum(v * v * n for v, n in counts.items()) / total - mean * mean
    found = {}
    walked = sorted(t for t in targets if t / mean <= SIMULATED_MATCHES)
    if walked:
        rng = random.Random(seed)
        cumulative = list(itertools.accumulate(weights))
        drawn = []  # matches drawn ahead, a batch at a time
        seen = {t: [] for t in walked}
        for _ in range(draws):
            earned, count = 0, 0
            for target in walked:
                while earned < target:
                    if not drawn:
                        drawn = rng.choices(values, cum_weights=cumulative, k=512)
                    earned += drawn.pop()
                    count += 1
                seen[target].append(count)
        for target, got in seen.items():
            got.sort()
            found[target] = (stats.quantile(got, 0.5), stats.quantile(got, 0.9))
    for target in targets:
        if target not in found:
            centre = target / mean
            spread = math.sqrt(max(0.0, target * variance / mean ** 3))
            found[target] = (centre, centre + Z90 * spread)
    return found


def _paired_row(pairs, won_with, won_without, only_with, only_without):
    """A paired difference from its counts: each pair gives +1 (won only with the help), -1 (only
    without) or 0."""
    effect, low, high = stats.histogram_mean_interval(
        Counter({1: only_with, -1: only_without, 0: pairs - only_with - only_without}))
    return {"pairs": pairs, "won_with_help": won_with, "won_without_help": won_without,
            "win_rate_with_help": won_with / pairs if pairs else None,
            "win_rate_without_help": won_without / pairs if pairs else None,
            "effect": effect, "effect_ci_low": low, "effect_ci_high": high}


def tally_file(path, policy, without=None, twin=None, progression=False):
    """One run's counts file counted: a Tally. `twin`: the counts file of the same run as the game
    is, for a run without a help; `progression`: a run whose player levelled freely, counted only
    for the levels it reached. CountsError when a file is not the simulator's."""
    counts, _ = read_counts(path)
    tally = Tally()
    if progression:
        tally.add_progression(counts, policy)
        return tally
    tally.add_counts(counts, policy, without)
    if twin is not None:
        tally.add_twins(counts, read_counts(twin)[0], policy, without)
    return tally
