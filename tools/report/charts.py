"""The report's pictures, drawn with matplotlib off screen (Agg) from the aggregated tables."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend must be chosen first)

from . import aggregate, stats, summary  # noqa: E402

# The yaku names need a Japanese face; DejaVu covers the rest.
matplotlib.rcParams["font.family"] = ["DejaVu Sans", "IPAGothic", "IPAPGothic"]
matplotlib.rcParams["figure.dpi"] = 100
LEVEL_TICKS = list(range(1, 10))
# The player's lines are blue, the computer's red, on every chart.
SIDE_COLOURS = {"player": ("tab:blue", "#6baed6", "#08306b"), "computer": ("tab:red", "#fc9272", "#67000d")}
# Stated under every chart's title: the player level the charts being drawn were played at.
PLAYER_LEVEL = "player level: " + summary.FREE_PLAYER_LEVEL_TEXT


def state_player_level(player_level):
    """The player level the charts drawn from now on state (0: levelling freely)."""
    global PLAYER_LEVEL
    PLAYER_LEVEL = "player level: " + summary.player_level_text(player_level)


def _policies(table):
    return _present({row["policy"] for row in table})


def _present(policies):
    return [p for p in aggregate.POLICIES if p in policies] + sorted(policies - set(aggregate.POLICIES))


def _axes_row(count, height=4.2, width=5.2, rows=1):
    fig, axes = plt.subplots(rows, count, figsize=(width * count, height * rows), squeeze=False, sharey="row")
    return fig, axes


def _save(fig, path):
    fig.suptitle(PLAYER_LEVEL, fontsize=9, color="#555")
    if not fig.legends:
        fig.tight_layout(rect=(0, 0, 1, 0.95))
    # No time stamp in the file: the same counts draw the same bytes.
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def _shared_legend(fig, ax):
    """One legend under the panels, for lines every panel shares."""
    handles, labels = ax.get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=min(len(labels), 6), fontsize=8, frameon=False)
    fig.tight_layout(rect=(0, 0.08, 1, 0.95))


def _level_axis(ax):
    ax.set_xticks(LEVEL_TICKS)
    ax.set_xlabel("level")
    ax.grid(alpha=0.3)


def _errorbars(rows, key):
    """The interval around each rate, in percentage points."""
    return ([100 * (row[key + "rate"] - row[key + "ci_low"]) for row in rows],
            [100 * (row[key + "ci_high"] - row[key + "rate"]) for row in rows])


def win_rates(table, names, path):
    policies = _policies(table)
    fig, axes = _axes_row(len(policies), rows=2)
    for col, policy in enumerate(policies):
        rows = [r for r in table if r["policy"] == policy]
        for pool in sorted({r["opponents"] for r in rows}):
            line = sorted((r for r in rows if r["opponents"] == pool), key=lambda r: r["level"])
            members = [int(c) for c in pool.split("+")]
            label = ("%d %s" % (members[0], names.get(members[0], "")) if len(members) == 1
                     else "opponents %s (same rules, pooled)" % ", ".join(map(str, members)))
            for row_index, key in enumerate(("match_win_", "round_win_")):
                shown = [r for r in line if r[key + "rate"] is not None]
                axes[row_index][col].errorbar([r["level"] for r in shown], [100 * r[key + "rate"] for r in shown],
                                              yerr=_errorbars(shown, key), marker="o", ms=3, capsize=2,
                                              label=label)
        for row_index, what in enumerate(("match", "round")):
            ax = axes[row_index][col]
            ax.set_title("player's %s win rate, koi-koi %s" % (what, policy))
            ax.set_ylabel("% won")
            ax.set_ylim(0, 100)
            _level_axis(ax)
        axes[0][col].legend(fontsize=7, loc="best")
    _save(fig, path)


def _box_stats(counts):
    """A box plot's numbers from a value -> count histogram: the quartiles, whiskers at the last
    values within 1.5 boxes, and each distinct value beyond them once."""
    q1, med, q3 = (stats.histogram_quantile(counts, q) for q in (0.25, 0.5, 0.75))
    low, high = q1 - 1.5 * (q3 - q1), q3 + 1.5 * (q3 - q1)
    inside = [v for v in counts if low <= v <= high]
    return {"med": med, "q1": q1, "q3": q3, "whislo": min(inside, default=q1), "whishi": max(inside, default=q3),
            "fliers": sorted(v for v in counts if v < low or v > high)}


def _boxes(samples, path, title, ylabel, sides=None):
    policies = _present({k[0] for k in samples})
    fig, axes = _axes_row(max(1, len(policies)))
    for col, policy in enumerate(policies):
        ax = axes[0][col]
        groups = sides or [None]
        width = 0.8 / len(groups)
        for g, side in enumerate(groups):
            data, positions = [], []
            for level in LEVEL_TICKS:
                key = (policy, level, side) if side else (policy, level)
                if samples.get(key):
                    data.append(samples[key])
                    positions.append(level + (g - (len(groups) - 1) / 2) * width)
            if not data:
                continue
            parts = ax.bxp([_box_stats(h) for h in data], positions=positions, widths=width * 0.9,
                           patch_artist=True, showfliers=True, flierprops={"markersize": 2, "alpha": 0.4},
                           manage_ticks=False)
            colour = (SIDE_COLOURS["player"][0], SIDE_COLOURS["computer"][0])[g] if side else "tab:gray"
            for box in parts["boxes"]:
                box.set_facecolor(colour)
                box.set_alpha(0.6)
            if side:
                ax.plot([], [], color=colour, lw=6, alpha=0.6, label="mon %s by the player" % side)
        ax.set_title("%s, koi-koi %s" % (title, policy))
        ax.set_ylabel(ylabel)
        _level_axis(ax)
        if sides:
            ax.legend(fontsize=8)
    _save(fig, path)


def mon_per_round(samples, path):
    _boxes(samples, path, "mon per decided round", "mon", sides=["won", "lost"])


def match_length(samples, path):
    _boxes(samples, path, "match length", "rounds per match")


def yaku(table, path):
    policies = _policies(table)
    # One colour scale for every panel, so a colour means the same share wherever it stands.
    top = max([100 * r["rate"] for r in table] + [1])
    fig, axes = plt.subplots(2, len(policies), figsize=(5.6 * len(policies), 8.4), squeeze=False)
    image = None
    for col, policy in enumerate(policies):
        for row_index, side in enumerate(aggregate.SIDES):
            rows = [r for r in table if r["policy"] == policy and r["side"] == side]
            levels = sorted({r["level"] for r in rows})
            grid = [[0.0] * len(aggregate.YAKU) for _ in levels]
            for r in rows:
                grid[levels.index(r["level"])][r["yaku_index"]] = 100 * r["rate"]
            ax = axes[row_index][col]
            image = ax.imshow(grid, aspect="auto", cmap="viridis", vmin=0, vmax=top)
            for y, line in enumerate(grid):
                for x, value in enumerate(line):
                    ax.text(x, y, "%.0f" % value, ha="center", va="center", fontsize=6,
                            color="white" if value < 0.6 * top else "black")
            ax.set_xticks(range(len(aggregate.YAKU)))
            ax.set_xticklabels(aggregate.YAKU, rotation=60, fontsize=8)
            ax.set_yticks(range(len(levels)))
            ax.set_yticklabels(["L%d" % l for l in levels], fontsize=8)
            ax.set_title("%% of rounds the %s made it, koi-koi %s" % (side, policy), fontsize=10)
    fig.suptitle(PLAYER_LEVEL, fontsize=9, color="#555")
    fig.tight_layout(rect=(0, 0, 0.93, 0.95))
    if image is not None:
        bar = fig.colorbar(image, ax=axes.ravel().tolist(), shrink=0.6, pad=0.02)
        bar.set_label("% of rounds")
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def rig_use(table, path):
    policies = _policies(table)
    fig, axes = _axes_row(len(policies))
    for col, policy in enumerate(policies):
        rows = sorted((r for r in table if r["policy"] == policy), key=lambda r: r["level"])
        ax = axes[0][col]
        shade = {"player": 0, "computer": 0}
        for name, _, side in aggregate.LEVERS:
            colour = SIDE_COLOURS[side][shade[side]]
            style = ("-", "--", ":")[shade[side]]
            shade[side] += 1
            ax.plot([r["level"] for r in rows], [100 * r[name + "_share"] for r in rows], marker="o", ms=3,
                    color=colour, ls=style, label="%s's: %s" % (side, name.replace("_", " ")))
        ax.set_title("share of rounds with each help, koi-koi %s" % policy, fontsize=10)
        ax.set_ylabel("% of rounds")
        ax.set_ylim(0, 100)
        _level_axis(ax)
    _shared_legend(fig, axes[0][0])
    _save(fig, path)


def help_effect(table, policy, path):
    """What each help is worth at one koi-koi policy, a column per help: above, the player's match
    win rate with the help and without it; below, their paired difference with its interval, the
    value written beside each point."""
    helps = [h for h in aggregate.HELPS if any(r["help"] == h and r["policy"] == policy for r in table)] or \
        list(aggregate.HELPS)
    fig, axes = plt.subplots(2, len(helps), figsize=(4.2 * len(helps), 6.6), squeeze=False, sharex=True,
                             gridspec_kw={"height_ratios": (3, 2)})
    for col, name in enumerate(helps):
        rows = sorted((r for r in table if r["policy"] == policy and r["help"] == name and r["effect"] is not None),
                      key=lambda r: r["level"])
        rates, diff = axes[0][col], axes[1][col]
        levels = [r["level"] for r in rows]
        rates.plot(levels, [100 * r["win_rate_with_help"] for r in rows], marker="o", ms=3, color="tab:purple",
                   label="with the help")
        rates.plot(levels, [100 * r["win_rate_without_help"] for r in rows], marker="o", ms=3, ls="--",
                   color="tab:gray", label="without it")
        rates.set_title("%s, koi-koi %s" % (name, policy), fontsize=10)
        rates.set_ylim(0, 100)
        rates.grid(alpha=0.3)
        effects = [100 * r["effect"] for r in rows]
        diff.errorbar(levels, effects, yerr=([e - 100 * r["effect_ci_low"] for e, r in zip(effects, rows)],
                                             [100 * r["effect_ci_high"] - e for e, r in zip(effects, rows)]),
                      marker="o", ms=3, capsize=2, ls="-", lw=0.8, color="black")
        for x, y in zip(levels, effects):
            diff.annotate("%+.1f" % y, (x, y), textcoords="offset points", xytext=(4, 4), fontsize=6)
        diff.axhline(0, color="black", lw=0.6)
        _level_axis(diff)
        if col == 0:
            rates.set_ylabel("player's match win rate, %")
            diff.set_ylabel("with - without, points")
    _shared_legend(fig, axes[0][0])
    _save(fig, path)


def experience(table, progression, path):
    """Experience per match at the stated player level, and beside it the matches new stores
    levelling freely took to reach player levels 10, 50 and 100 (the progression runs)."""
    policies = _policies(table)
    fig, axes = plt.subplots(1, 2, figsize=(12, 4.4), squeeze=False)
    styles = {10: ":", 50: "--", 100: "-"}
    for policy in policies:
        rows = sorted((r for r in table if r["policy"] == policy), key=lambda r: r["level"])
        axes[0][0].errorbar([r["level"] for r in rows], [r["exp_per_match"] for r in rows],
                            yerr=([r["exp_per_match"] - r["exp_ci_low"] for r in rows],
                                  [r["exp_ci_high"] - r["exp_per_match"] for r in rows]),
                            marker="o", ms=3, capsize=2, label="koi-koi %s" % policy)
        colour = axes[0][0].lines[-1].get_color()
        reached = sorted((r for r in progression if r["policy"] == policy), key=lambda r: r["level"])
        for target in aggregate.PLAYER_LEVELS:
            median, p90 = "matches_to_level_%d_median" % target, "matches_to_level_%d_p90" % target
            shown = [r for r in reached if r[median]]
            axes[0][1].errorbar([r["level"] for r in shown], [r[median] for r in shown],
                                yerr=([0] * len(shown), [(r[p90] or r[median]) - r[median] for r in shown]),
                                ls=styles[target], marker="o", ms=3, capsize=2, color=colour,
                                label="level %d, koi-koi %s" % (target, policy))
    axes[0][0].set_title("experience per match")
    axes[0][0].set_ylabel("experience")
    axes[0][1].set_title("matches a new store took to reach a player level (levelling freely, measured): "
                         "median, bar to the 90th percentile", fontsize=8)
    axes[0][1].set_ylabel("matches")
    axes[0][1].set_yscale("log")
    for ax in axes[0]:
        _level_axis(ax)
        ax.legend(fontsize=7)
    _save(fig, path)
