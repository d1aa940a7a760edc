"""./run report [--matches N] [--jobs N] [--seed S] [--engine rules|scene] [--out DIR]: the balance report."""
import argparse
import datetime
import json
import multiprocessing
import random
import signal
import subprocess
import sys
import time
from pathlib import Path

from . import aggregate, page, runs, stats, summary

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
    p.add_argument("--matches", type=positive, default=None,
                   help="matches per opponent, level and koi-koi policy (default %d: a +-2 %% interval at 95 %%)"
                   % default_matches)
    p.add_argument("--jobs", type=positive, default=runs.default_jobs(),
                   help="simulator processes at once (default: the cores this process may use, %d)"
                   % runs.default_jobs())
    p.add_argument("--seed", type=seed_value, default=None, help="run i plays with seed S + i (default: random)")
    p.add_argument("--engine", choices=("rules", "scene"), default=None,
                   help="play the match model alone (rules, the default) or through the match scene (scene), "
                   "to check one against the other")
    p.add_argument("--out", type=Path, default=ROOT / "build" / "report", help="where the page goes (build/report)")
    again = p.add_mutually_exclusive_group()
    again.add_argument("--replot", action="store_true",
                       help="draw the page again from the record and counts in DIR, without playing; the seed, "
                       "sizes and options are the record's, and the record is left as it is")
    again.add_argument("--resume", action="store_true",
                       help="go on with the report in DIR, cut short: its seed, sizes and options are the "
                       "record's, the runs already complete are kept and the rest played")
    p.add_argument("--sim", type=Path, default=ROOT / "build" / "bin" / "yumegatari-sim", help=argparse.SUPPRESS)
    p.add_argument("--resources", type=Path, default=ROOT / "build" / "content", help=argparse.SUPPRESS)
    args = p.parse_args(argv)
    args.default_matches = default_matches
    return args


def version():
    try:
        done = subprocess.run(["git", "-C", str(ROOT), "describe", "--always", "--dirty", "--tags"],
                              capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.SubprocessError):
        return "unknown"
    return done.stdout.strip() or "unknown"


