"""What to play and playing it: one simulator process per opponent, level and koi-koi policy,
several at once, each counting its own rounds (yumegatari-sim --counts), with the progress on the
terminal."""
import json
import os
import plistlib
import re
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

from . import aggregate

POLICIES = aggregate.POLICIES
LEVELS = tuple(range(1, 10))
BOT = "greedy"
SEASON_FILE = re.compile(r"season_(\d+)\.plist$")
# The probe that finds opponents with the same rules: every opponent plays these matches at each
# level from one seed, with the koi-koi policy that takes every branch of the rules.
PROBE_POLICY = "random"
PROBE_MATCHES = 200
# The player levels every match of a run starts from (yumegatari-sim --player-level): a new
# player, a regular and a veteran. The progression runs (player level 0) let the player level up.
PLAYER_LEVELS = (1, 30, 100)


def opponents(content_dir):
    """The opponents of every season the content pack carries, in season and roster order."""
    data = Path(content_dir) / "data"
    found = []
    files = sorted((int(m.group(1)), p) for p in data.glob("season_*.plist") if (m := SEASON_FILE.search(p.name)))
    for _, path in files:
        try:
            with open(path, "rb") as f:
                season = plistlib.load(f)
        except (OSError, plistlib.InvalidFileException, ValueError) as error:
            print("report: %s cannot be read (%s); its opponents are left out" % (path, error), file=sys.stderr)
            continue
        for entry in season.get("char_list", []) if isinstance(season, dict) else []:
            if isinstance(entry, dict) and isinstance(entry.get("char_no"), int):
                found.append((entry["char_no"], str(entry.get("char_name", ""))))
    return found


@dataclass
class Run:
    index: int
    char_no: int
    level: int
    policy: str
    seed: int
    matches: int
    counts: Path
    without: str = None  # the help this run plays without; None for the game as it is
    probe: bool = False  # a run of the probe for opponents with the same rules
    player_level: int = 0  # every match starts from this player level; 0: it grows from a new store
    status: object = None  # 0 done; the simulator's exit status; "incomplete"; None not played
    summary: str = ""
    error: str = ""

    @property
    def name(self):
        base = "%s-%d-L%d" % (self.policy, self.char_no, self.level)
        if self.probe:
            return "probe-" + base
        base = ("p%d-" % self.player_level if self.player_level else "free-") + base
        return base + "-without-" + self.without if self.without else base

    def record(self):
        return {"run": self.name, "char_no": self.char_no, "level": self.level, "koikoi": self.policy,
                "without": self.without or "", "probe": int(self.probe), "player_level": self.player_level, "seed": self.seed, "matches": self.matches,
                "status": "" if self.status is None else self.status, "summary": self.summary}


def probe_seed(seed, level):
    """One seed per level for every opponent's probe, apart from the report's own runs."""
    return (seed ^ 0x70726f6265) + level


def plan(chars, matches, seed, out_dir, helps=aggregate.HELPS, player_levels=PLAYER_LEVELS):
    """Every run in a fixed order: the probe (every opponent from one seed per level); then for each
    player level the game as it is, run i with seed + i, so one seed repeats the whole report, and,
    for each help, the same runs with the same seeds and that help turned off, so each round has
    its twin without the help; last the game as it is from a new store levelling freely, for the
    progression."""
    runs = []
    for char_no in chars:
        for level in LEVELS:
            runs.append(Run(len(runs), char_no, level, PROBE_POLICY, probe_seed(seed, level),
                            min(matches, PROBE_MATCHES), None, probe=True))
    for player_level in tuple(player_levels) + (0,):
        first = len(runs)
        for policy in POLICIES:
            for char_no in chars:
                for level in LEVELS:
                    runs.append(Run(len(runs), char_no, level, policy, seed + len(runs) - first, matches, None,
                                    player_level=player_level))
        if player_level == 0:
            continue
        as_it_is = runs[first:]
        for help_name in helps:
            for twin in as_it_is:
                runs.append(Run(len(runs), twin.char_no, twin.level, twin.policy, twin.seed, matches, None,
                                without=help_name, player_level=player_level))
    for run in runs:
        run.counts = Path(out_dir) / (run.name + ".counts.json")
    return runs


