#!/usr/bin/python3
"""The whole command-line cycle over SFTP against curl, measured alternately.

Usage: /usr/bin/python3 bench/sftp_cycle.py [build-folder] [--runs N] [--sizes 10K,10M]

OpenSSH's sshd on loopback (tests/ssh_server.py; run as root, like the
tests) serves a generated page with field A in the test user's home. One
Wexel run is `wexel sftp://HOST:PORT USER PASSWORD page.html a`, its host
key kept beforehand. The same work with curl is: `curl` downloads
`sftp://HOST:PORT/~/page.html`, the same editor changes one word in it,
`curl` uploads it. Before every run the server's page is put back, so every
run changes and uploads it. Prints the medians and their ratio, also without
the program's 500 ms pause after the editor.
"""
import argparse
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import bench_support  # noqa: E402
import ssh_server  # noqa: E402
from cycle import NEW_WORD, OLD_WORD, alternate, parse_size, print_medians, spawn_and_wait  # noqa: E402


def key_type(public_key):
    with open(public_key) as f:
        return f.read().split()[0]


def measure(size_text, runs, wexel, curl, server):
    folders = bench_support.WorkFolders("wexel-sftp-cycle-")
    shared = server.shared
    try:
        master = os.path.join(folders.root, "page.master")
        bench_support.generate_page(master, parse_size(size_text))
        served = os.path.join(shared.home, "page.html")
        editor = os.path.join(folders.root, "editor.sh")
        with open(editor, "w") as out:
            out.write(f"#!/bin/sh\nexec sed -i 's/{OLD_WORD}/{NEW_WORD}/' \"$1\"\n")
        os.chmod(editor, 0o700)
        bench_support.write_settings(folders.appdata, editor)
        with open(os.path.join(folders.appdata, "servers.txt"), "w", newline="") as f:
            for key in server.keys:
                f.write("%s:%d ssh %s %s\r\n" % (server.host, server.port, key_type(key + ".pub"),
                                                 ssh_server.fingerprints(key + ".pub")[0]))
        env = folders.env()
        local = os.path.join(folders.root, "curl-page.html")
        url = f"sftp://{server.host}:{server.port}/~/page.html"
        credentials = f"{server.user}:{server.password}"
        wexel_run = [wexel, server.address, server.user, server.password, "page.html", "a"]
        # -k: curl would look for the key in ~/.ssh/known_hosts.
        curl_get = [curl, "-q", "-s", "-S", "-k", "--user", credentials, "-o", local, url]
        curl_put = [curl, "-q", "-s", "-S", "-k", "--user", credentials, "-T", local, url]

        def run_wexel():
            start = time.perf_counter()
            code = spawn_and_wait(wexel_run, env)
            return time.perf_counter() - start, code

        def run_curl():
            start = time.perf_counter()
            code = spawn_and_wait(curl_get, env) or spawn_and_wait([editor, local], env) \
                or spawn_and_wait(curl_put, env)
            return time.perf_counter() - start, code

        def put_page_back():
            shutil.copyfile(master, served)
            os.chown(served, shared.uid, shared.gid)

        return alternate(runs, {"wexel": run_wexel, "curl": run_curl}, put_page_back, served)
    finally:
        folders.remove()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--sizes", default="10K,10M")
    args = parser.parse_args()
    wexel = os.path.abspath(os.path.join(args.build, "wexel"))
    curl = shutil.which("curl")
    server = ssh_server.SshServer()
    try:
        print(f"median of {args.runs} runs each, alternating; load {os.getloadavg()[0]:.1f}")
        print(f"{'page':>6} {'wexel ms':>10} {'curl ms':>10} {'ratio':>7} "
              f"{'ratio without the 500 ms pause':>32}")
        for size in args.sizes.split(","):
            print_medians(size, measure(size, args.runs, wexel, curl, server))
        print("target: ratio without the pause at most 1.10")
    finally:
        server.stop()
        ssh_server.finish()


if __name__ == "__main__":
    main()
