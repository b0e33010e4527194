"""The real window under Xvfb at a whole-number zoom: the starting zoom from
the desktop's Xft.dpi (192 and 144 dpi both 2x), Ctrl+Plus and Ctrl+Minus,
the choice kept over a restart, every pixel at 2x the 1x pixel repeated, a
click on a help link at 2x, and a second start bringing the window to the
front."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK
HELP_LINK_AREA = (413, 544, 303, 321)   # the maker's address on the help index, exclusive
HELP_LINK = 0xB0C0FF
WIDTH, HEIGHT = 576, 352
# Not set: Xft.dpi decides.
NO_TOOLKIT_SCALE = {"GDK_SCALE": "", "QT_SCALE_FACTOR": ""}


@fixtures.linux_only("the desktop scale here comes from X resources; the Windows window takes the monitor's DPI")
class WindowZoomTest(xvfb.WindowTestCase):
    # Room for 3x (1728 x 1056), not for 4x.
    screen = (1800, 1100)

    def setUp(self):
        super().setUp()
        # A stand-in for the desktop's opener, recording what it was asked.
        self.opened = os.path.join(self.box.work, "opened")
        self.box.stand_in("xdg-open", "printf '%%s\\n' \"$1\" >> '%s'\n" % self.opened)

    def start(self):
        process = self.launch(NO_TOOLKIT_SCALE)
        window = self.x.wait_for_window("Wexel")
        return process, window

    def wait_for_zoom(self, window, zoom):
        xvfb.wait_until(lambda: self.x.window_size(window) == (WIDTH * zoom, HEIGHT * zoom),
                        what="the window at %dx" % zoom)
        # The form drawn at that zoom: the server box's dark left edge.
        return self.x.wait_for_pixel(window, 158 * zoom, 40 * zoom, BEVEL_DARK)

    def close(self, process, window):
        self.x.close_window(window)
        self.end_with(0, timeout=20)

    def remembered(self):
        with open(os.path.join(self.box.appdata, "wexel.zoom")) as f:
            return f.read()

    @staticmethod
    def repeated(one, zoom):
        """The pixels of `one` with every pixel repeated `zoom` times each way."""
        rows = []
        for y in range(one.height):
            row = one.rgb[y * one.width * 3:(y + 1) * one.width * 3]
            wide = b"".join(row[i:i + 3] * zoom for i in range(0, len(row), 3))
            rows.extend([wide] * zoom)
        return b"".join(rows)

    def wait_for_repeated(self, window, one, zoom):
        """Waits until the window shows `one` at `zoom`, every pixel repeated
        (a stray key reaching the form would keep it from ever matching)."""
        expected = self.repeated(one, zoom)
        return xvfb.wait_until(lambda: self.x.screenshot(window).rgb == expected,
                               what="the 1x picture repeated at %dx" % zoom)

    def test_desktop_scale_keys_and_the_choice_kept(self):
        self.x.set_resources("Xft.antialias:\t1\nXft.dpi:\t192\n")
        process, window = self.start()
        at_two = self.wait_for_zoom(window, 2)
        self.assertFalse(os.path.exists(os.path.join(self.box.appdata, "wexel.zoom")))

        # Ctrl+Minus: 1x, the same picture; the key typed nothing into the form.
        self.x.press(window, "ctrl+minus")
        at_one = self.wait_for_zoom(window, 1)
        self.assertEqual(at_two.rgb, self.repeated(at_one, 2))
        self.assertEqual(self.remembered(), "1\n")
        self.x.press(window, "ctrl+minus")   # never below 1x
        self.x.press(window, "ctrl+KP_Add")
        self.wait_for_zoom(window, 2)
        self.x.press(window, "ctrl+plus")    # Shift and the "=" key, as typed on a US keyboard
        self.wait_for_zoom(window, 3)
        self.x.press(window, "ctrl+equal", "ctrl+KP_Add")   # 4x does not fit
        self.x.press(window, "ctrl+KP_Subtract")
        self.wait_for_zoom(window, 2)
        self.wait_for_repeated(window, at_one, 2)
        self.assertEqual(self.remembered(), "2\n")
        self.x.press(window, "ctrl+minus")
        self.wait_for_zoom(window, 1)
        self.close(process, window)

        # The choice beats the desktop's scale at the next start.
        process, window = self.start()
        self.wait_for_zoom(window, 1)
        self.close(process, window)

        # Unreadable content is ignored: the desktop's scale again.
        with open(os.path.join(self.box.appdata, "wexel.zoom"), "w") as f:
            f.write("groot\n")
        process, window = self.start()
        self.wait_for_zoom(window, 2)
        self.close(process, window)

    def test_a_desktop_at_150_percent_starts_at_2x(self):
        # 144 dpi is 1.5 times 96: rounded to the nearest whole zoom, halves up.
        self.x.set_resources("Xft.dpi:\t144\n")
        process, window = self.start()
        self.wait_for_zoom(window, 2)
        self.close(process, window)

    def test_a_click_at_2x_lands_on_the_help_link(self):
        self.x.set_resources("Xft.dpi:\t192\n")
        process, window = self.start()
        self.wait_for_zoom(window, 2)
        self.x.press(window, "F1")
        left, right, top, bottom = HELP_LINK_AREA
        # The help index is up when its link shows at 2x.
        inside = ((left + right) // 2, (top + bottom) // 2)
        xvfb.wait_until(lambda: HELP_LINK in self.x.screenshot(window).colours_in(
            left * 2 + 2, top * 2 + 2, right * 2 - 2, bottom * 2 - 2), what="the help index")
        # First where the link lies at 1x (no link there at 2x), then on it;
        # the button stays down until the program has seen the press.
        self.x.xdotool("mousemove", "--window", window, inside[0], inside[1], "click", 1)
        self.x.xdotool("mousemove", "--window", window, inside[0] * 2, inside[1] * 2,
                       "mousedown", 1)
        xvfb.wait_until(lambda: os.path.exists(self.opened), what="the link to open")
        self.x.xdotool("mouseup", 1)
        with open(self.opened) as f:
            self.assertEqual(len(f.read().splitlines()), 1)
        self.x.press(window, "Escape")
        self.close(process, window)

    def test_a_second_start_brings_the_window_to_the_front(self):
        process, window = self.start()
        self.wait_for_zoom(window, 1)
        cover = self.x.cover_all()
        order = self.x.stacking_order()
        self.assertLess(order.index(window), order.index(cover))

        second = subprocess.run([fixtures.binary()], cwd=self.box.start,
                                env=self.environment(NO_TOOLKIT_SCALE), capture_output=True,
                                text=True, timeout=30)
        self.assertEqual(second.returncode, 0)
        self.assertEqual(second.stderr,
                         "wexel: Wexel draait al; het venster is naar voren gehaald\n")
        xvfb.wait_until(lambda: self.x.stacking_order().index(window)
                        > self.x.stacking_order().index(cover), what="the window on top")

        # A cycle asked for meanwhile does not run (exit code 10), and says why.
        cycle = subprocess.run([fixtures.binary(), "b"], cwd=self.box.start,
                               env=self.environment(NO_TOOLKIT_SCALE), capture_output=True,
                               text=True, timeout=30)
        self.assertEqual(cycle.returncode, 10)
        self.assertIn("Wexel draait al", cycle.stderr)
        self.assertIsNone(process.poll())
        self.close(process, window)


if __name__ == "__main__":
    unittest.main()
