"""The password of a profile never leaks: not into a log file, onto the
console, into the command line, environment or open files of a child
process (the editor), nor into a file that others may read. A watcher reads
the temporary, application-data and start folders over and over while the
real program runs; the editor records what it was given. No file ever holds
the password: the program hands it to its FTP client in memory."""

import os
import stat
import sys
import threading
import unittest

import fixtures

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
PAGE = b"<p>\n" + START_A + b"\nHallo<br>\nWereld\n" + END_A + b"\n</p>\n"
PASSWORD = "Wachtwoord-93x!"
# What earlier versions wrote: an FTP script holding the password, and its log.
OLD_SCRIPT_AND_LOG = ("wexel.ans", "wexel.004")


class FolderWatcher:
    """Reads every file under `folders` again and again until stopped, and
    notes each file or folder that others could read, write or enter, and
    each file that holds `secret`. Files the test
    put there before the run are left out of the modes until the program
    has made a file of its own out of them."""

    def __init__(self, folders, secret):
        self.folders = folders
        self.secret = secret.encode()
        self.open_to_others = set()
        self.holding_secret = set()
        self.seen = set()
        self.before = set()
        self.look()
        self.before = {inode for inode, _ in self.open_to_others}
        self.open_to_others = set()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        while not self._stop.is_set():
            self.look()

    def look(self):
        for folder in self.folders:
            for root, folders, files in os.walk(folder):
                for name in folders + files:
                    path = os.path.join(root, name)
                    try:
                        info = os.lstat(path)
                        data = b""
                        if stat.S_ISREG(info.st_mode):
                            with open(path, "rb") as f:
                                data = f.read()
                    except OSError:
                        continue  # gone between the listing and the look
                    self.seen.add(name)
                    if info.st_mode & 0o077 and info.st_ino not in self.before:
                        self.open_to_others.add((info.st_ino, "%s %o" % (path, info.st_mode & 0o777)))
                    if self.secret in data:
                        self.holding_secret.add(path)

    def stop(self):
        self._stop.set()
        self._thread.join()
        self.look()


def spying_editor(box):
    """An editor that changes the field and records its command line, its
    environment, its open files and which work files exist while it runs."""
    record = os.path.join(box.work, "editor.record")
    return box.editor("spion.py", (
        "import os\n"
        "fds = {}\n"
        "for fd in os.listdir('/proc/self/fd'):\n"
        "    try:\n"
        "        fds[fd] = os.readlink('/proc/self/fd/' + fd)\n"
        "    except OSError:\n"
        "        pass\n"
        "with open('/proc/self/cmdline', 'rb') as f:\n"
        "    cmdline = f.read()\n"
        "with open('/proc/self/environ', 'rb') as f:\n"
        "    environ = f.read()\n"
        "with open('/proc/%%d/cmdline' %% os.getppid(), 'rb') as f:\n"
        "    parent = f.read()\n"
        "temp = os.path.dirname(path)\n"
        "open(%r, 'w').write(repr({'cmdline': cmdline, 'environ': environ, 'parent': parent,\n"
        "    'fds': fds, 'temp': sorted(os.listdir(temp))}))\n"
        "data = open(path, 'rb').read()\n"
        "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n") % record), record


