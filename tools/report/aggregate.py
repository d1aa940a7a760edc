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


def win_rates(rounds):
    """Match and round win rates per policy, opponent and level, with Wilson intervals."""
    by_key = defaultdict(lambda: {"rounds": 0, "won": 0, "lost": 0, "drawn": 0, "matches": 0, "matches_won": 0})
    for r in rounds:
        row = by_key[(r["policy"], r["char_no"], r["level"])]
        row["rounds"] += 1
        row[{"player": "won", "computer": "lost"}.get(r["result"], "drawn")] += 1
    for m in matches_of(rounds):
        row = by_key[(m["policy"], m["char_no"], m["level"])]
        row["matches"] += 1
        row["matches_won"] += int(m["player_won"])
    table = []
    for (policy, char_no, level), c in _ordered(by_key.items()):
        row = {"policy": policy, "char_no": char_no, "level": level, "matches": c["matches"],
               "matches_won": c["matches_won"]}
        row.update(_rate_columns("match_win_", c["matches_won"], c["matches"]))
        row.update({"rounds": c["rounds"], "rounds_won": c["won"], "rounds_lost": c["lost"],
                    "rounds_drawn": c["drawn"]})
        row.update(_rate_columns("round_win_", c["won"], c["rounds"]))
        table.append(row)
    return table


def _summary(values):
    ordered = sorted(values)
    mean = sum(ordered) / len(ordered) if ordered else None
    return {"count": len(ordered), "mean": mean, "p10": stats.quantile(ordered, 0.1),
            "p25": stats.quantile(ordered, 0.25), "median": stats.quantile(ordered, 0.5),
            "p75": stats.quantile(ordered, 0.75), "p90": stats.quantile(ordered, 0.9),
            "max": ordered[-1] if ordered else None}


def mon_samples(rounds):
    """Mon the player won and lost in each decided round, by (policy, level, 'won'|'lost')."""
    samples = defaultdict(list)
    for r in rounds:
        if r["result"] in SIDES:
            samples[(r["policy"], r["level"], "won" if r["result"] == "player" else "lost")].append(r["points"])
    return samples


def mon_per_round(rounds):
    table = []
    for (policy, level, side), values in _ordered(mon_samples(rounds).items()):
        table.append({"policy": policy, "level": level, "side": side, **_summary(values)})
    return table


def length_samples(rounds):
    """Rounds per finished match, draws included, by (policy, level)."""
    samples = defaultdict(list)
    for m in matches_of(rounds):
        samples[(m["policy"], m["level"])].append(len(m["rounds"]))
    return samples


def match_length(rounds):
    return [{"policy": policy, "level": level, **_summary(values)}
            for (policy, level), values in _ordered(length_samples(rounds).items())]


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


def yaku_rates(rounds):
    """How often each side held each yaku at the end of a round, per policy and level."""
    totals = defaultdict(int)
    made = defaultdict(int)
    for r in rounds:
        totals[(r["policy"], r["level"])] += 1
        for side in SIDES:
            for name in set(r.get("yaku_" + side, [])):
                made[(r["policy"], r["level"], side, name)] += 1
    table = []
    for (policy, level), n in _ordered(totals.items()):
        for side in SIDES:
            for index, name in enumerate(YAKU):
                k = made[(policy, level, side, name)]
                table.append({"policy": policy, "level": level, "side": side, "yaku_index": index, "yaku": name,
                              "rounds": n, "made": k, "rate": k / n})
    return table


def _by_policy_and_level(rounds):
    grouped = defaultdict(list)
    for r in rounds:
        grouped[(r["policy"], r["level"])].append(r)
    return _ordered(grouped.items())


def rig_use(rounds):
    """Per policy and level: how often each lever came up, and the mean counts per round."""
    table = []
    for (policy, level), played in _by_policy_and_level(rounds):
        n = len(played)
        row = {"policy": policy, "level": level, "rounds": n}
        for name, _, has in LEVERS:
            row[name + "_rounds"] = sum(1 for r in played if has(r))
            row[name + "_share"] = row[name + "_rounds"] / n
        for count in ("favoured_draws_computer", "favoured_draws_player", "koikoi_computer", "koikoi_player"):
            row[count + "_per_round"] = sum(r[count] for r in played) / n
        table.append(row)
    return table


