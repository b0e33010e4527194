"""Helpers of the measurement scripts: private folders, a settings file with
one profile, a pyftpdlib server on loopback, and Xvfb."""
import os
import shutil
import subprocess
import tempfile
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

USER = "bench"
PASSWORD = "bench-pass"


def stored_password(clear):
    """The settings file's stored form of a password."""
    digits = "".join(str(ord(c)) for c in reversed(clear))
    return "".join(str((int(d) + 1) % 10) for d in digits)


def write_settings(folder, editor, server="", page="page.html", field="a"):
    """wexel.ini with the editor and, when a server is given, one profile."""
    lines = ["-" + editor, "[colors]", " 1", "[profiles]"]
    if server:
        lines += ["1", server, USER, stored_password(PASSWORD), page, field, ""]
    with open(os.path.join(folder, "wexel.ini"), "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


class WorkFolders:
    """appdata and temp folders of one program run, removed afterwards."""

    def __init__(self, prefix):
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.appdata = os.path.join(self.root, "appdata")
        self.temp = os.path.join(self.root, "temp")
        self.site = os.path.join(self.root, "site")
        for path in (self.appdata, self.temp, self.site):
            os.mkdir(path, 0o700)

    def env(self, **extra):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "appdata": self.appdata, "temp": self.temp}
        env.update(extra)
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class LoopbackFtpServer:
    """pyftpdlib on a free loopback port, serving `folder`, in a thread."""

    def __init__(self, folder):
        authorizer = DummyAuthorizer()
        authorizer.add_user(USER, PASSWORD, folder, perm="elradfmw")
        handler = type("BenchHandler", (FTPHandler,), {})
        handler.authorizer = authorizer
        handler.banner = "bench server"
        handler.log_prefix = ""
        self.server = FTPServer(("127.0.0.1", 0), handler)
        self.port = self.server.socket.getsockname()[1]
        self.thread = threading.Thread(target=self.server.serve_forever,
                                       kwargs={"timeout": 0.2, "blocking": True}, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return f"127.0.0.1:{self.port}"

    def stop(self):
        self.server.close_all()
        self.thread.join(timeout=5)


def quiet_pyftpdlib():
    import logging
    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)


class Xvfb:
    """A private X server; DISPLAY for the programs that should use it."""

    def __init__(self, size="1024x768"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def generate_page(path, size, crlf=False):
    """An HTML page of about `size` bytes with field A of a few lines."""
    end = "\r\n" if crlf else "\n"
    filler = "    <p>het nieuws van de week staat hier met een paar regels over de club</p>"
    lines = ["<html><body>", "  <div><!-- 8746575538A1 -->",
             "    Welkom bij de club<br>", "    De training begint om acht uur<br>",
             "  <!-- 8746575538A2 --></div>"]
    body = end.join(lines) + end
    count = max(0, (size - len(body)) // (len(filler) + len(end)))
    with open(path, "w", newline="") as out:
        out.write(body)
        chunk = (filler + end) * 1000
        for _ in range(count // 1000):
            out.write(chunk)
        out.write((filler + end) * (count % 1000))
        out.write("</body></html>" + end)
