"""What the real program does with a certificate that the system does not
vouch for, and with a server that spoke TLS once: a refusal of its own
(exit 11) with the reason and the fingerprint on standard error, a kept
fingerprint that lets later cycles through, a changed certificate refused
again, and a server that stops offering TLS refused before the login
(exit 12). The certificates are made here with the openssl tool."""

import os
import subprocess
import unittest

import fixtures
from test_reliability_tls import PAGE, PASSWORD, RecordingRelay, make_certificate, tls_available

NEW_PAGE = PAGE.replace(b"Wereld", b"Aarde")


def openssl(*arguments, data=None):
    return subprocess.run(["openssl", *arguments], input=data, check=True,
                          capture_output=True).stdout


def make_authority(folder):
    """A test certificate authority: its certificate and key."""
    certificate = os.path.join(folder, "ca.crt")
    key = os.path.join(folder, "ca.key")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
            "-days", "2", "-subj", "/CN=Wexel test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return certificate, key


def make_signed_certificate(folder, name, authority, alt_name):
    """A server certificate for `alt_name` signed by `authority`."""
    certificate = os.path.join(folder, name + ".crt")
    key = os.path.join(folder, name + ".key")
    request = os.path.join(folder, name + ".csr")
    extensions = os.path.join(folder, name + ".ext")
    with open(extensions, "w") as f:
        f.write("subjectAltName=%s\n" % alt_name)
    openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
            "-subj", "/CN=" + alt_name.split(":", 1)[1])
    openssl("x509", "-req", "-in", request, "-CA", authority[0], "-CAkey", authority[1],
            "-CAcreateserial", "-out", certificate, "-days", "2", "-extfile", extensions)
    return certificate, key


def fingerprint(pair):
    """"AA:BB:..." of a (certificate, key) pair, as the program shows it."""
    text = openssl("x509", "-in", pair[0], "-noout", "-fingerprint", "-sha256").decode()
    return text.strip().split("=", 1)[1].upper()


