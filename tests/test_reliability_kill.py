"""The real program killed (SIGKILL) at random moments of whole command-line
cycles: start-up, fetch, the editor, the rebuild, the upload, the
fields-present rewrite and the shutdown. After every kill the next start
finds the settings file complete with its profile, is not kept out by the
dead copy's lock, and the page on the server is the old one or the whole
new one."""

import os
import random
import signal
import subprocess
import time
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
ROUNDS = 25


def page(word):
    body = b"".join(b"<p>regel %06d van de pagina</p>\r\n" % i for i in range(100000))  # about 3 MB
    return b"<html>\r\n" + START_A + b"\r\nHallo<br>\r\n" + word + b"\r\n" + END_A + b"\r\n" + body


OLD = page(b"Wereld")
NEW = page(b"Aarde")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class KilledCycleTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.server = fixtures.FtpServer(self.box.root, self.box.work)
        self.profile = (self.server.address, "jan", "geheim", "pagina.html", "a")
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"), self.profile)
        self.expected_head = self.box.settings_lines()[:10]

    def tearDown(self):
        self.server.stop()
        self.box.cleanup()

    def start(self, *arguments):
        env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
        for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(variable, None)
        return subprocess.Popen([fixtures.binary(), *arguments], cwd=self.box.start, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def test_kill_at_random_moments(self):
        # One whole cycle, to know how long one takes here.
        self.box.serve("pagina.html", OLD)
        began = time.monotonic()
        self.assertEqual(self.start("a").wait(timeout=120), 0)
        whole = time.monotonic() - began
        self.assertEqual(self.box.served("pagina.html"), NEW)

        chance = random.Random(6)
        for round_number in range(1, ROUNDS + 1):
            with self.subTest(round=round_number):
                self.box.serve("pagina.html", OLD)
                uploads_before = len(self.server.stored())
                process = self.start("a")
                if round_number % 2:
                    time.sleep(chance.uniform(0, whole))
                else:
                    # Aimed at the upload: a moment after the server has
                    # been asked to store the page.
                    deadline = time.monotonic() + 60
                    while (len(self.server.stored()) == uploads_before and process.poll() is None
                           and time.monotonic() < deadline):
                        time.sleep(0.001)
                    time.sleep(chance.uniform(0, 0.006))
                process.send_signal(signal.SIGKILL)
                process.wait()

                # The page is the old one or the whole new one.
                self.assertIn(self.box.served("pagina.html"), (OLD, NEW))
                # The next start runs (the lock died with the killed copy)
                # and finds the profile complete.
                usage = self.start("-h")
                self.assertEqual(usage.wait(timeout=60), 0)
                working = os.path.join(self.box.temp, "wexel.ini")
                with open(working, "rb") as f:
                    lines = f.read().decode("latin-1").split("\r\n")
                self.assertEqual(lines[:10], self.expected_head)
                self.assertEqual(len(lines), 12, lines)  # 7 record lines, then the final CR LF
                self.assertIn(lines[10], ("", "A"))
        # A last cycle after all that still works, and its upload takes the
        # place of a temporary copy a killed upload left on the server.
        self.box.serve("pagina.html", OLD)
        self.assertEqual(self.start("a").wait(timeout=120), 0)
        self.assertEqual(self.box.served("pagina.html"), NEW)
        self.assertEqual(os.listdir(self.box.root), ["pagina.html"])


if __name__ == "__main__":
    unittest.main()