def read_record(path):
    import ast
    with open(path) as f:
        return ast.literal_eval(f.read())


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@fixtures.linux_only("file modes and /proc")
class CommandLineSecretsTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()

    def tearDown(self):
        self.box.cleanup()

    def watched_cycle(self, password_in_profile, *server_options):
        self.box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work, *server_options,
                                password=PASSWORD) as server:
            editor, record = spying_editor(self.box)
            self.box.write_settings(editor, (server.address, "jan", password_in_profile,
                                             "pagina.html", "a"))
            watcher = FolderWatcher([self.box.temp, self.box.appdata, self.box.start], PASSWORD)
            try:
                env_before = dict(os.environ)
                code, console = self.box.run("a")
            finally:
                watcher.stop()
            self.assertEqual(dict(os.environ), env_before)
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertNotIn(PASSWORD, console)
        self.assertEqual(watcher.holding_secret, set())
        self.assertEqual(watcher.open_to_others, set())
        for name in OLD_SCRIPT_AND_LOG:
            self.assertFalse(os.path.exists(os.path.join(self.box.temp, name)), name)
        return console, watcher, (read_record(record) if os.path.exists(record) else None)

    def test_successful_cycle(self):
        console, watcher, record = self.watched_cycle(PASSWORD)
        self.assertIn("Aanwezige velden: a", console)
        secret = PASSWORD.encode()
        for part in ("cmdline", "environ", "parent"):
            self.assertNotIn(secret, record[part], part)
        # The editor gets its file and nothing else of the program's.
        self.assertEqual(record["cmdline"].split(b"\0")[-2:], [os.path.join(
            self.box.temp, "wexel.001").encode(), b""])
        self.assertLessEqual(set(record["fds"]), {"0", "1", "2", "3"}, record["fds"])
        # No script or log beside the edit file while the editor runs.
        for name in OLD_SCRIPT_AND_LOG:
            self.assertNotIn(name, record["temp"])

    def test_account_form_hides_the_password_from_the_process_list(self):
        self.box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work, password=PASSWORD) as server:
            editor, record = spying_editor(self.box)
            self.box.write_settings(editor)
            code, console = self.box.run(server.address, "jan", PASSWORD, "pagina.html", "a")
        self.assertEqual(code, 0)
        self.assertIn("Aanwezige velden: a", console)
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))
        # While the editor ran, the program's command line, as ps shows it
        # to anyone, held no password.
        parent = read_record(record)["parent"]
        self.assertNotIn(PASSWORD.encode(), parent)
        self.assertIn(b"pagina.html", parent)

    def test_a_running_cycle_shows_no_password_and_leaves_no_core_dump(self):
        """While the editor waits, the password is in the program's memory:
        its command line and environment, as /proc shows them, do not hold
        it, other processes of the user (without root's powers) cannot read
        its environment, and a crash writes no core file, even when the
        limit it was started with allowed one."""
        import resource
        import shutil
        import signal
        import subprocess
        import time
        ready = os.path.join(self.box.work, "editor.ready")
        editor = self.box.editor("wacht.py", (
            "import os, time\n"
            "parent = os.getppid()\n"
            "open(%r, 'w').close()\n"
            "for _ in range(600):\n"
            "    if os.getppid() != parent:\n"
            "        break\n"
            "    time.sleep(0.1)\n") % ready)
        self.box.write_settings(editor)
        self.box.serve("pagina.html", PAGE)
        unprivileged = ["setpriv", "--bounding-set=-all", "--inh-caps=-all"]
        can_drop_powers = os.geteuid() == 0 and shutil.which("setpriv")

        def allow_core_files():
            resource.setrlimit(resource.RLIMIT_CORE,
                               (resource.RLIM_INFINITY, resource.RLIM_INFINITY))

        cases = (("on the command line", PASSWORD, None, {}),
                 ("from standard input", "-", PASSWORD + "\n", {}),
                 ("from the environment", "-", None, {"WEXEL_PASSWORD": PASSWORD}))
        with fixtures.FtpServer(self.box.root, self.box.work, password=PASSWORD) as server:
            for name, argument, given, env_extra in cases:
                with self.subTest(name):
                    if os.path.exists(ready):
                        os.remove(ready)
                    env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp,
                               **env_extra)
                    if fixtures.sanitized():
                        # The sanitizer would catch the crash and exit with 1 itself.
                        env["ASAN_OPTIONS"] = ":".join(
                            filter(None, [env.get("ASAN_OPTIONS"), "handle_segv=0"]))
                    process = subprocess.Popen(
                        [fixtures.binary(), server.address, "jan", argument, "pagina.html", "a"],
                        cwd=self.box.start, env=env, stdin=subprocess.PIPE,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                        preexec_fn=allow_core_files)
                    try:
                        if given:
                            process.stdin.write(given.encode())
                        process.stdin.close()
                        deadline = time.monotonic() + 60
                        while not os.path.exists(ready) and process.poll() is None:
                            self.assertLess(time.monotonic(), deadline)
                            time.sleep(0.05)
                        self.assertIsNone(process.poll(), "the cycle ended before the editor")
                        proc = "/proc/%d/" % process.pid
                        for part in ("cmdline", "environ"):
                            with open(proc + part, "rb") as f:
                                self.assertNotIn(PASSWORD.encode(), f.read(), part)
                        with open(proc + "limits") as f:
                            core = [line for line in f if line.startswith("Max core file size")]
                        self.assertEqual(core[0].split()[4:6], ["0", "0"])
                        if can_drop_powers:
                            peek = subprocess.run(unprivileged + ["cat", proc + "environ"],
                                                  stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL)
                            self.assertNotEqual(peek.returncode, 0, "environment readable")
                        process.send_signal(signal.SIGSEGV)
                        process.wait(timeout=30)
                    finally:
                        if process.poll() is None:
                            process.kill()
                            process.wait()
                    self.assertEqual(process.returncode, -signal.SIGSEGV)
                    cores = [n for n in os.listdir(self.box.temp) if n.startswith("core")]
                    self.assertEqual(cores, [])

    def test_refused_login_and_failed_upload(self):
        for name, password, options in (("refused login", "Fout-" + PASSWORD, ()),
                                        ("failed upload", PASSWORD, ("--refuse-stor",)),
                                        ("broken upload", PASSWORD, ("--cut-stor-at", "20"))):
            with self.subTest(name):
                console, _, _ = self.watched_cycle(password, *options)
                self.assertIn("mislukt", console)
                self.assertNotIn(password, console)


