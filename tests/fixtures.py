"""Shared helpers for the end-to-end tests of the fetch-edit-upload cycle.

- FtpServer: tests/ftp_server.py (pyftpdlib) on a free loopback port, run by
  Debian's python, with a served folder; stopped again on exit.
- Sandbox: isolated appdata, temp and start folders, a served folder, the
  settings file with a profile, editor scripts, and running the built binary
  (env WEXEL_BINARY) with its console output.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "wexel")

# Work files that must never stay behind in the temporary folder.
WORK_FILES = ("wexel.ans", "wexel.004", "wexel.001", "wexel.002", "wexel.003", "wexel.005",
              "wexel.006", "wexel.bak")


def binary():
    return os.path.abspath(os.environ.get("WEXEL_BINARY", DEFAULT_BINARY))


def project_version():
    """The version in CMakeLists.txt's project(), the one place it is set."""
    with open(os.path.join(HERE, "..", "CMakeLists.txt")) as f:
        return re.search(r"project\(wexel VERSION ([0-9.]+)", f.read()).group(1)


# scripts/test-windows.sh runs these tests against the Windows program under
# Wine (WEXEL_BINARY=scripts/wexel-wine, WEXEL_PLATFORM=windows).
ON_WINDOWS = os.environ.get("WEXEL_PLATFORM") == "windows"

# The edit file's line end: the platform text editor's.
EDIT_LINE_END = b"\r\n" if ON_WINDOWS else b"\n"


def program_path(path):
    """A Linux path as the program names it: under Wine as Z:\\..."""
    return "Z:" + path.replace("/", "\\") if ON_WINDOWS else path


def own_files_folder(appdata):
    """Where the program keeps its own folders (bewaard, versies): on
    Windows the folder Wexel inside %APPDATA%, on Linux the settings folder."""
    return os.path.join(appdata, "Wexel") if ON_WINDOWS else appdata


def linux_only(reason):
    """Skips a test or class that checks a Linux-only fact under Wine."""
    import unittest
    return unittest.skipIf(ON_WINDOWS, "Linux only: " + reason)


def sanitized():
    """True when the program is the sanitizer build (WEXEL_SANITIZE), which
    takes about twice the memory of the plain one. The binary is read a
    block at a time: a test may measure its own memory."""
    marker = b"__asan_init"
    tail = b""
    try:
        with open(binary(), "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                if marker in tail + block:
                    return True
                tail = block[-len(marker):]
    except OSError:
        pass
    return False


def pyftpdlib_missing():
    """True when Debian's python has no pyftpdlib."""
    result = subprocess.run([PYTHON, "-c", "import pyftpdlib"], capture_output=True)
    return result.returncode != 0


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def encoded_password(clear):
    """The stored form of a password in the settings file: the character
    codes in decimal, last character first, each digit moved up by one."""
    digits = "".join(str(ord(c)) for c in reversed(clear))
    return "".join(str((int(d) + 1) % 10) for d in digits)


def visible_text(console_output):
    """The console output without its VT escape sequences."""
    text = console_output.decode("latin-1")
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)


