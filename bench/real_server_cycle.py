#!/usr/bin/python3
"""The whole command-line cycle against curl on vsftpd, proftpd and
pure-ftpd as Debian ships them, plain and with TLS.

Usage (as root, like the tests against these servers):
    /usr/bin/python3 bench/real_server_cycle.py [build-folder] [--runs N] [--sizes 10K,10M]
        [--servers vsftpd,proftpd,pure-ftpd]

The servers run as tests/real_servers.py starts them (their own TLS
defaults: the data connection must resume the control connection's TLS
session), each on a loopback port. For each server, with and without TLS,
and each page size, Wexel and curl do the same work alternately as in
bench/cycle.py: fetch, change one word, upload. With TLS both require it and
check the certificate against the test authority. Prints the median of
each and its spread (lowest to highest run), and the ratio of the medians
with Wexel's 500 ms pause after the editor taken off.
"""
import argparse
import os
import shutil
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import cycle  # noqa: E402
import real_servers  # noqa: E402


class Site:
    """A running server as cycle.measure_times takes it."""

    def __init__(self, server):
        self.server = server
        self.address = server.address
        self.user = server.user
        self.password = server.password
        self.folder = server.home
        self.authority = server.authority if server.tls else None

    def put(self, path, master):
        with open(master, "rb") as f:
            real_servers.put(os.path.relpath(path, self.folder), f.read())


def spread(values):
    return f"{min(values):.1f}-{max(values):.1f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--sizes", default="10K,10M")
    parser.add_argument("--servers", default=",".join(real_servers.KINDS))
    args = parser.parse_args()
    wexel = os.path.abspath(os.path.join(args.build, "wexel"))
    curl = shutil.which("curl")

    print(f"median of {args.runs} runs each, alternating; spread: lowest-highest run; "
          f"load average at the start {os.getloadavg()[0]:.1f}")
    print(f"{'server':>10} {'tls':>4} {'page':>5} {'wexel ms':>9} {'spread':>13} "
          f"{'curl ms':>9} {'spread':>13} {'ratio':>6} {'without pause':>14}")
    try:
        for kind in args.servers.split(","):
            for tls in (False, True):
                server = real_servers.RealServer(kind, tls=tls)
                try:
                    for size in args.sizes.split(","):
                        real_servers.reset_home()
                        times = cycle.measure_times(size, args.runs, wexel, curl,
                                                    site=Site(server))
                        w, c = (statistics.median(times[n]) for n in ("wexel", "curl"))
                        print(f"{kind:>10} {'yes' if tls else 'no':>4} {size:>5} {w:9.1f} "
                              f"{spread(times['wexel']):>13} {c:9.1f} {spread(times['curl']):>13} "
                              f"{w / c:6.2f} {(w - cycle.EDITOR_PAUSE_MS) / c:14.2f}",
                              flush=True)
                finally:
                    server.stop()
    finally:
        real_servers.finish()
    print(f"load average at the end {os.getloadavg()[0]:.1f}")
    print("target: ratio without the pause at most 1.10")


if __name__ == "__main__":
    main()
