"""The Insert commands' Ctrl keys in the real window under Xvfb (and under
Wine): Ctrl+P fetches the whole page and its tags become markers, Ctrl+Z
puts the previous version back after "j", Ctrl+T shows the technical help
and Ctrl+E copies the settings file to the start folder, each as its Insert
sequence does."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK
HELP_BACK = 0x009BA3

PAGE = (b"<html>\r\n<body>\r\n<!-- 8746575538A1 -->\r\nHallo<br>\r\nWereld\r\n"
        b"<!-- 8746575538A2 -->\r\n</body>\r\n</html>\r\n")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class WindowCtrlKeysTest(xvfb.WindowTestCase):
    def start_program(self, editor):
        self.server = fixtures.serving(self, self.box, PAGE)
        self.box.write_settings(editor, (self.server.address, "jan", "geheim", "pagina.html", "a"))
        return self.start_window(stdout=subprocess.DEVNULL)

    def end_program(self, window):
        self.x.press(window, "Escape")
        self.end_with(0)

    def test_ctrl_p_edits_the_whole_page_and_its_tags_become_markers(self):
        editor = self.box.editor("bouwer.py", (
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(b'</body>', b'<p><wexel>Nieuw</wexel></p>\\n</body>'))\n"))
        window = self.start_program(editor)
        self.x.press(window, "ctrl+p")
        xvfb.wait_until(lambda: b"Nieuw" in self.box.served("pagina.html"), timeout=30,
                        what="the prepared page on the server")
        served = self.box.served("pagina.html")
        self.assertIn(b"<!-- 8746575538B1 -->", served)
        self.assertIn(b"<!-- 8746575538B2 -->", served)
        self.assertNotIn(b"<wexel>", served)
        self.assertTrue(served.startswith(PAGE[:PAGE.index(b"</body>")]))
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.end_program(window)

    def test_ctrl_z_puts_the_previous_version_back_after_j(self):
        window = self.start_program(self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the edited page on the server")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.x.press(window, "ctrl+z")
        # The question box covers the boxes' left edge at (158, 140).
        xvfb.wait_until(lambda: self.x.screenshot(window).at(158, 140) != BEVEL_DARK,
                        timeout=30, what="the question box")
        self.x.press(window, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html") == PAGE, timeout=30,
                        what="the previous page back on the server")
        self.x.wait_for_pixel(window, 158, 140, BEVEL_DARK)
        self.end_program(window)

    def test_ctrl_t_shows_the_technical_help_and_ctrl_e_copies_the_settings(self):
        window = self.start_program(self.box.unchanging_editor())
        self.x.press(window, "ctrl+t")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK)
        self.x.press(window, "x")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)

        copy = os.path.join(self.box.start, "wexel.ini")
        self.assertFalse(os.path.exists(copy))
        self.x.press(window, "ctrl+e")
        xvfb.wait_until(lambda: os.path.exists(copy), what="the settings copy")
        with open(self.box.settings_path(), "rb") as f:
            settings = f.read()
        xvfb.wait_until(lambda: fixtures.read_bytes(copy) == settings, what="the whole copy")
        # Nothing of the keys was typed into the server box: the profile stays
        # the one and only.
        self.end_program(window)
        self.assertEqual(fixtures.read_bytes(self.box.settings_path()), settings)
        self.assertEqual(self.box.editor_calls(), [])


if __name__ == "__main__":
    unittest.main()
