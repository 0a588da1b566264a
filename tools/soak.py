#!/usr/bin/env python3
"""The soak: what a long or abruptly ended life does to the game.

1. Kill trials: an autoplay run is killed with SIGKILL at a random moment, again and again on one
   data folder. After each kill the save document must parse, its progress must never go
   backwards, and every level the run reported as finished must be in it.
2. A kill at each save point: the run is killed (strace injects SIGKILL) at its 1st, 2nd, ... rename,
   the moment a save would become durable. Every save must hold whole actions: the coins of every
   finished level and never those of an unfinished one (the balance is the one an uninterrupted
   run had at that progress).
3. Special and huge files in the data folder (FIFOs, a link to /dev/zero, a 27 MB save): the game
   never hangs, sets a bad save aside and reaches its splash in time.
4. A long release autoplay: every level ends, and the resident memory stays flat.
5. Levels under AddressSanitizer and UndefinedBehaviorSanitizer: no report.

usage: tools/soak.py RELEASE_BINARY SANITIZED_BINARY [--trials N] [--levels N] [--sanitized-levels N]
                     [--save-point-levels N] [--only kills|save-points|special-files|long|sanitized]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time


def read_progress(data):
    """The saved last completed level, or None without a save; raises on a torn document."""
    path = os.path.join(data, "save.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    return doc["game_manager"]["last_level_completed"]


def kill_trials(binary, trials, seed):
    rng = random.Random(seed)
    data = tempfile.mkdtemp(prefix="fd-soak-kill-")
    lost = torn = backwards = 0
    finished_total = 0
    last = -1
    try:
        for trial in range(trials):
            proc = subprocess.Popen([binary, "--headless", "--autoplay", "--levels", "1000", "--data-dir", data,
                                     "--seed", str(trial + 1)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    text=True)
            reported = []

            def read_lines():
                for line in proc.stdout:
                    line = line.strip()
                    if line.startswith("{"):
                        report = json.loads(line)
                        # A failed level is played again, a timed-out one did not end; only a
                        # finished one must be in the save.
                        if report["result"] not in ("failed", "timeout"):
                            reported.append(report["level"])

            reader = threading.Thread(target=read_lines)
            reader.start()
            time.sleep(rng.uniform(0.3, 4.0))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            reader.join()
            try:
                progress = read_progress(data)
            except (ValueError, KeyError, TypeError) as e:
                torn += 1
                print(f"trial {trial}: torn save document: {e}")
                continue
            progress = -1 if progress is None else progress
            finished_total += len(reported)
            # Levels are reported by their number (index + 1); a finished level n is index n - 1.
            if reported and progress < max(reported) - 1:
                lost += 1
                print(f"trial {trial}: reported level {max(reported)} finished, the save holds {progress + 1}")
            if progress < last:
                backwards += 1
                print(f"trial {trial}: progress went back from {last} to {progress}")
            last = max(last, progress)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print(f"kill trials: {trials} trials, {finished_total} levels finished, {lost} trials lost a finished level, "
          f"{torn} torn saves, {backwards} times progress went back")
    return lost == 0 and torn == 0 and backwards == 0


SAVE_POINT_ARGS = ["--headless", "--autoplay", "--seed", "7", "--utc", "2026-12-23T10:00:00Z"]


def read_balance(data):
    """(last completed level, coins) of the save, or None without one; raises on a torn document."""
    path = os.path.join(data, "save.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    game = doc.get("game_manager", {})
    return game.get("last_level_completed", -1), game.get("num_coins", 0)


def save_point_trials(binary, levels):
    if not shutil.which("strace"):
        print("save points: strace is not installed; trial skipped")
        return True
    # What an uninterrupted run holds after each number of levels (the same seed and start time
    # play the same levels).
    expected = {}
    for n in range(0, levels + 1):
        data = tempfile.mkdtemp(prefix="fd-soak-save-")
        try:
            if n > 0:
                subprocess.run([binary] + SAVE_POINT_ARGS + ["--levels", str(n), "--data-dir", data],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            else:
                subprocess.run([binary, "--headless", "--frames", "400", "--data-dir", data, "--utc",
                                "2026-12-23T10:00:00Z"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            state = read_balance(data)
            if state:
                expected[state[0]] = state[1]
        finally:
            shutil.rmtree(data, ignore_errors=True)
    # How many renames the whole run makes: each one is a save point.
    trace = tempfile.mktemp(prefix="fd-soak-trace-")
    data = tempfile.mkdtemp(prefix="fd-soak-save-")
    subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=rename,renameat,renameat2", binary] + SAVE_POINT_ARGS +
                   ["--levels", str(levels), "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=1200)
    with open(trace, encoding="utf-8", errors="replace") as f:
        points = sum(1 for line in f if "rename" in line and "= 0" in line)
    os.remove(trace)
    shutil.rmtree(data, ignore_errors=True)
    bad = 0
    for point in range(1, points + 1):
        data = tempfile.mkdtemp(prefix="fd-soak-save-")
        try:
            inject = f"inject=rename,renameat,renameat2:signal=SIGKILL:when={point}"
            subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e", inject,
                            binary] + SAVE_POINT_ARGS + ["--levels", str(levels), "--data-dir", data],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1200)
            try:
                state = read_balance(data)
            except (ValueError, KeyError) as e:
                print(f"save point {point}: torn save document: {e}")
                bad += 1
                continue
            if state and state[0] in expected and expected[state[0]] != state[1]:
                print(f"save point {point}: progress {state[0]} with {state[1]} coins; a whole run had {expected[state[0]]}")
                bad += 1
        finally:
            shutil.rmtree(data, ignore_errors=True)
    print(f"save points: {points} kills (one at each rename of a {levels}-level run), {bad} with a torn save or a wrong balance")
    return bad == 0 and points > 0


def special_files(binary):
    """FIFOs, an endless device and a huge save in the data folder: no hang, the splash in time."""
    ok = True
    cases = []
    for name in ("save.json", "localisation.json", "analytics.jsonl", "fabricdash.log", "feedback.jsonl"):
        cases.append((f"{name} as a FIFO", lambda d, n=name: os.mkfifo(os.path.join(d, n))))
    cases.append(("save.json linked to /dev/zero", lambda d: os.symlink("/dev/zero", os.path.join(d, "save.json"))))

    def huge(d):
        with open(os.path.join(d, "save.json"), "w") as f:
            f.write("{" + ",".join(f'"record{i}":{{}}' for i in range(2000000)) + "}")
    cases.append(("save.json of 27 MB (2 M records)", huge))
    for label, make in cases:
        data = tempfile.mkdtemp(prefix="fd-soak-special-")
        try:
            make(data)
            start = time.monotonic()
            try:
                # The splash frame: what the player waits for.
                run = subprocess.run([binary, "--headless", "--frames", "1", "--data-dir", data], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, timeout=30)
                seconds = time.monotonic() - start
                # The main scene: the store reads the save and writes a new one.
                main = subprocess.run([binary, "--headless", "--scene", "MainScene", "--frames", "2", "--data-dir", data],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
                kept = [n for n in os.listdir(data) if n.startswith("save.json.corrupt-")]
                aside = not label.startswith("save.json") or bool(kept)
                print(f"special files: {label}: splash frame reached and exited {run.returncode} in {seconds:.2f} s; main scene "
                      f"exited {main.returncode}" + (f", the save set aside as {kept[0]}" if kept else ""))
                ok = ok and run.returncode == 0 and main.returncode == 0 and seconds < 1.0 and aside
            except subprocess.TimeoutExpired:
                print(f"special files: {label}: still running after the time limit")
                ok = False
        finally:
            shutil.rmtree(data, ignore_errors=True)
    return ok


def rss_kib(pid):
    """Resident memory of a running process in KiB; 0 once it has ended."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def long_autoplay(binary, levels):
    data = tempfile.mkdtemp(prefix="fd-soak-long-")
    try:
        proc = subprocess.Popen([binary, "--headless", "--autoplay", "--levels", str(levels), "--data-dir", data],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ended = 0
        samples = {}
        # The run exits right after its last level, so the last reading is taken while that level is
        # played: at the report of the one before it.
        first_at, final_at = max(1, levels // 10), max(1, levels - 1)
        for line in proc.stdout:
            if not line.startswith("{"):
                continue
            ended += 1
            if ended in (first_at, final_at):
                samples[ended] = rss_kib(proc.pid)
        code = proc.wait()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    first, final = samples.get(first_at, 0), samples.get(final_at, 0)
    growth = final - first
    print(f"long autoplay: {ended}/{levels} levels ended, exit {code}, RSS {first} KiB at level {first_at}, "
          f"{final} KiB at level {final_at}, growth {growth} KiB")
    if not first or not final:
        print("long autoplay: the resident memory could not be read")
        return False
    return ended == levels and code == 0 and growth < 1024


def sanitized_levels(binary, levels):
    data = tempfile.mkdtemp(prefix="fd-soak-asan-")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    try:
        run = subprocess.run([binary, "--headless", "--autoplay", "--levels", str(levels), "--data-dir", data],
                             capture_output=True, text=True, env=env)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    ended = sum(1 for line in run.stdout.splitlines() if line.startswith("{"))
    reports = sum(run.stderr.count(marker) for marker in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"))
    print(f"sanitized autoplay: {ended}/{levels} levels ended, exit {run.returncode}, {reports} sanitizer reports")
    if reports:
        print(run.stderr[-4000:])
    return ended == levels and run.returncode == 0 and reports == 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("release")
    p.add_argument("sanitized")
    p.add_argument("--trials", type=int, default=100)
    p.add_argument("--levels", type=int, default=1000)
    p.add_argument("--sanitized-levels", type=int, default=60)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--save-point-levels", type=int, default=3)
    p.add_argument("--only", choices=["kills", "save-points", "special-files", "long", "sanitized"],
                   help="run this trial alone")
    a = p.parse_args()
    trials = {
        "kills": lambda: kill_trials(a.release, a.trials, a.seed),
        "save-points": lambda: save_point_trials(a.release, a.save_point_levels),
        "special-files": lambda: special_files(a.release),
        "long": lambda: long_autoplay(a.release, a.levels),
        "sanitized": lambda: sanitized_levels(a.sanitized, a.sanitized_levels),
    }
    ok = True
    for name, trial in trials.items():
        if a.only is None or a.only == name:
            ok = trial() and ok
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
