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

    def test_the_caret_follows_the_typing_and_the_icon_is_the_exes(self):
        self.box.write_settings("Notepad.exe")
        window = self.start_window(stdout=subprocess.DEVNULL)
        # The server box's first cell: row 3, column 21.
        xvfb.wait_until(lambda: self.caret() == (1, 160, 32), what="the caret in the server box")
        self.x.type_text(window, "abc")
        xvfb.wait_until(lambda: self.caret() == (1, 184, 32), what="the caret after abc")
        self.x.press(window, "Down")
        xvfb.wait_until(lambda: self.caret() == (1, 160, 64), what="the caret in the next box")

        exe = fixtures.program_path(os.path.join(BUILD, "wexel.exe"))
        # The exe's own icon: by its pixels, or (Wine draws them apart) by
        # the module and resource it was loaded from.
        self.assertEqual(self.probe("icon", exe), "icon own")

        self.x.press(window, "Escape")
        self.end_with(0)


if __name__ == "__main__":
    unittest.main()
