"""The real program in a real window under Xvfb, with a real FTP server:
the message area says the program is busy while a slow server sends the
page, a whole page that changed on the server meanwhile is not overwritten,
Insert, Delete, j puts the previous version of the page back (and once more
the one before it), an edit kept from a failed upload is offered at the
next Home, and an editor that ends at once is asked about."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK

PAGE = (b"<html>\r\n<body>\r\n<!-- 8746575538A1 -->\r\nHallo<br>\r\nWereld\r\n"
        b"<!-- 8746575538A2 -->\r\n</body>\r\n</html>\r\n")

# The message area: row 11, columns 25 to 68, 8 x 16 pixels a cell.
AREA = (24 * 8, 10 * 16, 68 * 8 - 1, 11 * 16 - 1)


def text_columns(shot):
    """The first and last column of the message area that hold text pixels
    (any colour but the area's background), or None when it is blank."""
    left, top, right, bottom = AREA
    background = shot.at(left, top)
    columns = [x for x in range(left, right + 1)
               if any(shot.at(x, y) != background for y in range(top, bottom + 1))]
    if not columns:
        return None
    return columns[0] // 8 + 1, columns[-1] // 8 + 1


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class WindowVersionsTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.servers = []

    def start_program(self, editor, *server_options):
        self.servers.append(fixtures.serving(self, self.box, PAGE, *server_options))
        return self.restart_program(editor)

    def restart_program(self, editor):
        """The program started (again) on the last server with `editor`."""
        server = self.servers[-1]
        self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
        return self.start_window(stdout=subprocess.DEVNULL)

    def end_program(self, window):
        self.x.press(window, "Escape")
        self.end_with(0)
        self.assertEqual(self.box.leftovers("pagina.html"), [])

    def wait_for_question_box(self, window):
        # The question box covers the boxes' left edge at (158, 140).
        xvfb.wait_until(lambda: self.x.screenshot(window).at(158, 140) != BEVEL_DARK,
                        timeout=30, what="the question box")

    def wait_for_message(self, window, columns, what):
        xvfb.wait_until(lambda: text_columns(self.x.screenshot(window)) == columns,
                        timeout=30, what=what)

    def test_busy_message_while_a_slow_server_sends_the_page(self):
        window = self.start_program(self.box.unchanging_editor(), "--slow-retr", "1.5",
                                    "--retr-block", str(len(PAGE) // 3 + 1))
        self.x.press(window, "Home")
        # "Bezig met ophalen..." is centred: columns 37 to 56.
        xvfb.wait_until(lambda: text_columns(self.x.screenshot(window)) == (37, 56),
                        timeout=20, what="the busy message during the fetch")
        self.assertEqual(self.box.editor_calls(), [], "the editor ran before the page came")
        xvfb.wait_until(lambda: self.box.editor_calls(), timeout=30, what="the editor")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.end_program(window)

    def test_whole_page_changed_meanwhile_is_not_overwritten(self):
        served = os.path.join(self.box.root, "pagina.html")
        editor = self.box.editor("bouwer.py", (
            "open(path, 'ab').write(b'<p><wexel>Nieuw</wexel></p>\\r\\n')\n"
            "open(%r, 'ab').write(b'<footer/>\\r\\n')\n"
            "open(%r, 'a').write(path + '\\n')\n") % (served, self.box.editor_log()))
        window = self.start_program(editor)
        self.x.press(window, "Insert")
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: len(self.box.kept_edits()) == 1, timeout=30,
                        what="the edit kept")
        self.assertEqual(self.box.served("pagina.html"), PAGE + b"<footer/>\r\n")
        kept = fixtures.read_bytes(self.box.kept_edits()[0])
        self.assertIn(b"<!-- 8746575538B1 -->\r\nNieuw", kept)
        # "Pagina is intussen gewijzigd, niet verstuurd" fills the whole area.
        xvfb.wait_until(lambda: text_columns(self.x.screenshot(window)) == (25, 68),
                        timeout=20, what="the page-changed message")
        self.end_program(window)
        self.assertEqual([c for c in self.servers[0].commands() if c.startswith("STOR")], [])

    def test_insert_delete_j_puts_the_previous_page_back(self):
        window = self.start_program(self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the edited page on the server")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        # Wait until the form is back and takes keys: the outcome message.
        xvfb.wait_until(lambda: text_columns(self.x.screenshot(window)) is not None,
                        timeout=20, what="the outcome message")

        self.x.press(window, "Insert")
        self.x.press(window, "Delete")
        # The question box covers the boxes' left edge at (158, 140).
        xvfb.wait_until(lambda: self.x.screenshot(window).at(158, 140) != BEVEL_DARK,
                        timeout=20, what="the question box")
        self.x.press(window, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html") == PAGE, timeout=30,
                        what="the previous page back on the server")
        # "Vorige versie teruggezet" is centred: columns 35 to 58.
        xvfb.wait_until(lambda: text_columns(self.x.screenshot(window)) == (35, 58),
                        timeout=20, what="the message that the version is back")
        self.end_program(window)

    def test_two_restores_go_two_versions_back(self):
        window = self.start_program(self.box.replacing_editor(b"Wereld", b"Wereld+"))
        for plus in (b"+", b"++"):
            self.x.press(window, "Home")
            xvfb.wait_until(
                lambda: self.box.served("pagina.html") == PAGE.replace(b"Wereld", b"Wereld" + plus),
                timeout=30, what="edit %r on the server" % plus)
            # "Opgeslagen op de server" is centred: columns 35 to 57.
            self.wait_for_message(window, (35, 57), "the upload's message")
        for back in (PAGE.replace(b"Wereld", b"Wereld+"), PAGE):
            self.x.press(window, "Insert")
            self.x.press(window, "Delete")
            self.wait_for_question_box(window)
            self.x.press(window, "j")
            xvfb.wait_until(lambda: self.box.served("pagina.html") == back, timeout=30,
                            what="the version before on the server")
            self.wait_for_message(window, (35, 58), "the message that the version is back")
            self.x.wait_for_pixel(window, 158, 140, BEVEL_DARK)
        self.end_program(window)

    def test_a_kept_edit_is_offered_at_the_next_home(self):
        self.keep_an_edit()

        # Another day, the server takes pages again: the text kept is offered.
        seen = os.path.join(self.box.work, "seen")
        looking = self.box.editor("kijker.py", (
            "import os\n"
            "open(%r, 'ab').write(open(path, 'rb').read() + b'|')\n"
            "os.utime(path)\n") % seen)
        window = self.restart_program(looking)
        self.x.press(window, "Home")
        self.wait_for_question_box(window)
        self.assertFalse(os.path.exists(seen), "the editor ran before the question")
        self.x.press(window, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html") == PAGE.replace(b"Wereld", b"Aarde"),
                        timeout=30, what="the kept text on the server")
        self.assertIn(b"Aarde", fixtures.read_bytes(seen))
        self.wait_for_message(window, (35, 57), "the upload's message")

        # Offered once: the next Home opens the field without asking.
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: fixtures.read_bytes(seen).count(b"|") == 2, timeout=30,
                        what="the editor without a question")
        self.end_program(window)

    def keep_an_edit(self):
        """A Home whose upload is refused: "Aarde" for "Wereld" is kept, and
        "Opslaan mislukt, tekst bewaard; probeer Home" fills the whole area."""
        refusing = os.path.join(self.box.work, "refusing")
        open(refusing, "w").close()
        window = self.start_program(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                    "--refuse-stor-while", refusing)
        self.x.press(window, "Home")
        self.wait_for_message(window, (25, 68), "the message that the text was kept")
        self.end_program(window)
        os.remove(refusing)

    def reopen_the_kept_edit(self):
        """The program again, Home, j to the kept text; an editor that saves
        it as it is. Returns the window and the editor's record."""
        seen = os.path.join(self.box.work, "seen")
        if os.path.exists(seen):
            os.remove(seen)
        looking = self.box.editor("kijker.py", (
            "import os\n"
            "open(%r, 'ab').write(open(path, 'rb').read() + b'|')\n"
            "os.utime(path)\n") % seen)
        window = self.restart_program(looking)
        self.x.press(window, "Home")
        self.wait_for_question_box(window)
        self.x.press(window, "j")
        xvfb.wait_until(lambda: os.path.exists(seen), timeout=30, what="the editor")
        return window, seen

    def test_a_kept_edit_goes_into_the_page_changed_outside_its_field(self):
        self.keep_an_edit()
        # Meanwhile another person adds a footer: merged, no question.
        builders = PAGE.replace(b"</body>", b"<p>voet</p>\r\n</body>")
        self.box.serve("pagina.html", builders)
        window, _ = self.reopen_the_kept_edit()
        xvfb.wait_until(lambda: self.box.served("pagina.html")
                        == builders.replace(b"Wereld", b"Aarde"),
                        timeout=30, what="the kept text in the newer page")
        self.wait_for_message(window, (35, 57), "the upload's message")
        self.end_program(window)

    def test_a_kept_edit_over_a_changed_field_asks_first(self):
        self.keep_an_edit()
        # Meanwhile another person changes the same field.
        builders = PAGE.replace(b"Wereld", b"Maan")
        self.box.serve("pagina.html", builders)
        window, seen = self.reopen_the_kept_edit()
        # The second question, naming the change: n sends nothing and keeps
        # the text again ("Pagina is intussen gewijzigd, niet verstuurd").
        self.wait_for_question_box(window)
        self.x.press(window, "n")
        self.wait_for_message(window, (25, 68), "the message that nothing was sent")
        self.assertEqual(self.box.served("pagina.html"), builders)
        self.end_program(window)

        # Offered again; this time j to the second question sends it.
        window, seen = self.reopen_the_kept_edit()
        self.assertIn(b"Aarde", fixtures.read_bytes(seen))
        self.wait_for_question_box(window)
        self.assertEqual(self.box.served("pagina.html"), builders)
        self.x.press(window, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html")
                        == PAGE.replace(b"Wereld", b"Aarde"),
                        timeout=30, what="the kept text sent over the change")
        self.end_program(window)

    def cover(self):
        """Another program's window over everything, as when the person looks
        at something else. Not under Wine: its X window stayed under the
        cover there (seen in the Wine run), and the keys then went nowhere,
        so the Windows front request is left to a real Windows machine."""
        return None if fixtures.ON_WINDOWS else self.x.cover_all()

    def wait_for_front(self, window, cover):
        """The window over `cover`."""
        if cover is None:
            return
        xvfb.wait_until(lambda: self.x.stacking_order().index(window)
                        > self.x.stacking_order().index(cover), what="the window on top")

    def test_an_editor_that_ends_at_once_is_asked_about(self):
        # No answer loses what the editor's window saved: j sends it; n waits
        # on ("Wexel wacht; sla op, dan j (Esc: stoppen)", columns 26 to 66)
        # until j, Escape or the close button; those two send nothing and
        # keep the text ("Niet verstuurd, tekst bewaard; probeer Home",
        # columns 26 to 68). A stray key answers nothing.
        sent = PAGE.replace(b"Wereld", b"Aarde")
        cases = ((["j"], sent, (35, 57)),
                 (["x", "n", "x", "j"], sent, (35, 57)),
                 (["n", "Escape"], PAGE, (26, 68)),
                 (["close"], PAGE, (26, 68)))
        for answers, served, columns in cases:
            with self.subTest(answers=answers):
                self.box.serve("pagina.html", PAGE)
                for path in self.box.kept_edits() + [self.box.detached_done()]:
                    if os.path.exists(path):
                        os.remove(path)
                window = self.start_program(self.box.detached_editor(b"Wereld", b"Aarde"))
                # The person is looking at another program: the question
                # brings the window to the front.
                cover = self.cover()
                self.x.press(window, "Home")
                self.wait_for_question_box(window)
                self.wait_for_front(window, cover)
                # The person saves in the editor's window, then answers.
                xvfb.wait_until(lambda: os.path.exists(self.box.detached_done()), timeout=30,
                                what="the editor's copy saving")
                for answer in answers:
                    if answer == "close":
                        self.x.close_window(window)
                    else:
                        self.x.press(window, answer)
                    if answer == "n":
                        self.wait_for_message(window, (26, 66), "the window waiting on")
                        self.assertEqual(self.box.served("pagina.html"), PAGE)
                self.wait_for_message(window, columns, "the outcome")
                self.assertEqual(self.box.served("pagina.html"), served)
                texts = [path for path in self.box.kept_edits() if path.endswith(".txt")]
                if served == PAGE:
                    self.assertEqual(len(texts), 1)
                    self.assertIn(b"Aarde", fixtures.read_bytes(texts[0]))
                else:
                    self.assertEqual(texts, [])
                self.end_program(window)

    def test_the_window_comes_to_the_front_when_a_cycle_ends(self):
        slow = self.box.editor("traag.py", (
            "import time\n"
            "time.sleep(3)\n"
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"))
        window = self.start_program(slow)
        self.x.press(window, "Home")
        # Another program over it while the editor runs.
        cover = self.cover()
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the edited page on the server")
        self.wait_for_front(window, cover)
        self.end_program(window)

if __name__ == "__main__":
    unittest.main()
