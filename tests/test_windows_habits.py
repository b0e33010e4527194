"""End to end: the program as people on Windows install and use it. The
installer's round trip, the resources of the programs, wexel.com waiting for
wexel.exe and passing its exit code on, the program's own folders inside
%APPDATA%\\Wexel and the move of the old ones; "/?" and a page name typed
with backslashes, which hold on Linux too. The Windows parts run under Wine
(scripts/test-windows.sh)."""

import os
import re
import struct
import subprocess
import time
import unittest

import fixtures
import xvfb

ROOT = os.path.dirname(fixtures.HERE)
BUILD = os.environ.get("WEXEL_WINDOWS_BUILD", os.path.join(ROOT, "build-windows"))
PAGE = (b"<html>\n<!-- 8746575538A1 -->\nHallo<br>\nWereld\n<!-- 8746575538A2 -->\n"
        b"</html>\n")
windows_only = unittest.skipUnless(fixtures.ON_WINDOWS, "Windows only (scripts/test-windows.sh)")


@unittest.skipIf(fixtures.pyftpdlib_missing(), "Debian's python has no pyftpdlib")
class HabitsTest(unittest.TestCase):
    def setUp(self):
        self.box = fixtures.Sandbox()
        self.addCleanup(self.box.cleanup)

    def test_slash_question_mark_shows_the_usage(self):
        code, out, err = self.box.run_raw("/?")
        self.assertEqual((code, err), (0, b""))
        self.assertIn(b"wexel ftp.voorbeeld.nl user pass file.ext a", out)
        self.assertEqual(out, self.box.run_raw("-h")[1])

    def test_a_page_name_with_backslashes_names_the_page_in_its_folders(self):
        self.box.serve("www/nieuws/pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            self.box.write_settings(self.box.replacing_editor(b"Wereld", b"Aarde"),
                                    (server.address, "jan", "geheim",
                                     "www\\nieuws\\pagina.html", "a"))
            code, console = self.box.run("a")
        self.assertEqual(code, 0, console)
        self.assertIn("Opgeslagen op de server", console)
        self.assertEqual(self.box.served("www/nieuws/pagina.html"),
                         PAGE.replace(b"Wereld", b"Aarde"))
        self.assertEqual(sorted(os.listdir(self.box.root)), ["www"])
        self.assertEqual(self.box.leftovers("pagina.html"), [])

    @windows_only
    def test_wexel_com_waits_and_passes_the_outcome_on(self):
        companion = {"WEXEL_WINE_PROGRAM": "wexel.com"}
        self.box.serve("pagina.html", PAGE)
        with fixtures.FtpServer(self.box.root, self.box.work) as server:
            for field, code, stream, line in [("a", 0, 1, "Opgeslagen op de server"),
                                              ("c", 5, 2, "ID niet gevonden")]:
                with self.subTest(field):
                    self.box.write_settings(self.box.replacing_editor(b"Hallo", b"Dag"),
                                            (server.address, "jan", "geheim", "pagina.html",
                                             field))
                    result = self.box.run_raw(field, env_extra=companion)
                    self.assertEqual(result[0], code, result)
                    self.assertTrue(result[stream].endswith(("wexel: %s\n" % line).encode()),
                                    result)
        # The editor ran and the page went up before wexel.com ended.
        self.assertEqual(self.box.served("pagina.html"), PAGE.replace(b"Hallo", b"Dag"))
        code, out, err = self.box.run_raw("--version", env_extra=companion)
        self.assertEqual((code, out, err),
                         (0, ("wexel %s\n" % fixtures.project_version()).encode(), b""))

    @windows_only
    def test_old_folders_move_into_the_programs_own_folder(self):
        old = {os.path.join("bewaard", "pagina.html-20250101-120000"): b"pagina",
               os.path.join("versies", "srv", "pagina.html", "20250101-120000"): b"versie"}
        for name, data in old.items():
            path = os.path.join(self.box.appdata, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        code, _, err = self.box.run_raw("-h")
        self.assertEqual((code, err), (0, b""))
        own = os.path.join(self.box.appdata, "Wexel")
        for name, data in old.items():
            self.assertEqual(fixtures.read_bytes(os.path.join(own, name)), data)
        self.assertEqual(sorted(os.listdir(self.box.appdata)), ["Wexel", "wexel.ini"])


def pe_resources(path):
    """The resources of a PE file: {type id: [data, ...]}."""
    data = fixtures.read_bytes(path)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    _, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    assert struct.unpack_from("<H", data, optional)[0] == 0x20B  # PE32+
    resource_rva, _ = struct.unpack_from("<II", data, optional + 112 + 2 * 8)
    table = []
    for i in range(sections):
        entry = optional + optional_size + 40 * i
        virtual_size, address, raw_size, raw_pointer = struct.unpack_from("<IIII", data, entry + 8)
        table.append((address, max(virtual_size, raw_size), raw_pointer))

    def offset(rva):
        for address, size, pointer in table:
            if address <= rva < address + size:
                return rva - address + pointer
        raise ValueError("rva outside the sections")

    base = offset(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                found.setdefault(kind, []).append(data[offset(rva):offset(rva) + size])
    return found


RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24


@windows_only
class ResourcesTest(unittest.TestCase):
    def test_icon_version_and_manifest_in_both_programs(self):
        version = fixtures.project_version()
        parts = [int(p) for p in version.split(".")] + [0, 0, 0]
        for program in ("wexel.exe", "wexel.com"):
            with self.subTest(program):
                resources = pe_resources(os.path.join(BUILD, program))
                # The icon in the sizes Windows shows, up to 256 x 256 (0).
                group = resources[RT_GROUP_ICON][0]
                count = struct.unpack_from("<H", group, 4)[0]
                widths = {group[6 + 14 * i] for i in range(count)}
                self.assertLessEqual({16, 32, 48, 0}, widths)

                info = resources[RT_VERSION][0]
                fixed = info.index(struct.pack("<I", 0xFEEF04BD))
                file_ms, file_ls = struct.unpack_from("<II", info, fixed + 8)
                self.assertEqual((file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16),
                                 tuple(parts[:3]))
                strings = info.decode("utf-16-le", errors="replace")
                for key, value in (("FileVersion", version), ("ProductName", "Wexel Updater"),
                                   ("OriginalFilename", program)):
                    self.assertRegex(strings, "%s\0+%s\0" % (key, re.escape(value)))

                manifest = resources[RT_MANIFEST][0].decode()
                self.assertIn("<dpiAwareness", manifest)
                self.assertIn("PerMonitorV2", manifest)
                self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                              manifest)
                self.assertIn('level="asInvoker"', manifest)


class InPrefix:
    """Runs Windows programs in the run's Wine prefix as a person would: with
    the prefix's own APPDATA and TEMP."""

    def __init__(self):
        self.env = dict(os.environ)
        self.env.setdefault("WINEDEBUG", "-all")
        # No Linux menu entries for the shortcut in the real home folder.
        self.env["WINEDLLOVERRIDES"] = "mscoree=;mshtml=;winemenubuilder.exe=d"
        for name in ("appdata", "temp"):
            self.env.pop(name, None)

    def wine(self, *arguments):
        return subprocess.run(["wine", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)

    def windows_folder(self, variable):
        """A folder of the prefix's user, as a Linux path."""
        windows = self.wine("cmd", "/c", "echo", "%" + variable + "%").stdout.decode().strip()
        linux = subprocess.run(["winepath", "-u", windows], env=self.env, capture_output=True,
                               check=True).stdout.decode().strip()
        return linux

    def program_folder(self):
        return os.path.join(self.windows_folder("LOCALAPPDATA"), "Programs", "Wexel")


@windows_only
class InstallerTest(unittest.TestCase):
    """The installer's round trip in the run's Wine prefix, as a person
    would do it silently: install, use, uninstall."""

    UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wexel"

    def setUp(self):
        self.prefix = InPrefix()
        self.env = self.prefix.env
        self.wine = self.prefix.wine
        self.windows_folder = self.prefix.windows_folder

    def uninstall_entry(self):
        result = self.wine("reg", "query", self.UNINSTALL_KEY)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def test_silent_install_use_and_uninstall_keep_the_settings(self):
        setup = os.path.join(BUILD, "wexel-setup.exe")
        self.assertTrue(os.path.exists(setup), "scripts/package-windows.sh makes it")
        self.assertEqual(self.wine(setup, "/S").returncode, 0)

        program_folder = os.path.join(self.windows_folder("LOCALAPPDATA"), "Programs", "Wexel")
        appdata = self.windows_folder("APPDATA")
        shortcut = os.path.join(appdata, "Microsoft", "Windows", "Start Menu", "Programs",
                                "Wexel.lnk")
        self.assertEqual(sorted(os.listdir(program_folder)),
                         ["LEESMIJ.txt", "uninstall.exe", "wexel.com", "wexel.exe"])
        self.assertTrue(os.path.isfile(shortcut))
        entry = self.uninstall_entry()
        self.assertIsNotNone(entry)
        self.assertIn("Wexel Updater", entry)
        self.assertRegex(entry, r"DisplayVersion\s+REG_SZ\s+%s" % re.escape(
            fixtures.project_version()))
        self.assertRegex(entry, r"QuietUninstallString\s+REG_SZ\s+\"C:\\.*\\uninstall\.exe\" /S")

        # The installed program answers, and a run leaves its settings and
        # a kept edit in the person's folders.
        installed = self.wine(os.path.join(program_folder, "wexel.com"), "--version")
        self.assertEqual(installed.stdout, ("wexel %s\n" % fixtures.project_version()).encode())
        self.assertEqual(self.wine(os.path.join(program_folder, "wexel.exe"), "-h").returncode, 0)
        settings = os.path.join(appdata, "wexel.ini")
        self.assertTrue(os.path.isfile(settings))
        kept = os.path.join(appdata, "Wexel", "bewaard", "pagina.html-20250101-120000")
        os.makedirs(os.path.dirname(kept), exist_ok=True)
        with open(kept, "wb") as f:
            f.write(b"pagina")

        # The uninstaller runs a copy of itself from the temporary folder
        # and returns at once: wait for its work to be done.
        self.assertEqual(self.wine(os.path.join(program_folder, "uninstall.exe"), "/S").returncode,
                         0)
        deadline = time.monotonic() + 90
        while (os.path.exists(program_folder) or self.uninstall_entry() is not None) \
                and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(program_folder))
        self.assertIsNone(self.uninstall_entry())
        self.assertFalse(os.path.exists(shortcut))
        self.assertTrue(os.path.isfile(settings))
        self.assertEqual(fixtures.read_bytes(kept), b"pagina")
        os.remove(settings)

    def test_each_readme_says_how_its_own_copy_is_started(self):
        import zipfile
        with zipfile.ZipFile(os.path.join(BUILD, "wexel-windows.zip")) as archive:
            unpacked = archive.read("LEESMIJ.txt").decode("cp1252")
        self.assertEqual(self.wine(os.path.join(BUILD, "wexel-setup.exe"), "/S").returncode, 0)
        program_folder = os.path.join(self.windows_folder("LOCALAPPDATA"), "Programs", "Wexel")
        with open(os.path.join(program_folder, "LEESMIJ.txt"), "rb") as f:
            installed = f.read().decode("cp1252")
        self.wine(os.path.join(program_folder, "uninstall.exe"), "/S")
        for text, own, other in [(unpacked, "Pak dit zip-bestand uit", "Dubbelklik op wexel-setup"),
                                 (installed, "Dubbelklik op wexel-setup", "Pak dit zip-bestand")]:
            self.assertIn(own, text)
            self.assertNotIn(other, text)
            self.assertNotIn("@", text)
            for seen in ("Pagina is alleen-lezen", "Vertrouwen? (j/n)", "Overgenomen; vorige in",
                         "vorige-instellingen", "GEEN nieuwe regel"):
                self.assertIn(seen, text)
            self.assertTrue(all(line.endswith("\r") for line in text.split("\n")[:-1]))


@windows_only
class InstallOverRunningWexelTest(xvfb.WindowTestCase):
    """An update installed while Wexel is open: the installer asks the window
    to close (the settings go back as at any end) and then writes."""

    def test_the_running_window_is_closed_before_the_files_are_written(self):
        installer = InPrefix()
        setup = os.path.join(BUILD, "wexel-setup.exe")
        self.assertEqual(installer.wine(setup, "/S").returncode, 0)
        program_folder = installer.program_folder()
        self.addCleanup(installer.wine, os.path.join(program_folder, "uninstall.exe"), "/S")
        env = self.x.environment(installer.env)
        env["DISPLAY"] = self.x.display
        self.process = subprocess.Popen(["wine", os.path.join(program_folder, "wexel.exe")],
                                        env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x.wait_for_window("Wexel")

        again = installer.wine(setup, "/S")
        self.assertEqual(again.returncode, 0)
        self.assertEqual(self.process.wait(timeout=60), 0)
        settings = os.path.join(installer.windows_folder("APPDATA"), "wexel.ini")
        self.assertTrue(os.path.isfile(settings))


if __name__ == "__main__":
    unittest.main()
