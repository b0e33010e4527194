#!/usr/bin/python3
"""Page work side by side with copying the page, as one table of medians.

Usage: /usr/bin/python3 bench/page_work.py [build-folder] [--repetitions N] [--filter REGEX]

Runs build/bench/wexel_page_work_bench (Google Benchmark) with the cases
interleaved at random, so a busy moment of the machine hits all of them alike,
and prints for every page the median times and the ratio of the whole page
work (extract + convert + rebuild) to copying the page twice. Target: at most
2 (at least half as fast as the two copies). Then the peak memory of the page
work on the 100 MB pages, from build/bench/wexel_page_memory.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def medians(report):
    times = {}
    for run in report["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        name = run["run_name"] if "run_name" in run else run["name"]
        name = name.removesuffix("/real_time")
        times.setdefault(name, []).append(run["real_time"])
    return {name: sorted(values)[len(values) // 2] for name, values in times.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "wexel_page_work_bench")

    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [bench, f"--benchmark_repetitions={args.repetitions}",
                   "--benchmark_enable_random_interleaving=true",
                   "--benchmark_report_aggregates_only=true",
                   f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
        if args.filter:
            command.append(f"--benchmark_filter={args.filter}")
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        report = json.load(open(out.name))

    times = medians(report)
    pages = []
    for name in times:
        what, _, page = name.partition("/")
        if page and page not in pages:
            pages.append(page)
    steps = ["Extract", "Convert", "Rebuild", "PageWork", "CopyTwice", "CopyTwicePlain",
             "Normalise", "Compare"]
    def order(page):
        size, _, field = page.partition("-")
        number = int(size.rstrip("KMB"))
        return (number * (1024 if size.endswith("MB") else 1), field)

    pages.sort(key=order)
    print("median ms over", args.repetitions, "repetitions (real time)")
    print(f"{'page':<14}" + "".join(f"{s:>15}" for s in steps) + f"{'work/copy2':>12}")
    for page in pages:
        row = [times.get(f"{step}/{page}") for step in steps]
        cells = "".join(f"{v:15.2f}" if v is not None else f"{'-':>15}" for v in row)
        work, copy = times.get(f"PageWork/{page}"), times.get(f"CopyTwice/{page}")
        ratio = f"{work / copy:12.2f}" if work and copy else f"{'-':>12}"
        print(f"{page:<14}{cells}{ratio}")
    print("target: work/copy2 at most 2")

    memory = os.path.join(args.build, "bench", "wexel_page_memory")
    if os.path.exists(memory):
        print()
        subprocess.run([memory], check=True)


if __name__ == "__main__":
    sys.exit(main())
