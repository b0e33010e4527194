"""OpenSSH's sshd, as Debian ships it, for the end-to-end tests of SFTP: it
runs in the foreground on a free loopback port with a configuration written
here, logs in one local test user by password, and shows every login
attempt in its log (LogLevel VERBOSE).

- prepare(): unpacks the server (tests/servers/setup.sh), makes the test
  user with a fresh password, the privilege-separation user `sshd`,
  /run/sshd, and the three host keys (ed25519, ECDSA, RSA).
- SshServer(keys=..., settings=...): one running server with the named
  host keys, `settings` replacing or adding sshd_config keywords.

A server that cannot be started raises: the test fails, it is not skipped.
"""

import os
import pwd
import secrets
import shutil
import socket
import subprocess
import tempfile
import time

import fixtures

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(HERE, "servers", "setup.sh")
USER = "wexelsftp"
KEY_KINDS = ("ed25519", "ecdsa", "rsa")


class ServerError(RuntimeError):
    pass


class _Shared:
    def __init__(self):
        self.base = tempfile.mkdtemp(prefix="wexel-sshd-")
        os.chmod(self.base, 0o755)
        self.sshd, sftp_server = self._unpacked_servers()
        # Subsystems run as the test user, who may not read the cache.
        self.bin = os.path.join(self.base, "bin")
        os.makedirs(self.bin)
        self.sftp_server = shutil.copy(sftp_server, self.bin)
        self.refusing_filter = shutil.copy(os.path.join(HERE, "sftp_refusing_posix_rename.py"),
                                           self.bin)
        self.password = secrets.token_hex(12)
        self.home = os.path.join(self.base, "home")
        os.makedirs(self.home)
        self._make_users()
        self.keys = os.path.join(self.base, "keys")
        os.makedirs(self.keys)
        for kind in KEY_KINDS:
            make_host_key(os.path.join(self.keys, kind), kind)

    def _unpacked_servers(self):
        result = subprocess.run(["bash", SETUP], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        if result.returncode != 0:
            raise ServerError("tests/servers/setup.sh failed:\n" + result.stderr[-3000:])
        folders = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
        for name in ("sshd", "sftp-server"):
            if name not in folders:
                raise ServerError("tests/servers/setup.sh gave no folder for " + name)
        # sshd re-executes itself: it must be started by its absolute path.
        return (os.path.abspath(os.path.join(folders["sshd"], "usr", "sbin", "sshd")),
                os.path.join(folders["sftp-server"], "usr", "lib", "openssh", "sftp-server"))

    def _make_users(self):
        if os.geteuid() != 0:
            raise ServerError("the SFTP tests log in a local user %r; they must run as root" % USER)
        try:
            pwd.getpwnam("sshd")
        except KeyError:
            subprocess.run(["useradd", "-r", "-M", "-d", "/run/sshd", "-s", "/usr/sbin/nologin",
                            "sshd"], check=True)
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        try:
            pwd.getpwnam(USER)
        except KeyError:
            subprocess.run(["useradd", "--user-group", "--no-create-home", "--shell", "/bin/sh",
                            USER], check=True)
        subprocess.run(["usermod", "--home", self.home, USER], check=True)
        subprocess.run(["chpasswd"], input="%s:%s\n" % (USER, self.password), text=True,
                       check=True)
        account = pwd.getpwnam(USER)
        self.uid, self.gid = account.pw_uid, account.pw_gid
        os.chown(self.home, self.uid, self.gid)

    def cleanup(self):
        shutil.rmtree(self.base, ignore_errors=True)


_shared = None


def prepare():
    global _shared
    if _shared is None:
        _shared = _Shared()
    return _shared


def finish():
    global _shared
    if _shared is not None:
        _shared.cleanup()
        _shared = None


def make_host_key(path, kind):
    for name in (path, path + ".pub"):
        if os.path.exists(name):
            os.remove(name)
    subprocess.run(["ssh-keygen", "-q", "-t", kind, "-N", "", "-C", "", "-f", path], check=True)


def fingerprints(public_key):
    """(SHA256:..., MD5:...) as ssh-keygen -l prints them."""
    found = []
    for hash_name in ("sha256", "md5"):
        out = subprocess.run(["ssh-keygen", "-l", "-E", hash_name, "-f", public_key],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        found.append(out.split()[1])
    return tuple(found)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SshServer:
    """sshd with the host keys `keys` (paths of private keys, default the
    shared three), password logins only for the test user unless
    `settings` ({keyword: value} for sshd_config) says otherwise."""

    def __init__(self, keys=None, settings=None, host="127.0.0.1", port=None):
        shared = prepare()
        self.shared = shared
        self.work = tempfile.mkdtemp(prefix="wexel-sshd-run-")
        self.host = host
        self.port = port or free_port()
        self.keys = list(keys or [os.path.join(shared.keys, k) for k in KEY_KINDS])
        self.log = os.path.join(self.work, "sshd.log")
        config = os.path.join(self.work, "sshd_config")
        # sshd takes a keyword's first value (and refuses a second Subsystem):
        # `settings` replaces the value of a keyword below, or adds one.
        chosen = {"Port": str(self.port), "ListenAddress": host,
                  "PidFile": os.path.join(self.work, "sshd.pid"),
                  "UsePAM": "no", "PasswordAuthentication": "yes",
                  "KbdInteractiveAuthentication": "no", "PubkeyAuthentication": "yes",
                  "AuthorizedKeysFile": "none", "AllowUsers": USER, "StrictModes": "no",
                  "Subsystem": "sftp internal-sftp", "LogLevel": "VERBOSE"}
        chosen.update(settings or {})
        lines = ["HostKey %s" % key for key in self.keys]
        lines += ["%s %s" % item for item in chosen.items()]
        with open(config, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.process = subprocess.Popen([shared.sshd, "-D", "-f", config, "-E", self.log],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self._wait_until_greeting()

    def _wait_until_greeting(self, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.process.poll() is not None:
                raise ServerError("sshd ended: %s %s" % (
                    self.process.stderr.read().decode(errors="replace"), self.log_text()))
            try:
                with socket.create_connection((self.host, self.port), timeout=2) as s:
                    if s.recv(8).startswith(b"SSH-2.0-"):
                        return
            except OSError:
                pass
            time.sleep(0.1)
        self.stop()
        raise ServerError("sshd did not greet on port %d" % self.port)

    @property
    def address(self):
        return "sftp://%s:%d" % (self.host, self.port)

    @property
    def user(self):
        return USER

    @property
    def password(self):
        return self.shared.password

    @property
    def home(self):
        return self.shared.home

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        fixtures.stop_process(self.process)
        self.process.stderr.close()
        shutil.rmtree(self.work, ignore_errors=True)


def refusing_posix_rename():
    """(notes, Subsystem value) of an SFTP server that offers posix-rename
    and refuses it; each refusal is a line in the file `notes`."""
    shared = prepare()
    handle, notes = tempfile.mkstemp(prefix="refusals-", dir=shared.base)
    os.close(handle)
    os.chown(notes, shared.uid, shared.gid)
    return notes, "sftp /usr/bin/python3 %s %s %s" % (shared.refusing_filter, notes,
                                                      shared.sftp_server)


def reset_home():
    home = prepare().home
    for name in os.listdir(home):
        path = os.path.join(home, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def put(relative, data, mode=0o644):
    """A file in the test user's home, owned by the user."""
    shared = prepare()
    path = os.path.join(shared.home, relative)
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    while folder.startswith(shared.home) and folder != shared.home:
        os.chown(folder, shared.uid, shared.gid)
        folder = os.path.dirname(folder)
    with open(path, "wb") as f:
        f.write(data)
    os.chown(path, shared.uid, shared.gid)
    os.chmod(path, mode)
    return path
