#!/usr/bin/python3
"""Start-up time of `wexel -h` against `true`, measured alternately in one run.

Usage: /usr/bin/python3 bench/startup.py [build-folder] [--runs N]

Each run starts the program with posix_spawn and waits for it; both commands
pay the same cost of starting a process, so the difference is what Wexel adds
(start-up sequence, settings copy, usage text). Prints medians in ms.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time


def time_run(argv, env):
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, env,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv} failed with status {status}")
    return elapsed / 1e6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()

    wexel = os.path.abspath(os.path.join(args.build, "wexel"))
    true = shutil.which("true")
    work = tempfile.mkdtemp(prefix="wexel-startup-")
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "appdata": os.path.join(work, "appdata"),
               "temp": os.path.join(work, "temp")}
        os.mkdir(env["appdata"], 0o700)
        os.mkdir(env["temp"], 0o700)
        for _ in range(5):  # warm the page cache and the settings file
            time_run([wexel, "-h"], env)
            time_run([true], env)
        wexel_ms, true_ms = [], []
        for _ in range(args.runs):
            wexel_ms.append(time_run([wexel, "-h"], env))
            true_ms.append(time_run([true], env))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    w, t = statistics.median(wexel_ms), statistics.median(true_ms)
    print(f"runs: {args.runs} each, alternating")
    print(f"wexel -h  median {w:7.2f} ms   p90 {sorted(wexel_ms)[int(0.9 * len(wexel_ms))]:7.2f} ms")
    print(f"true      median {t:7.2f} ms   p90 {sorted(true_ms)[int(0.9 * len(true_ms))]:7.2f} ms")
    print(f"difference {w - t:6.2f} ms   ratio {w / t:5.2f}   (reported; the start of the command line is what the cycle pays)")


if __name__ == "__main__":
    main()
