"""End to end over SFTP against OpenSSH's sshd on loopback
(tests/ssh_server.py): the host key question before any login, the kept
and the changed key, the login's one attempt, and the cycle with the page
replaced whole, its mode and link kept and nothing of the program's left
behind."""

import os
import pty
import stat
import subprocess
import time
import unittest

import fixtures
import ssh_server
from test_cycle import page

UPLOADED = "          Opgeslagen op de server           "
PAGE_CHANGED = "Pagina is intussen gewijzigd, niet verstuurd"
READ_ONLY = "   Pagina is alleen-lezen, niet verstuurd   "
KEY_UNKNOWN = "  Serversleutel onbekend, niets verstuurd   "
KEY_DECLINED = "  Serversleutel geweigerd, niets verstuurd  "
KEY_CHANGED = "Serversleutel wijkt af van bewaarde: gestopt"
LOGIN_FAILED = "Inloggen mislukt"
SFTP_ONLY = " Alleen SFTP: zet sftp:// voor de servernaam"
QUESTION = b"Vertrouwen? (j/n, dan Enter)"

ORIGINAL = page(b"\r\n")
EDITED = ORIGINAL.replace(b"Wereld", b"Aarde")


def tearDownModule():
    ssh_server.finish()


def key_type(public_key):
    with open(public_key) as f:
        return f.read().split()[0]


class SftpCase(unittest.TestCase):
    """One sshd for the class, with `settings` for its sshd_config."""
    settings = None

    @classmethod
    def setUpClass(cls):
        cls.server = ssh_server.SshServer(settings=cls.settings)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        ssh_server.reset_home()
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)
        self.home = self.server.home
        # The server runs for the whole class: each test reads its own part of the log.
        self.log_start = len(self.server.log_text())

    # ---- helpers -------------------------------------------------------------

    def servers_file(self):
        return os.path.join(fixtures.own_files_folder(self.box.appdata), "servers.txt")

    def keep_keys(self, server, keys):
        """servers.txt holding `keys` ((type, fingerprint) pairs) for `server`."""
        os.makedirs(os.path.dirname(self.servers_file()), exist_ok=True)
        with open(self.servers_file(), "w", newline="") as f:
            for kind, fingerprint in keys:
                f.write("127.0.0.1:%d ssh %s %s\r\n" % (server.port, kind, fingerprint))

    def trust_all(self, server):
        """Keeps every host key `server` has, as a j on the trust page does."""
        keys = []
        for key in server.keys:
            keys.append((key_type(key + ".pub"), ssh_server.fingerprints(key + ".pub")[0]))
        self.keep_keys(server, keys)

    def served(self, name="pagina.html"):
        return fixtures.read_bytes(os.path.join(self.home, name))

    def leftovers(self):
        found = []
        for folder, _, names in os.walk(self.home):
            found += [os.path.join(folder, n) for n in names if "wexel" in n.lower()]
        return found

    def cycle(self, editor, page_name="pagina.html", folder="", server=None, password=None,
              env_extra=None):
        server = server or self.server
        self.box.write_settings(editor)
        address = server.address + ("/" + folder if folder else "")
        code, out, err = self.box.run_raw(address, server.user, password or server.password,
                                          page_name, "a", env_extra=env_extra)
        console = fixtures.visible_text(out)
        errors = err.decode("latin-1")
        details = "%s\n%s\n%s" % (console, errors, server.log_text())
        self.assertEqual(self.leftovers(), [], details)
        return code, console, errors, details

    def log(self):
        """What sshd logged since the test began."""
        return self.server.log_text()[self.log_start:]

    def no_login_tried(self):
        """sshd's log shows no authentication of the test user at all."""
        log = self.log()
        for word in ("password", "publickey", "keyboard-interactive", ssh_server.USER):
            self.assertNotIn(word, log)



