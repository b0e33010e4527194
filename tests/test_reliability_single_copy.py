"""Two copies of the real program started at the same moment, many times:
exactly one runs (its window comes up), the other ends at once with exit
code 0, saying on standard error that Wexel already runs. Both share one temporary folder, as two starts by the same
user do."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

ROUNDS = 20


class Started:
    """A program started by start_together: its pid, exit code once it has
    ended, and everything it wrote to stdout and stderr."""

    def __init__(self, pid, output_path):
        self.pid = pid
        self.output_path = output_path
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=20):
        xvfb.wait_until(lambda: self.poll() is not None, timeout, what="pid %d to end" % self.pid)
        return self.returncode

    def kill(self):
        if self.poll() is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
            self.returncode = -9

    def output(self):
        with open(self.output_path, "rb") as f:
            return f.read()


def start_together(count, argv, env, cwd, output_folder):
    """Starts `count` copies of `argv`, each held just before exec until all
    of them exist, then released together by closing one pipe."""
    read_end, write_end = os.pipe()
    started = []
    for index in range(count):
        output_path = os.path.join(output_folder, "output-%d" % index)
        output = os.open(output_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        pid = os.fork()
        if pid == 0:
            try:
                os.close(write_end)
                os.dup2(output, 1)
                os.dup2(output, 2)
                os.chdir(cwd)
                os.read(read_end, 1)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(output)
        started.append(Started(pid, output_path))
    os.close(read_end)
    os.close(write_end)
    return started


class TwoCopiesAtOnceTest(xvfb.WindowTestCase):
    def test_exactly_one_of_two_runs(self):
        for round_number in range(1, ROUNDS + 1):
            with self.subTest(round=round_number):
                self.processes = start_together(2, [fixtures.binary()], self.environment(),
                                                self.box.start, self.box.work)
                # One ends by itself, at once.
                ended = xvfb.wait_until(
                    lambda: [p for p in self.processes if p.poll() is not None],
                    what="the second copy to end")
                self.assertEqual(len(ended), 1, "both copies ended")
                loser = ended[0]
                self.assertEqual(loser.returncode, 0)
                # The window may not be up yet to be brought forward.
                self.assertIn(loser.output(), (
                    b"wexel: Wexel draait al\n",
                    b"wexel: Wexel draait al; het venster is naar voren gehaald\n"))

                # The other one runs: its window is the only one.
                runner = next(p for p in self.processes if p is not loser)
                window = self.x.wait_for_window("Wexel")
                self.assertEqual(len(self.x.find_windows("Wexel")), 1)
                time.sleep(0.2)
                self.assertIsNone(runner.poll())

                self.x.close_window(window)
                self.assertEqual(runner.wait(timeout=20), 0, runner.output())
                xvfb.wait_until(lambda: not self.x.find_windows("Wexel"),
                                what="the window to go")
                self.assertTrue(os.path.exists(self.box.settings_path()))


if __name__ == "__main__":
    unittest.main()
