#!/usr/bin/env python3
"""The soak: what a long or abruptly ended life does to the game.

1. Kill trials: an autoplay run is killed with SIGKILL at a random moment, again and again on one
   data folder. After each kill the save document must parse, its progress must never go
   backwards, and every level the run reported as finished must be in it.
2. A long release autoplay: every level ends, and the resident memory stays flat.
3. Levels under AddressSanitizer and UndefinedBehaviorSanitizer: no report.

usage: tools/soak.py RELEASE_BINARY SANITIZED_BINARY [--trials N] [--levels N] [--sanitized-levels N]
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
    a = p.parse_args()
    ok = kill_trials(a.release, a.trials, a.seed)
    ok = long_autoplay(a.release, a.levels) and ok
    ok = sanitized_levels(a.sanitized, a.sanitized_levels) and ok
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
