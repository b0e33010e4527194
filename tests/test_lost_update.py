"""End to end: nobody's work is lost. The editor script also changes the
page on the server (as a web builder would, meanwhile); the upload checks
the page first. Every outcome says so in the message area, and the page as
it was on the server is kept as a version before every upload."""

import os
import stat
import unittest

import fixtures
from test_cycle import START_A, END_A, CycleTestCase, closed_port, page

UPLOADED = "          Opgeslagen op de server           "
UNCHANGED = "      Niets gewijzigd, niets verstuurd      "
PAGE_CHANGED = "Pagina is intussen gewijzigd, niet verstuurd"
UPLOAD_FAILED = "Opslaan mislukt, tekst bewaard; probeer Home"
FETCH_FAILED = "             Ophalen mislukt                "
FILE_MISSING = "          Bestand niet gevonden             "
FETCHING = "            Bezig met ophalen...            "
SAVING = "            Bezig met opslaan...            "


class LostUpdateTestCase(CycleTestCase):
    def builder_editor(self, edit_old, edit_new, served_old, served_new, old_time=False):
        """An editor that replaces `edit_old` by `edit_new` in the field and,
        meanwhile, `served_old` by `served_new` in the page on the server
        (with `old_time`, the page then gets a modification time long ago,
        so a change of the same size still shows)."""
        served = os.path.join(self.box.root, "pagina.html")
        return self.box.editor("bouwer.py", (
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(%r, %r))\n"
            "page = open(%r, 'rb').read()\n"
            "open(%r, 'wb').write(page.replace(%r, %r))\n"
            "if %r:\n"
            "    import os\n"
            "    os.utime(%r, (1000000000, 1000000000))\n"
            "open(%r, 'a').write(path + '\\n')\n") % (
                edit_old, edit_new, served, served, served_old, served_new, old_time, served,
                self.box.editor_log()))

    def run_once(self, *arguments):
        """One command-line run; the exit code is not looked at here."""
        _, console = self.box.run(*arguments)
        self.assertEqual(self.box.leftovers("pagina.html"), [], "work files left in temp")
        return console

    def retrievals(self, server):
        return [c for c in server.commands() if c.startswith("RETR")]

    def versions_folder(self, server):
        return os.path.join(fixtures.own_files_folder(self.box.appdata), "versies",
                            "127.0.0.1%%3A%d" % server.port, "pagina.html")

    def versions(self, server):
        folder = self.versions_folder(server)
        if not os.path.isdir(folder):
            return []
        # Oldest first by the time in the name; "-01" (a second one in the
        # same second) comes before the extension.
        names = sorted(os.listdir(folder), key=lambda name: os.path.splitext(name)[0])
        return [os.path.join(folder, name) for name in names]


class ChangedMeanwhileTest(LostUpdateTestCase):
    def test_another_part_changed_both_changes_reach_the_server(self):
        # (what the builder changes, the same size with an old time or not).
        # A change of the same size needs another time: the server gives
        # the time in whole seconds, and this one lands in the second of
        # the fetch.
        changes = [(b"</html>", b"<!-- voet -->\n</html>", False),
                   (b"Welkom", b"Hallo!", True),
                   (b"    Tweede", b"    Derde", False)]
        for options in ([], ["--no-size-mdtm"]):
            for served_old, served_new, old_time in changes:
                with self.subTest(options=options, builder=served_new):
                    original = page(b"\r\n")
                    self.box.serve("pagina.html", original)
                    server = self.server(*options)
                    editor = self.builder_editor(b"Wereld", b"Aarde", served_old, served_new,
                                                 old_time)
                    self.box.write_settings(editor, (server.address, "jan", "geheim",
                                                     "pagina.html", "a"))
                    console = self.run_once("a")
                    builders = original.replace(served_old, served_new)
                    self.assertEqual(self.box.served("pagina.html"),
                                     builders.replace(b"Wereld", b"Aarde"))
                    self.assertIn(UPLOADED, console)
                    # Fetched again for the check, and that page is the version kept.
                    self.assertEqual(len(self.retrievals(server)), 2)
                    self.assertEqual(fixtures.read_bytes(self.versions(server)[-1]), builders)
                    self.assertEqual(self.box.kept_edits(), [])
                    server.stop()

    def test_field_changed_or_gone_sends_nothing_and_keeps_the_edit(self):
        cases = [("field text", b"Hallo<br>", b"Hoi<br>"),
                 ("start marker gone", START_A, b""),
                 ("end marker gone", END_A, b""),
                 ("page emptied", page(b"\r\n"), b"")]
        for name, served_old, served_new in cases:
            with self.subTest(name):
                original = page(b"\r\n")
                self.box.serve("pagina.html", original)
                server = self.server()
                editor = self.builder_editor(b"Wereld", b"Aarde", served_old, served_new)
                self.box.write_settings(editor, (server.address, "jan", "geheim",
                                                 "pagina.html", "a"))
                console = self.run_once("a")
                builders = original.replace(served_old, served_new)
                self.assertEqual(self.box.served("pagina.html"), builders)
                self.assertEqual(server.stored(), [])
                self.assertIn(PAGE_CHANGED, console)
                kept = os.path.join(fixtures.own_files_folder(self.box.appdata), "bewaard")
                self.assertIn(fixtures.program_path(kept), self.box.last_errors)
                page_copy, text = self.box.kept_edits()
                # Both open with a program when opened by hand.
                self.assertEqual((page_copy[-5:], text[-4:]), (".html", ".txt"))
                self.assertEqual(fixtures.read_bytes(page_copy),
                                 original.replace(b"Wereld", b"Aarde"))
                self.assertEqual(fixtures.read_bytes(text),
                                 b"Hallo\n\nAarde\n\n".replace(b"\n", fixtures.EDIT_LINE_END))
                server.stop()
                for path in self.box.kept_edits():
                    os.remove(path)

    def test_page_deleted_meanwhile_is_not_put_back(self):
        original = page(b"\n")
        self.box.serve("pagina.html", original)
        server = self.server()
        served = os.path.join(self.box.root, "pagina.html")
        editor = self.box.editor("weg.py", (
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"
            "import os\nos.remove(%r)\n") % served)
        self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
        console = self.run_once("a")
        self.assertIn(PAGE_CHANGED, console)
        self.assertFalse(os.path.exists(served))
        self.assertEqual(len(self.box.kept_edits()), 2)

    def test_unchanged_small_page_is_compared_byte_for_byte(self):
        # (server options, what the check asks before the STOR). The stamp
        # is in whole seconds and cannot prove a small page unchanged, so it
        # is always fetched again, on the upload's own connection; the
        # stamp comes from MLST where the server has it, else SIZE and MDTM.
        cases = (([], ["MLST", "RETR"]),
                 (["--no-mlst"], ["MLST", "SIZE", "MDTM", "RETR"]),
                 (["--no-size-mdtm"], ["MLST", "SIZE", "MDTM", "RETR"]))
        for options, asked in cases:
            with self.subTest(options=options):
                original = page(b"\n")
                self.box.serve("pagina.html", original)
                server = self.server(*options)
                self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                        (server.address, "jan", "geheim", "pagina.html", "a"))
                console = self.run_once("a")
                self.assertEqual(self.box.served("pagina.html"),
                                 original.replace(b"Wereld", b"Aarde"))
                self.assertIn(UPLOADED, console)
                self.assertEqual(len(self.retrievals(server)), 2)
                # One login for the fetch, one for the upload with its check.
                commands = [c.split(" ")[0] for c in server.commands()]
                self.assertEqual(commands.count("USER"), 2)
                upload = commands[commands.index("USER", commands.index("USER") + 1):]
                before_store = upload[:upload.index("STOR")]
                self.assertEqual([c for c in before_store if c in ("MLST", "MDTM", "SIZE", "RETR")],
                                 asked)
                server.stop()