def sections(tables, player_level):
    """The page's sections for the runs at one player level; their tables, pictures and anchors
    carry the level in their names."""
    suffix = "_p%d" % player_level

    def preview(name, *summed):
        return [(name + suffix, tables[name], summed)]

    def more(name, what):
        return (name + suffix, tables[name], what)

    found = [
        {"id": "win", "title": "Win rates", "images": ["win_rates%s.png" % suffix],
         "tables": preview("win_rates", "matches", "matches_won", "rounds", "rounds_won", "rounds_lost",
                           "rounds_drawn"),
         "text": "The player's match and round win rates at each level, with 95 % Wilson intervals: one line "
                 "for each set of opponents that play by the same rules (see \"opponents pooled\" above), so "
                 "opponents whose rules are the same share one line and a second line appears only where the "
                 "rules differ. A match is won when the opponent's purse is empty; draws count as rounds not "
                 "won. Every match started from a player at level " + str(player_level) + "."},
        {"id": "help", "title": "What each help is worth",
         "images": ["help_effect_%s%s.png" % (policy, suffix) for policy in aggregate.POLICIES],
         "tables": preview("help_effect", "pairs", "won_with_help", "won_without_help") +
         preview("twins", "rounds", "rounds_alike"),
         "more": [more("help_effect_by_opponent", "The same for each opponent"),
                  more("rig_effect", "Observed differences between rounds where a help came "
                   "up and rounds where it did not (not an effect: a koi-koi call, for one, only comes after a "
                   "yaku)")],
         "text": "Every run was played twice from the same seed: once as the game is, once with one help turned "
                 "off at its source (the simulator's --without switch), nothing else changed, and its matches "
                 "are paired by their number. Each round draws from a seed of its own (the run's seed, the match "
                 "and the round), so the twins play the very same round wherever the help did not come up in "
                 "it: the table twins says, per help and level, how many of the rounds the twins played alike "
                 "(from a fingerprint of each round); the interval is worked out from the differences themselves. Each help has a panel per koi-koi policy: above, the player's match win "
                 "rate with the help (solid) and without it (dashed), over every opponent at the level; below, "
                 "their difference in percentage points with the 95 % interval of a paired difference (normal "
                 "approximation), its value written beside each point. Above zero the help favours the player on balance, below zero the computer. Each side's help "
                 "is switched on its own. player-brights: the deal hands the player no brights (a fresh start, a "
                 "lucky round); computer-handicap: the deal hands the computer no set or brights by level (nor "
                 "catch-up's extra card); favoured-draws-player, favoured-draws-computer: that side's draw from "
                 "the stock never looks for a match; computer-koikoi-bonus: "
                 "the computer's koi-koi call earns it no favoured draw; lucky-draw: capturing card 123 earns "
                 "the player no lucky round; catch-up: the computer never plays catch-up when behind."},
        {"id": "rig", "title": "When each help comes up", "images": ["rig_use%s.png" % suffix], "tables": preview("rig_use", "rounds"),
         "text": "How often each help came up: a rigged deal (the computer was handed brights or a three-card "
                 "set), the computer's favoured draws from the stock, its koi-koi calls (red lines); and, for "
                 "comparison, the player's brights in the deal, the player's favoured draws and the player's "
                 "koi-koi calls (blue lines)."},
        {"id": "mon", "title": "Mon per round", "images": ["mon_per_round%s.png" % suffix],
         "tables": preview("mon_per_round", "count"),
         "more": [more("mon_per_round_counts", "The whole distribution")],
         "text": "The mon moved by each decided round: won by the player (blue) or lost by the player (red). "
                 "Boxes are the quartiles, whiskers 1.5 times the box, dots the rounds beyond."},
        {"id": "length", "title": "Match length", "images": ["match_length%s.png" % suffix],
         "tables": preview("match_length", "count"),
         "more": [more("match_length_counts", "The whole distribution")],
         "text": "Rounds per finished match, drawn rounds included."},
        {"id": "yaku", "title": "Yaku made", "images": ["yaku%s.png" % suffix], "tables": preview("yaku", "made"),
         "text": "The share of rounds in which each side held each yaku in its captured cards at the end of the "
                 "round (the winner's score, or yaku a side played on with by calling koi-koi). Every panel "
                 "shares one colour scale."},
        {"id": "exp", "title": "Experience", "images": ["experience%s.png" % suffix], "tables": preview("experience", "matches") + [("progression", tables["progression"], ("stores",))],

         "text": "Experience earned per finished match at this player level (95 % interval of the mean; the "
                 "table's matches_to_level columns are that pace alone, from the level table). Beside it, and in "
                 "the table progression, the matches new stores took to reach player levels 10, 50 and 100, "
                 "measured: every opponent, level and koi-koi policy played once more from a new store whose "
                 "player levelled up freely, and the match at whose end each store first held the level is "
                 "counted (median and 90th percentile over the stores; empty where fewer than half of them, "
                 "or fewer than a tenth for the 90th percentile, got there in the matches played)."},
    ]
    for s in found:
        s["id"] += suffix
        s["title"] += ", player level %d" % player_level
    return found


RECORD = "record.json"


def settings(args):
    """The seed, sizes and options of the report: given (or chosen) for a new one; the record's
    for --replot and --resume, where giving others is an error. (settings, error)."""
    record_path = args.out / RECORD
    if not (args.replot or args.resume):
        return {"seed": args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 32),
                "matches": args.matches or args.default_matches, "engine": args.engine or "rules",
                "opponents": None}, None
    try:
        with open(record_path, encoding="utf-8") as f:
            record = json.load(f)
        kept = {"seed": int(record["seed"]), "matches": int(record["matches"]), "engine": str(record["engine"]),
                "opponents": [(int(c), str(n)) for c, n in record["opponents"]], "record": record}
    except (OSError, ValueError, KeyError, TypeError) as error:
        return None, "no report to %s in %s (%s)" % ("replot" if args.replot else "resume", args.out, error)
    for name in ("seed", "matches", "engine"):
        given = getattr(args, name)
        if given is not None and given != kept[name]:
            return None, "--%s %s: the record in %s says %s" % (name, given, args.out, kept[name])
    return kept, None


def pools_of(plan):
    """Opponents with the same rules, from their probe runs (every opponent from the same seeds):
    char_no -> pool name. Opponents whose probe did not finish stand alone."""
    prints = {}
    for run in plan:
        if not run.probe:
            continue
        if run.status != 0:
            prints[run.char_no] = ("unknown", run.char_no)
            continue
        counts, _ = aggregate.read_counts(run.counts)
        prints[run.char_no] = prints.get(run.char_no, ()) + aggregate.fingerprint(counts)
    return aggregate.opponent_pools(prints)


