"""The real program in a real window under Xvfb, with a real FTP server:
Home fetches the field into the editor and uploads the edit; Insert then
Home fetches the whole page and turns <wexel> tags into field markers."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK

PAGE = (b"<html>\r\n<body>\r\n<!-- 8746575538A1 -->\r\nHallo<br>\r\nWereld\r\n"
        b"<!-- 8746575538A2 -->\r\n<p><wexel>Nieuw</wexel></p>\r\n</body>\r\n</html>\r\n")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class WindowCycleTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.server = fixtures.serving(self, self.box, PAGE)

    def start_program(self, editor):
        self.box.write_settings(editor, (self.server.address, "jan", "geheim", "pagina.html", "a"))
        return self.start_window(stdout=subprocess.DEVNULL)

    def end_program(self, window):
        self.x.press(window, "Escape")
        self.end_with(0)
        self.assertEqual(self.box.leftovers("pagina.html"), [])

    def test_home_edits_the_field_and_uploads_the_page(self):
        window = self.start_program(self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the edited page on the server")
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))
        self.assertEqual(len(self.box.editor_calls()), 1)
        # Back on the form; the fields present were stored in the profile.
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.end_program(window)
        self.assertEqual(self.box.settings_lines()[-2], "A")

    def test_insert_then_home_turns_tags_into_the_next_field(self):
        window = self.start_program(self.box.unchanging_editor())
        self.x.press(window, "Insert")
        self.x.press(window, "Home")
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the prepared page on the server")
        served = self.box.served("pagina.html")
        self.assertIn(b"<!-- 8746575538B1 -->", served)
        self.assertIn(b"<!-- 8746575538B2 -->", served)
        self.assertNotIn(b"<wexel>", served)
        self.assertTrue(served.startswith(PAGE[:PAGE.index(b"<p>")]))
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.end_program(window)


if __name__ == "__main__":
    unittest.main()
