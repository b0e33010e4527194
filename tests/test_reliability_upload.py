"""An upload cut off at any byte never leaves a truncated or empty page on
the server: the page there is the old one or the whole new one, the edit is
kept in the application-data folder and the failure is shown. The faults
are made by the test FTP server (pyftpdlib) at byte N of the upload, for
several N, on a small page and on one larger than the socket buffers."""

import os
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
FAILED = "Opslaan mislukt, tekst bewaard; probeer Home"


def page(filler_lines):
    """A CR LF page with field a near the top and `filler_lines` lines after it."""
    head = b"<html>\r\n<body>\r\n" + START_A + b"\r\nHallo<br>\r\nWereld\r\n" + END_A + b"\r\n"
    tail = b"".join(b"<p>regel %06d van de pagina</p>\r\n" % i for i in range(filler_lines))
    return head + tail + b"</body>\r\n</html>\r\n"


SMALL = page(20)      # about 800 bytes
LARGE = page(12000)   # about 380 kB: the upload is still under way when it is cut


def edited(original):
    return original.replace(b"Wereld", b"Aarde")


def cut_points(original):
    """Bytes of the edited page at which the upload breaks: at the start, in
    the middle, at the last byte; on the larger page at block edges too."""
    size = len(edited(original))
    if size > 200000:
        return [1, 65536, 200000, size - 1]
    return [0, 1, 100, size // 2, size - 1]


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class InterruptedUploadTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()

    def tearDown(self):
        self.box.cleanup()

    def cycle(self, original, *server_options):
        """One field cycle that changes "Wereld" into "Aarde" against a server
        with the given fault; returns the console text."""
        for path in self.box.kept_edits():
            os.remove(path)
        self.box.serve("pagina.html", original)
        with fixtures.FtpServer(self.box.root, self.box.work, *server_options) as server:
            editor = self.box.replacing_editor(b"Wereld", b"Aarde")
            self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, console = self.box.run("a")
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertEqual(self.box.leftovers("pagina.html"), [])
        return console

    def assert_edit_kept(self, original):
        kept = [fixtures.read_bytes(path) for path in self.box.kept_edits()]
        self.assertEqual(kept, [edited(original),
                                b"Hallo\n\nAarde\n\n".replace(b"\n", fixtures.EDIT_LINE_END)])

    def test_upload_broken_at_byte_n_leaves_the_old_page(self):
        faults = ("--cut-stor-at", "--short-stor-at", "--disk-full-at")
        for original in (SMALL, LARGE):
            for fault in faults:
                for n in cut_points(original):
                    with self.subTest(size=len(original), fault=fault, n=n):
                        console = self.cycle(original, fault, str(n))
                        self.assertIn(FAILED, console)
                        self.assertEqual(self.box.served("pagina.html"), original)
                        self.assertEqual(os.listdir(self.box.root), ["pagina.html"])
                        self.assert_edit_kept(original)

    def test_refused_store_keeps_the_page_and_the_edit(self):
        console = self.cycle(SMALL, "--refuse-stor")
        self.assertIn(FAILED, console)
        self.assertEqual(self.box.served("pagina.html"), SMALL)
        self.assert_edit_kept(SMALL)

    def test_a_rename_whose_reply_is_lost_is_looked_at_before_reporting(self):
        # The connection drops right after the server renamed the copy over
        # the page: the page holds the edit, and that is what is said.
        for original in (SMALL, LARGE):
            with self.subTest(size=len(original)):
                console = self.cycle(original, "--drop-after-rnto")
                self.assertIn("Opgeslagen op de server", console)
                self.assertNotIn(FAILED, console)
                self.assertEqual(self.box.served("pagina.html"), edited(original))
                self.assertEqual(os.listdir(self.box.root), ["pagina.html"])
                self.assertEqual(self.box.kept_edits(), [])

    def test_refused_rename_still_sends_the_whole_page(self):
        for fault in ("--refuse-rename", "--refuse-rnto"):
            for original in (SMALL, LARGE):
                with self.subTest(fault=fault, size=len(original)):
                    console = self.cycle(original, fault)
                    self.assertNotIn(FAILED, console)
                    self.assertIn("Aanwezige velden: a", console)
                    self.assertEqual(self.box.served("pagina.html"),
                                     edited(original))
                    self.assertEqual(os.listdir(self.box.root), ["pagina.html"])
                    self.assertEqual(self.box.kept_edits(), [])


if __name__ == "__main__":
    unittest.main()
