"""The character-code document in the real window under Xvfb: clicking
"hier" on the special-characters help page hands codes.txt to the desktop's
viewer (a stand-in xdg-open on PATH), and the file stays for that viewer
until the program ends; the shutdown removes it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

HELP_BACK = 0x009BA3
HELP_LINK = 0xB0C0FF
HIER = (80, 260)   # the link "hier", row 17
HIER_AREA = (72, 256, 104, 271)


@fixtures.linux_only("Windows opens the document with ShellExecuteW, not xdg-open")
class CodesDocumentTest(xvfb.WindowTestCase):
    def setUp(self):
        super().setUp()
        # The viewer: records what it was given and whether it could read it.
        self.seen = os.path.join(self.box.work, "seen")
        self.box.stand_in("xdg-open", "[ -r \"$1\" ] && echo \"$1\" > %s.part && mv %s.part %s\n"
                          % (self.seen, self.seen, self.seen))

    def test_the_document_stays_until_the_program_ends(self):
        window = self.start_window()

        # F1, down to the last entry, open it, click "hier".
        self.x.press(window, "F1")
        self.x.wait_for_pixel(window, 4, 4, HELP_BACK)
        self.x.press(window, "Down", "Down", "Down", "Down", "Down", "Right")
        xvfb.wait_until(lambda: HELP_LINK in self.x.screenshot(window).colours_in(*HIER_AREA),
                        what="the link hier")
        document = os.path.join(self.box.temp, "codes.txt")
        self.x.xdotool("mousemove", "--window", window, *HIER)
        # The program samples the button's state: held until the viewer ran.
        self.x.xdotool("mousedown", 1)
        xvfb.wait_until(lambda: os.path.exists(self.seen), what="the viewer started")
        self.x.xdotool("mouseup", 1)
        with open(self.seen) as f:
            self.assertEqual(f.read().strip(), document)

        # Back on the form, the viewer's file is still there.
        self.x.press(window, "Escape")
        self.x.wait_for_pixel(window, 158, 40, xvfb.FORM_BEVEL_DARK)
        self.assertTrue(os.path.exists(document))

        # The shutdown removes it.
        self.x.close_window(window)
        self.end_with(0, timeout=20)
        self.assertFalse(os.path.exists(document))


if __name__ == "__main__":
    unittest.main()