def count(plan, jobs, player_level):
    """The counts of every finished run at one player level (0: the progression runs) added up, a
    few at once, with the progress on the terminal: (tally, runs whose counts could not be read). A
    run without a help is compared round by round with its twin as the game is."""
    counted = [run for run in plan if run.status == 0 and not run.probe and run.player_level == player_level]
    as_it_is = {(r.policy, r.char_no, r.level): r for r in counted if r.without is None}

    def job(run):
        twin = as_it_is.get((run.policy, run.char_no, run.level)) if run.without else None
        return (run.counts, run.policy, run.without, twin.counts if twin else None, player_level == 0)

    tally, unreadable = aggregate.Tally(), []
    progress = runs.Progress(len(counted), "runs counted at player level %d" % player_level if player_level
                             else "progression runs counted")
    with multiprocessing.Pool(max(1, min(jobs, len(counted)))) as pool:
        jobs_out = pool.imap(_count_one, [job(run) for run in counted], chunksize=8)
        for done, (run, result) in enumerate(zip(counted, jobs_out), start=1):
            if isinstance(result, str):
                unreadable.append(run.name)
                run.status = "unreadable"
                print("\nreport: %s: %s" % (run.name, result), file=sys.stderr)
            else:
                tally.merge(result)
            progress.show(done)
    progress.show(len(counted), final=True)
    return tally, unreadable


def _count_one(job):
    try:
        return aggregate.tally_file(*job)
    except aggregate.CountsError as error:
        return str(error)


def draw(tables, tally, names, pools, out, player_level):
    """Every chart of one player level, one after the other, each named on the terminal as it is
    drawn, each stating the player level."""
    from . import charts
    charts.state_player_level(player_level)
    suffix = "_p%d" % player_level
    steps = [("win_rates%s.png" % suffix, lambda p: charts.win_rates(tables["win_rates"], names, p)),
             ("mon_per_round%s.png" % suffix, lambda p: charts.mon_per_round(tally.mon, p)),
             ("match_length%s.png" % suffix, lambda p: charts.match_length(tally.length, p)),
             ("yaku%s.png" % suffix, lambda p: charts.yaku(tables["yaku"], p)),
             ("rig_use%s.png" % suffix, lambda p: charts.rig_use(tables["rig_use"], p)),
             ("experience%s.png" % suffix,
              lambda p: charts.experience(tables["experience"], tables["progression"], p))]
    for policy in aggregate.POLICIES:
        steps.append(("help_effect_%s%s.png" % (policy, suffix),
                      lambda p, policy=policy: charts.help_effect(tables["help_effect"], policy, p)))
    for i, (name, drawing) in enumerate(steps, start=1):
        print("report: drawing %d / %d: %s" % (i, len(steps), name), file=sys.stderr)
        drawing(out / name)


