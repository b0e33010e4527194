"""End to end: which editor the default "Notepad.exe" starts, with stand-in
editors on PATH named like the real ones. In the window a graphical editor
comes first, also when $EDITOR names a terminal editor; a terminal editor
only when none exists and the program runs in a terminal. On the command
line the terminal is where the person looks."""

import os
import pty
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixtures  # noqa: E402
import xvfb  # noqa: E402

PAGE = b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n</html>\n"
BEVEL_DARK = 0x9C9E76  # scheme 1: the boxes' dark edge, drawn last on the form


class Terminal:
    """A pseudo-terminal for the program's standard input and output; what
    the program writes there is read away so it never blocks."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        try:
            while os.read(self.master, 4096):
                pass
        except OSError:
            pass

    def close(self):
        os.close(self.slave)
        os.close(self.master)


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@fixtures.linux_only("the editors tried are Linux programs; on Windows it is Notepad")
class EditorChoiceTestCase(unittest.TestCase):
    def setUp(self):
        self.box, self.server = fixtures.serving_sandbox(self, PAGE)
        self.box.write_settings("Notepad.exe",
                                (self.server.address, "jan", "geheim", "pagina.html", "a"))
        self.path = os.path.join(self.box.base, "path")
        os.makedirs(self.path)

    def stand_ins(self, *names):
        """Editors that record their name and arguments and change the field."""
        for name in names:
            self.box.editor(name, (
                "import os\n"
                "data = open(path := sys.argv[-1], 'rb').read()\n"
                "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"
                "open(%r, 'a').write(' '.join([%r] + sys.argv[1:-1]) + '\\n')\n")
                % (self.box.editor_log(), name))
            os.replace(os.path.join(self.box.tools, name), os.path.join(self.path, name))

    def environment(self, base, **variables):
        env = dict(base)
        for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(variable, None)
        env.update(appdata=self.box.appdata, temp=self.box.temp, PATH=self.path, **variables)
        return env


class CommandLineTest(EditorChoiceTestCase):
    def run_cycle(self, env, terminal=None):
        streams = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL}
        if terminal:
            streams = {"stdin": terminal.slave, "stdout": terminal.slave}
        return subprocess.run([fixtures.binary(), "a"], cwd=self.box.start, env=env,
                              stderr=subprocess.PIPE, timeout=120, **streams)

    def test_choice_follows_terminal_and_display(self):
        # name, stand-ins on PATH, variables, in a terminal, editor started
        cases = [
            ("a display, no terminal: graphical although EDITOR is vi", ("gedit", "vi"),
             {"DISPLAY": ":99", "EDITOR": "vi"}, False, "gedit --wait"),
            ("in a terminal: EDITOR's vi", ("gedit", "vi"),
             {"DISPLAY": ":99", "EDITOR": "vi"}, True, "vi"),
            ("in a terminal without a display: nano", ("gedit", "nano", "vi"), {}, True, "nano"),
            ("neither: no editor, nothing sent", ("gedit", "nano", "vi"), {}, False, None),
        ]
        for name, stand_ins, variables, in_terminal, started in cases:
            with self.subTest(name):
                for entry in os.listdir(self.path):
                    os.remove(os.path.join(self.path, entry))
                if os.path.exists(self.box.editor_log()):
                    os.remove(self.box.editor_log())
                self.box.serve("pagina.html", PAGE)
                self.stand_ins(*stand_ins)
                terminal = Terminal() if in_terminal else None
                try:
                    self.run_cycle(self.environment(os.environ, **variables), terminal)
                finally:
                    if terminal:
                        terminal.close()
                self.assertEqual(self.box.editor_calls(), [started] if started else [])
                self.assertEqual(self.box.served("pagina.html"),
                                 PAGE.replace(b"Wereld", b"Aarde") if started else PAGE)


@unittest.skipIf(xvfb.tools_missing(), "missing: %s" % ", ".join(xvfb.tools_missing()))
class WindowTest(EditorChoiceTestCase):
    def setUp(self):
        super().setUp()
        self.x = xvfb.XvfbSession()
        self.x.start()
        self.addCleanup(self.x.stop)

    def edit_in_window(self, **variables):
        """Home in the real window, started from a terminal; returns the
        editor that was started."""
        terminal = Terminal()
        self.addCleanup(terminal.close)
        env = self.environment(self.x.environment(), DISPLAY=self.x.display, **variables)
        process = subprocess.Popen([fixtures.binary()], cwd=self.box.start, env=env,
                                   stdin=terminal.slave, stdout=terminal.slave,
                                   stderr=subprocess.PIPE)
        try:
            window = self.x.wait_for_window("Wexel")
            self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
            self.x.press(window, "Home")
            xvfb.wait_until(lambda: self.box.served("pagina.html") != PAGE, timeout=30,
                            what="the edited page on the server")
            self.x.wait_for_pixel(window, 158, 40, BEVEL_DARK)
            self.x.press(window, "Escape")
            _, err = process.communicate(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual(process.returncode, 0, err)
        return self.box.editor_calls()

    def test_graphical_editor_although_started_from_a_terminal_with_editor_vi(self):
        self.stand_ins("gedit", "vi", "nano")
        self.assertEqual(self.edit_in_window(EDITOR="vi"), ["gedit --wait"])

    def test_terminal_editor_only_when_no_graphical_one_exists(self):
        self.stand_ins("nano", "vi")
        self.assertEqual(self.edit_in_window(), ["nano"])


if __name__ == "__main__":
    unittest.main()
