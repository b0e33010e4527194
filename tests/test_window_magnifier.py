"""The Windows window seen from outside, under Wine (scripts/test-windows.sh):
an invisible system caret on the input cursor's cell that follows the
typing, as magnifiers read it (GetGUIThreadInfo), and the exe's own W icon
on the window class, which the title bar and the taskbar show."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

ROOT = os.path.dirname(fixtures.HERE)
BUILD = os.environ.get("WEXEL_WINDOWS_BUILD", os.path.join(ROOT, "build-windows"))
PROBE = os.path.join(BUILD, "wexel_window_probe.exe")


@unittest.skipUnless(fixtures.ON_WINDOWS, "Windows only (scripts/test-windows.sh)")
class WindowMagnifierTest(xvfb.WindowTestCase):
    def probe(self, *arguments):
        result = subprocess.run(["wine", PROBE, *arguments], capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=60)
        return result.stdout.strip()

    def caret(self):
        """(window holds it, left, top) of the system caret, in client pixels."""
        parts = self.probe("caret").split()
        if len(parts) != 6:
            return None
        return int(parts[1]), int(parts[2]), int(parts[3])

    def x_window_icon(self, window, size):
        """The `size` x `size` picture of the X window's _NET_WM_ICON, as
        (r, g, b, a) tuples row by row; empty when there is none."""
        # As plain numbers: width, height, then each pixel as ARGB.
        out = subprocess.run(["xprop", "-display", self.x.display, "-id", str(window), "-notype",
                              "-f", "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON"],
                             capture_output=True, text=True, timeout=30).stdout
        if "=" not in out:
            return []
        numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
        while len(numbers) >= 2:
            width, height = numbers[0], numbers[1]
            argb = numbers[2:2 + width * height]
            if (width, height) == (size, size) and len(argb) == size * size:
                return [((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255) for v in argb]
            numbers = numbers[2 + width * height:]
        return []

    def png_pixels(self, path):
        raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                             check=True, timeout=30).stdout
        return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]

    def test_the_caret_follows_the_typing_and_the_icon_is_the_exes(self):
        self.box.write_settings("Notepad.exe")
        window = self.start_window(stdout=subprocess.DEVNULL)
        # The server box's first cell: row 3, column 21.
        xvfb.wait_until(lambda: self.caret() == (1, 160, 32), what="the caret in the server box")
        self.x.type_text(window, "abc")
        xvfb.wait_until(lambda: self.caret() == (1, 184, 32), what="the caret after abc")
        self.x.press(window, "Down")
        xvfb.wait_until(lambda: self.caret() == (1, 160, 64), what="the caret in the next box")

        # Not the generic icon, as the probe sees the window class. Wine's
        # icon handles are the process's own, so the probe cannot read the
        # class icon's pixels; the X window's icon shows them.
        exe = fixtures.program_path(os.path.join(BUILD, "wexel.exe"))
        self.assertIn(self.probe("icon", exe), ("icon own", "icon other"))
        shown = self.x_window_icon(window, 32)
        self.assertTrue(shown, "no 32 x 32 icon on the X window")
        own = self.png_pixels(os.path.join(BUILD, "generated", "windows", "wexel-32.png"))
        # Where the W is opaque, the colours are the exe's own.
        opaque = [i for i, pixel in enumerate(own) if pixel[3] == 255]
        self.assertGreater(len(opaque), 100)
        self.assertEqual([shown[i] for i in opaque], [own[i] for i in opaque])

        self.x.press(window, "Escape")
        self.end_with(0)


if __name__ == "__main__":
    unittest.main()
