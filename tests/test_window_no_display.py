"""Window mode without a display that can show the window: the program must
not open an invisible window and wait there for keys that never come (with
the single-copy lock held, every later start would then end at once). It
ends within seconds with a Dutch message and a non-zero exit code, puts the
settings back and lets the next start run."""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402


def unused_display():
    """A display name no X server answers to."""
    for number in range(87, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and \
                not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise unittest.SkipTest("no free display number")


@unittest.skipUnless(os.path.exists(fixtures.binary()), "program not built")
class NoDisplayTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)
        self.box.write_settings("Notepad.exe", ("ftp.een.nl", "jan", "geheim", "index.html", "a"))
        self.settings = fixtures.read_bytes(self.box.settings_path())

    def run_window_mode(self, display, binary=None):
        env = dict(os.environ)
        env.update({"appdata": self.box.appdata, "temp": self.box.temp})
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(variable, None)
        if display is not None:
            env["DISPLAY"] = display
        started = time.monotonic()
        result = subprocess.run([binary or fixtures.binary()], cwd=self.box.start, env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        return result, time.monotonic() - started

    def test_ends_with_a_message_and_frees_the_next_start(self):
        for what, display in (("DISPLAY unset", None), ("DISPLAY names no server", unused_display())):
            with self.subTest(what):
                result, seconds = self.run_window_mode(display)
                self.assertNotEqual(result.returncode, 0)
                self.assertLess(seconds, 15)
                errors = result.stderr.decode("utf-8", "replace")
                self.assertIn("er kan geen venster worden geopend", errors)
                # The shutdown ran: the settings are back, the copy is gone.
                self.assertEqual(fixtures.read_bytes(self.box.settings_path()), self.settings)
                self.assertNotIn("wexel.ini", os.listdir(self.box.temp))
                # The lock is free: the next start runs and shows its usage text.
                code, output = self.box.run("-h", timeout=30)
                self.assertEqual(code, 0)
                self.assertIn("wexel ftp.voorbeeld.nl user pass file.ext a", output)

    @unittest.skipUnless(os.path.exists(os.path.join(os.path.dirname(fixtures.binary()), "wexel_window.so")),
                         "no window module beside the program")
    def test_missing_window_module_is_no_window_not_a_crash(self):
        # The program alone, without the module it loads for the window.
        alone = os.path.join(self.box.root, "alleen")
        os.mkdir(alone)
        shutil.copy(fixtures.binary(), alone)
        result, _ = self.run_window_mode(unused_display(), os.path.join(alone, "wexel"))
        self.assertEqual(result.returncode, 1)
        errors = result.stderr.decode("utf-8", "replace")
        self.assertIn("wexel_window.so ontbreekt", errors)
        self.assertIn("er kan geen venster worden geopend", errors)
        self.assertEqual(fixtures.read_bytes(self.box.settings_path()), self.settings)
        # The command line needs no window module.
        result = subprocess.run([os.path.join(alone, "wexel"), "--version"], capture_output=True, timeout=30)
        self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
