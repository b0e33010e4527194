"""High contrast in the real window under Xvfb: a desktop that asks for it
(GNOME's setting, read through a stand-in gsettings first on PATH) gets the
"hoog contrast" scheme at start, drawn in black, white and yellow with the
box in focus framed; once the person chooses another scheme with F2 that
choice holds at the next start, until the desktop stops asking."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BLACK, WHITE, YELLOW = 0x000000, 0xFFFFFF, 0xFFFF00
SCHEME_1_BEVEL_DARK = xvfb.FORM_BEVEL_DARK
FOCUS_FRAME = (157, 30)  # one pixel outside the server box's top-left corner
CARET_CELL = (167, 33)   # the server box's first cell, where no glyph reaches


@fixtures.linux_only("the desktop's wish comes from gsettings; Windows asks SPI_GETHIGHCONTRAST")
class WindowContrastTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.asked = os.path.join(self.box.work, "gsettings.log")

    def desktop_asks(self, answer):
        """A stand-in gsettings that answers `answer` and records its arguments."""
        self.box.stand_in("gsettings", "printf '%%s|' \"$@\" >> '%s'\necho >> '%s'\necho %s\n"
                          % (self.asked, self.asked, answer))

    def start(self, wait_for):
        # No portal to ask.
        self.launch(stdout=subprocess.DEVNULL, without=("DBUS_SESSION_BUS_ADDRESS",))
        window = self.x.wait_for_window("Wexel")
        return window, self.x.wait_for_pixel(window, *wait_for)

    def wait_for_high_contrast_form(self, window):
        """The form in high contrast with the server box in focus: framed,
        and its cursor cell drawn."""
        def drawn():
            shot = self.x.screenshot(window)
            return shot if (shot.at(*FOCUS_FRAME), shot.at(*CARET_CELL)) == (YELLOW, YELLOW) else None
        return xvfb.wait_until(drawn, what="the form in high contrast")

    def end(self, window):
        self.x.press(window, "Escape")
        self.end_with(0)

    def scheme_stored(self):
        lines = self.box.settings_lines()
        return lines[lines.index("[colors]") + 1]

    def chosen_file(self):
        return os.path.join(self.box.appdata, "wexel.contrast")

    def test_the_desktops_high_contrast_until_the_person_chooses(self):
        self.box.write_settings("Notepad.exe", ("ftp.voorbeeld.nl", "jan", "geheim", "a.html", "a"))
        self.desktop_asks("true")
        window, _ = self.start((*FOCUS_FRAME, YELLOW))
        shot = self.wait_for_high_contrast_form(window)
        # Every pixel black, white or yellow; the labels white, the cursor
        # cell yellow, the box in focus framed in yellow.
        self.assertEqual(shot.colours_in(0, 0, 575, 351), {BLACK, WHITE, YELLOW})
        self.assertIn(WHITE, shot.colours_in(64, 32, 151, 47))  # "FTP-server:"
        self.assertEqual(shot.at(157, 40), YELLOW)              # the frame's left side
        with open(self.asked) as f:
            self.assertEqual(f.read(), "get|org.gnome.desktop.a11y.interface|high-contrast|\n")
        # The settings file keeps the person's number.
        self.assertEqual(self.scheme_stored(), " 1")

        # Down: the frame goes with the focus to the user name box.
        self.x.press(window, "Down")
        self.x.wait_for_pixel(window, 157, 62, YELLOW)
        self.assertEqual(self.x.screenshot(window).at(*FOCUS_FRAME), BLACK)

        # F2 from high contrast goes to scheme 1, and that is remembered.
        self.x.press(window, "F2")
        self.x.wait_for_pixel(window, 158, 40, SCHEME_1_BEVEL_DARK)
        xvfb.wait_until(lambda: os.path.exists(self.chosen_file()), what="the choice kept")
        self.end(window)
        self.assertEqual(self.scheme_stored(), "1")

        # The next start keeps the person's choice though the desktop still asks.
        window, _ = self.start((158, 40, SCHEME_1_BEVEL_DARK))
        self.end(window)

        # The desktop stops asking: the choice is forgotten, so high contrast
        # comes first again the next time it asks.
        self.desktop_asks("false")
        window, _ = self.start((158, 40, SCHEME_1_BEVEL_DARK))
        self.end(window)
        self.assertFalse(os.path.exists(self.chosen_file()))
        self.desktop_asks("true")
        window, _ = self.start((*FOCUS_FRAME, YELLOW))
        self.end(window)

    def test_scheme_7_chosen_in_the_file_is_high_contrast_without_the_desktop(self):
        self.box.write_settings("Notepad.exe")
        lines = self.box.settings_lines()
        lines[lines.index("[colors]") + 1] = "7"
        with open(self.box.settings_path(), "wb") as f:
            f.write("\r\n".join(lines).encode("latin-1"))
        self.desktop_asks("false")
        window, _ = self.start((*FOCUS_FRAME, YELLOW))
        shot = self.wait_for_high_contrast_form(window)
        self.assertEqual(shot.colours_in(0, 0, 575, 351), {BLACK, WHITE, YELLOW})
        # F1: the help in high contrast too, the chosen entry marked by a pointer.
        self.x.press(window, "F1")
        pointer_cell = (16, 96, 23, 111)  # row 7, column 3: the first entry

        def pointer_shown():
            shot = self.x.screenshot(window)
            return shot if shot.colours_in(*pointer_cell) == {BLACK, WHITE} else None
        help_shot = xvfb.wait_until(pointer_shown, what="the help index with its pointer")
        self.assertEqual(help_shot.colours_in(0, 0, 575, 351), {BLACK, WHITE, YELLOW})
        self.x.press(window, "Escape")
        self.x.wait_for_pixel(window, *FOCUS_FRAME, YELLOW)
        self.end(window)


if __name__ == "__main__":
    unittest.main()
