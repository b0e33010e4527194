"""The real program in a real window under Xvfb: a new profile typed on the
form, the settings file it gives, the form's colours on the screen, and the
ways the window is closed."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402
from fixtures import encoded_password  # noqa: E402

# Scheme 1
FORM_BACK = 0xECEDA0
FORM_TEXT = 0x007B83
FIELD_BACK = 0xF4F5D6
FIELD_TEXT = 0x007B83
BEVEL_DARK = 0x9C9E76
BEVEL_LIGHT = 0xFFFFFF
CARET_BACK = 0x885588

WORK_FILES = ("wexel.ini", "wexel.tmp", "wexel.001", "wexel.002", "wexel.003", "wexel.004",
              "wexel.005", "wexel.ans", "wexel.bak")


class WindowFormTest(xvfb.WindowTestCase):
    def assert_ended_cleanly(self):
        self.end_with(0, timeout=20)
        self.assertTrue(os.path.exists(self.box.settings_path()))
        left = [name for name in WORK_FILES if os.path.exists(os.path.join(self.box.temp, name))]
        self.assertEqual(left, [])

    def settings_lines(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"))
        return data[:-2].split(b"\r\n")

    def test_new_profile_typed_on_the_form_then_close_button(self):
        window = self.start_window()
        for value in ("ftp.voorbeeld.nl/www", "Jos\u00e9", "geheim", "index.html", "b"):
            self.x.type_text(window, value)
            self.x.press(window, "Return")

        # Enter in the field-letter box saved the profile; the settings rewrite
        # copies it to the application-data folder at once.
        expected = [b"1", b"ftp.voorbeeld.nl/www", b"Jos\x82", encoded_password("geheim").encode(),
                    b"index.html", b"b", b""]
        appdata_file = self.box.settings_path()
        xvfb.wait_until(lambda: os.path.exists(appdata_file)
                        and self.settings_lines(appdata_file)[-7:] == expected,
                        what="the saved profile")
        lines = self.settings_lines(appdata_file)
        self.assertEqual(lines[lines.index(b"[profiles]") + 1:], expected)

        # Back in the server box: its first cell shows the cursor.
        shot = self.x.wait_for_pixel(window, 160, 32, CARET_BACK)
        self.assertEqual((shot.width, shot.height), (576, 352))
        self.assertEqual(shot.at(4, 4), FORM_BACK)
        self.assertEqual(shot.at(158, 40), BEVEL_DARK)         # left edge of the server box
        self.assertEqual(shot.at(159, 40), FIELD_BACK)         # its inner left edge
        self.assertEqual(shot.at(300, 31), BEVEL_DARK)         # top edge
        self.assertEqual(shot.at(544, 40), BEVEL_LIGHT)        # right edge
        self.assertEqual(shot.at(300, 48), BEVEL_LIGHT)        # bottom edge
        self.assertEqual(shot.at(500, 40), FIELD_BACK)         # inside the box, past the text
        self.assertEqual(shot.colours_in(64, 32, 151, 47), {FORM_BACK, FORM_TEXT})  # "FTP-server:"
        self.assertIn(FIELD_TEXT, shot.colours_in(168, 32, 320, 47))              # the server typed
        self.assertEqual(shot.colours_in(160, 160, 167, 175) - {FIELD_BACK, FIELD_TEXT}, set())

        self.x.close_window(window)
        self.assert_ended_cleanly()
        lines = self.settings_lines(appdata_file)
        self.assertEqual(lines[lines.index(b"[profiles]") + 1:], expected)

    def test_alt_f4_ends_the_program(self):
        window = self.start_window()
        self.x.press(window, "alt+F4")
        self.assert_ended_cleanly()

    def test_escape_or_alt_f4_after_typing_saves_what_the_box_shows(self):
        for leave in ("Escape", "alt+F4"):
            with self.subTest(leave=leave):
                if os.path.exists(self.box.settings_path()):
                    os.remove(self.box.settings_path())
                window = self.start_window()
                self.x.type_text(window, "ftp.a.nl")
                self.x.press(window, "Return")
                self.x.type_text(window, "piet")
                self.x.press(window, "Down", "Down")
                # Typed, and left without Enter: taken over all the same.
                self.x.type_text(window, "index.html")
                self.x.press(window, leave)
                self.assert_ended_cleanly()
                lines = self.settings_lines(self.box.settings_path())
                self.assertEqual(lines[lines.index(b"[profiles]") + 1:][:5],
                                 [b"1", b"ftp.a.nl", b"piet", b"", b"index.html"])

    def test_a_profile_without_a_page_is_not_stored(self):
        window = self.start_window()
        self.x.type_text(window, "ftp.a.nl")
        self.x.press(window, "Return")
        self.x.type_text(window, "piet")
        self.x.press(window, "Escape")
        self.assert_ended_cleanly()
        lines = self.settings_lines(self.box.settings_path())
        self.assertEqual(lines[lines.index(b"[profiles]") + 1:], [])

    def test_a_stray_keypad_minus_changes_nothing(self):
        self.box.write_settings(self.box.unchanging_editor(),
                                ("ftp.a.nl", "piet", "geheim", "index.html", "a"))
        with open(self.box.settings_path(), "rb") as f:
            before = f.read()
        window = self.start_window()
        self.x.press(window, "KP_Subtract", "Escape")
        self.assert_ended_cleanly()
        with open(self.box.settings_path(), "rb") as f:
            self.assertEqual(f.read(), before)

if __name__ == "__main__":
    unittest.main()
