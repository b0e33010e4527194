#!/usr/bin/python3
"""Every performance target measured in one run, side by side.

Usage: /usr/bin/python3 bench/targets.py [build-folder] [--runs N] [--big-runs N]
       [--startup-runs N] [--window-runs N] [--no-window] [--windows-build FOLDER]
       [--other-startup BINARY]

- Start-up: `wexel -h` and `wexel --version` against `true`, alternately.
- The command-line cycle against curl's download, the same editor and
  curl's upload, alternately, at 10 KB, 10 MB and 100 MB: medians, and the
  ratio with the program's required 500 ms pause after the editor taken off.
- Peak resident memory of the 100 MB cycle (the largest of its runs).
- The real window under Xvfb (bench/window.py): start to first complete form
  and key press to changed pixels.
- For information, the Windows build under Wine (scripts/wexel-wine), when
  a build-windows/wexel.exe is found: its cycle ratio the same way.

The machine's load average is printed beside each part: the cores are
shared, so only figures taken in one run are compared.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench_support  # noqa: E402
import cycle  # noqa: E402
import startup  # noqa: E402

ROOT = os.path.dirname(HERE)


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def measure_startup(wexel, runs, other=None):
    true = shutil.which("true")
    work = tempfile.mkdtemp(prefix="wexel-startup-")
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "appdata": os.path.join(work, "appdata"), "temp": os.path.join(work, "temp")}
        os.mkdir(env["appdata"], 0o700)
        os.mkdir(env["temp"], 0o700)
        commands = {"wexel -h": [wexel, "-h"], "wexel --version": [wexel, "--version"], "true": [true]}
        if other:
            commands.update({"other -h": [other, "-h"], "other --version": [other, "--version"]})
        times = {name: [] for name in commands}
        for run in range(runs + 5):  # five rounds warm up
            for name, argv in commands.items():
                elapsed = startup.time_run(argv, env)
                if run >= 5:
                    times[name].append(elapsed)
        return {name: statistics.median(values) for name, values in times.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure_window(build, runs):
    result = subprocess.run([sys.executable, os.path.join(HERE, "window.py"), build,
                             "--runs", str(runs), "--seconds", "2"],
                            capture_output=True, text=True)
    form = re.search(r"first complete form: median ([0-9.]+) ms", result.stdout)
    keys = re.search(r"key press to changed pixels: median ([0-9.]+) ms, max ([0-9.]+) ms", result.stdout)
    if result.returncode != 0 or not form or not keys:
        print(result.stdout + result.stderr)
        return None
    return float(form.group(1)), float(keys.group(1)), float(keys.group(2))


def windows_build(explicit):
    """The folder of a Windows build and its wexel-wine, or None."""
    candidates = [explicit] if explicit else [os.path.join(ROOT, "build-windows")]
    for folder in candidates:
        if not folder or not os.path.isfile(os.path.join(folder, "wexel.exe")):
            continue
        wrapper = os.path.join(os.path.dirname(os.path.abspath(folder)), "scripts", "wexel-wine")
        if os.path.isfile(wrapper):
            return os.path.abspath(folder), wrapper
    return None


def wine_prefix():
    prefix = tempfile.mkdtemp(prefix="wexel-bench-wine-")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree=;mshtml=")
    subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env)
    return prefix


def print_cycle(label, size, medians):
    ratio = (medians["wexel"] - cycle.EDITOR_PAUSE_MS) / medians["curl"]
    print(f"{label:>8} {size:>6} {medians['wexel']:10.1f} {medians['curl']:10.1f} {ratio:8.2f}")
    return ratio


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=9, help="cycle runs at 10 KB and 10 MB")
    parser.add_argument("--big-runs", type=int, default=3, help="cycle runs at 100 MB")
    parser.add_argument("--startup-runs", type=int, default=100)
    parser.add_argument("--window-runs", type=int, default=5)
    parser.add_argument("--wine-runs", type=int, default=5)
    parser.add_argument("--no-window", action="store_true")
    parser.add_argument("--windows-build", help="folder with wexel.exe (default: build-windows)")
    parser.add_argument("--other-startup", help="another wexel binary (an older build) to start beside it")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wexel = os.path.join(build, "wexel")
    curl = shutil.which("curl")
    bench_support.quiet_pyftpdlib()
    summary = []

    print(f"start-up, medians of {args.startup_runs} runs, alternating ({load()})")
    started = measure_startup(wexel, args.startup_runs, args.other_startup)
    for name, value in started.items():
        print(f"  {name:<16} {value:7.2f} ms")
    summary.append(("wexel -h start-up", f"{started['wexel -h']:.1f} ms (true {started['true']:.1f} ms)",
                    "(reported)", None))

    print(f"\ncycle against curl, ratio with the {cycle.EDITOR_PAUSE_MS} ms pause taken off")
    print(f"{'':>8} {'page':>6} {'wexel ms':>10} {'curl ms':>10} {'ratio':>8}")
    peaks = []
    for size, runs in (("10K", args.runs), ("10M", args.runs), ("100M", args.big_runs)):
        medians = cycle.measure(size, runs, wexel, curl, peaks=peaks if size == "100M" else None)
        ratio = print_cycle("native", size, medians)
        target = 1.10 if size != "100M" else None
        summary.append((f"cycle / curl, {size}", f"{ratio:.2f}", "<= 1.10" if target else "(reported)",
                        ratio <= target if target else None))
    print(f"  ({load()})")
    peak_mb = max(peaks) / 1024
    print(f"peak resident memory of the 100 MB cycle: {peak_mb:.1f} MB (largest of {len(peaks)} runs)")
    summary.append(("peak memory, 100 MB cycle", f"{peak_mb:.1f} MB", "< 32 MB", peak_mb < 32))

    if not args.no_window:
        print(f"\nthe window under Xvfb, {args.window_runs} starts ({load()})")
        window = measure_window(build, args.window_runs)
        if window:
            form, key, key_max = window
            print(f"  start to first complete form: median {form:.1f} ms")
            print(f"  key press to changed pixels: median {key:.1f} ms, max {key_max:.1f} ms")
            summary.append(("start to first complete form", f"{form:.1f} ms", "< 100 ms", form < 100))
            summary.append(("key press to changed pixels", f"{key:.1f} ms", "< 10 ms", key < 10))
        else:
            summary.append(("the window", "not measured", "", False))

    found = windows_build(args.windows_build)
    if found:
        folder, wrapper = found
        print(f"\nthe Windows build under Wine ({folder}), {args.wine_runs} runs ({load()})")
        prefix = wine_prefix()
        try:
            extra = {"WINEPREFIX": prefix, "WEXEL_WINDOWS_BUILD": folder, "HOME": os.environ.get("HOME", "/tmp")}
            for size in ("10K", "10M"):
                medians = cycle.measure(size, args.wine_runs, [sys.executable, wrapper], curl, extra)
                ratio = print_cycle("wine", size, medians)
                summary.append((f"Wine: cycle / curl, {size}", f"{ratio:.2f}", "(information)", None))
        finally:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix))
            shutil.rmtree(prefix, ignore_errors=True)
    else:
        print("\nthe Windows build under Wine: no build-windows/wexel.exe, not measured")

    print(f"\nsummary ({load()})")
    for name, figure, target, met in summary:
        verdict = "" if met is None else ("met" if met else "MISSED")
        print(f"  {name:<30} {figure:>26}  {target:<12} {verdict}")


if __name__ == "__main__":
    main()
