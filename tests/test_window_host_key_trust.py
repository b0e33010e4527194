"""The host key page in the real window: Home on an SFTP server whose key
is not kept shows the key's type and fingerprint; n sends nothing, j keeps
the key and the cycle goes through, and a later command-line cycle goes
through without asking."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import ssh_server  # noqa: E402
import xvfb  # noqa: E402
from test_cycle import page  # noqa: E402

BEVEL_DARK = xvfb.FORM_BEVEL_DARK
HELP_BACK = 0x009BA3   # the trust page has the help's colours
ORIGINAL = page(b"\n")


def tearDownModule():
    ssh_server.finish()


class WindowHostKeyTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        self.server = ssh_server.SshServer()
        self.addCleanup(self.server.stop)
        ssh_server.reset_home()
        ssh_server.put("pagina.html", ORIGINAL)
        self.profile = (self.server.address, self.server.user, self.server.password,
                        "pagina.html", "a")

    def served(self):
        return fixtures.read_bytes(os.path.join(self.server.home, "pagina.html"))

    def answered(self, answer):
        """The window, Home, `answer` on the host key page, back on the form, Escape."""
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"), self.profile)
        window = self.start_window(stdout=subprocess.DEVNULL)
        self.x.press(window, "Home")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK, timeout=30)
        self.assertNotIn(ssh_server.USER, self.server.log_text())  # nothing of the login yet
        self.x.press(window, answer)
        if answer == "j":
            xvfb.wait_until(lambda: self.served() != ORIGINAL, timeout=30,
                            what="the edited page on the server")
        self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
        self.x.press(window, "Escape")
        self.end_with(0)

    def test_n_sends_nothing_and_j_keeps_the_key(self):
        self.answered("n")
        self.assertEqual(self.served(), ORIGINAL)
        self.assertNotIn(ssh_server.USER, self.server.log_text())
        self.assertEqual(self.box.editor_calls(), [])

        self.answered("j")
        self.assertEqual(self.served(), ORIGINAL.replace(b"Wereld", b"Aarde"))
        # The kept key lets the command line through without asking.
        self.box.write_settings(self.box.replacing_editor(b"Aarde", b"Maan"), self.profile)
        code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertEqual(self.served(), ORIGINAL.replace(b"Wereld", b"Maan"))


if __name__ == "__main__":
    unittest.main()
