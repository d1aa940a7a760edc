"""From the simulator's JSON lines to the report's tables: plain rows, one dict per table line.

Every round carries the koi-koi policy of the run it came from ("policy") and the run's name
("source"); a match is the rounds of one source, opponent and level with one match number, finished when
one purse is empty after its last round. Unfinished matches count for the round tables only.
"""
import json
import math
import random
from collections import defaultdict

from . import stats

# The bot's koi-koi policies, in the order the report shows them.
POLICIES = ("never", "always", "random")
# The twelve yaku in their fixed order, as the round records name them.
YAKU = ("五光", "四光", "雨四光", "三光", "猪鹿蝶", "赤短", "青短", "花見酒", "月見酒", "たね", "短冊", "かす")
PLAYER_LEVELS = (10, 50, 100)
# The helps the simulator's --without switches turn off, in the order the report shows them.
HELPS = ("rigged-deal", "favoured-draws", "computer-koikoi-bonus", "lucky-draw", "catch-up")
SIDES = ("player", "computer")

# The computer's help and the player's, as (name, what it means, whether a round has it).
LEVERS = (
    ("rigged_deal", "the computer was handed brights or a set in the deal", lambda r: bool(r["rigged_deal"])),
    ("favoured_draw_computer", "the computer took at least one favoured draw",
     lambda r: r["favoured_draws_computer"] > 0),
    ("koikoi_computer", "the computer called koi-koi", lambda r: r["koikoi_computer"] > 0),
    ("player_brights", "the player was handed brights in the deal", lambda r: r["deal_player_brights"] > 0),
    ("favoured_draw_player", "the player took at least one favoured draw", lambda r: r["favoured_draws_player"] > 0),
    ("koikoi_player", "the player called koi-koi", lambda r: r["koikoi_player"] > 0),
)


def _ordered(items):
    """Sorted by key, the policy (the key's first part) in the report's order."""
    def key(item):
        k = item[0]
        return ((POLICIES.index(k[0]) if k[0] in POLICIES else len(POLICIES), k[0]),) + tuple(k[1:])
    return sorted(items, key=key)


def read_rounds(lines, policy, source, without=None):
    """The rounds of one run from its JSON lines; a line that does not parse is skipped and counted.
    `without` names the help the run played without (None for the game as it is)."""
    rounds, bad = [], 0
    for line in lines:
        line = line.strip()
        if not line:
            continue
        try:
            record = json.loads(line)
        except ValueError:
            bad += 1
            continue
        if not isinstance(record, dict):
            bad += 1
            continue
        record["policy"] = policy
        record["source"] = source
        record["without"] = without
        rounds.append(record)
    return rounds, bad


def read_file(path, policy, source=None, without=None):
    with open(path, encoding="utf-8") as f:
        return read_rounds(f, policy, source or str(path), without)


def match_over(record):
    return record["hero_hp"] < 1 or record["player_hp"] < 1


def matches_of(rounds):
    """Finished matches: dicts with policy, char_no, level, rounds (list) and player_won."""
    grouped = defaultdict(list)
    for r in rounds:
        grouped[(r["source"], r["policy"], r["char_no"], r["level"], r["match"])].append(r)
    matches = []
    for key in sorted(grouped):
        played = sorted(grouped[key], key=lambda r: r["round"])
        last = played[-1]
        if not match_over(last):
            continue
        matches.append({"policy": last["policy"], "char_no": last["char_no"], "level": last["level"],
                        "match": last["match"], "without": last.get("without"), "rounds": played,
                        "player_won": last["hero_hp"] < 1})
    return matches


def _rate_columns(prefix, successes, trials):
    rate, low, high = stats.wilson(successes, trials)
    return {prefix + "rate": rate, prefix + "ci_low": low, prefix + "ci_high": high}


def _summary(values):
    ordered = sorted(values)
    mean = sum(ordered) / len(ordered) if ordered else None
    return {"count": len(ordered), "mean": mean, "p10": stats.quantile(ordered, 0.1),
            "p25": stats.quantile(ordered, 0.25), "median": stats.quantile(ordered, 0.5),
            "p75": stats.quantile(ordered, 0.75), "p90": stats.quantile(ordered, 0.9),
            "max": ordered[-1] if ordered else None}


def histogram(samples, value_name):
    """Counts of each value in each sample: the whole distribution behind a box plot."""
    table = []
    for key, values in _ordered(samples.items()):
        counts = defaultdict(int)
        for v in values:
            counts[v] += 1
        for value in sorted(counts):
            row = dict(zip(("policy", "level", "side"), key))
            row.update({value_name: value, "count": counts[value]})
            table.append(row)
    return table


# What a finished match of a run was, in Tally.outcomes: its number is its place in the run's list.
UNFINISHED, LOST, WON = 0, 1, 2
_COUNTS = ("favoured_draws_computer", "favoured_draws_player", "koikoi_computer", "koikoi_player")