class SftpTest(SftpCase):
    # ---- host keys -------------------------------------------------------------

    def test_an_unknown_host_key_ends_before_the_login_with_its_fingerprints(self):
        ssh_server.put("pagina.html", ORIGINAL)
        code, console, errors, details = self.cycle(self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (11, ORIGINAL), details)
        self.assertIn(KEY_UNKNOWN, console)
        shown = [key for key in self.server.keys if key_type(key + ".pub") in errors]
        self.assertEqual(len(shown), 1, details)
        sha256, md5 = ssh_server.fingerprints(shown[0] + ".pub")
        self.assertIn(sha256, errors)
        self.assertIn(md5, errors)
        self.no_login_tried()
        self.assertFalse(os.path.exists(self.servers_file()))

    @fixtures.linux_only("the question on a terminal is read through a Linux pty")
    def test_a_terminal_is_asked_and_j_keeps_the_key_for_later_runs(self):
        ssh_server.put("pagina.html", ORIGINAL)
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        self.box.write_settings(editor)
        for answer, code, served in ((b"n", 11, ORIGINAL), (b"j", 0, EDITED)):
            with self.subTest(answer=answer):
                master, slave = pty.openpty()
                env = dict(os.environ, appdata=self.box.appdata, temp=self.box.temp)
                for variable in ("VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"):
                    env.pop(variable, None)
                process = subprocess.Popen(
                    [fixtures.binary(), self.server.address, self.server.user,
                     self.server.password, "pagina.html", "a"],
                    cwd=self.box.start, env=env, stdin=slave, stdout=slave, stderr=slave)
                os.close(slave)
                self.addCleanup(process.kill)
                self.addCleanup(process.wait)
                seen = b""
                deadline = time.monotonic() + 60
                while QUESTION not in seen:
                    self.assertLess(time.monotonic(), deadline, seen)
                    seen += os.read(master, 4096)
                self.assertIn(b"SHA256:", seen)
                self.no_login_tried()
                os.write(master, answer + b"\n")
                try:
                    while True:
                        chunk = os.read(master, 4096)
                        if not chunk:
                            break
                        seen += chunk
                except OSError:
                    pass
                self.assertEqual(process.wait(timeout=60), code, seen)
                os.close(master)
                self.assertEqual(self.served(), served)
                if answer == b"n":
                    self.assertIn(KEY_DECLINED.strip().encode(), seen)
        # Kept: the command line without a terminal goes through now.
        ssh_server.put("pagina.html", ORIGINAL)
        code, console, errors, details = self.cycle(editor)
        self.assertEqual((code, self.served()), (0, EDITED), details)
        with open(self.servers_file(), "rb") as f:
            self.assertIn(b" ssh ", f.read())

    def test_a_changed_key_is_refused_and_a_new_type_is_unknown(self):
        ssh_server.put("pagina.html", ORIGINAL)
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        # The server's keys, kept, but another key under each type.
        keys = []
        for key in self.server.keys:
            other = os.path.join(self.box.work, os.path.basename(key))
            ssh_server.make_host_key(other, os.path.basename(key))
            keys.append((key_type(key + ".pub"), ssh_server.fingerprints(other + ".pub")[0]))
        self.keep_keys(self.server, keys)
        code, console, errors, details = self.cycle(editor)
        self.assertEqual((code, self.served()), (11, ORIGINAL), details)
        self.assertIn(KEY_CHANGED, console)
        self.assertIn("wijkt af", errors)
        self.no_login_tried()
        with open(self.servers_file(), "rb") as f:
            kept = f.read()
        # A key of a type nothing was kept for is unknown, not changed.
        self.keep_keys(self.server, [("ssh-dss", keys[0][1])])
        code, console, errors, details = self.cycle(editor)
        self.assertEqual(code, 11, details)
        self.assertIn(KEY_UNKNOWN, console)
        self.assertNotIn("wijkt af", errors)
        self.assertIn(b"ssh ", kept)

    def test_the_old_lines_of_the_servers_file_are_read_beside_the_keys(self):
        ssh_server.put("pagina.html", ORIGINAL)
        self.trust_all(self.server)
        with open(self.servers_file(), "ab") as f:
            f.write(b"ftp.voorbeeld.nl:21 tls - -\r\n")
        code, _, _, details = self.cycle(self.box.replacing_editor(b"Wereld", b"Aarde"))
        self.assertEqual((code, self.served()), (0, EDITED), details)
        with open(self.servers_file(), "rb") as f:
            self.assertIn(b"ftp.voorbeeld.nl:21 tls - -", f.read())

    # ---- logging in --------------------------------------------------------

    def test_a_wrong_password_is_tried_once_and_no_key_is_offered(self):
        ssh_server.put("pagina.html", ORIGINAL)
        self.trust_all(self.server)
        home = os.path.join(self.box.work, "person")
        os.makedirs(os.path.join(home, ".ssh"))
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f",
                        os.path.join(home, ".ssh", "id_ed25519")], check=True)
        code, console, _, details = self.cycle(
            self.box.replacing_editor(b"Wereld", b"Aarde"), password="fout",
            env_extra={"HOME": home, "SSH_AUTH_SOCK": os.path.join(home, "agent")})
        self.assertEqual((code, self.served()), (3, ORIGINAL), details)
        self.assertIn(LOGIN_FAILED, console)
        log = self.log()
        self.assertEqual(log.count("Failed password"), 1, log)
        self.assertNotIn("publickey", log)

    def test_a_plain_server_name_that_speaks_only_ssh_gets_a_hint(self):
        # FTP's port 21 refuses on this address while port 22 greets as SSH.
        try:
            server = ssh_server.SshServer(host="127.0.0.2", port=22)
        except ssh_server.ServerError as error:
            self.skipTest("port 22 on 127.0.0.2 is not free: %s" % error)
        self.addCleanup(server.stop)
        self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"))
        code, out, _ = self.box.run_raw("127.0.0.2", server.user, server.password,
                                        "pagina.html", "a")
        console = fixtures.visible_text(out)
        self.assertEqual(code, 2, console)
        self.assertIn(SFTP_ONLY, console)
        self.assertEqual(len(SFTP_ONLY), 44)

    # ---- the cycle -----------------------------------------------------------

    def test_the_cycle_replaces_the_page_byte_exact_in_folders(self):
        for ending in (b"\r\n", b"\n"):
            for folder, page_name in (("", "pagina.html"), ("www/sub", "pagina.html"),
                                      ("www", "sub/pagina.html")):
                with self.subTest(ending=ending, folder=folder, page=page_name):
                    ssh_server.reset_home()
                    self.trust_all(self.server)
                    original = page(ending)
                    path = os.path.join(folder, page_name)
                    ssh_server.put(path, original, mode=0o640)
                    # A page of the same name in the login folder is not the one.
                    ssh_server.put("pagina.html", original) if folder else None
                    before = os.stat(os.path.join(self.home, path))
                    code, console, _, details = self.cycle(
                        self.box.replacing_editor(b"Wereld", b"Aarde"), page_name, folder)
                    after = os.stat(os.path.join(self.home, path))
                    self.assertEqual((code, self.served(path)),
                                     (0, original.replace(b"Wereld", b"Aarde")), details)
                    self.assertIn(UPLOADED, console)
                    self.assertEqual(stat.S_IMODE(after.st_mode), 0o640)
                    # Replaced by a rename: a new file, never the page rewritten.
                    self.assertNotEqual(after.st_ino, before.st_ino)
                    if folder:
                        self.assertEqual(self.served(), original)

    def test_another_change_meanwhile_is_merged_or_refused(self):
        served = os.path.join(self.home, "pagina.html")
        for name, change, code in (("other part", (b"Tweede", b"Tweede extra"), 0),
                                   ("field changed", (b"Hallo", b"Hoi!!"), 8)):
            with self.subTest(name):
                ssh_server.put("pagina.html", ORIGINAL)
                self.trust_all(self.server)
                editor = self.box.editor("bouwer.py", (
                    "data = open(path, 'rb').read()\n"
                    "open(path, 'wb').write(data.replace(b'Wereld', b'Aarde'))\n"
                    "page = open(%r, 'rb').read()\n"
                    "open(%r, 'wb').write(page.replace(%r, %r))\n") % (
                        served, served, change[0], change[1]))
                result, console, _, details = self.cycle(editor)
                builders = ORIGINAL.replace(*change)
                self.assertEqual(result, code, details)
                if code == 8:
                    self.assertEqual(self.served(), builders)
                    self.assertIn(PAGE_CHANGED, console)
                else:
                    self.assertEqual(self.served(), builders.replace(b"Wereld", b"Aarde"))

    def test_a_read_only_page_is_refused_and_a_link_stays_a_link(self):
        self.trust_all(self.server)
        with self.subTest("read-only"):
            ssh_server.put("pagina.html", ORIGINAL, mode=0o444)
            code, console, _, details = self.cycle(self.box.replacing_editor(b"Wereld", b"Aarde"))
            self.assertEqual((code, self.served()), (7, ORIGINAL), details)
            self.assertIn(READ_ONLY, console)
        with self.subTest("link"):
            ssh_server.reset_home()
            self.trust_all(self.server)
            ssh_server.put("echt/pagina.html", ORIGINAL, mode=0o604)
            link = os.path.join(self.home, "pagina.html")
            os.symlink("echt/pagina.html", link)
            os.lchown(link, ssh_server.prepare().uid, ssh_server.prepare().gid)
            code, _, _, details = self.cycle(self.box.replacing_editor(b"Wereld", b"Aarde"))
            self.assertEqual(code, 0, details)
            self.assertTrue(os.path.islink(link), details)
            self.assertEqual(self.served("echt/pagina.html"), EDITED)
            self.assertEqual(stat.S_IMODE(os.stat(link).st_mode), 0o604)


