"""The character-code document in the real window under Xvfb: clicking
"hier" on the special-characters help page hands codes.txt to the desktop's
viewer (a stand-in xdg-open on PATH), and the file stays for that viewer
until the program ends; the shutdown removes it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

BINARY = os.environ.get("WEXEL_BINARY", os.path.join(os.path.dirname(__file__), "..", "build", "wexel"))
SCHEME_1_BEVEL_DARK = 0x9C9E76
HELP_BACK = 0x009BA3
HELP_LINK = 0xB0C0FF
HIER = (80, 260)   # the link "hier", row 17
HIER_AREA = (72, 256, 104, 271)


@unittest.skipIf(xvfb.tools_missing(), "missing: %s" % ", ".join(xvfb.tools_missing()))
@unittest.skipUnless(os.path.exists(BINARY), "program not built")
@fixtures.linux_only("Windows opens the document with ShellExecuteW, not xdg-open")
class CodesDocumentTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="wexel-codes-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.appdata = os.path.join(self.root, "appdata")
        self.temp = os.path.join(self.root, "temp")
        self.bin = os.path.join(self.root, "bin")
        for folder in (self.appdata, self.bin, os.path.join(self.root, "home")):
            os.makedirs(folder)
        # The viewer: records what it was given and whether it could read it.
        self.seen = os.path.join(self.root, "seen")
        viewer = os.path.join(self.bin, "xdg-open")
        with open(viewer, "w") as f:
            f.write("#!/bin/sh\n[ -r \"$1\" ] && echo \"$1\" > %s.part && mv %s.part %s\n"
                    % (self.seen, self.seen, self.seen))
        os.chmod(viewer, 0o700)
        self.x = xvfb.XvfbSession()
        self.x.start()
        self.addCleanup(self.x.stop)

    def test_the_document_stays_until_the_program_ends(self):
        env = self.x.environment({
            "appdata": self.appdata, "temp": self.temp,
            "HOME": os.path.join(self.root, "home"),
            "PATH": self.bin + ":/usr/bin:/bin",
        })
        process = subprocess.Popen([BINARY], cwd=self.root, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        window = self.x.wait_for_window("Wexel")
        self.x.wait_for_pixel(window, 158, 40, SCHEME_1_BEVEL_DARK)

        # F1, down to the last entry, open it, click "hier".
        self.x.press(window, "F1")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK)
        self.x.press(window, "Down", "Down", "Down", "Down", "Down", "Right")
        xvfb.wait_until(lambda: HELP_LINK in self.x.screenshot(window).colours_in(*HIER_AREA),
                        what="the link hier")
        document = os.path.join(self.temp, "codes.txt")
        self.x.xdotool("mousemove", "--window", window, *HIER)
        # The program samples the button's state: held until the viewer ran.
        self.x.xdotool("mousedown", 1)
        xvfb.wait_until(lambda: os.path.exists(self.seen), what="the viewer started")
        self.x.xdotool("mouseup", 1)
        with open(self.seen) as f:
            self.assertEqual(f.read().strip(), document)

        # Back on the form, the viewer's file is still there.
        self.x.press(window, "Escape")
        self.x.wait_for_pixel(window, 158, 40, SCHEME_1_BEVEL_DARK)
        self.assertTrue(os.path.exists(document))

        # The shutdown removes it.
        self.x.close_window(window)
        out, err = process.communicate(timeout=20)
        self.assertEqual(process.returncode, 0, err)
        self.assertFalse(os.path.exists(document))


if __name__ == "__main__":
    unittest.main()