def stop_process(process):
    """Ends a server the tests started: asked first, killed after 10 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class FtpServer:
    """The test FTP server on a free loopback port, serving `root`; with
    `tls` (a certificate file and its key) it offers explicit TLS."""

    def __init__(self, root, work, *options, user="jan", password="geheim", tls=None):
        if tls:
            options += ("--tls-cert", tls[0], "--tls-key", tls[1])
        self.root = root
        self.port_file = os.path.join(work, "server.port")
        self.command_log = os.path.join(work, "server.commands")
        for stale in (self.port_file, self.command_log):
            if os.path.exists(stale):
                os.remove(stale)
        self.process = subprocess.Popen(
            [PYTHON, os.path.join(HERE, "ftp_server.py"), "--root", root,
             "--port-file", self.port_file, "--command-log", self.command_log,
             "--user", user, "--password", password, *options],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.port = self._wait_for_port()

    def _wait_for_port(self, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.port_file):
                with open(self.port_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.stop()
        raise RuntimeError("the test FTP server did not start")

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    def commands(self):
        """Every command the server received, one a line."""
        if not os.path.exists(self.command_log):
            return []
        with open(self.command_log, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def stored(self):
        """The STOR commands the server received."""
        return [c for c in self.commands() if c.startswith("STOR")]

    def stop(self):
        stop_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Sandbox:
    """Isolated folders for one run of the program."""

    def __init__(self):
        self.base = tempfile.mkdtemp(prefix="wexel-e2e-")
        self.appdata = self._folder("appdata")
        self.temp = self._folder("temp")
        self.start = self._folder("start")
        self.root = self._folder("served")
        self.work = self._folder("work")
        self.tools = self._folder("editor tools")
        self.home = self._folder("home")
        # Stand-ins for the desktop's programs (xdg-open), first on PATH.
        self.bin = self._folder("bin")

    def _folder(self, name):
        path = os.path.join(self.base, name)
        os.makedirs(path)
        return path

    def cleanup(self):
        shutil.rmtree(self.base, ignore_errors=True)

    # ---- files -------------------------------------------------------------

    def serve(self, name, data):
        """Puts a page (bytes) into the served folder; `name` may hold folders."""
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def served(self, name):
        return read_bytes(os.path.join(self.root, name))

    def write_settings(self, editor, profile=None):
        """wexel.ini in appdata: the editor and, when given, one current
        profile (server, user, clear password, page file, field letter)."""
        lines = ["-" + editor, "[colors]", " 1", "[profiles]"]
        if profile:
            server, user, password, page, field = profile
            lines += ["1", server, user, encoded_password(password), page, field, ""]
        with open(self.settings_path(), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))

    def settings_path(self):
        return os.path.join(self.appdata, "wexel.ini")

    def settings_lines(self):
        with open(self.settings_path(), "rb") as f:
            return f.read().decode("latin-1").split("\r\n")

    def stand_in(self, name, script):
        """A shell script in `bin`, found on PATH before the system's programs."""
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod(path, 0o700)
        return path

    def variables(self):
        """The environment of a run in this sandbox: its folders for the
        program's files, a home of its own, its stand-ins first on PATH."""
        return {"appdata": self.appdata, "temp": self.temp, "HOME": self.home,
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "PATH": self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}

    def editor(self, name, body):
        """An editor script (python) that gets the file to edit as argv[1]."""
        path = os.path.join(self.tools, name)
        with open(path, "w") as f:
            f.write("#!%s\nimport sys\npath = sys.argv[1]\n%s\n" % (PYTHON, body))
        os.chmod(path, 0o700)
        return path

    def replacing_editor(self, old, new):
        """An editor that replaces the bytes `old` by `new` and records the
        file it was given."""
        return self.editor("vervang.py", (
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(%r, %r))\n"
            "open(%r, 'a').write(path + '\\n')\n") % (old, new, self.editor_log()))

    def unchanging_editor(self):
        """An editor that saves the file as it was (and records the call)."""
        return self.editor("niets.py", (
            "import os\n"
            "os.utime(path)\n"
            "open(%r, 'a').write(path + '\\n')\n") % self.editor_log())

    def detached_editor(self, old, new, delay=1.5):
        """An editor as a single-window editor behaves: it hands the file to
        a copy of itself that keeps running, and ends at once without
        touching the file. The copy replaces `old` by `new` `delay` seconds
        later (when the file is still there) and then leaves the file
        `detached_done()`. The part that must end within the program's 2 s
        is one shell line, so a busy machine cannot stretch it past them."""
        copy = self.editor("kopie.py", (
            "import time\n"
            "time.sleep(%r)\n"
            "try:\n"
            "    data = open(path, 'rb').read()\n"
            "    open(path, 'wb').write(data.replace(%r, %r))\n"
            "finally:\n"
            "    open(%r, 'w').close()\n") % (delay, old, new, self.detached_done()))
        path = os.path.join(self.tools, "doorgeven.sh")
        with open(path, "w") as f:
            f.write("#!/bin/sh\nsetsid '%s' \"$1\" </dev/null >/dev/null 2>&1 &\n" % copy)
        os.chmod(path, 0o700)
        return path

    def detached_done(self):
        return os.path.join(self.work, "copy.done")

    def editor_log(self):
        return os.path.join(self.work, "editor.log")

    def editor_calls(self):
        if not os.path.exists(self.editor_log()):
            return []
        with open(self.editor_log()) as f:
            return f.read().splitlines()

    def kept_edits(self):
        folder = os.path.join(own_files_folder(self.appdata), "bewaard")
        if not os.path.isdir(folder):
            return []
        return sorted(os.path.join(folder, name) for name in os.listdir(folder))

    def leftovers(self, page_name):
        """Work files or the page copy still in the temporary folder."""
        names = set(WORK_FILES) | {os.path.basename(page_name)}
        return sorted(name for name in os.listdir(self.temp) if name in names)

    # ---- running -----------------------------------------------------------

    def run(self, *arguments, timeout=120):
        """Runs the program with isolated folders; returns (exit code, the
        console output as text without escape sequences)."""
        code, out, err = self.run_raw(*arguments, timeout=timeout)
        self.last_errors = err.decode("latin-1")
        if err:
            sys.stderr.write(self.last_errors)
        return code, visible_text(out)

    def run_raw(self, *arguments, timeout=120, env_extra=None, stdin_data=None):
        """Runs the program with isolated folders; returns (exit code,
        standard output, standard error), both as bytes. Standard input is
        empty, or `stdin_data` (bytes)."""
        env = dict(os.environ)
        env["appdata"] = self.appdata
        env["temp"] = self.temp
        for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(variable, None)
        env.update(env_extra or {})
        result = subprocess.run([binary(), *arguments], cwd=self.start, env=env,
                                input=stdin_data if stdin_data is not None else b"",
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return result.returncode, result.stdout, result.stderr


def serving(test, box, page, *options, **account):
    """The FTP server of `box`, serving `page` as pagina.html; it stops when
    `test` ends."""
    box.serve("pagina.html", page)
    server = FtpServer(box.root, box.work, *options, **account)
    test.addCleanup(server.stop)
    return server


def serving_sandbox(test, page):
    """A Sandbox serving `page` as pagina.html, and its FTP server; both go
    when `test` ends."""
    box = Sandbox()
    test.addCleanup(box.cleanup)
    return box, serving(test, box, page)


# The exit code of a command-line cycle for the failure message it showed
# last; 0 when it showed none of them. README.md and the man page have the
# same table.
FAILURE_EXIT_CODES = (
    ("Ophalen mislukt", 2),
    ("Inloggen mislukt", 3),
    ("Bestand niet gevonden", 4),
    ("ID niet gevonden", 5),
    ("Geen ID gevonden", 5),
    ("Einde van het veld niet gevonden", 5),
    ("Pagina op de server is leeg", 5),
    ("De teksteditor kan niet worden gestart", 6),
    ("Bewerken niet afgerond", 6),
    ("Teksteditor sloot meteen", 6),
    ("Opslaan op de server mislukt", 7),
    ("Opslaan mislukt, tekst bewaard", 7),
    ("Pagina is intussen gewijzigd", 8),
    ("Certificaat van de server niet vertrouwd", 11),
    ("Certificaat niet vertrouwd", 11),
    ("Serversleutel", 11),
    ("Alleen SFTP", 2),
    ("Server biedt geen TLS meer", 12),
    ("Niet verstuurd, bewaard", 13),
    ("Voorbeeld niet te tonen", 13),
    ("Voorbeeld vraagt een terminal", 13),
)


def exit_code_for(console):
    """The exit code that the last failure message in `console` calls for."""
    last = max(((console.rfind(text), code) for text, code in FAILURE_EXIT_CODES
                if text in console), default=(-1, 0))
    return last[1]


def assert_exit_code_matches(test, code, console):
    """The exit code tells what the console showed: 0 only without a failure."""
    test.assertEqual(code, exit_code_for(console), console)