class KeyboardInteractiveTest(SftpCase):
    """A server that takes the password only through keyboard-interactive.
    On Linux sshd asks PAM for it; with no /etc/pam.d/sshd (openssh-server is
    only unpacked) PAM uses the `other` service, whose common-auth checks
    the test user's password with pam_unix: one prompt, then a round with
    none when PAM is done."""
    settings = {"UsePAM": "yes", "PasswordAuthentication": "no",
                "KbdInteractiveAuthentication": "yes"}

    def test_the_password_answers_the_prompt_and_a_wrong_one_is_tried_once(self):
        self.trust_all(self.server)
        editor = self.box.replacing_editor(b"Wereld", b"Aarde")
        for right, code, served in ((True, 0, EDITED), (False, 3, ORIGINAL)):
            with self.subTest(right_password=right):
                ssh_server.put("pagina.html", ORIGINAL)
                start = len(self.server.log_text())
                result, console, _, details = self.cycle(
                    editor, password=self.server.password if right else "fout")
                log = self.server.log_text()[start:]
                self.assertEqual((result, self.served()), (code, served), details)
                self.assertNotIn("Failed password", log)
                if right:
                    self.assertIn("Accepted keyboard-interactive", log)
                    self.assertIn(UPLOADED, console)
                else:
                    self.assertEqual(log.count("Failed keyboard-interactive"), 1, log)
                    self.assertIn(LOGIN_FAILED, console)