def command(run, sim, content, engine):
    words = [str(sim), "--engine", engine, "--matches", str(run.matches), "--char", str(run.char_no),
             "--level", str(run.level), "--seed", str(run.seed), "--player", BOT, "--koikoi", run.policy,
             "--resources", str(content), "--counts", str(run.counts), "--step", "event"]
    if run.player_level:
        words += ["--player-level", str(run.player_level)]
    return words + ["--without", run.without] if run.without else words


def counted_matches(path):
    """Finished matches in a counts file, whole or a checkpoint of a run under way; (matches, complete)."""
    try:
        counts, complete = aggregate.read_counts(path)
    except aggregate.CountsError:
        return 0, False
    return int(counts.get("matches", 0)), complete


def finished(run):
    """True when the run's counts are complete and hold every match it was to play."""
    matches, complete = counted_matches(run.counts)
    return complete and matches == run.matches


def duration(seconds):
    seconds = int(round(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


class Progress:
    """Work done out of the total, with the time left estimated from the pace so far."""

    def __init__(self, total, what="matches", stream=sys.stderr):
        self.total = total
        self.what = what
        self.started = time.monotonic()
        self._stream = stream
        self._tty = stream.isatty()
        self._last_line = 0.0

    def show(self, done, running=None, final=False):
        now = time.monotonic()
        if not (final or (self._tty and now - self._last_line >= 0.2) or now - self._last_line >= 5):
            return
        self._last_line = now
        elapsed = now - self.started
        left = "?" if done == 0 else duration(elapsed / done * (self.total - done))
        text = "report: %d / %d %s (%.0f %%)%s, %s elapsed, about %s left" % (
            done, self.total, self.what, 100.0 * done / self.total if self.total else 100,
            "" if running is None else ", %d running" % running, duration(elapsed), left)
        end = "\n" if final or not self._tty else ""
        self._stream.write(("\r" + text + "\x1b[K" if self._tty else text) + end)
        self._stream.flush()


def play(runs, sim, content, engine, jobs, progress, done_before=0):
    """Plays every run, at most `jobs` at a time; each run's status, summary line and error are kept.
    A run is done (status 0) only when the simulator ended well and its counts hold every match."""
    running = {}
    done_matches = done_before
    try:
        done_matches = _play_all(list(runs), running, sim, content, engine, jobs, progress, done_before)
    finally:
        # Stopped early (Ctrl-C, a signal): no simulator outlives the report.
        for _, process in running.values():
            process.kill()
            process.wait()
    progress.show(done_matches, 0, final=True)
    return runs


def _play_all(pending, running, sim, content, engine, jobs, progress, finished_matches):
    looked, under_way = 0.0, 0
    while pending or running:
        while pending and len(running) < jobs:
            run = pending.pop(0)
            run.counts.unlink(missing_ok=True)
            # The summary is one line and errors are short; no pipe can fill.
            process = subprocess.Popen(command(run, sim, content, engine), stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            running[run.index] = (run, process)
        time.sleep(0.05)
        for index, (run, process) in list(running.items()):
            if process.poll() is None:
                continue
            out, err = process.communicate()
            lines = [l for l in out.splitlines() if l.startswith("rounds=")]
            run.summary = lines[-1] if lines else ""
            run.error = err.strip()
            run.status = process.returncode
            if run.status == 0 and not finished(run):
                run.status = "incomplete"
                run.error = run.error or "its counts do not hold the %d matches asked for" % run.matches
            finished_matches += counted_matches(run.counts)[0]
            del running[index]
            if run.status != 0:
                print("\nreport: %s failed (status %s): %s" % (run.name, run.status, run.error or "no message"),
                      file=sys.stderr)
        # A run under way shows its counts about once a second; a look now and then is enough.
        if time.monotonic() - looked >= 0.5:
            looked = time.monotonic()
            under_way = sum(counted_matches(run.counts)[0] for run, _ in running.values())
        progress.show(finished_matches + under_way, len(running))
    return finished_matches


def default_jobs():
    """The cores this process may run on (its affinity), not every core of the machine."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 2


def write_json_atomically(path, value):
    """The whole file or nothing: written beside it, synced, then renamed over it."""
    path = Path(path)
    tmp = path.with_name(path.name + ".tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)
