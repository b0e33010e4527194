"""End to end: a wexel.ini in the start folder takes over at start-up only
when it is the person's own and drops or changes no profile held now
without a yes; settings it replaces are kept first as a dated copy, and
the console says where. The real binary, a command-line cycle against
pyftpdlib (stdin is no terminal, so nothing can be asked)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402

PAGE = b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n</html>\n"
KEPT_NOTICE = "Overgenomen; vorige in vorige-instellingen"
NOT_TAKEN = "Instellingen uit startmap niet overgenomen"
NOT_TRUSTED = "Startmap: wexel.ini niet veilig, genegeerd"


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class SettingsTakeOverTest(unittest.TestCase):
    def setUp(self):
        self.box, self.server = fixtures.serving_sandbox(self, PAGE)
        self.editor = self.box.unchanging_editor()

    def settings(self, *pages):
        """Settings with a profile for each page; the last is current."""
        lines = ["-" + self.editor, "[colors]", " 1", "[profiles]"]
        for number, page in enumerate(pages):
            lines += ["1" if number == len(pages) - 1 else "0", self.server.address, "jan",
                      fixtures.encoded_password("geheim"), page, "a", ""]
        return ("\r\n".join(lines) + "\r\n").encode("latin-1")

    def have(self, settings):
        with open(self.box.settings_path(), "wb") as f:
            f.write(settings)

    def kept(self):
        folder = os.path.join(fixtures.own_files_folder(self.box.appdata), "vorige-instellingen")
        if not os.path.isdir(folder):
            return []
        return [fixtures.read_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))]

    def brought(self):
        return os.path.join(self.box.start, "wexel.ini")

    def bring_along(self, settings):
        with open(self.brought(), "wb") as f:
            f.write(settings)

    def test_settings_that_add_a_profile_take_over_and_the_previous_are_kept(self):
        previous = self.settings("vorige.html")
        self.have(previous)
        self.bring_along(self.settings("vorige.html", "pagina.html"))
        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertIn("Niets gewijzigd, niets verstuurd", console)   # the brought profile ran
        self.assertIn(KEPT_NOTICE, console)
        self.assertIn("vorige-instellingen", self.box.last_errors)
        self.assertIn(b"pagina.html", fixtures.read_bytes(self.box.settings_path()))
        self.assertEqual(self.kept(), [previous])
        self.assertFalse(os.path.exists(self.brought()))

    def test_settings_that_would_drop_a_profile_are_not_taken_without_a_terminal(self):
        # The copy made before a profile was added, brought back.
        current = self.settings("vorige.html", "nieuw.html")
        self.have(current)
        old = self.settings("pagina.html")
        self.bring_along(old)
        code, console = self.box.run("a")
        self.assertIn(NOT_TAKEN, console)
        self.assertIn("vervalt: jan@%s vorige.html a" % self.server.address, self.box.last_errors)
        self.assertIn("zonder terminal", self.box.last_errors)
        self.assertEqual(fixtures.read_bytes(self.box.settings_path()), current)
        self.assertEqual(fixtures.read_bytes(self.brought()), old)
        self.assertEqual(self.kept(), [])

    def test_the_same_settings_brought_along_keep_nothing(self):
        same = self.settings("pagina.html")
        self.have(same)
        self.bring_along(same)
        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertNotIn(KEPT_NOTICE, console)
        self.assertEqual(self.kept(), [])

    def test_a_planted_settings_file_is_left_alone(self):
        """Its editor line would run as the person. Under Wine the Linux
        modes and owner show as the file's access list and owner."""
        planted_editor = os.path.join(self.box.work, "geplant.sh")
        planted = self.settings("pagina.html").replace(self.editor.encode(),
                                                       planted_editor.encode())
        cases = [("a folder anyone may write", 0o777, 0o644, False),
                 ("a file anyone may write", 0o755, 0o666, False)]
        # Wine turns the owner's and others' mode bits into access lists,
        # but not the group's.
        if not fixtures.ON_WINDOWS:
            cases.append(("a folder the group may write", 0o775, 0o600, False))
        if os.geteuid() == 0:
            cases.append(("another user's file", 0o755, 0o644, True))
        for name, folder_mode, file_mode, other_owner in cases:
            for arguments in (("a",), ("-h",)):
                with self.subTest(name, arguments=arguments):
                    self.have(self.settings("pagina.html"))
                    self.bring_along(planted)
                    os.chmod(self.brought(), file_mode)
                    os.chmod(self.box.start, folder_mode)
                    if other_owner:
                        os.chown(self.brought(), 65534, 65534)
                    try:
                        code, console = self.box.run(*arguments)
                    finally:
                        os.chmod(self.box.start, 0o755)
                    now = fixtures.read_bytes(self.box.settings_path())
                    self.assertNotIn(planted_editor.encode(), now)
                    self.assertTrue(now.startswith(b"-" + self.editor.encode()), now)
                    self.assertEqual(fixtures.read_bytes(self.brought()), planted)
                    self.assertEqual(self.kept(), [])
                    if arguments == ("a",):
                        self.assertIn(NOT_TRUSTED, console)
                        self.assertIn("niet overgenomen", self.box.last_errors)
                        self.assertIn("Niets gewijzigd, niets verstuurd", console)
                    else:
                        self.assertEqual(code, 0)
                    os.remove(self.brought())


if __name__ == "__main__":
    unittest.main()
