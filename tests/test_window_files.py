"""The real window under Xvfb: what stays in the temporary folder after a
run in which a page was fetched and then another profile was chosen."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

PAGE = b"<html>\n<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n</html>\n"


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class WindowFilesTest(xvfb.WindowTestCase):
    def test_page_copies_go_when_the_profile_changed_after_a_fetch(self):
        box = self.box
        for name in ("een.html", "twee.html"):
            box.serve(name, PAGE)
        server = fixtures.FtpServer(box.root, box.work)
        self.addCleanup(server.stop)
        password = fixtures.encoded_password("geheim")
        lines = ["-" + box.replacing_editor(b"Hallo", b"Hoi"), "[colors]", " 1", "[profiles]",
                 "1", server.address, "jan", password, "een.html", "a", "",
                 "0", server.address, "jan", password, "twee.html", "a", ""]
        with open(box.settings_path(), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode())
        x = self.x
        window = self.start_window(stdout=subprocess.DEVNULL)
        x.press(window, "Home")
        xvfb.wait_until(lambda: box.editor_calls(), timeout=30, what="the editor")
        # After the cycle the rebuilt page and the fetched one lie in temp
        # (an edit that changed nothing ends before the rebuild).
        xvfb.wait_until(lambda: os.path.exists(os.path.join(box.temp, "wexel.bak")),
                        timeout=30, what="the end of the cycle")
        self.assertTrue(os.path.exists(os.path.join(box.temp, "een.html")))
        x.wait_for_pixel(window, 158, 40, xvfb.FORM_BEVEL_DARK)
        x.press(window, "Next")  # Page Down: the other profile, another page
        x.press(window, "Escape")
        self.end_with(0)
        # Windows deletes the lock file with the program's last handle.
        self.assertEqual(sorted(os.listdir(box.temp)), [] if fixtures.ON_WINDOWS else ["wexel.lock"])


if __name__ == "__main__":
    unittest.main()
