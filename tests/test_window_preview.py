"""The preview in the real window under Xvfb: F3 asks the page's web address
once (filled in with a guess) and switches the preview on; after the editor
the rebuilt page is served to the browser (a stand-in xdg-open that fetches
it) and the question box asks "Versturen? (j/n)": j sends, n keeps the edit."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

PAGE = (b"<html>\r\n<head><title>t</title></head>\r\n<body>\r\n<!-- 8746575538A1 -->\r\n"
        b"Hallo<br>\r\nWereld\r\n<!-- 8746575538A2 -->\r\n</body>\r\n</html>\r\n")
EDITED = PAGE.replace(b"Wereld", b"Aarde")
BANNER = "VOORBEELD \u2013 nog niet verstuurd".encode("utf-8")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class WindowPreviewTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.server = fixtures.serving(self, self.box, PAGE)
        self.fetched = os.path.join(self.box.work, "opgehaald")
        self.openers = os.path.join(self.box.base, "openers")
        os.makedirs(self.openers)
        opener = os.path.join(self.openers, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!%s\nimport sys, urllib.request\n"
                    "with urllib.request.urlopen(sys.argv[1], timeout=10) as r:\n"
                    "    open(%r, 'wb').write(r.read())\n" % (fixtures.PYTHON, self.fetched))
        os.chmod(opener, 0o700)

    def start_program(self):
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                (self.server.address, "jan", "geheim", "pagina.html", "a"))
        path = self.openers + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        return self.start_window({"PATH": path}, stdout=subprocess.DEVNULL)

    def previews_file(self):
        path = os.path.join(fixtures.own_files_folder(self.box.appdata), "voorbeeld.txt")
        if not os.path.exists(path):
            return []
        with open(path, "rb") as f:
            return [line for line in f.read().split(b"\r\n") if line and not line.startswith(b"#")]

    def switch_on(self, window):
        self.x.press(window, "F3")
        # The address box, filled in with the guess; Enter takes it.
        xvfb.wait_until(lambda: self.screen_shows_address_box(window), timeout=30,
                        what="the address box")
        self.x.press(window, "Return")
        xvfb.wait_until(lambda: self.previews_file(), timeout=30, what="the kept choice")
        self.assertEqual(self.previews_file(), [
            b"aan\thttps://127.0.0.1/pagina.html\t" + self.server.address.encode()
            + b"\tjan\tpagina.html\tA"])

    def screen_shows_address_box(self, window):
        # The box is drawn in the form's text colour over the help lines.
        shot = self.x.screenshot(window)
        return shot.at(28, 13 * 16 + 8) != shot.at(28, 11 * 16 + 8)

    def edit_and_wait_for_the_question(self, window):
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: os.path.exists(self.fetched), timeout=60,
                        what="the page in the stand-in browser")
        with open(self.fetched, "rb") as f:
            copy = f.read()
        self.assertIn(b"Aarde", copy)
        self.assertIn(BANNER, copy)
        self.assertIn(b"<head><base href=\"https://127.0.0.1/pagina.html\"><title>", copy)
        self.assertEqual(self.server.stored(), [])

    def end_program(self, window):
        self.x.press(window, "Escape")
        self.end_with(0)

    def test_j_sends_the_page(self):
        window = self.start_program()
        self.switch_on(window)
        self.edit_and_wait_for_the_question(window)
        self.x.press(window, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html") == EDITED, timeout=30,
                        what="the page on the server")
        self.assertEqual(self.box.kept_edits(), [])
        self.end_program(window)

    def test_n_keeps_the_edit_and_f3_switches_off(self):
        window = self.start_program()
        self.switch_on(window)
        self.edit_and_wait_for_the_question(window)
        self.x.press(window, "n")
        xvfb.wait_until(lambda: len(self.box.kept_edits()) == 2, timeout=30,
                        what="the kept edit")
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        self.x.wait_for_pixel(window, 158, 40, xvfb.FORM_BEVEL_DARK)
        # Off again: the address stays for the next time.
        self.x.press(window, "F3")
        # Read while the program may be writing it: empty until it is there.
        first_line = lambda: (self.previews_file() or [b""])[0]  # noqa: E731
        xvfb.wait_until(lambda: first_line().startswith(b"uit\t"), timeout=30,
                        what="the preview switched off")
        self.assertIn(b"\thttps://127.0.0.1/pagina.html\t", first_line())
        self.end_program(window)


if __name__ == "__main__":
    unittest.main()
