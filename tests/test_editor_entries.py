"""End to end: editor entries with options. An entry that names a program
as a whole is that program (blanks in its path and all); otherwise it is a
command line with quotes, and the edit file comes last. A known editor that
would hand the file to its running copy gets the options that keep it open.
The real binary against pyftpdlib on loopback."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402

PAGE = b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n</html>\n"
CHANGED = PAGE.replace(b"Wereld", b"Aarde")

# Records its options (one a line) and changes the field in the file it got last.
RECORDING_EDITOR = (
    "path = sys.argv[-1]\n"
    "data = open(path, 'rb').read()\n"
    "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"
    "open(%r, 'a').write(repr(sys.argv[1:-1]) + '\\n')\n")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class EditorEntryTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)

    def forget_calls(self):
        if os.path.exists(self.box.editor_log()):
            os.remove(self.box.editor_log())

    def run_cycle(self, entry, env_extra=None):
        self.box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            self.box.write_settings(entry, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, out, err = self.box.run_raw("a", env_extra=env_extra)
        return code, fixtures.visible_text(out) + err.decode("latin-1")

    def test_entries_with_quotes_and_options(self):
        # The tools folder has a blank in its name ("editor tools").
        editor = self.box.editor("opties.py", RECORDING_EDITOR % self.box.editor_log())
        cases = [
            ("a path with blanks, as a whole", editor, []),
            ("a quoted path", '"%s"' % editor, []),
            ("a quoted path with options", '"%s" --eins "zwei drei"' % editor,
             ["--eins", "zwei drei"]),
        ]
        for name, entry, options in cases:
            with self.subTest(name):
                self.forget_calls()
                code, console = self.run_cycle(entry)
                self.assertEqual(code, 0, console)
                self.assertIn("Opgeslagen op de server", console)
                self.assertEqual(self.box.editor_calls(), [repr(options)])
                self.assertEqual(self.box.served("pagina.html"), CHANGED)

    def test_an_entry_whose_program_is_missing_sends_nothing(self):
        code, console = self.run_cycle('"%s" --wait' % os.path.join(self.box.tools, "weg"))
        self.assertEqual(code, 6, console)
        self.assertIn("De teksteditor kan niet worden gestart", console)
        self.assertEqual(self.box.served("pagina.html"), PAGE)

    @fixtures.linux_only("the stand-ins are Linux scripts found on PATH by their bare name")
    def test_known_editors_get_their_blocking_options(self):
        path = os.path.join(self.box.base, "path")
        os.makedirs(path)
        for name in ("gedit", "code"):
            self.box.editor(name, RECORDING_EDITOR % self.box.editor_log())
            os.replace(os.path.join(self.box.tools, name), os.path.join(path, name))
        cases = [
            ("gedit by its name", "gedit", ["--wait"]),
            ("VS Code by its path", os.path.join(path, "code"), ["--wait", "--new-window"]),
            ("own options instead", "code -r", ["-r"]),
        ]
        for name, entry, options in cases:
            with self.subTest(name):
                self.forget_calls()
                code, console = self.run_cycle(entry, {"PATH": path + ":/usr/bin:/bin"})
                self.assertEqual(code, 0, console)
                self.assertEqual(self.box.editor_calls(), [repr(options)])


if __name__ == "__main__":
    unittest.main()
