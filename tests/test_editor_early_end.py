"""An editor that hands the file to a copy of itself that is already
running, and ends at once, on the command line: without a terminal nothing
is sent and the exit code is 6; with one the console asks whether the
editing is done."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402

PAGE = (b"<html>\r\n<!-- 8746575538A1 -->\r\nHallo<br>\r\nWereld\r\n"
        b"<!-- 8746575538A2 -->\r\n</html>\r\n")
# On a line of its own, saying that the answer ends with Enter.
QUESTION = b"\r\nKlaar met bewerken? (j/n, dan Enter) "


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class CommandLineEarlyEndTest(unittest.TestCase):
    def setUp(self):
        self.box, self.server = fixtures.serving_sandbox(self, PAGE)
        self.box.write_settings(self.box.detached_editor(b"Wereld", b"Aarde"),
                                (self.server.address, "jan", "geheim", "pagina.html", "a"))

    def wait_for_the_copy(self, timeout=30):
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.box.detached_done()):
            self.assertLess(time.monotonic(), deadline, "the editor's copy never saved")
            time.sleep(0.05)

    def test_without_a_terminal_nothing_is_sent(self):
        code, out, err = self.box.run_raw("a")
        self.assertEqual(code, 6)
        self.assertIn("Teksteditor sloot meteen, niets verstuurd", out.decode("latin-1"))
        self.assertIn("teksteditor sloot meteen", err.decode("latin-1"))
        self.wait_for_the_copy()
        self.assertEqual(self.server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)

    @fixtures.linux_only("a pseudo-terminal as the console")
    def test_a_terminal_is_asked_whether_the_editing_is_done(self):
        import pty
        for answer, code, served in ((b"j", 0, PAGE.replace(b"Wereld", b"Aarde")),
                                     (b"n", 6, PAGE)):
            with self.subTest(answer=answer):
                self.box.serve("pagina.html", PAGE)
                if os.path.exists(self.box.detached_done()):
                    os.remove(self.box.detached_done())
                master, slave = pty.openpty()
                env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
                for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
                    env.pop(variable, None)
                process = subprocess.Popen([fixtures.binary(), "a"], cwd=self.box.start,
                                           env=env, stdin=slave, stdout=slave,
                                           stderr=slave)
                os.close(slave)
                seen = b""
                deadline = time.monotonic() + 60
                while QUESTION not in seen:
                    self.assertLess(time.monotonic(), deadline, seen)
                    seen += os.read(master, 4096)
                # The person saves in the editor's window, then answers.
                self.wait_for_the_copy()
                os.write(master, answer + b"\n")
                try:
                    while os.read(master, 4096):
                        pass
                except OSError:
                    pass  # the terminal is gone with the program
                self.assertEqual(process.wait(timeout=60), code)
                os.close(master)
                self.assertEqual(self.box.served("pagina.html"), served)


if __name__ == "__main__":
    unittest.main()
