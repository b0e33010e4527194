"""Large and odd pages through the real program: 100 MB with short lines,
lines of 10 MB inside and outside the field, NUL bytes, no line end at the
end, a page that is not text. The result is checked byte for byte; the
program's peak memory (with the editor it waited for) must stay far below
the page's size: a generous bound, only to catch a page held whole."""

import hashlib
import os
import resource
import subprocess
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
MB = 1 << 20


def run_measured(box, *arguments):
    """Runs the program like Sandbox.run; returns (exit code, console text,
    peak resident memory in MB of the program and the children it waited
    for). A process started from this one carries this one's peak memory
    across exec, so the test itself must stay small: pages are written and
    checked a block at a time."""
    own_peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    assert own_peak < 48, "the test process itself grew to %.0f MB" % own_peak
    env = dict(os.environ)
    env["appdata"] = box.appdata
    env["temp"] = box.temp
    for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(variable, None)
    process = subprocess.Popen([fixtures.binary(), *arguments], cwd=box.start, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    with process.stdout:
        out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, fixtures.visible_text(out), usage.ru_maxrss / 1024


def write_blocks(path, blocks):
    """Writes the blocks one after the other; returns their SHA-256 and size."""
    h = hashlib.sha256()
    size = 0
    with open(path, "wb") as f:
        for block in blocks:
            h.update(block)
            size += len(block)
            f.write(block)
    return h.hexdigest(), size


def expected_digest(blocks):
    h = hashlib.sha256()
    for block in blocks:
        h.update(block)
    return h.hexdigest()


def file_digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(MB), b""):
            h.update(block)
    return h.hexdigest()


def digest(data):
    return hashlib.sha256(data).hexdigest()


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class LargePageTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()

    def tearDown(self):
        self.box.cleanup()

    def cycle(self, page_blocks, editor):
        """One field cycle of field a on the page made of `page_blocks` (a
        function giving the blocks anew); returns the console text and peak MB."""
        write_blocks(os.path.join(self.box.root, "pagina.html"), page_blocks())
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, console, peak = run_measured(self.box, "a")
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertEqual(self.box.leftovers("pagina.html"), [])
        return console, peak

    def served_digest(self):
        return file_digest(os.path.join(self.box.root, "pagina.html"))

    def test_page_of_100_mb_with_short_lines(self):
        def blocks(word=b"Wereld"):
            yield b"<html>\n" + START_A + b"\nHallo<br>\n" + word + b"\n" + END_A + b"\n"
            for start in range(0, 1_700_000, 10_000):
                yield b"".join(b"<p>regel %07d van een grote pagina, met wat tekst erbij</p>\n" % i
                               for i in range(start, start + 10_000))
            yield b"</html>\n"

        console, peak = self.cycle(blocks, self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertIn("Aanwezige velden: a", console)
        self.assertGreater(os.path.getsize(os.path.join(self.box.root, "pagina.html")), 100 * MB)
        self.assertEqual(self.served_digest(), expected_digest(blocks(b"Aarde")))
        # The sanitizer's own memory comes on top (81 MB measured there).
        bound = 160 if fixtures.sanitized() else 64
        self.assertLess(peak, bound, "peak memory %.0f MB for a page of 100 MB" % peak)

    def test_lines_of_10_mb_inside_and_outside_the_field(self):
        long_line = b"x" * (10 * MB)

        def blocks(word=b"Wereld"):
            yield b"<html>\n"
            yield long_line
            yield b"\n" + START_A + b"\n" + word + b" "
            yield long_line
            yield b"<br>\n" + END_A + b"\n"
            for _ in range(8):
                yield long_line
                yield b"\r\n"
            yield b"</html>"

        console, peak = self.cycle(blocks, self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertIn("Aanwezige velden: a", console)
        self.assertEqual(self.served_digest(), expected_digest(blocks(b"Aarde")))
        # A few copies of the longest line, not the page's 100 MB; the
        # sanitizer's own bookkeeping about doubles them.
        bound = 225 if fixtures.sanitized() else 90
        self.assertLess(peak, bound, "peak memory %.0f MB for lines of 10 MB" % peak)

    def test_nul_bytes_odd_line_ends_and_no_last_line_end(self):
        cases = {
            "NUL bytes outside and in the field":
                (b"a\x00b\n" + START_A + b"\x00\nHal\x00lo<br>\nWereld\n" + END_A + b"\x00x\n\x00",
                 b"Wereld"),
            "CR line ends, none at the end":
                (b"<p>\r" + START_A + b"\rHallo<br>\rWereld\r" + END_A + b"\r</p>", b"Wereld"),
            "mixed line ends":
                (b"<p>\r\n" + START_A + b"\nHallo<br>\r\nWereld\r" + END_A + b"\n\r\n</p>\r",
                 b"Wereld"),
            "end marker on the last line, no line end":
                (b"<p>\n" + START_A + b"\nWereld\n" + END_A, b"Wereld"),
        }
        for name, (page, word) in cases.items():
            with self.subTest(name):
                console, _ = self.cycle(lambda: [page], self.box.replacing_editor(word, b"Aarde"))
                self.assertIn("Aanwezige velden: a", console)
                served = self.box.served("pagina.html")
                # Outside the field every byte is as it was.
                head = page[:page.index(START_A) + len(START_A)]
                tail = page[page.index(END_A):]
                self.assertTrue(served.startswith(head), served)
                self.assertTrue(served.endswith(tail), served)
                self.assertIn(b"Aarde", served)
                self.assertNotIn(word, served)

    def test_page_that_is_not_text(self):
        noise = bytes((i * 7919 + (i >> 3)) % 256 for i in range(2 * MB))
        cases = {
            "without markers": (noise, "Geen ID gevonden", False),
            "with field a inside": (noise[:MB] + b"\n" + START_A + b"\nWereld\n" + END_A + b"\n" +
                                    noise[MB:], "Aanwezige velden", True),
        }
        for name, (page, message, changes) in cases.items():
            with self.subTest(name):
                console, _ = self.cycle(lambda: [page],
                                        self.box.replacing_editor(b"Wereld", b"Aarde"))
                self.assertIn(message, console)
                expected = page.replace(b"\nWereld\n", b"\nAarde\n") if changes else page
                self.assertEqual(self.served_digest(), digest(expected))


if __name__ == "__main__":
    unittest.main()
