"""End to end: what the command line tells a script and a person. The exit
code of a cycle for each way it ends, the last message once more as a plain
line after the console is cleared, --help and --version; the real binary
against a real FTP server (pyftpdlib on loopback)."""

import fcntl
import os
import re
import socket
import unittest

import fixtures

PAGE = (b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n"
        b"</html>\n")
CLEAR = b"\x1b[2J\x1b[H"


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class ExitCodeTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)

    def test_each_outcome_has_its_exit_code_and_plain_last_line(self):
        # name, server options, profile (address, password, page, field),
        # editor change, exit code, the plain line after the console is cleared
        changing = (b"Wereld", b"Aarde")
        cases = [
            ("uploaded", (), ("", "geheim", "pagina.html", "a"), changing, 0,
             "Opgeslagen op de server"),
            ("nothing changed", (), ("", "geheim", "pagina.html", "a"), None, 0,
             "Niets gewijzigd, niets verstuurd"),
            ("no connection", (), ("127.0.0.1:%d" % closed_port(), "geheim", "pagina.html",
                                   "a"), changing, 2, "Ophalen mislukt"),
            ("login refused", (), ("", "fout", "pagina.html", "a"), changing, 3,
             "Inloggen mislukt"),
            ("page missing", (), ("", "geheim", "weg.html", "a"), changing, 4,
             "Bestand niet gevonden"),
            ("field missing", (), ("", "geheim", "pagina.html", "c"), changing, 5,
             "ID niet gevonden"),
            ("upload refused", ("--refuse-stor",), ("", "geheim", "pagina.html", "a"),
             changing, 7, "Opslaan mislukt, tekst bewaard; probeer Home"),
        ]
        for name, options, profile, change, code, line in cases:
            with self.subTest(name):
                self.box.serve("pagina.html", PAGE)
                with fixtures.FtpServer(self.box.root, self.box.work, *options) as server:
                    address, password, page, field = profile
                    editor = (self.box.replacing_editor(*change) if change
                              else self.box.unchanging_editor())
                    self.box.write_settings(editor, (address or server.address, "jan",
                                                     password, page, field))
                    got_code, out, err = self.box.run_raw(field)
                self.assertEqual(got_code, code)
                # Standard output is no terminal here: no escape codes, the
                # messages a line each, and the plain line last: on standard
                # output after success, else on standard error.
                self.assertNotIn(b"\x1b", out)
                plain = "wexel: %s\n" % line
                text = out.decode("latin-1")
                errors = err.decode()
                if code == 0:
                    self.assertTrue(text.endswith(plain), text)
                    self.assertEqual(errors, "")
                else:
                    # A kept edit is named on its own line before it.
                    self.assertNotIn("wexel:", text)
                    self.assertTrue(errors.endswith(plain), errors)
                for path in self.box.kept_edits():
                    os.remove(path)

    @fixtures.linux_only("a pseudo-terminal as standard output")
    def test_a_terminal_gets_the_screen_in_escape_codes(self):
        import pty
        import subprocess
        import threading
        self.box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                    (server.address, "jan", "geheim", "pagina.html", "a"))
            controller, terminal = pty.openpty()
            chunks = []

            def read_all():
                while True:
                    try:
                        chunk = os.read(controller, 4096)
                    except OSError:  # the terminal side closed
                        return
                    if not chunk:
                        return
                    chunks.append(chunk)

            reader = threading.Thread(target=read_all)
            reader.start()
            env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
            for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
                env.pop(variable, None)
            code = subprocess.run([fixtures.binary(), "a"], cwd=self.box.start, env=env,
                                  stdin=subprocess.DEVNULL, stdout=terminal,
                                  stderr=subprocess.DEVNULL, timeout=120).returncode
            os.close(terminal)
            reader.join(timeout=30)
            os.close(controller)
        out = b"".join(chunks)
        self.assertEqual(code, 0)
        self.assertIn(CLEAR, out)
        # The messages stay in view: nothing clears the terminal after the
        # last one, and the outcome is the last line.
        self.assertLess(out.rindex(CLEAR), out.rindex(b"\x1b[11;25H"))
        self.assertTrue(out.endswith(b"wexel: Opgeslagen op de server\r\n"), out[-200:])

    @fixtures.linux_only("the test holds the lock with flock, which Windows does not see")
    def test_a_cycle_while_another_copy_runs_is_not_a_success(self):
        lock = os.path.join(self.box.temp, "wexel.lock")
        with open(lock, "w") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            code, out, err = self.box.run_raw("a")
        # No window runs to be brought forward; standard error says why.
        self.assertEqual((code, out, err), (10, b"", b"wexel: Wexel draait al\n"))


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class PasswordForScriptsTest(unittest.TestCase):
    """The account given in full with "-" as its password: the password
    comes from WEXEL_PASSWORD or the first line of standard input, never
    from the command line that others can read."""

    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)

    def test_the_password_from_the_environment_or_standard_input(self):
        cases = [
            ("standard input", b"geheim\n", {}, 0),
            ("standard input, CR LF, no more lines", b"geheim\r\n", {}, 0),
            ("standard input without a line end", b"geheim", {}, 0),
            ("the environment", b"", {"WEXEL_PASSWORD": "geheim"}, 0),
            ("the environment before standard input", b"fout\n", {"WEXEL_PASSWORD": "geheim"}, 0),
            ("a wrong one", b"fout\n", {}, 3),
            ("none at all", b"", {}, 1),
        ]
        for name, given, env, code in cases:
            with self.subTest(name):
                self.box.serve("pagina.html", PAGE)
                with fixtures.FtpServer(self.box.root, self.box.work) as server:
                    self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"))
                    got, out, err = self.box.run_raw(server.address, "jan", "-", "pagina.html",
                                                     "a", stdin_data=given, env_extra=env)
                self.assertEqual(got, code, err)
                changed = self.box.served("pagina.html") != PAGE
                self.assertEqual(changed, code == 0)
                if code == 1:
                    self.assertIn(b"WEXEL_PASSWORD", err)


class OptionsTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)

    def test_help_and_version_end_with_0_and_touch_no_settings(self):
        version = fixtures.project_version()
        cases = [
            ("--version", lambda out: self.assertEqual(out, "wexel %s\n" % version)),
            ("--help", lambda out: (self.assertIn("wexel ftp.voorbeeld.nl user pass", out),
                                    self.assertIn("  7  opslaan mislukt", out))),
        ]
        for option, check in cases:
            with self.subTest(option):
                code, out, err = self.box.run_raw(option)
                self.assertEqual((code, err), (0, b""))
                check(out.decode())
                self.assertEqual(os.listdir(self.box.appdata), [])
                self.assertEqual(os.listdir(self.box.temp), [])
        # -h stays as it was: the usage text alone, after the settings are settled.
        code, out, err = self.box.run_raw("-h")
        self.assertEqual((code, err), (0, b""))
        self.assertNotIn(b"--help", out)
        self.assertIn("wexel.ini", os.listdir(self.box.appdata))

    def test_unknown_options_give_the_usage_before_anything_is_read(self):
        # Taken for a field letter, these logged in and fetched.
        for arguments in (["--onbekend", "a"], ["-?"], ["-x"]):
            with self.subTest(arguments):
                code, out, err = self.box.run_raw(*arguments)
                self.assertEqual((code, out), (14, b""))
                self.assertIn(b"wexel ftp.voorbeeld.nl user pass", err)
                self.assertEqual(os.listdir(self.box.appdata), [])
                self.assertEqual(os.listdir(self.box.temp), [])

    def test_readme_and_man_page_list_the_exit_codes_of_help(self):
        # --help is written from the program's one table of exit codes.
        code, out, _ = self.box.run_raw("--help")
        self.assertEqual(code, 0)
        codes = out.decode().split("Afsluitcode", 1)[1]
        from_help = [int(c) for c in re.findall(r"^ +(\d+)  \S", codes, re.M)]
        self.assertIn(14, from_help)
        top = os.path.join(fixtures.HERE, "..")
        with open(os.path.join(top, "README.md"), encoding="utf-8") as f:
            readme = f.read().split("## Exit codes", 1)[1].split("\n## ", 1)[0]
        with open(os.path.join(top, "data", "wexel.1.in"), encoding="utf-8") as f:
            man = f.read().split(".SH EXIT STATUS", 1)[1].split("\n.SH", 1)[0]
        self.assertEqual([int(c) for c in re.findall(r"^\| (\d+) \|", readme, re.M)], from_help)
        self.assertEqual([int(c) for c in re.findall(r"^\.B (\d+)$", man, re.M)], from_help)


if __name__ == "__main__":
    unittest.main()
