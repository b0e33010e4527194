"""The preview before sending, on the command line: `wexel --voorbeeld a`
serves the rebuilt page on 127.0.0.1, hands the address to the desktop's
opener (a stand-in here that fetches it, as a browser would) and asks
"Versturen? (j/n)" on the terminal. j sends the page; n sends nothing and
keeps the edit for the next Home. Without a terminal nothing is sent."""

import os
import subprocess
import sys
import time
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
PAGE = (b"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
        b"<meta http-equiv=\"Content-Security-Policy\" content=\"img-src *; base-uri 'self'\">\r\n"
        b"<link rel=\"stylesheet\" href=\"stijl.css\">\r\n</head>\r\n<body>\r\n"
        + START_A + b"\r\nHallo<br>\r\nWereld\r\n" + END_A + b"\r\n</body>\r\n</html>\r\n")
EDITED = PAGE.replace(b"Wereld", b"Aarde")
QUESTION = b"Versturen? (j/n, dan Enter)"
BANNER = "VOORBEELD \u2013 nog niet verstuurd".encode("utf-8")
EXIT_NOT_SENT = 13


def fetch(address):
    """(status, content type, body) of a GET; status 0 when nothing answers."""
    try:
        with urllib.request.urlopen(address, timeout=10) as response:
            return response.status, response.headers["Content-Type"], response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers["Content-Type"], error.read()
    except (urllib.error.URLError, ConnectionError):
        return 0, None, b""


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@fixtures.linux_only("a pseudo-terminal as the console, xdg-open as the opener")
class CommandLinePreviewTest(unittest.TestCase):
    def setUp(self):
        self.box, self.server = fixtures.serving_sandbox(self, PAGE)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                (self.server.address, "jan", "geheim", "pagina.html", "a"))
        self.opened = os.path.join(self.box.work, "geopend")
        self.fetched = os.path.join(self.box.work, "opgehaald")
        self.openers = os.path.join(self.box.base, "openers")
        os.makedirs(self.openers)
        # The stand-in browser: records the address and fetches it.
        opener = os.path.join(self.openers, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!%s\nimport sys, urllib.request\n"
                    "open(%r, 'a').write(sys.argv[1] + '\\n')\n"
                    "with urllib.request.urlopen(sys.argv[1], timeout=10) as r:\n"
                    "    open(%r, 'wb').write(r.headers['Content-Type'].encode() + b'\\n' + r.read())\n"
                    % (fixtures.PYTHON, self.opened, self.fetched))
        os.chmod(opener, 0o700)

    def environment(self):
        env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
        env["PATH"] = self.openers + ":" + env.get("PATH", "/usr/bin:/bin")
        for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(variable, None)
        return env

    def opened_address(self):
        with open(self.opened) as f:
            return f.read().splitlines()[-1]

    def run_on_terminal(self, arguments, answer, at_question=None):
        """Runs the program on a pseudo-terminal, answers the question with
        `answer` once the stand-in browser fetched the page (calling
        `at_question(address)` first); returns the exit code and the address."""
        import pty
        master, slave = pty.openpty()
        process = subprocess.Popen([fixtures.binary(), *arguments], cwd=self.box.start,
                                   env=self.environment(), stdin=slave, stdout=slave,
                                   stderr=slave)
        os.close(slave)
        seen = b""
        deadline = time.monotonic() + 60
        while QUESTION not in seen:
            self.assertLess(time.monotonic(), deadline, seen)
            seen += os.read(master, 4096)
        while not os.path.exists(self.fetched):
            self.assertLess(time.monotonic(), deadline, "the stand-in browser fetched nothing")
            time.sleep(0.05)
        address = self.opened_address()
        if at_question:
            at_question(address)
        os.write(master, answer + b"\n")
        try:
            while os.read(master, 4096):
                pass
        except OSError:
            pass  # the terminal is gone with the program
        code = process.wait(timeout=60)
        os.close(master)
        return code, address

    def served_copy(self):
        with open(self.fetched, "rb") as f:
            content_type, _, body = f.read().partition(b"\n")
        return content_type.decode(), body

    def test_j_sends_the_page_it_showed(self):
        def while_asked(address):
            self.assertRegex(address, r"^http://127\.0\.0\.1:\d+/[0-9a-f]{32}/$")
            # Only that one address answers.
            self.assertEqual(fetch(address + "x")[0], 404)
            self.assertEqual(fetch(address.rstrip("/"))[0], 404)
            self.assertEqual(fetch(address.rsplit("/", 2)[0] + "/")[0], 404)
            self.assertEqual(self.server.stored(), [])

        code, address = self.run_on_terminal(["--voorbeeld", "a"], b"j", while_asked)
        self.assertEqual(code, 0)
        self.assertEqual(self.box.served("pagina.html"), EDITED)
        # The server ended with the answer.
        self.assertEqual(fetch(address)[0], 0)

        content_type, copy = self.served_copy()
        self.assertEqual(content_type, "text/html; charset=utf-8")
        self.assertIn(b"Aarde", copy)
        base = b"<base href=\"https://127.0.0.1/pagina.html\">"
        self.assertEqual(copy.count(b"<base"), 1)
        self.assertLess(copy.index(base), copy.index(b"<link"))
        self.assertTrue(copy.startswith(b"<!DOCTYPE html>\r\n<html>\r\n<head>" + base))
        self.assertNotIn(b"base-uri", copy)
        self.assertIn(b"content=\"img-src *\"", copy)
        self.assertIn(b"<body>" + b"<div", copy)
        self.assertIn(BANNER, copy)
        # The page itself went up without any of it.
        self.assertEqual(copy.replace(base, b"").replace(
            copy[copy.index(b"<div"):copy.index(b"</div>") + 6], b"").replace(
            b"content=\"img-src *\"", b"content=\"img-src *; base-uri 'self'\""), EDITED)

    def test_n_sends_nothing_and_keeps_the_edit(self):
        code, address = self.run_on_terminal(["--voorbeeld", "a"], b"n")
        self.assertEqual(code, EXIT_NOT_SENT)
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        self.assertEqual(self.server.stored(), [])
        self.assertEqual(fetch(address)[0], 0)
        kept = self.box.kept_edits()
        self.assertEqual(len(kept), 2, kept)
        with open(kept[0], "rb") as f:
            self.assertEqual(f.read(), EDITED)

    def test_the_account_form_and_pages_without_head_or_with_a_base(self):
        pages = (
            ("no head", b"<p>\r\n" + START_A + b"\r\nWereld\r\n" + END_A + b"\r\n</p>\r\n",
             b"<base href=\"https://127.0.0.1/pagina.html\"><div"),
            ("its own base", b"<html><head><base href=\"/site/\"><link href=a.css></head>\r\n"
             + START_A + b"\r\nWereld\r\n" + END_A + b"\r\n",
             b"<html><head><base href=\"https://127.0.0.1/site/\"><link"),
        )
        for name, page, expected in pages:
            with self.subTest(page=name):
                self.box.serve("pagina.html", page)
                if os.path.exists(self.fetched):
                    os.remove(self.fetched)
                code, _ = self.run_on_terminal(
                    ["--voorbeeld", self.server.address, "jan", "geheim", "pagina.html", "a"],
                    b"j")
                self.assertEqual(code, 0)
                _, copy = self.served_copy()
                self.assertTrue(copy.startswith(expected), copy)
                self.assertEqual(copy.count(b"<base"), 1)
                self.assertIn(BANNER, copy)
                self.assertEqual(self.box.served("pagina.html"),
                                 page.replace(b"Wereld", b"Aarde"))

    def test_without_a_terminal_nothing_is_sent(self):
        code, out, err = self.box.run_raw("--voorbeeld", "a",
                                          env_extra={"PATH": self.environment()["PATH"]})
        self.assertNotEqual(code, 0)
        self.assertIn("Voorbeeld vraagt een terminal", out.decode("latin-1"))
        self.assertEqual(self.box.editor_calls(), [])
        self.assertFalse(os.path.exists(self.opened))
        self.assertEqual(self.server.stored(), [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)


if __name__ == "__main__":
    unittest.main()
