"""End to end against the FTP servers hosting providers run: vsftpd,
proftpd and pure-ftpd as Debian ships them (tests/real_servers.py), plain
and with explicit TLS. The built program runs one cycle in the account form
(`wexel server user password page field`) with a small script as the
editor; the same table of cases runs on each server."""

import os
import stat
import unittest

import fixtures
import real_servers
from test_certificate_trust import fingerprint, pinned_key
from test_cycle import page

UPLOADED = "          Opgeslagen op de server           "
PAGE_CHANGED = "Pagina is intussen gewijzigd, niet verstuurd"
READ_ONLY = "   Pagina is alleen-lezen, niet verstuurd   "
UPLOAD_FAILED = "Opslaan mislukt, tekst bewaard; probeer Home"

# The system's authorities, which do not know the test authority.
SYSTEM_AUTHORITIES = "/etc/ssl/certs/ca-certificates.crt"

ORIGINAL = page(b"\r\n")
EDITED = ORIGINAL.replace(b"Wereld", b"Aarde")


def tearDownModule():
    real_servers.finish()


class RealServerCases:
    """The cases; a subclass per server names `kind` and how to refuse a
    rename (`no_rename`) or SIZE (`no_size`, None where it cannot)."""

    kind = None
    no_rename = ()
    no_size = None

    @classmethod
    def setUpClass(cls):
        cls.plain = real_servers.RealServer(cls.kind)

    @classmethod
    def tearDownClass(cls):
        cls.plain.stop()

    def setUp(self):
        real_servers.reset_home()
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)
        self.home = real_servers.prepare().home

    def started(self, tls=False, extra=()):
        server = real_servers.RealServer(self.kind, tls=tls, extra=extra)
        self.addCleanup(server.stop)
        return server

    def served(self, name="pagina.html"):
        return fixtures.read_bytes(os.path.join(self.home, name))

    def cycle(self, server, editor, page_name="pagina.html", field="a", folder="",
              authorities=None):
        """One command-line cycle; returns (exit code, visible console text).
        The page never leaves a file of the program's behind on the server.
        The certificate is checked against the test authority unless other
        `authorities` are given."""
        self.box.write_settings(editor)
        address = server.address + ("/" + folder if folder else "")
        code, out, err = self.box.run_raw(
            address, server.user, server.password, page_name, field,
            env_extra={"SSL_CERT_FILE": authorities or server.authority})
        console = fixtures.visible_text(out)
        details = "%s\n%s\n%s" % (console, err.decode("latin-1"), server.log_text())
        self.assertEqual(self.leftovers(), [], details)
        self.assertEqual(self.box.leftovers(page_name), [], "work files left in temp")
        return code, console, details

    def leftovers(self):
        found = []
        for folder, _, names in os.walk(self.home):
            found += [os.path.join(folder, n) for n in names if "wexel" in n.lower()]
        return found

    def builder_editor(self, served_old, served_new, page_name="pagina.html",
                       keep_time=False):
        """Changes "Wereld" to "Aarde" in the field and, meanwhile, the page
        on the server (`served_old` to `served_new`); with `keep_time` the
        page keeps its modification time, as a change within the same
        second as its previous write does."""
        served = os.path.join(self.home, page_name)
        return self.box.editor("bouwer.py", (
            "import os\n"
            "data = open(path, 'rb').read()\n"
            "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"
            "before = os.stat(%r)\n"
            "page = open(%r, 'rb').read()\n"
            "open(%r, 'r+b').write(page.replace(%r, %r))\n"
            "os.truncate(%r, len(page.replace(%r, %r)))\n"
            "if %r:\n"
            "    os.utime(%r, ns=(before.st_atime_ns, before.st_mtime_ns))\n"
            "else:\n"
            "    os.utime(%r, (before.st_mtime + 5, before.st_mtime + 5))\n") % (
                served, served, served, served_old, served_new, served, served_old,
                served_new, keep_time, served, served))

    # ---- the cycle on each server ------------------------------------------

    def test_field_edit_reaches_the_page_plain_and_with_tls(self):
        for tls in (False, True):
            with self.subTest(tls=tls):
                real_servers.reset_home()
                real_servers.put("pagina.html", ORIGINAL)
                server = self.started(tls=True) if tls else self.plain
                code, console, details = self.cycle(
                    server, self.box.replacing_editor(b"Wereld", b"Aarde"))
                self.assertEqual((code, self.served()), (0, EDITED), details)
                self.assertIn(UPLOADED, console)

    def test_a_certificate_trusted_by_its_fingerprint_carries_the_whole_cycle(self):
        # A certificate no authority vouches for is refused before the login;
        # once its fingerprint is kept (as the window's trust page keeps it)
        # the pinned key carries the control and the data connections.
        server = self.started(tls=True)
        real_servers.put("pagina.html", ORIGINAL)
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        certificate = (server.shared.certificate,)
        code, console, details = self.cycle(server, editor, authorities=SYSTEM_AUTHORITIES)
        self.assertEqual((code, self.served()), (11, ORIGINAL), details)
        self.assertIn(fingerprint(certificate), details)
        with open(os.path.join(fixtures.own_files_folder(self.box.appdata), "servers.txt"),
                  "w", newline="") as f:
            f.write("%s tls %s %s\r\n" % (server.address, fingerprint(certificate),
                                           pinned_key(certificate)))
        code, console, details = self.cycle(server, editor, authorities=SYSTEM_AUTHORITIES)
        self.assertEqual((code, self.served()), (0, EDITED), details)

    def test_another_change_meanwhile_is_merged_or_refused(self):
        # (name, page name, server folder, builder's change, keep the time,
        # a file of the page's name and stamp in the login folder).
        # Merged: both changes reach the page. Refused: the field itself
        # changed, nothing is sent.
        cases = [
            ("other part", "pagina.html", "", (b"Tweede", b"Tweede extra"), False, False),
            ("same size, same second", "pagina.html", "", (b"Tweede", b"Vijfde"), True,
             False),
            ("page in a folder", "map/pagina.html", "", (b"Tweede", b"Vijfde"), False, True),
            ("folder in the server box", "pagina.html", "map", (b"Tweede", b"Vijfde"), False,
             True),
            ("field changed", "pagina.html", "", (b"Hallo", b"Hoi!!"), False, False),
        ]
        for name, page_name, folder, change, keep_time, decoy in cases:
            with self.subTest(name):
                real_servers.reset_home()
                path = os.path.join(folder, page_name)
                real_servers.put(path, ORIGINAL)
                if decoy:
                    # Same size and second as the real page at the fetch.
                    other = real_servers.put(os.path.basename(page_name), ORIGINAL)
                    real = os.stat(os.path.join(self.home, path))
                    os.utime(other, ns=(real.st_atime_ns, real.st_mtime_ns))
                editor = self.builder_editor(*change, page_name=path, keep_time=keep_time)
                code, console, details = self.cycle(self.plain, editor, page_name, folder=folder)
                builders = ORIGINAL.replace(*change)
                if name == "field changed":
                    self.assertEqual((code, self.served(path)), (8, builders), details)
                    self.assertIn(PAGE_CHANGED, console)
                else:
                    self.assertEqual((code, self.served(path)),
                                     (0, builders.replace(b"Wereld", b"Aarde")), details)
                    self.assertIn(UPLOADED, console)
                if decoy:
                    self.assertEqual(self.served(os.path.basename(page_name)), ORIGINAL)

    # ---- the page stays what it was ----------------------------------------

    def test_mode_group_and_link_of_the_page_stay(self):
        web = real_servers.WEB_GROUP
        for mode, group in ((0o644, None), (0o640, web), (0o664, None), (0o600, None)):
            with self.subTest(mode=oct(mode), group=group):
                real_servers.reset_home()
                path = real_servers.put("pagina.html", ORIGINAL, mode=mode, group=group)
                before = os.stat(path)
                code, _, details = self.cycle(self.plain,
                                              self.box.replacing_editor(b"Wereld", b"Aarde"))
                after = os.stat(path)
                self.assertEqual((code, self.served()), (0, EDITED), details)
                self.assertEqual(stat.S_IMODE(after.st_mode), mode, details)
                self.assertEqual(after.st_gid, before.st_gid, details)

        # A page that is a link: the link stays, its target gets the edit.
        for target_name in ("echt/pagina.html", "doel.html"):
            with self.subTest(link_to=target_name):
                real_servers.reset_home()
                target = real_servers.put(target_name, ORIGINAL)
                link = os.path.join(self.home, "pagina.html")
                os.symlink(target_name, link)
                real_servers.own(link)
                code, _, details = self.cycle(self.plain,
                                              self.box.replacing_editor(b"Wereld", b"Aarde"))
                self.assertEqual(code, 0, details)
                self.assertTrue(os.path.islink(link), details)
                self.assertEqual(os.readlink(link), target_name, details)
                self.assertEqual(fixtures.read_bytes(target), EDITED, details)

    def test_read_only_page_is_refused_and_left_alone(self):
        real_servers.put("pagina.html", ORIGINAL, mode=0o444)
        code, console, details = self.cycle(self.plain,
                                            self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (7, ORIGINAL), details)
        self.assertIn(READ_ONLY, console)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.home, "pagina.html")).st_mode),
                         0o444)

    def test_read_only_folder_with_a_writable_page_uploads_in_place(self):
        folder = os.path.join(self.home, "map")
        for tls in (False, True):
            with self.subTest(tls=tls):
                real_servers.reset_home()
                real_servers.put("map/pagina.html", ORIGINAL)
                os.chmod(folder, 0o555)
                self.addCleanup(lambda: os.path.isdir(folder) and os.chmod(folder, 0o755))
                server = self.started(tls=True) if tls else self.plain
                code, console, details = self.cycle(
                    server, self.box.replacing_editor(b"Wereld", b"Aarde"), "map/pagina.html")
                self.assertEqual((code, self.served("map/pagina.html")), (0, EDITED), details)
                self.assertIn(UPLOADED, console)

    def test_rename_refused_uploads_in_place(self):
        server = self.started(extra=self.no_rename)
        real_servers.put("pagina.html", ORIGINAL)
        code, console, details = self.cycle(server,
                                            self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (0, EDITED), details)
        self.assertIn(UPLOADED, console)

    def test_size_refused_is_not_a_missing_page(self):
        if self.no_size is None:
            self.skipTest("%s cannot refuse SIZE alone" % self.kind)
        server = self.started(extra=self.no_size)
        real_servers.put("pagina.html", ORIGINAL)
        code, console, details = self.cycle(server,
                                            self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (0, EDITED), details)
        self.assertIn(UPLOADED, console)

    def test_redirected_output_has_no_escape_codes(self):
        real_servers.put("pagina.html", ORIGINAL)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"))
        code, out, _ = self.box.run_raw(self.plain.address, self.plain.user,
                                        self.plain.password, "pagina.html", "a")
        self.assertEqual(code, 0)
        self.assertNotIn(b"\x1b", out)
        self.assertIn(b"wexel: Opgeslagen op de server", out)