class OutcomeMessageTest(LostUpdateTestCase):
    def test_each_outcome_says_what_happened(self):
        original = page(b"\n")
        replacing = self.box.replacing_editor(b"Wereld", b"Aarde")
        cases = [
            # name, server options, editor, password, page name, messages
            ("uploaded", [], replacing, "geheim", "pagina.html", [FETCHING, SAVING, UPLOADED]),
            ("unchanged", [], self.box.unchanging_editor(), "geheim", "pagina.html",
             [FETCHING, UNCHANGED]),
            ("upload failed", ["--refuse-stor"], replacing, "geheim", "pagina.html",
             [SAVING, UPLOAD_FAILED]),
            ("changed meanwhile", [], self.builder_editor(b"Wereld", b"Aarde", b"Hallo",
                                                          b"Hoi"),
             "geheim", "pagina.html", [SAVING, PAGE_CHANGED]),
            ("file missing", [], replacing, "geheim", "weg.html", [FETCHING, FILE_MISSING]),
        ]
        for name, options, editor, password, page_name, messages in cases:
            with self.subTest(name):
                self.box.serve("pagina.html", original)
                server = self.server(*options)
                self.box.write_settings(editor, (server.address, "jan", password, page_name,
                                                 "a"))
                _, console = self.box.run("a")
                for message in messages:
                    self.assertEqual(len(message), 44)
                    self.assertIn(message, console)
                # The outcome is the last word of the message area (the
                # plain line written after the console is cleared aside).
                screen = console.rsplit("wexel: ", 1)[0]
                self.assertTrue(screen.rstrip().endswith(messages[-1].rstrip()),
                                console[-200:])
                server.stop()

    def test_closed_port_says_the_fetch_failed(self):
        self.box.write_settings(self.box.unchanging_editor(),
                                ("127.0.0.1:%d" % closed_port(), "jan", "geheim",
                                 "pagina.html", "a"))
        _, console = self.box.run("a")
        self.assertIn(FETCH_FAILED, console)


class VersionsTest(LostUpdateTestCase):
    def test_the_page_before_the_upload_is_kept_byte_for_byte(self):
        original = page(b"\r\n") + b"\xe9\xff binair\x00 zonder regeleinde"
        self.box.serve("pagina.html", original)
        server = self.server()
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                (server.address, "jan", "geheim", "pagina.html", "a"))
        self.run_once("a")
        (version,) = self.versions(server)
        self.assertEqual(fixtures.read_bytes(version), original)
        if fixtures.ON_WINDOWS:
            return  # Wine keeps no access lists: the modes are Linux's
        self.assertEqual(stat.S_IMODE(os.stat(version).st_mode), 0o600)
        folder = self.versions_folder(server)
        for level in (folder, os.path.dirname(folder), os.path.dirname(os.path.dirname(folder))):
            self.assertEqual(stat.S_IMODE(os.stat(level).st_mode), 0o700, level)

    def test_21_uploads_leave_the_newest_20_versions(self):
        self.box.serve("pagina.html", page(b"\n"))
        server = self.server()
        growing = self.box.editor("groei.py", "open(path, 'ab').write(b'x\\n')\n")
        self.box.write_settings(growing, (server.address, "jan", "geheim", "pagina.html", "a"))
        before = []
        for _ in range(21):
            before.append(self.box.served("pagina.html"))
            self.run_once("a")
        versions = self.versions(server)
        self.assertEqual(len(versions), 20)
        self.assertEqual([fixtures.read_bytes(v) for v in versions], before[1:])
        self.assertEqual(len(server.stored()), 21)


if __name__ == "__main__":
    unittest.main()
