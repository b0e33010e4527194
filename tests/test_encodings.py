"""End to end: the editor always gets UTF-8, and what it saves (with a UTF-8
mark, as UTF-16 LE, as Windows-1252) goes back into the page in the page's
own encoding; an untouched field sends nothing."""

import os
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"

# Pages whose bytes outside the field hold an accented letter in the page's
# encoding, to see that they go back exactly as they were.
PAGES = [
    ("UTF-8 page", "utf-8", b'<meta charset="utf-8">'),
    ("ISO-8859-1 page", "cp1252", b'<meta charset="iso-8859-1">'),
    ("undeclared page", "cp1252", b""),
]

# How the editor script saves: name and the Python expression of the bytes.
SAVES = [
    ("UTF-8 with a mark", "b'\\xef\\xbb\\xbf' + text.encode('utf-8')"),
    ("UTF-16 LE", "b'\\xff\\xfe' + text.encode('utf-16-le')"),
    ("Windows-1252", "text.encode('cp1252')"),
]


def page_bytes(codec, head):
    end = fixtures.EDIT_LINE_END
    lines = [b"<html><head>" + head + b"</head>", b"<body>",
             "<h1>Caf\u00e9</h1>".encode(codec), START_A,
             "D\u00e9j\u00e0 vu<br>".encode(codec), b"Wereld", END_A, b"</body></html>"]
    return end.join(lines) + end


@fixtures.linux_only("the stand-in editors check the UTF-8 without a byte-order mark that the Linux program hands over")
@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class EncodingTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()

    def tearDown(self):
        self.box.cleanup()

    def editor(self, old, new, save):
        """An editor that reads the file strictly as UTF-8 (with or without
        its mark), replaces `old` by `new` and saves by `save`. Text that
        is not UTF-8 stops it before it writes anything."""
        return self.box.editor("codering.py", (
            "text = open(path, 'rb').read().decode('utf-8-sig')\n"
            "text = text.replace(%r, %r)\n"
            "open(path, 'wb').write(%s)\n"
            "open(%r, 'a').write(path + '\\n')\n") % (old, new, save, self.box.editor_log()))

    def cycle(self, original, editor):
        self.box.serve("pagina.html", original)
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            self.box.write_settings(editor, (server.address, "jan", "geheim", "pagina.html", "a"))
            code, console = self.box.run("a")
            fixtures.assert_exit_code_matches(self, code, console)
            self.assertEqual(self.box.leftovers("pagina.html"), [])
            stored = server.stored()
        return console, stored

    def test_edit_goes_back_in_the_page_encoding(self):
        # "é" is in every encoding here; "ł" only in UTF-8, so on the
        # other pages it becomes a character reference.
        for page_name, codec, head in PAGES:
            for save_name, save in SAVES:
                # A Windows-1252 editor cannot save "ł" at all.
                new = "Wereld \u00e9" if save_name == "Windows-1252" else "Wereld \u00e9 \u0142"
                with self.subTest(page=page_name, editor=save_name):
                    original = page_bytes(codec, head)
                    self.cycle(original, self.editor("Wereld", new, save))
                    expected = original.replace(
                        b"Wereld", new.encode(codec, errors="xmlcharrefreplace"))
                    self.assertEqual(self.box.served("pagina.html"), expected)
                    self.assertEqual(len(self.box.editor_calls()), 1)
                    os.remove(self.box.editor_log())

    def test_untouched_field_sends_nothing_in_any_encoding(self):
        # Closed without saving, and saved unchanged in the editor's own
        # encoding: the page stays as it is and nothing goes up.
        editors = [("closed unchanged", None)] + SAVES
        for page_name, codec, head in PAGES:
            for save_name, save in editors:
                with self.subTest(page=page_name, editor=save_name):
                    original = page_bytes(codec, head)
                    editor = (self.box.unchanging_editor() if save is None
                              else self.editor("Wereld", "Wereld", save))
                    console, stored = self.cycle(original, editor)
                    self.assertEqual(stored, [])
                    self.assertEqual(self.box.served("pagina.html"), original)
                    self.assertIn("Niets gewijzigd, niets verstuurd", console)
                    self.assertEqual(len(self.box.editor_calls()), 1)
                    os.remove(self.box.editor_log())


if __name__ == "__main__":
    unittest.main()