def rig_effect(rounds):
    """The player's round win rate in rounds with and without each lever, and their difference."""
    table = []
    for (policy, level), played in _by_policy_and_level(rounds):
        for name, meaning, has in LEVERS:
            with_it = [r for r in played if has(r)]
            without = [r for r in played if not has(r)]
            k1 = sum(1 for r in with_it if r["result"] == "player")
            k2 = sum(1 for r in without if r["result"] == "player")
            row = {"policy": policy, "level": level, "lever": name, "meaning": meaning,
                   "rounds_with": len(with_it), "won_with": k1}
            row.update(_rate_columns("win_with_", k1, len(with_it)))
            row.update({"rounds_without": len(without), "won_without": k2})
            row.update(_rate_columns("win_without_", k2, len(without)))
            d, low, high = stats.difference_interval(k1, len(with_it), k2, len(without))
            row.update({"difference": d, "difference_ci_low": low, "difference_ci_high": high})
            table.append(row)
    return table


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


def experience(rounds):
    """Experience per finished match and the matches a new store needs for player levels 10, 50, 100."""
    per_match = defaultdict(list)
    per_round = defaultdict(list)
    for m in matches_of(rounds):
        per_match[(m["policy"], m["level"])].append(sum(r["exp"] for r in m["rounds"]))
        per_round[(m["policy"], m["level"])].extend(r["exp"] for r in m["rounds"])
    table = []
    for key, values in _ordered(per_match.items()):
        mean, low, high = stats.mean_interval(values)
        row = {"policy": key[0], "level": key[1], "matches": len(values), "exp_per_match": mean,
               "exp_ci_low": low, "exp_ci_high": high,
               "exp_per_round": sum(per_round[key]) / len(per_round[key])}
        needed = {target: stats.experience_to_reach(target) for target in PLAYER_LEVELS}
        spread = matches_to_reach(values, list(needed.values()))
        for target in PLAYER_LEVELS:
            row["matches_to_level_%d" % target] = needed[target] / mean if mean else None
            row["matches_to_level_%d_median" % target], row["matches_to_level_%d_p90" % target] = spread[needed[target]]
        table.append(row)
    return table


def _paired_row(diffs, won_with, won_without):
    n = len(diffs)
    effect, low, high = stats.mean_interval(diffs)
    return {"pairs": n, "won_with_help": won_with, "won_without_help": won_without,
            "win_rate_with_help": won_with / n if n else None, "win_rate_without_help": won_without / n if n else None,
            "effect": effect, "effect_ci_low": low, "effect_ci_high": high}


def help_effects(rounds):
    """What each help is worth: the player's match win rate with the help minus without it, over
    matches paired by opponent, level and match number (the same seed played both ways), with the
    95 % interval of a paired difference. Two tables: by level over every opponent, and by opponent."""
    finished = matches_of(rounds)
    base = {(m["policy"], m["char_no"], m["level"], m["match"]): m["player_won"]
            for m in finished if m["without"] is None}
    pooled = defaultdict(lambda: ([], [0, 0]))
    by_opponent = defaultdict(lambda: ([], [0, 0]))
    for m in finished:
        if m["without"] is None:
            continue
        key = (m["policy"], m["char_no"], m["level"], m["match"])
        if key not in base:
            continue
        with_help, without_help = int(base[key]), int(m["player_won"])
        for groups, group in ((pooled, (m["policy"], m["without"], m["level"])),
                              (by_opponent, (m["policy"], m["without"], m["level"], m["char_no"]))):
            diffs, wins = groups[group]
            diffs.append(with_help - without_help)
            wins[0] += with_help
            wins[1] += without_help

    def ordered(groups, names):
        def key(item):
            k = item[0]
            return (POLICIES.index(k[0]) if k[0] in POLICIES else len(POLICIES), k[0],
                    HELPS.index(k[1]) if k[1] in HELPS else len(HELPS), k[1]) + tuple(k[2:])
        return [{**dict(zip(names, k)), **_paired_row(diffs, *wins)} for k, (diffs, wins) in sorted(groups.items(), key=key)]

    return (ordered(pooled, ("policy", "help", "level")),
            ordered(by_opponent, ("policy", "help", "level", "char_no")))


def all_tables(rounds):
    """Every table of the report, by its CSV name. Runs played without a help only feed the
    what-if tables; every other table is the game as it is."""
    effects, effects_by_opponent = help_effects(rounds)
    rounds = [r for r in rounds if r.get("without") is None]
    return {
        "win_rates": win_rates(rounds),
        "mon_per_round": mon_per_round(rounds),
        "mon_per_round_counts": histogram(mon_samples(rounds), "mon"),
        "match_length": match_length(rounds),
        "match_length_counts": histogram(length_samples(rounds), "rounds"),
        "yaku": yaku_rates(rounds),
        "rig_use": rig_use(rounds),
        "rig_effect": rig_effect(rounds),
        "help_effect": effects,
        "help_effect_by_opponent": effects_by_opponent,
        "experience": experience(rounds),
    }