class NoPosixRenameTest(SftpCase):
    """OpenSSH's SFTP server told to refuse posix-rename (`-P` takes the
    names `sftp-server -Q requests` lists): it then leaves the extension out
    of its list, so the protocol's rename is used, which does not replace
    an existing file."""
    settings = {"Subsystem": "sftp internal-sftp -P posix-rename"}
    refusals = None

    def test_the_page_is_moved_aside_and_the_copy_renamed_into_place(self):
        self.trust_all(self.server)
        ssh_server.put("pagina.html", ORIGINAL, mode=0o640)
        before = os.stat(os.path.join(self.home, "pagina.html"))
        code, console, _, details = self.cycle(self.box.replacing_editor(b"Wereld", b"Aarde"))
        after = os.stat(os.path.join(self.home, "pagina.html"))
        self.assertEqual((code, self.served()), (0, EDITED), details)
        self.assertIn(UPLOADED, console)
        self.assertEqual(stat.S_IMODE(after.st_mode), 0o640)
        # Renamed into place, not the page written over.
        self.assertNotEqual(after.st_ino, before.st_ino)
        if self.refusals:
            with open(self.refusals) as f:
                self.assertEqual(f.read(), "refused posix-rename\n")


class RefusedPosixRenameTest(NoPosixRenameTest):
    """A server that offers posix-rename and refuses it: the same order."""

    @classmethod
    def setUpClass(cls):
        cls.refusals, subsystem = ssh_server.refusing_posix_rename()
        cls.settings = {"Subsystem": subsystem}
        super().setUpClass()

if __name__ == "__main__":
    unittest.main()