@fixtures.linux_only("the servers' table runs against the Linux program; the Windows program shares its FTP client")
class VsftpdTest(RealServerCases, unittest.TestCase):
    kind = "vsftpd"
    no_rename = ("cmds_denied=RNFR,RNTO",)
    no_size = ("cmds_denied=SIZE",)


@fixtures.linux_only("the servers' table runs against the Linux program; the Windows program shares its FTP client")
class ProftpdTest(RealServerCases, unittest.TestCase):
    kind = "proftpd"
    no_rename = ("<Limit RNFR RNTO>", "DenyAll", "</Limit>")
    no_size = ("<Limit SIZE>", "DenyAll", "</Limit>")

    def test_overwrite_refused_fails_and_leaves_nothing(self):
        # proftpd's own default: an existing file is never overwritten.
        server = self.started(extra=("AllowOverwrite off",))
        real_servers.put("pagina.html", ORIGINAL)
        code, console, details = self.cycle(server,
                                            self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (7, ORIGINAL), details)
        self.assertIn(UPLOAD_FAILED, console)


@fixtures.linux_only("the servers' table runs against the Linux program; the Windows program shares its FTP client")
class PureFtpdTest(RealServerCases, unittest.TestCase):
    kind = "pure-ftpd"
    no_rename = ("-G",)


if __name__ == "__main__":
    unittest.main()
