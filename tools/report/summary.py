"""The report's words on the terminal and on the page: per level the player's win rate with its
interval and the help that matters most, and which opponents were pooled."""
from collections import defaultdict

from . import aggregate, stats

# Every match of the report's runs starts from a stated player level (and with it the purse of
# level + 19 mon); the progression alone is measured on stores that level up freely.
PLAYER_LEVEL_TEXT = "%d at the start of every match (the purse of %d mon it gives), whatever the matches before earned"
FREE_PLAYER_LEVEL_TEXT = "as each run's own store grew, from a new store (player level 1) in every run"


def player_level_text(player_level):
    """The player level of a set of runs, in words; 0 for runs whose player levelled up freely."""
    return PLAYER_LEVEL_TEXT % (player_level, player_level + 19) if player_level else FREE_PLAYER_LEVEL_TEXT


def pools_text(pools, probe_matches):
    """How the opponents were pooled, in words."""
    groups = defaultdict(list)
    for char_no, pool in sorted(pools.items()):
        groups[pool].append(char_no)
    shared = ["+".join(str(c) for c in members) for members in groups.values() if len(members) > 1]
    how = ("every opponent played %d matches at each level from the same seed (koi-koi random, every help on); "
           "opponents whose counts came out identical, apart from their number, play by the same rules"
           % probe_matches)
    if not shared:
        return "none: no two opponents played alike (%s)" % how
    alone = " (the others alone, their rules differ)" if len(shared) < len(groups) else ""
    return "%s pooled into one line%s (%s)" % ("; ".join(shared), alone, how)


def strongest_help(effects, policy, level):
    """The help whose paired difference is largest in size at the level, or None."""
    rows = [r for r in effects if r["policy"] == policy and r["level"] == level and r["effect"] is not None]
    return max(rows, key=lambda r: abs(r["effect"]), default=None)


def lines(tables, pools, player_level=0):
    """The summary as lines of text: per koi-koi policy and level, over every opponent."""
    win = defaultdict(lambda: [0, 0])
    for row in tables["win_rates"]:
        kept = win[(row["policy"], row["level"])]
        kept[0] += row["matches"]
        kept[1] += row["matches_won"]
    out = ["", "Summary (player level: %s; every opponent pooled)" % player_level_text(player_level)]
    for policy in aggregate.POLICIES:
        levels = sorted(level for p, level in win if p == policy)
        if not levels:
            continue
        out.append("koi-koi %s" % policy)
        out.append("  level  player's match win rate (95 %)   help that matters most: with - without (95 %)")
        for level in levels:
            matches, won = win[(policy, level)]
            rate, low, high = stats.wilson(won, matches)
            text = "  %5d  %5.1f %% (%5.1f-%5.1f), %6d matches" % (level, 100 * rate, 100 * low, 100 * high, matches)
            best = strongest_help(tables["help_effect"], policy, level)
            if best:
                text += "   %-22s %+6.1f pts (%+.1f to %+.1f): %.1f %% with, %.1f %% without" % (
                    best["help"], 100 * best["effect"], 100 * best["effect_ci_low"], 100 * best["effect_ci_high"],
                    100 * best["win_rate_with_help"], 100 * best["win_rate_without_help"])
            out.append(text)
    return out


def print_summary(tables, pools, stream, player_level=0):
    stream.write("\n".join(lines(tables, pools, player_level)) + "\n")
    stream.flush()
