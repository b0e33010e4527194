"""Page file names that try to leave the temporary folder or that a file
system refuses: "..", an absolute path, folder parts, a name that is too
long, "/" alone, a name of one of the program's own files, a line break.
Nothing is ever written outside the temporary folder, and the page that is
fetched and sent back is the remote file the name means."""

import os
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"


def page(where):
    return b"<p>" + where + b"</p>\n" + START_A + b"\nWereld\n" + END_A + b"\n"


# The served tree: a page at the root, in site/ and in site/sub/.
TREE = {"pagina.html": page(b"root"), "site/pagina.html": page(b"site"),
        "site/sub/pagina.html": page(b"sub"), "wexel.ini": page(b"named like the settings")}


def snapshot(folder):
    """Every file and folder under `folder`, with its size."""
    found = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = os.path.getsize(path)
    return found


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class PageNameTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.server = fixtures.FtpServer(self.box.root, self.box.work)
        self.editor = self.box.replacing_editor(b"Wereld", b"Aarde")

    def tearDown(self):
        self.server.stop()
        self.box.cleanup()

    def cycle(self, server_field, page_name, *arguments):
        for name, data in TREE.items():
            self.box.serve(name, data)
        self.box.write_settings(self.editor, (server_field, "jan", "geheim", page_name, "a"))
        settings_before = fixtures.read_bytes(self.box.settings_path())
        outside = {name: snapshot(os.path.join(self.box.base, name))
                   for name in ("start", "editor tools")}
        base_before = sorted(os.listdir(self.box.base))
        code, console = self.box.run(*(arguments or ("a",)))
        fixtures.assert_exit_code_matches(self, code, console)
        # Nothing new beside or above the temporary folder, nor in the
        # folders the program has no business in.
        self.assertEqual(sorted(os.listdir(self.box.base)), base_before)
        for name, before in outside.items():
            self.assertEqual(snapshot(os.path.join(self.box.base, name)), before, name)
        for name in os.listdir(self.box.temp):
            self.assertFalse(os.path.islink(os.path.join(self.box.temp, name)), name)
        # The settings file kept its profile.
        self.assertEqual(fixtures.read_bytes(self.box.settings_path())[:len(settings_before) - 3],
                         settings_before[:-3])
        return console

    def changed_files(self):
        return sorted(name for name, data in TREE.items() if self.box.served(name) != data)

    def test_names_that_reach_a_remote_file(self):
        host = self.server.address
        cases = [
            ("parent folder", host + "/site", "../pagina.html", "pagina.html"),
            ("absolute path", host + "/site/sub", "/pagina.html", "pagina.html"),
            ("absolute path with folders", host + "/site/sub", "/site/pagina.html",
             "site/pagina.html"),
            ("folder parts", host + "/site", "sub/pagina.html", "site/sub/pagina.html"),
            ("parent and folders", host + "/site/sub", "../../site/pagina.html",
             "site/pagina.html"),
            ("named like the settings file", host, "wexel.ini", "wexel.ini"),
        ]
        for name, server_field, page_name, target in cases:
            with self.subTest(name):
                console = self.cycle(server_field, page_name)
                self.assertIn("Aanwezige velden: a", console)
                self.assertEqual(self.changed_files(), [target])
                self.assertEqual(self.box.served(target), TREE[target].replace(b"Wereld", b"Aarde"))
                self.assertEqual(self.box.leftovers(page_name), [])

    def test_names_that_reach_no_file(self):
        host = self.server.address
        cases = [
            ("only a slash", host, "/", "Bestand niet gevonden"),
            ("a folder", host, "site/", "Bestand niet gevonden"),
            ("above the server's root", host, "../../../../../../etc/passwd",
             "Bestand niet gevonden"),
            ("longer than a file name may be", host, "p" * 300 + ".html", "mislukt|niet gevonden"),
        ]
        for name, server_field, page_name, message in cases:
            with self.subTest(name):
                console = self.cycle(server_field, page_name)
                self.assertRegex(console, message)
                self.assertEqual(self.changed_files(), [])
                self.assertEqual(self.box.editor_calls(), [])
                self.assertEqual(self.server.stored(), [])

    def test_line_break_in_a_name_on_the_command_line(self):
        # The account form takes the name as it comes: a line break in it
        # must not become a command of its own.
        for name in ("pagina.html\r\nPut \"wexel.ini\"", "pagina.html\nquit"):
            with self.subTest(repr(name)):
                self.cycle(self.server.address, "x", self.server.address, "jan", "geheim",
                           name, "a")
                self.assertEqual(self.changed_files(), [])
                self.assertEqual(self.server.stored(), [])


if __name__ == "__main__":
    unittest.main()
