"""End to end: the built program runs one fetch-edit-upload cycle from the
command line against a real FTP server (pyftpdlib on loopback), with
isolated appdata and temp folders and a small script as the editor."""

import os
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
START_B = b"<!-- 8746575538B1 -->"
END_B = b"<!-- 8746575538B2 -->"


def page(end):
    """A page with fields a and b, every line ended by `end`."""
    lines = [b"<html>", b"<body>", b"  <h1>Welkom</h1> " + START_A + b" kop",
             b"Hallo<br>", b"Wereld", b"staart " + END_A + b"</p>",
             START_B, b"    Eerste<br>", b"    Tweede", END_B, b"</body>", b"</html>"]
    return end.join(lines) + end


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class CycleTestCase(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        self.box.cleanup()

    def server(self, *options):
        server = fixtures.FtpServer(self.box.root, self.box.work, *options)
        self.servers.append(server)
        return server

    def run_cycle(self, *arguments, page_name="pagina.html"):
        code, console = self.box.run(*arguments)
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertEqual(self.box.leftovers(page_name), [], "work files left in temp")
        return console


class FieldCycleTest(CycleTestCase):
    def test_changed_word_reaches_the_server_byte_for_byte(self):
        for name, end in (("LF", b"\n"), ("CR LF", b"\r\n")):
            with self.subTest(line_ends=name):
                original = page(end)
                self.box.serve("pagina.html", original)
                server = self.server()
                editor = self.box.replacing_editor(b"Wereld", b"Aarde")
                self.box.write_settings(editor, (server.address, "jan", "geheim",
                                                 "pagina.html", "a"))
                console = self.run_cycle("a")
                self.assertEqual(self.box.served("pagina.html"),
                                 original.replace(b"Wereld", b"Aarde"))
                self.assertIn("Aanwezige velden: a en b", console)
                self.assertIn("B", self.box.settings_lines()[10])
                server.stop()

    def test_field_b_with_indent_on_a_cr_lf_page(self):
        original = page(b"\r\n")
        self.box.serve("pagina.html", original)
        server = self.server()
        editor = self.box.replacing_editor(b"Tweede", b"Derde")
        self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
        self.run_cycle("b")
        self.assertEqual(self.box.served("pagina.html"), original.replace(b"Tweede", b"Derde"))
        # The profile's own field letter is not changed by "wexel b".
        self.assertEqual(self.box.settings_lines()[9], "a")

    def test_unchanged_edit_uploads_nothing(self):
        original = page(b"\r\n")
        self.box.serve("pagina.html", original)
        server = self.server()
        self.box.write_settings(self.box.unchanging_editor(),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        console = self.run_cycle("a")
        self.assertEqual(len(self.box.editor_calls()), 1)
        self.assertEqual(server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), original)
        self.assertIn("Aanwezige velden: a en b", console)

    def test_field_missing_between_other_markers(self):
        original = (START_A + b"\nx\n" + END_A + b"\n<!-- 8746575538C1 -->\ny\n"
                    b"<!-- 8746575538C2 -->\n")
        self.box.serve("pagina.html", original)
        server = self.server()
        self.box.write_settings(self.box.unchanging_editor(),
                                (server.address, "jan", "geheim", "pagina.html", "b"))
        console = self.run_cycle("b")
        self.assertIn("ID niet gevonden", console)
        self.assertEqual(self.box.settings_lines()[10], "C")
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(server.stored(), [])

    def test_page_without_markers(self):
        self.box.serve("pagina.html", b"<p>niets</p>\n")
        server = self.server()
        self.box.write_settings(self.box.unchanging_editor(),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        console = self.run_cycle("a")
        self.assertIn("Geen ID gevonden", console)
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(server.stored(), [])

    def test_fetch_failures_end_with_their_message_and_no_upload(self):
        self.box.serve("pagina.html", page(b"\n"))
        server = self.server()
        cases = [
            ("wrong password", server.address, "fout", "pagina.html", "Inloggen mislukt"),
            ("missing file", server.address, "geheim", "weg.html", "Bestand niet gevonden"),
            ("missing folder", server.address + "/geen/map", "geheim", "pagina.html",
             "Bestand niet gevonden"),
            ("closed port", "127.0.0.1:%d" % closed_port(), "geheim", "pagina.html",
             "Ophalen mislukt"),
        ]
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        for name, address, password, page_name, message in cases:
            with self.subTest(name):
                self.box.write_settings(editor, (address, "jan", password, page_name, "a"))
                console = self.run_cycle("a", page_name=page_name)
                self.assertIn(message, console)
                self.assertEqual(self.box.editor_calls(), [])
                self.assertEqual(self.box.settings_lines()[10], "")
        self.assertEqual(server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), page(b"\n"))

    def test_account_form_with_a_lower_case_letter(self):
        original = page(b"\n")
        self.box.serve("pagina.html", original)
        server = self.server()
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"))
        before = fixtures.read_bytes(self.box.settings_path())
        console = self.run_cycle(server.address, "jan", "geheim", "pagina.html", "a")
        self.assertEqual(self.box.served("pagina.html"), original.replace(b"Wereld", b"Aarde"))
        self.assertIn("Aanwezige velden: a en b", console)
        # The arguments are not stored; without a profile the file stays as it was.
        self.assertEqual(fixtures.read_bytes(self.box.settings_path()), before)

    def test_account_form_leaves_the_current_profile_alone(self):
        # The current profile's page has field a only; the account's page a and b.
        only_a = page(b"\n").split(START_B)[0] + b"</body>\n</html>\n"
        self.box.serve("alleen-a.html", only_a)
        self.box.serve("pagina.html", page(b"\n"))
        server = self.server()
        self.box.write_settings(self.box.unchanging_editor(),
                                (server.address, "jan", "geheim", "alleen-a.html", "a"))
        self.run_cycle("a", page_name="alleen-a.html")
        self.assertEqual(self.box.settings_lines()[-2], "A")
        before = fixtures.read_bytes(self.box.settings_path())
        console = self.run_cycle(server.address, "jan", "geheim", "pagina.html", "a")
        self.assertIn("Aanwezige velden: a en b", console)
        self.assertEqual(fixtures.read_bytes(self.box.settings_path()), before)

    def test_account_form_with_two_letters_falls_back_to_the_field_form(self):
        self.box.serve("pagina.html", page(b"\n"))
        server = self.server()
        self.box.write_settings(self.box.unchanging_editor(),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        console = self.run_cycle(server.address, "jan", "geheim", "pagina.html", "ab")
        self.assertIn("ID niet gevonden", console)
        self.assertEqual(self.box.editor_calls(), [])

    def test_server_field_with_folders_and_page_name_with_a_blank(self):
        original = page(b"\r\n")
        self.box.serve("site/pages/mijn pagina.html", original)
        server = self.server()
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        self.box.write_settings(editor, (server.address + "/site/pages", "jan", "geheim",
                                         "mijn pagina.html", "a"))
        self.run_cycle("a", page_name="mijn pagina.html")
        self.assertEqual(self.box.served("site/pages/mijn pagina.html"),
                         original.replace(b"Wereld", b"Aarde"))
        self.assertTrue(self.box.editor_calls()[0].startswith(self.box.temp))

    def test_page_name_with_folder_parts_keeps_the_copy_in_temp(self):
        original = page(b"\n")
        self.box.serve("pagina.html", original)
        os.makedirs(os.path.join(self.box.root, "site"))
        server = self.server()
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        self.box.write_settings(editor, (server.address + "/site", "jan", "geheim",
                                         "../pagina.html", "a"))
        self.run_cycle("a")
        self.assertEqual(self.box.served("pagina.html"), original.replace(b"Wereld", b"Aarde"))
        self.assertFalse(os.path.exists(os.path.join(self.box.base, "pagina.html")))
        self.assertEqual(os.path.dirname(self.box.editor_calls()[0]), self.box.temp)

    def test_field_without_end_marker_leaves_the_page_alone(self):
        original = b"<p>\n" + START_A + b"\nHallo\n</p>\nlaatste regel\n"
        self.box.serve("pagina.html", original)
        server = self.server()
        self.box.write_settings(self.box.replacing_editor(b"Hallo", b"Dag"),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        console = self.run_cycle("a")
        self.assertIn("Einde van het veld niet gevonden", console)
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), original)

    def test_empty_page_says_so_and_ends_with_the_code_of_a_missing_field(self):
        # It ended with exit 5 and no message at all.
        self.box.serve("pagina.html", b"")
        server = self.server()
        self.box.write_settings(self.box.replacing_editor(b"Hallo", b"Dag"),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        code, console = self.box.run("a")
        self.assertEqual(code, 5)
        self.assertIn("Pagina op de server is leeg, niets verstuurd", console)
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(server.stored(), [])

    def test_editor_that_cannot_start_is_reported_and_uploads_nothing(self):
        # A program that does not exist, Notepad's Dutch name, and the default
        # editor with neither a display nor a terminal to run one in.
        for name, editor in (("missing program", os.path.join(self.box.tools, "bestaat niet")),
                             ("kladblok", "kladblok"), ("no desktop editor", "Notepad.exe")):
            with self.subTest(name):
                if fixtures.ON_WINDOWS and editor == "Notepad.exe":
                    continue  # Notepad is always there on Windows
                self.box.serve("pagina.html", b"<p>\n" + START_A + b"\nx\n" + END_A + b"\n")
                server = self.server()
                self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
                console = self.run_cycle("a")
                self.assertIn("   De teksteditor kan niet worden gestart   ", console)
                self.assertNotIn("Aanwezige velden", console)
                self.assertEqual(server.stored(), [])
                server.stop()

    def test_untouched_field_uploads_nothing_whatever_its_shape(self):
        # Fields whose way back to the page is not exact: closed unchanged,
        # twice in a row, the page must stay as it is.
        cases = [
            ("a lone <br> line", b"<p>\n" + START_A + b"\n<br>\nx\n" + END_A + b"\n"),
            ("an empty field", b"<p>\n" + START_A + b"\n" + END_A + b"\n"),
            ("a field ending in <br>", b"<p>\n" + START_A + b"\nx<br>\n" + END_A + b"\n</p>\n"),
            ("a blank line in the field", START_A + b"\r\nx\r\n\r\ny\r\n" + END_A + b"\r\n"),
        ]
        for name, original in cases:
            with self.subTest(name):
                self.box.serve("pagina.html", original)
                server = self.server()
                self.box.write_settings(self.box.unchanging_editor(),
                                        (server.address, "jan", "geheim", "pagina.html", "a"))
                for _ in range(2):
                    self.run_cycle("a")
                self.assertEqual(server.stored(), [])
                self.assertEqual(self.box.served("pagina.html"), original)
                server.stop()

    def test_same_field_letter_twice_edits_only_the_first(self):
        original = (b"<p>\n" + START_A + b"\neen\n" + END_A + b"\n<hr>\n" + START_A +
                    b"\ntwee\n" + END_A + b"\n</p>\n")
        cases = [
            ("closed unchanged", self.box.unchanging_editor(), original),
            ("first field changed", self.box.replacing_editor(b"een", b"uno"),
             original.replace(b"een", b"uno")),
        ]
        for name, editor, expected in cases:
            with self.subTest(name):
                self.box.serve("pagina.html", original)
                server = self.server()
                self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
                for _ in range(2):
                    self.run_cycle("a")
                self.assertEqual(self.box.served("pagina.html"), expected)
                server.stop()


class FailedUploadTest(CycleTestCase):
    def test_failed_upload_is_reported_and_the_edit_kept(self):
        for fault in ("--refuse-stor", "--cut-stor"):
            with self.subTest(fault):
                original = page(b"\r\n")
                self.box.serve("pagina.html", original)
                server = self.server(fault)
                editor = self.box.replacing_editor(b"Wereld", b"Aarde")
                self.box.write_settings(editor, (server.address, "jan", "geheim",
                                                 "pagina.html", "a"))
                console = self.run_cycle("a")
                self.assertIn("Opslaan mislukt, tekst bewaard; probeer Home", console)
                self.assertNotIn("Aanwezige velden", console.split("mislukt")[-1])
                self.assertEqual(self.box.served("pagina.html"), original)
                self.assertEqual(os.listdir(self.box.root), ["pagina.html"])
                kept = self.box.kept_edits()
                self.assertEqual(len(kept), 2)
                page_copy, text = kept
                self.assertEqual(fixtures.read_bytes(page_copy),
                                 original.replace(b"Wereld", b"Aarde"))
                self.assertEqual(fixtures.read_bytes(text),
                                 b"Hallo\n\nAarde\n\n".replace(b"\n", fixtures.EDIT_LINE_END))
                server.stop()
                for path in kept:
                    os.remove(path)


def closed_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


if __name__ == "__main__":
    unittest.main()
