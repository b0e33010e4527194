"""An editor that hands the file to a copy of itself that is already
running, and ends at once, on the command line: without a terminal nothing
is sent, the text is kept and the exit code is 6; with one the console asks
whether the editing is done, and no answer loses the text: n waits on and
asks again, s stops without sending and keeps what the editor saved."""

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
# Asked again after n, until j or s.
AGAIN = b"Klaar? Typ j als de tekst is opgeslagen"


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

    def kept_text(self):
        texts = [path for path in self.box.kept_edits() if path.endswith(".txt")]
        self.assertEqual(len(texts), 1, self.box.kept_edits())
        return fixtures.read_bytes(texts[0])

    def test_without_a_terminal_nothing_is_sent_and_the_text_is_kept(self):
        code, out, err = self.box.run_raw("a")
        self.assertEqual(code, 6)
        self.assertIn("Teksteditor sloot meteen; tekst is bewaard", out.decode("latin-1"))
        self.assertIn("teksteditor sloot meteen", err.decode("latin-1"))
        self.assertIn("de bewerking is bewaard in", err.decode("latin-1"))
        self.wait_for_the_copy()
        self.assertEqual(self.server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        self.assertIn(b"Wereld", self.kept_text())

    def read_until(self, master, wanted, seen):
        deadline = time.monotonic() + 60
        while wanted not in seen:
            self.assertLess(time.monotonic(), deadline, seen)
            seen += os.read(master, 4096)
        return seen

    @fixtures.linux_only("a pseudo-terminal as the console")
    def test_a_terminal_is_asked_until_done_or_stopped(self):
        import pty
        sent = PAGE.replace(b"Wereld", b"Aarde")
        # The answers typed in turn, the exit code, the page on the server,
        # and whether the saved text was kept.
        cases = (((b"j",), 0, sent, False),
                 ((b"n", b"j"), 0, sent, False),
                 ((b"n", b"x", b"s"), 6, PAGE, True))
        for answers, code, served, kept in cases:
            with self.subTest(answers=answers):
                self.box.serve("pagina.html", PAGE)
                for path in self.box.kept_edits() + [self.box.detached_done()]:
                    if os.path.exists(path):
                        os.remove(path)
                master, slave = pty.openpty()
                env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
                for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
                    env.pop(variable, None)
                process = subprocess.Popen([fixtures.binary(), "a"], cwd=self.box.start,
                                           env=env, stdin=slave, stdout=slave,
                                           stderr=slave)
                os.close(slave)
                seen = self.read_until(master, QUESTION, b"")
                # The person saves in the editor's window, then answers.
                self.wait_for_the_copy()
                for number, answer in enumerate(answers):
                    if number > 0:
                        seen = self.read_until(master, AGAIN, seen)
                        seen = seen[seen.index(AGAIN) + len(AGAIN):]
                    os.write(master, answer + b"\n")
                try:
                    while os.read(master, 4096):
                        pass
                except OSError:
                    pass  # the terminal is gone with the program
                self.assertEqual(process.wait(timeout=60), code)
                os.close(master)
                self.assertEqual(self.box.served("pagina.html"), served)
                if kept:
                    self.assertIn(b"Aarde", self.kept_text())
                else:
                    self.assertEqual(self.box.kept_edits(), [])


if __name__ == "__main__":
    unittest.main()
