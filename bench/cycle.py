#!/usr/bin/python3
"""The whole command-line cycle against curl, measured alternately in one run.

Usage: /usr/bin/python3 bench/cycle.py [build-folder] [--runs N] [--sizes 10K,10M]

For each page size a pyftpdlib server on loopback serves a generated page
with field A. One Wexel run is `wexel SERVER USER PASSWORD page.html a`: it
fetches the page, extracts the field, runs the editor (a script that changes
one word with sed), rebuilds the page and uploads it. The same work with curl
is: `curl` downloads the page, the same editor changes the word in it, `curl`
uploads it. Both ask the server for TLS first (Wexel always does; `--ssl`
for curl). Before every run the server's page is put back, so every run
changes and uploads it. Prints the medians and their ratio.
"""
import argparse
import os
import shutil
import stat
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_support  # noqa: E402

OLD_WORD, NEW_WORD = "training", "wedstrijd"
# After the editor closes the program waits 500 ms by design (the editor run
# pauses before it goes on); the second ratio leaves that wait out.
EDITOR_PAUSE_MS = 500


def spawn_and_wait(argv, env):
    devnull = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    pid = os.posix_spawn(argv[0], argv, env, file_actions=devnull)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


def contains(path, word):
    """True when the file holds `word`; read in blocks."""
    with open(path, "rb") as page:
        tail = b""
        while block := page.read(1 << 20):
            if word in tail + block:
                return True
            tail = block[-len(word):]
    return False


def parse_size(text):
    units = {"K": 1024, "M": 1024 * 1024}
    return int(text[:-1]) * units[text[-1].upper()] if text[-1].upper() in units else int(text)


def alternate(runs, runners, put_page_back, served):
    """Medians in ms of `runners` (name -> function giving the elapsed
    seconds and the exit code), run as alternate_times() runs them."""
    times = alternate_times(runs, runners, put_page_back, served)
    return {name: statistics.median(values) for name, values in times.items()}


def alternate_times(runs, runners, put_page_back, served):
    """The times in ms of every run of `runners` (name -> function giving
    the elapsed seconds and the exit code), run alternately `runs` times
    after one round that warms up; the page is put back before every run,
    and every run must change it."""
    times = {name: [] for name in runners}
    for run in range(runs + 1):
        for name, runner in runners.items():
            put_page_back()
            elapsed, code = runner()
            changed = contains(served, NEW_WORD.encode())
            if code != 0 or not changed:
                sys.exit(f"{name} run failed (exit {code}, page changed: {changed})")
            if run > 0:
                times[name].append(elapsed * 1000)
    return times


def print_medians(size, medians):
    print(f"{size:>6} {medians['wexel']:10.1f} {medians['curl']:10.1f} "
          f"{medians['wexel'] / medians['curl']:7.2f} "
          f"{(medians['wexel'] - EDITOR_PAUSE_MS) / medians['curl']:32.2f}")


def measure(size_text, runs, wexel, curl, extra_env=None, peaks=None):
    """Medians in ms of the Wexel and the curl runs of one page size, taken
    alternately. `wexel` is the program's command (a list for a wrapper);
    with `peaks` (a list), the peak memory in KB of each Wexel run goes
    there."""
    times = measure_times(size_text, runs, wexel, curl, extra_env, peaks)
    return {name: statistics.median(values) for name, values in times.items()}


def measure_times(size_text, runs, wexel, curl, extra_env=None, peaks=None, site=None):
    """The times in ms of every Wexel and curl run of one page size, taken
    alternately, as measure() takes them. `site`: another server than
    pyftpdlib (bench/real_server_cycle.py), with its `address`, `user`,
    `password`, the folder it serves (`folder`), `put(path, master)` that
    puts the page there as the server's user, and `authority` for TLS
    (None for plain FTP)."""
    wexel = wexel if isinstance(wexel, list) else [wexel]
    folders = bench_support.WorkFolders("wexel-cycle-")
    server = None
    try:
        master = os.path.join(folders.root, "page.master")
        bench_support.generate_page(master, parse_size(size_text))
        editor = os.path.join(folders.root, "editor.sh")
        with open(editor, "w") as out:
            out.write(f"#!/bin/sh\nexec sed -i 's/{OLD_WORD}/{NEW_WORD}/' \"$1\"\n")
        os.chmod(editor, stat.S_IRWXU)
        bench_support.write_settings(folders.appdata, editor)
        if site is None:
            server = bench_support.LoopbackFtpServer(folders.site)
            address, user, password = server.address, bench_support.USER, bench_support.PASSWORD
            served = os.path.join(folders.site, "page.html")
        else:
            address, user, password = site.address, site.user, site.password
            served = os.path.join(site.folder, "page.html")
            site.put(served, master)
        env = folders.env(**(extra_env or {}))
        url = f"ftp://{address}/page.html"
        local = os.path.join(folders.root, "curl-page.html")
        wexel_run = [*wexel, address, user, password, "page.html", "a"]
        tls = ["--ssl"]
        if site is not None and site.authority:
            # Required, checked against the test authority, as Wexel checks it.
            env["SSL_CERT_FILE"] = site.authority
            tls = ["--ssl-reqd", "--cacert", site.authority]
        credentials = f"{user}:{password}"
        curl_get = [curl, "-q", "-s", "-S", *tls, "--user", credentials, "-o", local, url]
        curl_put = [curl, "-q", "-s", "-S", *tls, "--user", credentials, "-T", local, url]

        run_peaks = []
        if peaks is not None:
            # GNU time forks the program from its own small process: the
            # peak memory the kernel reports for a child of this (large)
            # Python process would start at Python's own.
            peak_file = os.path.join(folders.root, "peak")
            wexel_run = ["/usr/bin/time", "-f", "%M", "-o", peak_file, *wexel_run]

        def run_wexel():
            start = time.perf_counter()
            code = spawn_and_wait(wexel_run, env)
            elapsed = time.perf_counter() - start
            if peaks is not None:
                with open(peak_file) as report:
                    run_peaks.append(int(report.read().split()[-1]))
            return elapsed, code

        def run_curl():
            start = time.perf_counter()
            code = spawn_and_wait(curl_get, env) or spawn_and_wait([editor, local], env) \
                or spawn_and_wait(curl_put, env)
            return time.perf_counter() - start, code

        times = alternate_times(runs, {"wexel": run_wexel, "curl": run_curl},
                                lambda: shutil.copyfile(master, served), served)
        if peaks is not None:
            peaks.extend(run_peaks)
        return times
    finally:
        if server:
            server.stop()
        folders.remove()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--sizes", default="10K,10M")
    args = parser.parse_args()
    wexel = os.path.abspath(os.path.join(args.build, "wexel"))
    curl = shutil.which("curl")
    bench_support.quiet_pyftpdlib()

    print(f"median of {args.runs} runs each, alternating")
    print(f"{'page':>6} {'wexel ms':>10} {'curl ms':>10} {'ratio':>7} {'ratio without the 500 ms pause':>32}")
    for size in args.sizes.split(","):
        print_medians(size, measure(size, args.runs, wexel, curl))
    print("target: ratio without the pause at most 1.10")


if __name__ == "__main__":
    main()