class Tally:
    """What the report's tables need of the rounds, added up run by run, so the rounds themselves
    can go once they are counted: counts, the samples behind the distributions, and each run's
    match results in order (for pairing a run with its twin without a help). Tallies of different
    runs merge; every field pickles, so runs can be counted in other processes."""

    def __init__(self):
        self.win = {}          # (policy, char_no, level) -> [rounds, won, lost, drawn, matches, matches won]
        self.mon = defaultdict(list)      # (policy, level, "won"|"lost") -> mon of each decided round
        self.length = defaultdict(list)   # (policy, level) -> rounds of each finished match
        self.yaku_rounds = defaultdict(int)   # (policy, level) -> rounds
        self.yaku_made = defaultdict(int)     # (policy, level, side, yaku) -> rounds with it
        self.rig = {}          # (policy, level) -> [rounds, per lever: rounds with it, per count: sum]
        self.rig_effect = {}   # (policy, level, lever) -> [with, won with, without, won without]
        self.exp_match = defaultdict(list)    # (policy, level) -> experience of each finished match
        self.exp_round = defaultdict(int)     # (policy, level) -> experience of those matches' rounds
        self.exp_rounds = defaultdict(int)    # (policy, level) -> how many rounds that was
        self.outcomes = {}     # (policy, char_no, level, without) -> bytearray, a result per match number
        self.rounds_read = 0   # every round counted, with or without a help

    def add(self, rounds):
        """The rounds of one run (one source). Runs without a help only give their match results."""
        self.rounds_read += len(rounds)
        matches = matches_of(rounds)
        for m in matches:
            results = self.outcomes.setdefault((m["policy"], m["char_no"], m["level"], m["without"]), bytearray())
            if len(results) <= m["match"]:
                results.extend(bytes(m["match"] + 1 - len(results)))
            results[m["match"]] = WON if m["player_won"] else LOST
        rounds = [r for r in rounds if r.get("without") is None]
        matches = [m for m in matches if m["without"] is None]
        for r in rounds:
            self._add_round(r)
        for m in matches:
            key = (m["policy"], m["level"])
            win = self.win.setdefault((m["policy"], m["char_no"], m["level"]), [0] * 6)
            win[4] += 1
            win[5] += int(m["player_won"])
            self.length[key].append(len(m["rounds"]))
            self.exp_match[key].append(sum(r["exp"] for r in m["rounds"]))
            self.exp_round[key] += sum(r["exp"] for r in m["rounds"])
            self.exp_rounds[key] += len(m["rounds"])

    def _add_round(self, r):
        policy, level = r["policy"], r["level"]
        win = self.win.setdefault((policy, r["char_no"], level), [0] * 6)
        win[0] += 1
        win[{"player": 1, "computer": 2}.get(r["result"], 3)] += 1
        if r["result"] in SIDES:
            self.mon[(policy, level, "won" if r["result"] == "player" else "lost")].append(r["points"])
        self.yaku_rounds[(policy, level)] += 1
        for side in SIDES:
            for name in set(r.get("yaku_" + side, [])):
                self.yaku_made[(policy, level, side, name)] += 1
        rig = self.rig.setdefault((policy, level), [0] * (1 + len(LEVERS) + len(_COUNTS)))
        rig[0] += 1
        won = r["result"] == "player"
        for i, (name, _, has) in enumerate(LEVERS):
            came_up = has(r)
            rig[1 + i] += int(came_up)
            effect = self.rig_effect.setdefault((policy, level, name), [0, 0, 0, 0])
            effect[0 if came_up else 2] += 1
            effect[1 if came_up else 3] += int(won)
        for i, count in enumerate(_COUNTS):
            rig[1 + len(LEVERS) + i] += r[count]

    def merge(self, other):
        for mine, theirs in ((self.win, other.win), (self.rig, other.rig), (self.rig_effect, other.rig_effect)):
            for key, counts in theirs.items():
                kept = mine.setdefault(key, [0] * len(counts))
                for i, c in enumerate(counts):
                    kept[i] += c
        for mine, theirs in ((self.mon, other.mon), (self.length, other.length), (self.exp_match, other.exp_match)):
            for key, values in theirs.items():
                mine[key].extend(values)
        for mine, theirs in ((self.yaku_rounds, other.yaku_rounds), (self.yaku_made, other.yaku_made),
                             (self.exp_round, other.exp_round), (self.exp_rounds, other.exp_rounds)):
            for key, n in theirs.items():
                mine[key] += n
        self.outcomes.update(other.outcomes)
        self.rounds_read += other.rounds_read
        return self

    # The tables.

    def win_rates(self):
        """Match and round win rates per policy, opponent and level, with Wilson intervals."""
        table = []
        for (policy, char_no, level), (rounds, won, lost, drawn, matches, matches_won) in _ordered(self.win.items()):
            row = {"policy": policy, "char_no": char_no, "level": level, "matches": matches,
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
            mean, low, high = stats.mean_interval(values)
            row = {"policy": key[0], "level": key[1], "matches": len(values), "exp_per_match": mean,
                   "exp_ci_low": low, "exp_ci_high": high,
                   "exp_per_round": self.exp_round[key] / self.exp_rounds[key]}
            spread = matches_to_reach(values, list(needed.values()))
            for target in PLAYER_LEVELS:
                row["matches_to_level_%d" % target] = needed[target] / mean if mean else None
                row["matches_to_level_%d_median" % target], row["matches_to_level_%d_p90" % target] = \
                    spread[needed[target]]
            table.append(row)
        return table

    def help_effects(self):
        """What each help is worth: the player's match win rate with the help minus without it, over
        matches paired by opponent, level and match number (the same seed played both ways), with the
        95 % interval of a paired difference. Two tables: by level over every opponent, and by opponent."""
        pooled = defaultdict(lambda: ([], [0, 0]))
        by_opponent = defaultdict(lambda: ([], [0, 0]))
        for (policy, char_no, level, without), results in sorted(self.outcomes.items(), key=lambda i: str(i[0])):
            if without is None:
                continue
            base = self.outcomes.get((policy, char_no, level, None), bytearray())
            for number in range(1, min(len(base), len(results))):
                if base[number] == UNFINISHED or results[number] == UNFINISHED:
                    continue
                with_help, without_help = int(base[number] == WON), int(results[number] == WON)
                for groups, group in ((pooled, (policy, without, level)),
                                      (by_opponent, (policy, without, level, char_no))):
                    diffs, wins = groups[group]
                    diffs.append(with_help - without_help)
                    wins[0] += with_help
                    wins[1] += without_help

        def ordered(groups, names):
            def key(item):
                k = item[0]
                return (POLICIES.index(k[0]) if k[0] in POLICIES else len(POLICIES), k[0],
                        HELPS.index(k[1]) if k[1] in HELPS else len(HELPS), k[1]) + tuple(k[2:])
            return [{**dict(zip(names, k)), **_paired_row(diffs, *wins)}
                    for k, (diffs, wins) in sorted(groups.items(), key=key)]

        return (ordered(pooled, ("policy", "help", "level")),
                ordered(by_opponent, ("policy", "help", "level", "char_no")))

    def tables(self):
        """Every table of the report, by its CSV name. Runs played without a help only feed the
        what-if tables; every other table is the game as it is."""
        effects, effects_by_opponent = self.help_effects()
        return {
            "win_rates": self.win_rates(),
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
        }


# Up to this many matches the distribution is drawn by resampling; beyond, the renewal theorem's
# normal approximation is exact enough and does not take millions of draws.
SIMULATED_MATCHES = 2000
Z90 = 1.2815515655446004  # one-sided 90 %


def matches_to_reach(exp_per_match, targets, draws=400, seed=1):
    """The matches a new store needs to earn each target's experience, as a distribution: a
    target -> (median, 90th percentile) dict. Matches are taken at random from the ones played
    until their experience adds up; each walk passes every target in turn. Nothing is known
    (None, None) when no match earned experience."""
    values = [v for v in exp_per_match if v is not None]
    mean = sum(values) / len(values) if values else 0
    if mean <= 0:
        return {t: (None, None) for t in targets}
    variance = sum(v * v for v in values) / len(values) - mean * mean
    found = {}
    walked = sorted(t for t in targets if t / mean <= SIMULATED_MATCHES)
    if walked:
        rng = random.Random(seed)
        counts = {t: [] for t in walked}
        for _ in range(draws):
            total, count = 0, 0
            for target in walked:
                while total < target:
                    total += rng.choice(values)
                    count += 1
                counts[target].append(count)
        for target, seen in counts.items():
            seen.sort()
            found[target] = (stats.quantile(seen, 0.5), stats.quantile(seen, 0.9))
    for target in targets:
        if target not in found:
            centre = target / mean
            spread = math.sqrt(max(0.0, target * variance / mean ** 3))
            found[target] = (centre, centre + Z90 * spread)
    return found


def _paired_row(diffs, won_with, won_without):
    n = len(diffs)
    effect, low, high = stats.mean_interval(diffs)
    return {"pairs": n, "won_with_help": won_with, "won_without_help": won_without,
            "win_rate_with_help": won_with / n if n else None, "win_rate_without_help": won_without / n if n else None,
            "effect": effect, "effect_ci_low": low, "effect_ci_high": high}


def tally_rounds(rounds):
    """A tally of rounds from any number of runs, each run counted by itself."""
    by_source = defaultdict(list)
    for r in rounds:
        by_source[r["source"]].append(r)
    tally = Tally()
    for source in sorted(by_source, key=str):
        run = Tally()
        run.add(by_source[source])
        tally.merge(run)
    return tally


def tally_file(path, policy, source=None, without=None):
    """One run's file counted: (tally, lines that could not be read)."""
    rounds, bad = read_file(path, policy, source, without)
    tally = Tally()
    tally.add(rounds)
    return tally, bad


def all_tables(rounds):
    """Every table of the report, by its CSV name, from rounds of any number of runs."""
    return tally_rounds(rounds).tables()
