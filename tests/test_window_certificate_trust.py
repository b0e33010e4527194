"""The trust page in the real window: Home on a server with a self-signed
certificate shows the page, j keeps the certificate and the cycle goes
through; a later command-line cycle goes through without asking."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402
from test_reliability_tls import PAGE, PASSWORD, make_certificate, tls_available  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK
HELP_BACK = 0x009BA3   # the trust page has the help's colours


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@unittest.skipUnless(tls_available(), "needs the openssl tool and python3-openssl")
@fixtures.linux_only("Wine's Schannel cannot stand in for the certificate check of Windows")
class WindowTrustTest(xvfb.WindowTestCase):
    def setUp(self):
        os.environ.pop("SSL_CERT_FILE", None)
        super().setUp()
        self.server = fixtures.serving(self, self.box, PAGE, password=PASSWORD,
                                       tls=make_certificate(self.box.work, "zelf"))

    def start_and_answer(self, profile, answer):
        """The window, Home, and `answer` on the trust page."""
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"), profile)
        window = self.start_window(stdout=subprocess.DEVNULL)
        self.x.press(window, "Home")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK, timeout=30)
        self.x.press(window, answer)
        return window

    def test_n_on_the_trust_page_sends_nothing_and_keeps_nothing(self):
        profile = (self.server.address, "jan", PASSWORD, "pagina.html", "a")
        window = self.start_and_answer(profile, "n")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.x.press(window, "Escape")
        self.end_with(0)
        logins = [c for c in self.server.commands() if c.split(" ")[0] in ("USER", "PASS")]
        self.assertEqual(logins, [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)
        self.assertEqual(self.box.editor_calls(), [])
        servers = os.path.join(fixtures.own_files_folder(self.box.appdata), "servers.txt")
        # The server did speak TLS, so that is remembered; no trust is.
        with open(servers) as f:
            lines = [line.split() for line in f if line.startswith(self.server.address)]
        self.assertEqual(lines, [[self.server.address, "tls", "-", "-"]])

    def test_j_on_the_trust_page_keeps_the_certificate_and_the_cycle_goes_through(self):
        profile = (self.server.address, "jan", PASSWORD, "pagina.html", "a")
        window = self.start_and_answer(profile, "j")
        xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                        what="the edited page on the server")
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.x.press(window, "Escape")
        self.end_with(0)

        # The kept certificate lets the command line through without asking.
        self.box.write_settings(self.box.replacing_editor(b"Aarde", b"Maan"), profile)
        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Maan"))


if __name__ == "__main__":
    unittest.main()