def main(argv=None):
    args = parse(sys.argv[1:] if argv is None else argv)
    # A terminated report stops its simulators on the way out, as Ctrl-C does.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    try:
        from . import charts  # noqa: F401  (matplotlib is needed before anything is played)
    except ImportError as error:
        print("report: matplotlib is missing (%s); ./run setup installs python3-matplotlib" % error, file=sys.stderr)
        return 1
    if not args.replot and not args.sim.is_file():
        print("report: no simulator at %s; build first (./run build)" % args.sim, file=sys.stderr)
        return 1
    chosen, error = settings(args)
    if error:
        print("report: " + error, file=sys.stderr)
        return 2
    seed, matches, engine = chosen["seed"], chosen["matches"], chosen["engine"]
    chars = chosen["opponents"] or runs.opponents(args.resources)
    if not chars:
        print("report: no opponents in the season files of %s" % args.resources, file=sys.stderr)
        return 1
    run_dir = args.out / "runs"
    run_dir.mkdir(parents=True, exist_ok=True)
    plan = runs.plan([c for c, _ in chars], matches, seed, run_dir)
    record = chosen.get("record") or {
        "seed": seed, "matches": matches, "engine": engine, "opponents": chars, "version": version(),
        "made": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), "jobs": args.jobs,
        "play_seconds": None, "complete": False}
    print("report: %d opponents x %d levels x %d koi-koi policies x player levels %s, as the game is and "
          "without each of %d helps, and levelling freely, %d matches each, on the %s engine, %d at once, seed %d"
          % (len(chars), len(runs.LEVELS), len(runs.POLICIES), ", ".join(map(str, runs.PLAYER_LEVELS)),
             len(aggregate.HELPS), matches, engine, args.jobs, seed), file=sys.stderr)
    started = time.monotonic()
    if args.replot:
        statuses = {r["run"]: r["status"] for r in record.get("runs", [])}
        for run in plan:
            run.status = 0 if statuses.get(run.name) == 0 and runs.finished(run) else statuses.get(run.name)
    else:
        kept = [run for run in plan if args.resume and runs.finished(run)]
        for run in kept:
            run.status = 0
        if not args.resume:
            # A new report: the record says what is being played before anything is, so a report
            # cut short can be resumed.
            runs.write_json_atomically(args.out / RECORD, record)
        to_play = [run for run in plan if run.status != 0]
        if kept:
            print("report: resuming: %d runs already complete, %d to play" % (len(kept), len(to_play)),
                  file=sys.stderr)
        total = sum(run.matches for run in plan)
        runs.play(to_play, args.sim, args.resources, engine, args.jobs, runs.Progress(total),
                  done_before=sum(run.matches for run in kept))
        record["play_seconds"] = (record.get("play_seconds") or 0) + time.monotonic() - started
        record["jobs"] = args.jobs
        record["runs"] = [run.record() for run in plan]
        record["complete"] = all(run.status == 0 for run in plan)
        runs.write_json_atomically(args.out / RECORD, record)
        page.write_csv(args.out / "runs.csv", record["runs"])

    pools = pools_of(plan)
    progression = count(plan, args.jobs, 0)[0].progression()
    page.write_csv(args.out / "progression.csv", progression)
    all_sections, all_tables, rounds_read = [], [], 0
    for player_level in runs.PLAYER_LEVELS:
        tally, _ = count(plan, args.jobs, player_level)
        rounds_read += tally.rounds_read
        # Every row says the player level it was played at.
        tables = {name: [{"player_level": player_level, **row} for row in table]
                  for name, table in tally.tables(pools).items()}
        for name, table in tables.items():
            page.write_csv(args.out / ("%s_p%d.csv" % (name, player_level)), table)
        tables["progression"] = progression
        draw(tables, tally, dict(chars), pools, args.out, player_level)
        all_sections += sections(tables, player_level)
        all_tables.append((player_level, tables))
    failed = [r.name for r in plan if r.status != 0]

    play_seconds = record.get("play_seconds") or 0
    made = [
        ("version", record["version"]),
        ("made", record["made"]),
        ("seed", "%d (run i plays with seed %d + i; see runs.csv)" % (seed, seed)),
        ("matches", "%d per opponent, level, koi-koi policy and player level; %d runs, %d rounds in all"
         % (matches, len(plan), rounds_read)),
        ("opponents", ", ".join("%d %s" % tuple(c) for c in chars)),
        ("opponents pooled", summary.pools_text(pools, runs.PROBE_MATCHES if matches > runs.PROBE_MATCHES else matches)),
        ("player", "the %s bot, koi-koi policies %s" % (runs.BOT, ", ".join(runs.POLICIES))),
        ("player level", "each section's runs held at one player level, %s: every match starts from a player "
         "who has just reached it (yumegatari-sim --player-level), and every chart and table says which; the "
         "progression alone from new stores levelling freely" % ", ".join(map(str, runs.PLAYER_LEVELS))),
        ("engine", "%s: %s" % (engine, "the match model alone, no scene" if engine == "rules"
                                else "the real match scene on the headless engine")),
        ("simulator", "%s --engine %s --step event --counts --player-level N, %d processes at once"
         % (args.sim.name, engine, record["jobs"])),
        ("time", "%.0f s of play (%s)" % (play_seconds, runs.duration(play_seconds))),
        ("command", "./run report --matches %d --seed %d --engine %s (--jobs changes nothing but the time)"
         % (matches, seed, engine)),
    ]
    page.write_page(args.out / "index.html", made, all_sections, failed)
    for player_level, tables in all_tables:
        summary.print_summary(tables, pools, sys.stderr, player_level)
    print("report: %s written in %.0f s" % (args.out / "index.html", time.monotonic() - started), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
