"""Explicit FTPS with the real program: a server that offers TLS is only
spoken to inside it, with its certificate checked. The test makes its own
certificate with the openssl tool; the program trusts it only when
SSL_CERT_FILE (OpenSSL's own variable) names it. Every byte of the control
connection passes through a recording relay, so the test sees what crossed
the network: the password never in the clear, and never at all when the
certificate fails."""

import os
import shutil
import socket
import subprocess
import threading
import unittest

import fixtures

START_A = b"<!-- 8746575538A1 -->"
END_A = b"<!-- 8746575538A2 -->"
PAGE = b"<p>\n" + START_A + b"\nHallo<br>\nWereld\n" + END_A + b"\n</p>\n"
PASSWORD = "Zeer-geheim-42"


class RecordingRelay:
    """Listens on a loopback port and relays every connection to `target`,
    keeping every byte that passes in either direction."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(5)
        self.port = self.listener.getsockname()[1]
        self.recorded = bytearray()
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target_port))
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    def _pump(self, source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                with self.lock:
                    self.recorded += data
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()

    def bytes(self):
        with self.lock:
            return bytes(self.recorded)

    def close(self):
        self.listener.close()


def make_certificate(folder, name):
    """A self-signed certificate for 127.0.0.1 and its key."""
    certificate = os.path.join(folder, name + ".crt")
    key = os.path.join(folder, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    return certificate, key


def tls_available():
    result = subprocess.run([fixtures.PYTHON, "-c", "import OpenSSL"], capture_output=True)
    return shutil.which("openssl") is not None and result.returncode == 0


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@unittest.skipUnless(tls_available(), "needs the openssl tool and python3-openssl")
@fixtures.linux_only("Wine's Schannel cannot stand in for the certificate check of Windows")
class ExplicitTlsTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.certificate, self.key = make_certificate(self.box.work, "server")
        self.stranger, _ = make_certificate(self.box.work, "stranger")
        self.box.serve("pagina.html", PAGE)
        self.server = fixtures.FtpServer(self.box.root, self.box.work, password=PASSWORD,
                                         tls=(self.certificate, self.key))
        self.relay = RecordingRelay(self.server.port)
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        self.box.write_settings(editor, ("127.0.0.1:%d" % self.relay.port, "jan", PASSWORD,
                                         "pagina.html", "a"))

    def tearDown(self):
        self.relay.close()
        self.server.stop()
        self.box.cleanup()

    def run_with_trust(self, certificate_file):
        os.environ.pop("SSL_CERT_FILE", None)
        if certificate_file:
            os.environ["SSL_CERT_FILE"] = certificate_file
        try:
            code, console = self.box.run("a")
        finally:
            os.environ.pop("SSL_CERT_FILE", None)
        fixtures.assert_exit_code_matches(self, code, console)
        self.assertEqual(self.box.leftovers("pagina.html"), [])
        return console

    def test_trusted_certificate_carries_the_login_and_the_page(self):
        console = self.run_with_trust(self.certificate)
        self.assertNotIn("mislukt", console)
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))
        commands = self.server.commands()
        # The server refuses a login outside TLS, so USER and PASS came
        # inside it; the relay saw TLS begin before any of them.
        self.assertEqual(commands[0], "AUTH TLS")
        self.assertIn("PASS ******", commands)
        wire = self.relay.bytes()
        self.assertIn(b"AUTH TLS", wire)
        self.assertNotIn(PASSWORD.encode(), wire)
        self.assertNotIn(b"USER jan", wire)

    def test_certificate_that_fails_the_check_gets_no_password(self):
        for name, trusted in (("unknown issuer", None), ("another certificate", "stranger")):
            with self.subTest(name):
                console = self.run_with_trust(self.stranger if trusted else None)
                self.assertIn("Certificaat van de server niet vertrouwd", console)
                self.assertEqual(self.box.editor_calls(), [])
                commands = self.server.commands()
                self.assertEqual([c for c in commands if c.split(" ")[0] in ("USER", "PASS", "STOR")],
                                 [])
                self.assertNotIn(PASSWORD.encode(), self.relay.bytes())
                self.assertEqual(self.box.served("pagina.html"), PAGE)


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class PlainFtpTest(unittest.TestCase):
    def test_server_without_tls_still_works(self):
        box = fixtures.Sandbox()
        self.addCleanup(box.cleanup)
        box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(box.root, box.work, password=PASSWORD) as server:
            relay = RecordingRelay(server.port)
            self.addCleanup(relay.close)
            box.write_settings(box.replacing_editor(b"Wereld", b"Aarde"),
                               ("127.0.0.1:%d" % relay.port, "jan", PASSWORD, "pagina.html", "a"))
            code, console = box.run("a")
            self.assertEqual(code, 0)
            self.assertEqual(box.served("pagina.html"), PAGE.replace(b"Wereld", b"Aarde"))
            # Without TLS on offer the login goes as plain FTP: this is also
            # what shows that the relay sees the password where it travels.
            self.assertIn(b"PASS " + PASSWORD.encode(), relay.bytes())


if __name__ == "__main__":
    unittest.main()
