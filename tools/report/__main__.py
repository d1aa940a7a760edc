"""./run report [--matches N] [--jobs N] [--seed S] [--engine rules|scene] [--out DIR]: the balance report."""
import argparse
import datetime
import multiprocessing
import random
import signal
import subprocess
import sys
import time
from pathlib import Path

from . import aggregate, page, runs, stats

ROOT = Path(__file__).resolve().parents[2]
HALF_WIDTH = 0.02  # the match win rate's 95 % interval at the default number of matches


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("expected 1 or more, got %s" % text)
    return value


def seed_value(text):
    value = int(text)
    if value < 0:
        raise argparse.ArgumentTypeError("expected a non-negative whole number, got %s" % text)
    return value


def parse(argv):
    default_matches = stats.trials_for_half_width(HALF_WIDTH)
    p = argparse.ArgumentParser(prog="./run report", description="Plays every opponent of the content pack's "
                                "seasons at every level with each koi-koi policy and writes DIR/index.html.")
    p.add_argument("--matches", type=positive, default=default_matches,
                   help="matches per opponent, level and koi-koi policy (default %d: a +-2 %% interval at 95 %%)"
                   % default_matches)
    p.add_argument("--jobs", type=positive, default=runs.default_jobs(),
                   help="simulator processes at once (default: the number of cores, %d)" % runs.default_jobs())
    p.add_argument("--seed", type=seed_value, default=None, help="run i plays with seed S + i (default: random)")
    p.add_argument("--engine", choices=("rules", "scene"), default="rules",
                   help="play the match model alone (rules, the default) or through the match scene (scene), "
                   "to check one against the other")
    p.add_argument("--out", type=Path, default=ROOT / "build" / "report", help="where the page goes (build/report)")
    p.add_argument("--replot", action="store_true",
                   help="draw the page again from the JSON lines already in DIR/runs, without playing")
    p.add_argument("--sim", type=Path, default=ROOT / "build" / "bin" / "yumegatari-sim", help=argparse.SUPPRESS)
    p.add_argument("--resources", type=Path, default=ROOT / "build" / "content", help=argparse.SUPPRESS)
    return p.parse_args(argv)


def version():
    try:
        done = subprocess.run(["git", "-C", str(ROOT), "describe", "--always", "--dirty", "--tags"],
                              capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.SubprocessError):
        return "unknown"
    return done.stdout.strip() or "unknown"


def sections(tables):
    def preview(name, *summed):
        return [(name, tables[name], summed)]

    return [
        {"id": "win", "title": "Win rates", "image": "win_rates.png",
         "tables": preview("win_rates", "matches", "matches_won", "rounds", "rounds_won", "rounds_lost",
                           "rounds_drawn"),
         "text": "The player's match and round win rates at each level, one line per opponent, with 95 % Wilson "
                 "intervals. A match is won when the opponent's purse is empty; draws count as rounds not won."},
        {"id": "help", "title": "What each help is worth", "image": "help_effect.png",
         "tables": preview("help_effect", "pairs", "won_with_help", "won_without_help"),
         "more": [("help_effect_by_opponent", tables["help_effect_by_opponent"], "The same for each opponent"),
                  ("rig_effect", tables["rig_effect"], "Observed differences between rounds where a help came "
                   "up and rounds where it did not (not an effect: a koi-koi call, for one, only comes after a "
                   "yaku)")],
         "text": "Every run was played twice from the same seed: once as the game is, once with one help turned "
                 "off at its source (the simulator's --without switch), nothing else changed, and its matches "
                 "are paired by their number (the two share their first deal; once the help changes a draw "
                 "their random streams part, which the interval, worked out from the differences themselves, "
                 "takes into account). The chart shows "
                 "the player's match win rate with the help minus without it, over every opponent at the level, "
                 "in percentage points, with the 95 % interval of a paired difference (normal approximation). "
                 "Above zero the help favours the player on balance, below zero the computer. rigged-deal: the "
                 "deal hands nobody brights or a set (at the low levels it is the player who is handed brights); "
                 "favoured-draws: neither side's draw from the stock looks for a match; computer-koikoi-bonus: "
                 "the computer's koi-koi call earns it no favoured draw; lucky-draw: capturing card 123 earns "
                 "the player no lucky round; catch-up: the computer never plays catch-up when behind."},
        {"id": "rig", "title": "When each help comes up", "image": "rig_use.png", "tables": preview("rig_use", "rounds"),
         "text": "How often each help came up: a rigged deal (the computer was handed brights or a three-card "
                 "set), the computer's favoured draws from the stock, its koi-koi calls; and, for comparison, the "
                 "player's brights in the deal, the player's favoured draws and the player's koi-koi calls."},
        {"id": "mon", "title": "Mon per round", "image": "mon_per_round.png",
         "tables": preview("mon_per_round", "count"),
         "more": [("mon_per_round_counts", tables["mon_per_round_counts"], "The whole distribution")],
         "text": "The mon moved by each decided round: won by the player (green) or lost by the player (red). "
                 "Boxes are the quartiles, whiskers 1.5 times the box, dots the rounds beyond."},
        {"id": "length", "title": "Match length", "image": "match_length.png",
         "tables": preview("match_length", "count"),
         "more": [("match_length_counts", tables["match_length_counts"], "The whole distribution")],
         "text": "Rounds per finished match, drawn rounds included."},
        {"id": "yaku", "title": "Yaku made", "image": "yaku.png", "tables": preview("yaku", "made"),
         "text": "The share of rounds in which each side held each yaku in its captured cards at the end of the "
                 "round (the winner's score, or yaku a side played on with by calling koi-koi). Every panel "
                 "shares one colour scale."},
        {"id": "exp", "title": "Experience", "image": "experience.png", "tables": preview("experience", "matches"),
         "text": "Experience earned per finished match (95 % interval of the mean), and the matches a new store "
                 "(player level 1) needs to reach player levels 10, 50 and 100 at that pace, from the level table: "
                 "the median and the 90th percentile over many stores made up of the matches played, drawn at "
                 "random (beyond 2,000 matches, the normal approximation of that count). Purses grow with the "
                 "player's level, so later matches last longer and earn more: read the counts for high levels "
                 "as upper bounds."},
    ]