def pinned_key(pair):
    """The certificate's key as "sha256//" + Base64 of its SHA-256."""
    public = openssl("x509", "-in", pair[0], "-noout", "-pubkey")
    der = openssl("pkey", "-pubin", "-outform", "der", data=public)
    digest = openssl("dgst", "-sha256", "-binary", data=der)
    return "sha256//" + openssl("base64", "-A", data=digest).decode().strip()


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
@unittest.skipUnless(tls_available(), "needs the openssl tool and python3-openssl")
@fixtures.linux_only("Wine's Schannel cannot stand in for the certificate check of Windows")
class CertificateTrustTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)
        self.box.serve("pagina.html", PAGE)
        self.authority = make_authority(self.box.work)
        self.self_signed = make_certificate(self.box.work, "zelf")
        os.environ.pop("SSL_CERT_FILE", None)

    def serve_tls(self, certificate):
        server = fixtures.FtpServer(self.box.root, self.box.work, password=PASSWORD,
                                    tls=certificate)
        self.addCleanup(server.stop)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                (server.address, "jan", PASSWORD, "pagina.html", "a"))
        return server

    def run_cycle(self, trusted_authority=None):
        env = {"SSL_CERT_FILE": trusted_authority} if trusted_authority else None
        code, out, err = self.box.run_raw("a", env_extra=env)
        return code, fixtures.visible_text(out), err.decode("latin-1")

    def servers_file(self):
        return os.path.join(fixtures.own_files_folder(self.box.appdata), "servers.txt")

    def keep_trust(self, server, certificate):
        """servers.txt as the trust page's j writes it."""
        with open(self.servers_file(), "w", newline="") as f:
            f.write("%s tls %s %s\r\n" % (server.address, fingerprint(certificate),
                                          pinned_key(certificate)))

    def assert_refused(self, server, certificate, reason):
        code, console, errors = self.run_cycle(self.authority[0])
        self.assertEqual(code, 11, console + errors)
        self.assertIn("Certificaat van de server niet vertrouwd", console)
        self.assertIn("Reden: " + reason, errors)
        self.assertIn(fingerprint(certificate), errors)
        logins = [c for c in server.commands() if c.split(" ")[0] in ("USER", "PASS", "STOR")]
        self.assertEqual(logins, [])
        self.assertEqual(self.box.editor_calls(), [])
        self.assertEqual(self.box.served("pagina.html"), PAGE)

    def test_each_refusal_says_why_and_shows_the_fingerprint(self):
        stranger_folder = os.path.join(self.box.work, "vreemd")
        os.mkdir(stranger_folder)
        stranger = make_authority(stranger_folder)
        cases = (
            ("zelfondertekend", self.self_signed),
            ("onbekende uitgever", make_signed_certificate(
                self.box.work, "vreemd", stranger, "IP:127.0.0.1")),
            ("naam komt niet overeen", make_signed_certificate(
                self.box.work, "anders", self.authority, "DNS:ftp.elders.example")),
        )
        for reason, certificate in cases:
            with self.subTest(reason):
                server = self.serve_tls(certificate)
                self.assert_refused(server, certificate, reason)
                server.stop()

    def test_a_weak_certificate_is_refused_even_with_its_key_kept(self):
        weak = (os.path.join(self.box.work, "zwak.crt"), os.path.join(self.box.work, "zwak.key"))
        openssl("req", "-x509", "-newkey", "rsa:1024", "-sha1", "-nodes", "-keyout", weak[1],
                "-out", weak[0], "-days", "2", "-subj", "/CN=zwak",
                "-addext", "subjectAltName=IP:127.0.0.1")
        server = fixtures.FtpServer(self.box.root, self.box.work, "--tls-cert", weak[0],
                                    "--tls-key", weak[1], "--weak-tls", password=PASSWORD)
        self.addCleanup(server.stop)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                (server.address, "jan", PASSWORD, "pagina.html", "a"))
        for kept in (False, True):
            with self.subTest(kept=kept):
                if kept:
                    self.keep_trust(server, weak)
                code, console, errors = self.run_cycle()
                self.assertEqual(code, 11, console + errors)
                self.assertIn("Reden: zwak certificaat", errors)
                self.assertIn("Zwak: RSA-sleutel van 1024 bits", errors)
                self.assertIn("Vertrouwen kan niet", errors)
                logins = [c for c in server.commands() if c.split(" ")[0] in ("USER", "PASS")]
                self.assertEqual(logins, [])
                self.assertEqual(self.box.served("pagina.html"), PAGE)

    def test_kept_fingerprint_lets_the_cycle_through_and_a_changed_one_is_refused(self):
        server = self.serve_tls(self.self_signed)
        self.keep_trust(server, self.self_signed)
        code, console, errors = self.run_cycle()
        self.assertEqual(code, 0, console + errors)
        self.assertEqual(self.box.served("pagina.html"), NEW_PAGE)
        server.stop()

        # Another certificate on the same host and port: asked again.
        self.box.serve("pagina.html", PAGE)
        other = make_certificate(self.box.work, "ander")
        server = self.serve_tls(other)
        self.keep_trust(server, self.self_signed)
        code, console, errors = self.run_cycle()
        self.assertEqual(code, 11, console + errors)
        self.assertIn(fingerprint(other), errors)
        self.assertIn("Eerder vertrouwd: " + fingerprint(self.self_signed), errors)
        self.assertNotIn("PASS ******", server.commands())
        self.assertEqual(self.box.served("pagina.html"), PAGE)

    def test_server_that_stops_offering_tls_gets_no_login(self):
        certificate = make_signed_certificate(self.box.work, "server", self.authority,
                                              "IP:127.0.0.1")
        tls_server = fixtures.FtpServer(self.box.root, self.box.work, password=PASSWORD,
                                        tls=certificate)
        self.addCleanup(tls_server.stop)
        relay = RecordingRelay(tls_server.port)
        self.addCleanup(relay.close)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                ("127.0.0.1:%d" % relay.port, "jan", PASSWORD, "pagina.html",
                                 "a"))
        code, console, errors = self.run_cycle(self.authority[0])
        self.assertEqual(code, 0, console + errors)
        with open(self.servers_file()) as f:
            self.assertIn("127.0.0.1:%d tls" % relay.port, f.read())
        tls_server.stop()

        # The same host and port now lead to a server without TLS.
        plain_work = os.path.join(self.box.work, "plain")
        os.mkdir(plain_work)
        plain = fixtures.FtpServer(self.box.root, plain_work, password=PASSWORD)
        self.addCleanup(plain.stop)
        relay.target_port = plain.port
        code, console, errors = self.run_cycle(self.authority[0])
        self.assertEqual(code, 12, console + errors)
        self.assertIn("Server biedt geen TLS meer", console)
        self.assertEqual([c for c in plain.commands() if c.split(" ")[0] in ("USER", "PASS")], [])
        self.assertNotIn(PASSWORD.encode(), relay.bytes())
        self.assertEqual(self.box.served("pagina.html"), NEW_PAGE)


if __name__ == "__main__":
    unittest.main()
