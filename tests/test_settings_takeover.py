"""End to end: a wexel.ini in the start folder still takes over at start-up,
but settings that differ are kept first as a dated copy, and the console
says so. The real binary, a command-line cycle against pyftpdlib."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402

PAGE = b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n</html>\n"
NOTICE = "Instellingen overgenomen, vorige bewaard"


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class SettingsTakeOverTest(unittest.TestCase):
    def setUp(self):
        self.box, self.server = fixtures.serving_sandbox(self, PAGE)
        self.editor = self.box.unchanging_editor()

    def settings(self, page):
        self.box.write_settings(self.editor,
                                (self.server.address, "jan", "geheim", page, "a"))
        return fixtures.read_bytes(self.box.settings_path())

    def kept_folder(self):
        # The program's own folder: the settings folder itself on Linux,
        # "Wexel" inside it on Windows.
        own = os.path.join(self.box.appdata, "Wexel") if fixtures.ON_WINDOWS else self.box.appdata
        return os.path.join(own, "vorige-instellingen")

    def kept(self):
        folder = self.kept_folder()
        if not os.path.isdir(folder):
            return []
        return [fixtures.read_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))]

    def bring_along(self, settings):
        with open(os.path.join(self.box.start, "wexel.ini"), "wb") as f:
            f.write(settings)

    def test_different_settings_are_kept_before_the_take_over(self):
        previous = self.settings("vorige.html")   # a profile added after the export
        brought = self.settings("pagina.html")
        self.settings("vorige.html")
        self.bring_along(brought)

        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertIn("Niets gewijzigd, niets verstuurd", console)   # the brought profile ran
        self.assertIn(NOTICE, console)
        now = fixtures.read_bytes(self.box.settings_path())
        self.assertIn(b"pagina.html", now)
        self.assertNotIn(b"vorige.html", now)
        self.assertEqual(self.kept(), [previous])
        self.assertFalse(os.path.exists(os.path.join(self.box.start, "wexel.ini")))

    def test_the_same_settings_brought_along_keep_nothing(self):
        same = self.settings("pagina.html")
        self.bring_along(same)
        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertNotIn(NOTICE, console)
        self.assertEqual(self.kept(), [])


if __name__ == "__main__":
    unittest.main()