@unittest.skipIf(xvfb.tools_missing(), "missing: %s" % ", ".join(xvfb.tools_missing()))
@unittest.skipUnless(os.path.exists(fixtures.binary()), "program not built")
@fixtures.linux_only("file modes")
class WindowSecretsTest(unittest.TestCase):
    """A profile typed on the form, saved, and the settings copied to the
    start folder with Insert then F2: every settings file and temporary file
    stays private, and none holds the password as typed."""

    def test_profile_saved_and_settings_copied(self):
        import subprocess
        box = fixtures.Sandbox()
        self.addCleanup(box.cleanup)
        # A settings file brought along, readable by all: taken over privately.
        with open(os.path.join(box.start, "wexel.ini"), "wb") as f:
            f.write(b"-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n")
        os.chmod(os.path.join(box.start, "wexel.ini"), 0o644)
        os.chmod(box.start, 0o700)
        x = xvfb.XvfbSession()
        x.start()
        self.addCleanup(x.stop)
        watcher = FolderWatcher([box.temp, box.appdata, box.start], PASSWORD)
        env = x.environment({"appdata": box.appdata, "temp": box.temp})
        process = subprocess.Popen([fixtures.binary()], cwd=box.start, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = x.wait_for_window("Wexel")
            x.wait_for_pixel(window, 158, 40, 0x9C9E76)  # the form is up
            for value in ("ftp.voorbeeld.nl", "jan", PASSWORD, "index.html", "a"):
                x.type_text(window, value)
                x.press(window, "Return")
            appdata_file = os.path.join(box.appdata, "wexel.ini")
            xvfb.wait_until(lambda: fixtures.encoded_password(PASSWORD).encode()
                            in fixtures.read_bytes(appdata_file), what="the saved profile")
            x.press(window, "Insert", "F2")
            copy = os.path.join(box.start, "wexel.ini")
            xvfb.wait_until(lambda: os.path.exists(copy) and fixtures.encoded_password(
                PASSWORD).encode() in fixtures.read_bytes(copy), what="the copy in the start folder")
            x.close_window(window)
            out, err = process.communicate(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            watcher.stop()
        self.assertEqual(process.returncode, 0)
        self.assertNotIn(PASSWORD.encode(), out + err)
        self.assertEqual(watcher.holding_secret, set())
        self.assertEqual(watcher.open_to_others, set())
        for path in (os.path.join(box.appdata, "wexel.ini"), os.path.join(box.start, "wexel.ini")):
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600, path)


if __name__ == "__main__":
    unittest.main()
