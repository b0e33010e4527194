"""A download that breaks off: the fetch fails with its message, the editor
is not started, nothing is uploaded and the program ends on its own, also
where the server tells the page's size only in a listing. Where it tells no
size at all, a page that lost the end its last version had is not sent
without a j. A slow server that keeps sending is waited for. A server that hangs mid-download or
never greets takes the FTP client's time limits; those cases are unit tests
of the client with short limits (ftp_session_test.cpp), so they do not wait
out the program's 30 seconds here."""

import os
import time
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
FAILED = "Ophalen mislukt"

# Field a near the top, the rest of the page after it: a page cut short
# after the field still has the whole field.
PAGE = (b"<html>\n<body>\n" + START_A + b"\nHallo<br>\nWereld\n" + END_A + b"\n" +
        b"".join(b"<p>regel %06d van de pagina</p>\n" % i for i in range(3000)) +
        b"</body>\n</html>\n")
FIELD_END = PAGE.index(END_A) + len(END_A) + 1


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class BrokenDownloadTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()

    def tearDown(self):
        self.box.cleanup()

    def cycle(self, *server_options, timeout=120):
        """One field cycle against a server with the given fault; returns the
        console text and the server's commands."""
        self.box.serve("pagina.html", PAGE)
        if os.path.exists(self.box.editor_log()):
            os.remove(self.box.editor_log())
        with fixtures.FtpServer(self.box.root, self.box.work, *server_options) as server:
            editor = self.box.replacing_editor(b"Wereld", b"Aarde")
            self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, console = self.box.run("a", timeout=timeout)
            commands = server.commands()
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertEqual(self.box.leftovers("pagina.html"), [])
        return console, commands

    def assert_failed_without_harm(self, console, commands):
        self.assertIn(FAILED, console)
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual([c for c in commands if c.startswith("STOR")], [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        # A failed fetch stores that nothing is known about the page.
        self.assertEqual(self.box.settings_lines()[10], "")

    def test_download_broken_at_byte_n(self):
        for fault in ("--cut-retr-at", "--short-retr-at"):
            for n in (0, 1, FIELD_END - 5, FIELD_END + 10, len(PAGE) // 2, len(PAGE) - 1):
                with self.subTest(fault=fault, n=n):
                    self.assert_failed_without_harm(*self.cycle(fault, str(n)))

    def test_cut_page_on_a_server_that_gives_its_size_only_in_a_listing(self):
        # No SIZE, MDTM or MLST; the page ends with 226 after 80 %: the STAT
        # line, and without STAT the LIST line, still tells the true size.
        for listing in ((), ("--no-stat",)):
            with self.subTest(listing=listing):
                self.assert_failed_without_harm(*self.cycle(
                    "--no-size-mdtm", *listing, "--short-retr-at", str(len(PAGE) * 8 // 10)))
                versions = os.path.join(fixtures.own_files_folder(self.box.appdata), "versies")
                self.assertFalse(os.path.exists(versions))

    def test_page_that_lost_its_end_on_a_server_that_gives_no_size(self):
        # One server that gives no size and ends every download after
        # 80 % of PAGE with a success reply: a small page comes whole.
        small = PAGE[:FIELD_END] + b"</body>\n</html>\n"
        cut_at = len(PAGE) * 8 // 10
        self.assertLess(len(small), cut_at)
        self.box.serve("pagina.html", small)
        with fixtures.FtpServer(self.box.root, self.box.work, "--no-size-mdtm", "--no-stat",
                                "--no-list", "--short-retr-at", str(cut_at)) as server:
            editor = self.box.replacing_editor(b"Wereld", b"Aarde")
            self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, console = self.box.run("a")
            self.assertEqual(code, 0, console)
            self.assertEqual(self.box.served("pagina.html"), small.replace(b"Wereld", b"Aarde"))

            # The page grew; its copy arrives cut after the field. The kept
            # version had "</html>", the copy has not, and without a
            # terminal nobody can say to go on: nothing is sent.
            self.box.serve("pagina.html", PAGE)
            os.remove(self.box.editor_log())
            code, console = self.box.run("a")
            commands = server.commands()
        self.assertEqual(code, 2, console)
        self.assertIn("Pagina lijkt onvolledig; probeer later Home", console)
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(len([c for c in commands if c.startswith("STOR")]), 1)
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        self.assertEqual(self.box.leftovers("pagina.html"), [])

    def test_slow_server_that_keeps_sending_is_waited_for(self):
        console, commands = self.cycle("--slow-retr", "1.5", "--retr-block", str(len(PAGE) // 3 + 1))
        self.assertNotIn(FAILED, console)
        self.assertEqual(len(self.box.editor_calls()), 1)
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))


if __name__ == "__main__":
    unittest.main()
