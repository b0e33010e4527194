"""The dialogs of the real window under Xvfb: F2 switches and stores the
colour scheme, End picks another editor, Delete removes the current profile
after "j", and F1 opens the help index over the whole window."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

SCHEME_1_BEVEL_DARK = 0x9C9E76
SCHEME_2_FORM_BACK = 0x88CFFF
SCHEME_2_FORM_TEXT = 0x033F7F
SCHEME_2_FIELD_BACK = 0xB7DBFF
SCHEME_2_BEVEL_DARK = 0x037FFF
HELP_BACK = 0x009BA3
HELP_TEXT = 0xFEFFE3
HELP_LINK = 0xB0C0FF


def record(flag, name):
    return [flag, "ftp.%s.nl/site" % name, "user-" + name, "000908", name + ".html", "a", ""]


def crlf(lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


def settings(editors, scheme, records):
    lines = editors + ["[colors]", scheme, "[profiles]"]
    for r in records:
        lines += r
    return crlf(lines)


class WindowDialogsTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.settings_file = self.box.settings_path()

    def stored(self):
        # A settings rewrite replaces the file; under Wine it is missing for
        # a moment then.
        try:
            with open(self.settings_file, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def wait_for_settings(self, expected, what):
        xvfb.wait_until(lambda: self.stored() == expected, what=what)

    def test_f2_end_delete_and_f1(self):
        editors = ["-Notepad.exe", " gedit"]
        a, b = record("0", "a"), record("1", "b")
        with open(self.settings_file, "wb") as f:
            f.write(settings(editors, " 1", [a, b]))
        window = self.start_window()

        # F2: scheme 2 on the screen and in the file, as plain digits.
        self.x.press(window, "F2")
        self.x.wait_for_pixel(window, 4, 4, SCHEME_2_FORM_BACK)
        self.wait_for_settings(settings(editors, "2", [a, b]), "scheme 2 stored")

        # End, Down, Enter: the second editor becomes the marked one.
        self.x.press(window, "End")
        shot = self.x.wait_for_pixel(window, 94, 310, SCHEME_2_BEVEL_DARK)   # the line's frame
        self.assertEqual(shot.at(200, 310), SCHEME_2_FIELD_BACK)
        self.x.press(window, "Down", "Return")
        editors = [" Notepad.exe", "-gedit"]
        self.wait_for_settings(settings(editors, "2", [a, b]), "gedit marked")

        # Delete: the question box in inverted form colours with its shadow.
        self.x.press(window, "Delete")
        shot = self.x.wait_for_pixel(window, 160, 72 + 80, SCHEME_2_FORM_TEXT)
        self.assertEqual(shot.at(19 * 8 + 2, 7 * 16 + 2), SCHEME_2_FORM_TEXT)   # box, row 8
        self.assertEqual(shot.at(53 * 8 + 4, 12 * 16 + 4), 0x000008)           # shadow, row 13
        self.assertEqual(shot.at(53 * 8 + 4, 8 * 16 + 4), 0x000000)            # shadow, row 9
        self.x.type_text(window, "j")
        # The only other profile is now current.
        self.wait_for_settings(settings(editors, "2", [record("1", "a")]), "profile b deleted")
        self.x.wait_for_pixel(window, 320, 135, SCHEME_2_FIELD_BACK)   # page-file box again

        # F1: the help index over the whole window, entry 1 highlighted in
        # columns 3 to 70, the maker's address in the link colour.
        self.x.press(window, "F1")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK)
        shot = self.x.wait_for_pixel(window, 2 * 8 + 1, 6 * 16 + 1, HELP_TEXT)
        self.assertEqual(shot.at(1 * 8 + 4, 6 * 16 + 1), HELP_BACK)    # column 2
        self.assertEqual(shot.at(69 * 8 + 4, 6 * 16 + 1), HELP_TEXT)   # column 70
        self.assertEqual(shot.at(70 * 8 + 4, 6 * 16 + 1), HELP_BACK)   # column 71
        self.assertIn(HELP_LINK, shot.colours_in(52 * 8, 19 * 16, 68 * 8 - 1, 20 * 16 - 1))
        self.assertNotIn(HELP_LINK, shot.colours_in(0, 19 * 16, 52 * 8 - 1, 20 * 16 - 1))

        # Escape: back on the form in scheme 2.
        self.x.press(window, "Escape")
        self.x.wait_for_pixel(window, 4, 4, SCHEME_2_FORM_BACK)

        self.x.close_window(window)
        self.end_with(0, timeout=20)
        self.assertEqual(self.stored(), settings(editors, "2", [record("1", "a")]))


if __name__ == "__main__":
    unittest.main()
