"""vsftpd, proftpd and pure-ftpd, as Debian ships them, for the end-to-end
tests: each runs in the foreground on a free loopback port with a
configuration written here into a temporary folder, logs in one local test
user, and stops again at the end.

- prepare(): runs tests/servers/setup.sh once (unpacks the servers into the
  cache outside the clone) and makes the test user and the TLS authority.
- RealServer(kind, tls=..., extra=...): one running server. Its login folder
  is the test user's home (`home`), cleared by `reset_home()`.

A server that cannot be started raises: the test run fails, it is not
skipped.
"""

import grp
import os
import pwd
import random
import secrets
import shutil
import socket
import subprocess
import tempfile
import time

import fixtures

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(HERE, "servers", "setup.sh")
KINDS = ("vsftpd", "proftpd", "pure-ftpd")
USER = "wexelftp"
# A group the page may have besides the user's own, as a web server's.
WEB_GROUP = "www-data"


class ServerError(RuntimeError):
    pass


class _Shared:
    """What every server of the run shares: made once per test process."""

    def __init__(self):
        self.base = tempfile.mkdtemp(prefix="wexel-real-ftp-")
        os.chmod(self.base, 0o755)
        self.folders = self._setup()
        self.password = secrets.token_hex(12)
        self.home = os.path.join(self.base, "home")
        os.makedirs(self.home)
        self._make_user()
        self.authority, self.certificate, self.key = self._make_certificates()

    def _setup(self):
        result = subprocess.run(["bash", SETUP], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        if result.returncode != 0:
            raise ServerError("tests/servers/setup.sh failed:\n" + result.stderr[-3000:])
        folders = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
        for kind in KINDS:
            if kind not in folders:
                raise ServerError("tests/servers/setup.sh gave no folder for " + kind)
        return folders

    def _make_user(self):
        if os.geteuid() != 0:
            raise ServerError("the tests against real FTP servers log in a local user %r; "
                              "they must run as root to create it" % USER)
        try:
            pwd.getpwnam(USER)
        except KeyError:
            subprocess.run(["useradd", "--user-group", "--no-create-home", "--shell",
                            "/bin/sh", USER], check=True)
        subprocess.run(["usermod", "--home", self.home, USER], check=True)
        # A fresh password for every run: the account never has a known one.
        subprocess.run(["chpasswd"], input="%s:%s\n" % (USER, self.password), text=True,
                       check=True)
        account = pwd.getpwnam(USER)
        self.uid, self.gid = account.pw_uid, account.pw_gid
        os.chown(self.home, self.uid, self.gid)

    def _make_certificates(self):
        folder = os.path.join(self.base, "tls")
        os.makedirs(folder)
        authority = os.path.join(folder, "authority.pem")
        authority_key = os.path.join(folder, "authority.key")
        key = os.path.join(folder, "server.key")
        request = os.path.join(folder, "server.csr")
        certificate = os.path.join(folder, "server.pem")
        extensions = os.path.join(folder, "server.ext")
        with open(extensions, "w") as f:
            f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=Wexel test authority", "-keyout", authority_key,
                        "-out", authority], **quiet)
        subprocess.run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj",
                        "/CN=127.0.0.1", "-keyout", key, "-out", request], **quiet)
        subprocess.run(["openssl", "x509", "-req", "-in", request, "-CA", authority, "-CAkey",
                        authority_key, "-CAcreateserial", "-days", "2", "-extfile", extensions,
                        "-out", certificate], **quiet)
        for path in (certificate, key):
            os.chmod(path, 0o644 if path == certificate else 0o600)
        return authority, certificate, key

    def cleanup(self):
        shutil.rmtree(self.base, ignore_errors=True)


_shared = None


def prepare():
    """The shared setup, made on first use."""
    global _shared
    if _shared is None:
        _shared = _Shared()
    return _shared