def main(argv=None):
    args = parse(sys.argv[1:] if argv is None else argv)
    # A terminated report stops its simulators on the way out, as Ctrl-C does.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    try:
        from . import charts
    except ImportError as error:
        print("report: matplotlib is missing (%s); ./run setup installs python3-matplotlib" % error, file=sys.stderr)
        return 1
    if not args.replot and not args.sim.is_file():
        print("report: no simulator at %s; build first (./run build)" % args.sim, file=sys.stderr)
        return 1
    chars = runs.opponents(args.resources)
    if not chars:
        print("report: no opponents in the season files of %s" % args.resources, file=sys.stderr)
        return 1
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 32)
    run_dir = args.out / "runs"
    run_dir.mkdir(parents=True, exist_ok=True)
    plan = runs.plan([c for c, _ in chars], args.matches, seed, run_dir)
    print("report: %d opponents x %d levels x %d koi-koi policies, as the game is and without each of %d helps, "
          "%d matches each, on the %s engine, %d at once, seed %d"
          % (len(chars), len(runs.LEVELS), len(runs.POLICIES), len(aggregate.HELPS), args.matches, args.engine,
             args.jobs, seed), file=sys.stderr)
    started = time.monotonic()
    if args.replot:
        for run in plan:
            run.status = 0 if run.jsonl.exists() else None
    else:
        runs.play(plan, args.sim, args.resources, args.engine, args.jobs, runs.Progress(len(plan) * args.matches))
    play_seconds = time.monotonic() - started

    # Each run is counted by itself, several at once, and only its counts are kept.
    counted = [run for run in plan if run.status == 0 and run.jsonl.exists()]
    failed = [r.name for r in plan if r.status != 0]
    with multiprocessing.Pool(min(args.jobs, max(1, len(counted)))) as pool:
        tallies = pool.starmap(aggregate.tally_file,
                               [(run.jsonl, run.policy, run.name, run.without) for run in counted], chunksize=4)
    tally, bad = aggregate.Tally(), 0
    for run_tally, skipped in tallies:
        tally.merge(run_tally)
        bad += skipped
    tables = tally.tables()
    for name, table in tables.items():
        page.write_csv(args.out / (name + ".csv"), table)
    page.write_csv(args.out / "runs.csv", [{"run": r.name, "char_no": r.char_no, "level": r.level,
                                            "koikoi": r.policy, "without": r.without or "", "seed": r.seed,
                                            "matches": r.matches,
                                            "status": r.status, "summary": r.summary} for r in plan])

    names = dict(chars)
    charts.win_rates(tables["win_rates"], names, args.out / "win_rates.png")
    charts.mon_per_round(tally.mon, args.out / "mon_per_round.png")
    charts.match_length(tally.length, args.out / "match_length.png")
    charts.yaku(tables["yaku"], args.out / "yaku.png")
    charts.rig_use(tables["rig_use"], args.out / "rig_use.png")
    charts.help_effect(tables["help_effect"], args.out / "help_effect.png")
    charts.experience(tables["experience"], args.out / "experience.png")

    made = [
        ("version", version()),
        ("made", datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")),
        ("seed", "%d (run i plays with seed %d + i; see runs.csv)" % (seed, seed)),
        ("matches", "%d per opponent, level and koi-koi policy; %d runs, %d rounds in all"
         % (args.matches, len(plan), tally.rounds_read)),
        ("opponents", ", ".join("%d %s" % c for c in chars)),
        ("player", "the %s bot, koi-koi policies %s" % (runs.BOT, ", ".join(runs.POLICIES))),
        ("engine", "%s: %s" % (args.engine, "the match model alone, no scene" if args.engine == "rules"
                                else "the real match scene on the headless engine")),
        ("simulator", "%s --engine %s --step event, from a new store in every run, %d processes at once"
         % (args.sim.name, args.engine, args.jobs)),
        ("time", "drawn again from the JSON lines in %s (--replot): seed and matches as given then"
         % run_dir if args.replot else "%.0f s of play (%s)" % (play_seconds, runs.duration(play_seconds))),
        ("command", "./run report --matches %d --jobs %d --seed %d --engine %s"
         % (args.matches, args.jobs, seed, args.engine)),
    ]
    if bad:
        made.append(("unreadable lines", "%d JSON lines could not be read and were skipped" % bad))
    page.write_page(args.out / "index.html", made, sections(tables), failed)
    print("report: %s written in %.0f s" % (args.out / "index.html", time.monotonic() - started), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
