"""What to play and playing it: one simulator process per opponent, level and koi-koi policy,
several at once, with the progress on the terminal."""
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
    jsonl: Path
    without: str = None  # the help this run plays without; None for the game as it is
    status: int = None
    summary: str = ""
    error: str = ""

    @property
    def name(self):
        base = "%s-%d-L%d" % (self.policy, self.char_no, self.level)
        return base + "-without-" + self.without if self.without else base


def plan(chars, matches, seed, out_dir, helps=aggregate.HELPS):
    """Every run in a fixed order: the game as it is, run i with seed + i, so one seed repeats the
    whole report; then, for each help, the same runs with the same seeds and that help turned off,
    so each match has its twin without the help."""
    runs = []
    for policy in POLICIES:
        for char_no in chars:
            for level in LEVELS:
                i = len(runs)
                runs.append(Run(i, char_no, level, policy, seed + i, matches, None))
    as_it_is = list(runs)
    for help_name in helps:
        for twin in as_it_is:
            runs.append(Run(len(runs), twin.char_no, twin.level, twin.policy, twin.seed, matches, None,
                            without=help_name))
    for run in runs:
        run.jsonl = Path(out_dir) / (run.name + ".jsonl")
    return runs


def command(run, sim, content, engine):
    words = [str(sim), "--engine", engine, "--matches", str(run.matches), "--char", str(run.char_no),
             "--level", str(run.level), "--seed", str(run.seed), "--player", BOT, "--koikoi", run.policy,
             "--resources", str(content), "--jsonl", str(run.jsonl), "--step", "event"]
    return words + ["--without", run.without] if run.without else words


# A line whose round emptied a purse (a purse of 0 or below), with or without spaces after colons.
_MATCH_OVER = re.compile(rb'^.*"(?:hero_hp|player_hp)": ?(?:-|0[,}])', re.M)


class MatchCounter:
    """Finished matches in a growing JSON-lines file, read from where the last look stopped. Lines
    are only scanned for an emptied purse, not parsed: a full-size report writes millions."""

    def __init__(self, path):
        self._path = path
        self._offset = 0
        self.finished = 0

    def poll(self):
        try:
            with open(self._path, "rb") as f:
                f.seek(self._offset)
                chunk = f.read()
        except OSError:
            return self.finished
        end = chunk.rfind(b"\n") + 1  # a half-written line waits for the next look
        self._offset += end
        self.finished += len(_MATCH_OVER.findall(chunk, 0, end))
        return self.finished


def duration(seconds):
    seconds = int(round(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


class Progress:
    """Matches done out of the total, with the time left estimated from the pace so far."""

    def __init__(self, total, stream=sys.stderr):
        self.total = total
        self.started = time.monotonic()
        self._stream = stream
        self._tty = stream.isatty()
        self._last_line = 0.0

    def show(self, done, running, final=False):
        now = time.monotonic()
        if not (final or self._tty or now - self._last_line >= 5):
            return
        self._last_line = now
        elapsed = now - self.started
        left = "?" if done == 0 else duration(elapsed / done * (self.total - done))
        text = "report: %d / %d matches (%.0f %%), %d running, %s elapsed, about %s left" % (
            done, self.total, 100.0 * done / self.total if self.total else 100, running, duration(elapsed), left)
        end = "\n" if final or not self._tty else ""
        self._stream.write(("\r" + text + "\x1b[K" if self._tty else text) + end)
        self._stream.flush()


def play(runs, sim, content, engine, jobs, progress):
    """Plays every run, at most `jobs` at a time; each run's status, summary line and error are kept."""
    running = {}
    done_matches = 0
    try:
        done_matches = _play_all(list(runs), running, sim, content, engine, jobs, progress)
    finally:
        # Stopped early (Ctrl-C, a signal): no simulator outlives the report.
        for _, process, _ in running.values():
            process.kill()
            process.wait()
    progress.show(done_matches, 0, final=True)
    return runs


def _play_all(pending, running, sim, content, engine, jobs, progress):
    finished_matches = 0
    while pending or running:
        while pending and len(running) < jobs:
            run = pending.pop(0)
            run.jsonl.unlink(missing_ok=True)
            # The summary is one line and errors are short; files take the output, so no pipe can fill.
            process = subprocess.Popen(command(run, sim, content, engine), stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            running[run.index] = (run, process, MatchCounter(run.jsonl))
        time.sleep(0.05)
        for index, (run, process, counter) in list(running.items()):
            if process.poll() is None:
                continue
            out, err = process.communicate()
            run.status = process.returncode
            lines = [l for l in out.splitlines() if l.startswith("rounds=")]
            run.summary = lines[-1] if lines else ""
            run.error = err.strip()
            finished_matches += min(counter.poll(), run.matches)
            del running[index]
            if run.status != 0:
                print("\nreport: %s failed (status %d): %s" % (run.name, run.status, run.error or "no message"),
                      file=sys.stderr)
        under_way = sum(min(counter.poll(), run.matches) for run, _, counter in running.values())
        progress.show(finished_matches + under_way, len(running))
    return finished_matches


def default_jobs():
    return os.cpu_count() or 2
