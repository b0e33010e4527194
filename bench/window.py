#!/usr/bin/python3
"""The real window under Xvfb: start to first complete form, CPU while the
form waits for a key and while the editor runs, key press to changed pixels.

Usage: /usr/bin/python3 bench/window.py [build-folder] [--runs N] [--seconds S] [--zoom Z]

--zoom 2 runs the window at 2x (a desktop scale of 2, on a larger screen).

wexel_window_probe (built in build/bench) starts the program, watches its
window with XGetImage and types through XTEST; this script gives it a private
X server, private settings with one profile on a loopback FTP server, and an
editor that stays open until the probe lets it go.
"""
import argparse
import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_support  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--zoom", type=int, default=1)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "wexel_window_probe")
    wexel = os.path.join(build, "wexel")
    bench_support.quiet_pyftpdlib()
    folders = bench_support.WorkFolders("wexel-window-")
    server = xvfb = None
    try:
        bench_support.generate_page(os.path.join(folders.site, "page.html"), 10 * 1024)
        server = bench_support.LoopbackFtpServer(folders.site)
        started = os.path.join(folders.root, "editor-started")
        release = os.path.join(folders.root, "editor-release")
        editor = os.path.join(folders.root, "editor.sh")
        with open(editor, "w") as out:
            out.write("#!/bin/sh\n"
                      f"touch '{started}'\n"
                      f"while [ ! -e '{release}' ]; do sleep 0.1; done\n")
        os.chmod(editor, stat.S_IRWXU)
        bench_support.write_settings(folders.appdata, editor, server.address)
        # Room for the zoomed window: 576 x 352 times the zoom, and a margin.
        xvfb = bench_support.Xvfb("%dx%d" % (max(1024, 576 * args.zoom + 64),
                                             max(768, 352 * args.zoom + 64)))
        result = subprocess.run(
            [probe, "--runs", str(args.runs), "--idle-seconds", str(args.seconds),
             "--keys", str(args.keys), "--editor-started", started, "--editor-release", release, wexel],
            env=folders.env(DISPLAY=xvfb.display, GDK_SCALE=str(args.zoom)))
        return result.returncode
    finally:
        if xvfb:
            xvfb.stop()
        if server:
            server.stop()
        folders.remove()


if __name__ == "__main__":
    sys.exit(main())