def finish():
    """Removes the shared folders (the user stays, with no known password)."""
    global _shared
    if _shared is not None:
        subprocess.run(["usermod", "--lock", USER], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        _shared.cleanup()
        _shared = None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RealServer:
    """One running server. `extra`: lines added to the configuration
    (vsftpd, proftpd) or options added to the command line (pure-ftpd)."""

    def __init__(self, kind, tls=False, extra=()):
        self.shared = prepare()
        self.kind = kind
        self.tls = tls
        self.work = tempfile.mkdtemp(prefix="wexel-%s-" % kind, dir=self.shared.base)
        os.chmod(self.work, 0o755)
        self.port = free_port()
        self.passive = random.randrange(41000, 59000, 20)
        self.log = os.path.join(self.work, "server.log")
        command = getattr(self, "_" + kind.replace("-", "_"))(list(extra))
        self._log_file = open(self.log, "wb")
        self.process = subprocess.Popen(command, stdout=self._log_file, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        try:
            self._wait_until_greeting()
        except ServerError:
            self.stop()
            raise

    # ---- the three servers' configurations ---------------------------------

    def _binary(self, name):
        return os.path.join(self.shared.folders[self.kind], "usr", "sbin", name)

    def _write(self, name, lines):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def _vsftpd(self, extra):
        empty = os.path.join(self.work, "empty")
        os.makedirs(empty)
        lines = [
            "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1",
            "listen_port=%d" % self.port, "background=NO", "anonymous_enable=NO",
            "local_enable=YES", "write_enable=YES", "local_umask=022",
            "pam_service_name=wexel-test-ftp", "secure_chroot_dir=" + empty,
            "seccomp_sandbox=NO", "check_shell=NO", "userlist_enable=NO", "tcp_wrappers=NO",
            "connect_from_port_20=NO", "pasv_enable=YES", "pasv_address=127.0.0.1",
            "pasv_min_port=%d" % self.passive, "pasv_max_port=%d" % (self.passive + 19),
            "use_localtime=NO", "xferlog_enable=NO", "dirmessage_enable=NO",
            "nopriv_user=nobody", "vsftpd_log_file=" + os.path.join(self.work, "vsftpd.log"),
        ]
        if self.tls:
            lines += ["ssl_enable=YES", "rsa_cert_file=" + self.shared.certificate,
                      "rsa_private_key_file=" + self.shared.key, "allow_anon_ssl=NO",
                      "force_local_logins_ssl=NO", "force_local_data_ssl=NO",
                      "ssl_tlsv1=NO", "ssl_sslv2=NO", "ssl_sslv3=NO"]
        return [self._binary("vsftpd"), self._write("vsftpd.conf", lines + extra)]

    def _proftpd(self, extra):
        modules = os.path.join(self.shared.folders["proftpd"], "usr", "lib", "proftpd")
        lines = [
            'ServerName "wexel test"', "ServerType standalone", "DefaultServer on",
            "Port %d" % self.port, "DefaultAddress 127.0.0.1", "SocketBindTight on",
            "UseIPv6 off", "User nobody", "Group nogroup", "RequireValidShell off",
            "WtmpLog off", "ControlsEngine off", "DelayEngine off", "UseReverseDNS off",
            "AuthOrder mod_auth_unix.c", "ModulePath " + modules,
            "ScoreboardFile " + os.path.join(self.work, "scoreboard"),
            "PidFile " + os.path.join(self.work, "proftpd.pid"),
            "DelayTable " + os.path.join(self.work, "delay"),
            "PassivePorts %d %d" % (self.passive, self.passive + 19),
            "MasqueradeAddress 127.0.0.1", "Umask 022", "TimesGMT on", "MaxInstances 30",
        ]
        # Overwriting as hosting providers set it up, unless the test says.
        if not any(line.startswith("AllowOverwrite") for line in extra):
            lines.append("AllowOverwrite on")
        if self.tls:
            lines += ["LoadModule mod_tls.c", "TLSEngine on", "TLSRequired off",
                      "TLSProtocol TLSv1.2 TLSv1.3",
                      "TLSRSACertificateFile " + self.shared.certificate,
                      "TLSRSACertificateKeyFile " + self.shared.key,
                      "TLSLog " + os.path.join(self.work, "tls.log")]
        return [self._binary("proftpd"), "--nodaemon", "-c",
                self._write("proftpd.conf", lines + extra)]

    def _pure_ftpd(self, extra):
        command = [self._binary("pure-ftpd"), "-l", "unix", "-E", "-H", "-4",
                   "-S", "127.0.0.1,%d" % self.port,
                   "-p", "%d:%d" % (self.passive, self.passive + 19), "-P", "127.0.0.1"]
        if self.tls:
            command += ["-Y", "1", "-2", "%s,%s" % (self.shared.certificate, self.shared.key)]
        return command + extra

    # ---- running -------------------------------------------------------------

    def _wait_until_greeting(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                break
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=2) as s:
                    s.settimeout(5)
                    if s.recv(3) == b"220":
                        s.sendall(b"QUIT\r\n")
                        return
            except OSError:
                time.sleep(0.05)
        raise ServerError("%s did not start on port %d:\n%s" % (self.kind, self.port,
                                                                self.log_text()))

    def log_text(self):
        try:
            with open(self.log, "rb") as f:
                return f.read()[-3000:].decode("utf-8", "replace")
        except OSError:
            return ""

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    @property
    def user(self):
        return USER

    @property
    def password(self):
        return self.shared.password

    @property
    def home(self):
        return self.shared.home

    @property
    def authority(self):
        return self.shared.authority

    def stop(self):
        fixtures.stop_process(self.process)
        self._log_file.close()


def reset_home():
    """Empties the login folder."""
    shared = prepare()
    for name in os.listdir(shared.home):
        path = os.path.join(shared.home, name)
        if os.path.isdir(path) and not os.path.islink(path):
            os.chmod(path, 0o755)
            shutil.rmtree(path)
        else:
            os.remove(path)


def put(name, data, mode=0o644, group=None):
    """A file in the login folder (`name` may hold folders), owned by the
    test user as if uploaded, with `mode` and, when given, `group`."""
    shared = prepare()
    path = os.path.join(shared.home, name)
    folder = os.path.dirname(path)
    if not os.path.isdir(folder):
        os.makedirs(folder)
        os.chown(folder, shared.uid, shared.gid)
    with open(path, "wb") as f:
        f.write(data)
    gid = grp.getgrnam(group).gr_gid if group else shared.gid
    os.chown(path, shared.uid, gid)
    os.chmod(path, mode)
    return path


def own(path):
    """Gives `path` to the test user."""
    shared = prepare()
    os.lchown(path, shared.uid, shared.gid)
