"""The real window under Xvfb: how the form comes back after a deletion of
the last profile, after Alt+F4 in the editor chooser and after the help."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402
from fixtures import encoded_password  # noqa: E402

# Scheme 1
FORM_BACK = 0xECEDA0
FIELD_BACK = 0xF4F5D6
BEVEL_DARK = 0x9C9E76
HELP_BACK = 0x009BA3

EMPTY_STORE = b"-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n"


def one_profile(server, password):
    lines = ["-Notepad.exe", "[colors]", " 1", "[profiles]", "1", server, "jan",
             encoded_password(password), "index.html", "a", ""]
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


class FormComesBackTest(xvfb.WindowTestCase):
    def start_program(self, settings):
        with open(self.box.settings_path(), "wb") as f:
            f.write(settings)
        return self.start_window()

    def working_copy(self):
        # The settings rewrite renames the working copy away for a moment.
        try:
            with open(os.path.join(self.box.temp, "wexel.ini"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def wait_for_working_copy(self, expected, what):
        xvfb.wait_until(lambda: self.working_copy() == expected, what=what)

    def delete_the_only_profile(self, window):
        self.x.press(window, "Delete")
        time.sleep(0.3)
        self.x.type_text(window, "j")
        self.wait_for_working_copy(EMPTY_STORE, "the profile deleted")

    def assert_still_running(self, seconds=1.0):
        time.sleep(seconds)
        self.assertIsNone(self.process.poll(), self.process.stderr.read() if self.process.poll() is not None else "")

    def assert_ends_with(self, code):
        self.end_with(code, timeout=20)

    def test_deleting_the_last_profile_leaves_nothing_of_it(self):
        window = self.start_program(one_profile("ftp.weg.nl", "geheim"))
        self.delete_the_only_profile(window)
        # The fresh form's server box is empty (the caret stands in its first cell).
        shot = self.x.screenshot(window)
        self.assertEqual(shot.colours_in(22 * 8, 34, 68 * 8 - 1, 45), {FIELD_BACK})
        # A profile typed without touching the password box has no password.
        for text in ("ftp.nieuw.nl", "piet", None, "index.html", "b"):
            if text:
                self.x.type_text(window, text)
            self.x.press(window, "Return")
        self.wait_for_working_copy(
            EMPTY_STORE + b"1\r\nftp.nieuw.nl\r\npiet\r\n\r\nindex.html\r\nb\r\n\r\n",
            "the new profile saved")
        self.x.press(window, "Escape")
        self.assert_ends_with(0)

    def test_delete_and_escape_on_the_fresh_form_end_the_program(self):
        window = self.start_program(one_profile("ftp.weg.nl", "geheim"))
        self.delete_the_only_profile(window)
        self.x.press(window, "Delete")
        self.x.press(window, "Escape")
        self.assert_ends_with(0)

    def test_alt_f4_in_the_editor_chooser_ends_only_the_chooser(self):
        window = self.start_program(one_profile("ftp.een.nl", "geheim"))
        # Keys held (and released after a while), then the same with the
        # close request a window manager sends for the press.
        for close_request in (False, True):
            with self.subTest(close_request=close_request):
                self.x.press(window, "End")
                self.x.wait_for_pixel(window, 94, 310, BEVEL_DARK)   # the chooser's frame
                self.x.xdotool("keydown", "alt")
                self.x.xdotool("keydown", "F4")
                if close_request:
                    self.x.close_window(window)
                time.sleep(0.3)
                self.x.xdotool("keyup", "F4")
                self.x.xdotool("keyup", "alt")
                self.x.wait_for_pixel(window, 94, 310, FORM_BACK)    # the frame is gone
                self.assert_still_running()
        self.x.press(window, "Escape")
        self.assert_ends_with(0)

    def test_the_form_after_the_help_has_a_blank_message_area(self):
        # A first start: no profile writes a status over the help's rows.
        window = self.start_program(EMPTY_STORE)
        self.x.press(window, "F1")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK)
        self.x.press(window, "Down", "Down")   # the entry on row 11 highlighted
        time.sleep(0.3)
        self.x.press(window, "Escape")
        shot = self.x.wait_for_pixel(window, 4, 4, FORM_BACK)
        self.assertEqual(shot.colours_in(24 * 8, 10 * 16, 68 * 8 - 1, 11 * 16 - 1), {FORM_BACK})
        self.x.press(window, "Escape")
        self.assert_ends_with(0)


if __name__ == "__main__":
    unittest.main()
