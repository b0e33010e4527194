"""The installed layout: `cmake --install` of the build into a temporary
prefix lays out the program, its desktop entry, icon, man page and the
package documents, each of them valid, and the installed program runs."""

import gzip
import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import fixtures

FILES = (
    "bin/wexel",
    "share/applications/wexel.desktop",
    "share/metainfo/nl.wexel.updater.metainfo.xml",
    "share/icons/hicolor/scalable/apps/wexel.svg",
    "share/man/man1/wexel.1.gz",
    "share/doc/wexel/copyright",
    "share/doc/wexel/changelog.gz",
)
TOOLS = ("cmake", "desktop-file-validate", "appstreamcli", "man")


@unittest.skipIf([t for t in TOOLS if not shutil.which(t)],
                 "missing: %s" % ", ".join(t for t in TOOLS if not shutil.which(t)))
@fixtures.linux_only("the install layout and the Debian package are Linux's")
class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="wexel-install-")
        build = os.path.dirname(fixtures.binary())
        subprocess.run(["cmake", "--install", build, "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.prefix, name)

    def test_every_file_is_in_its_place(self):
        for name in FILES:
            with self.subTest(name):
                self.assertTrue(os.path.isfile(self.path(name)))
        self.assertTrue(os.access(self.path("bin/wexel"), os.X_OK))

    def test_installed_program_runs(self):
        result = subprocess.run([self.path("bin/wexel"), "--version"], capture_output=True,
                                env={"PATH": "/usr/bin:/bin"}, timeout=30)
        self.assertEqual((result.returncode, result.stdout.decode(), result.stderr),
                         (0, "wexel %s\n" % fixtures.project_version(), b""))

    def test_window_module_is_in_a_folder_of_its_own(self):
        import glob
        found = glob.glob(os.path.join(self.prefix, "lib*", "**", "wexel", "wexel_window.so"),
                          recursive=True)
        self.assertEqual(len(found), 1, found)

    def test_installed_program_finds_its_window_module(self):
        # No display here: the module is loaded and SDL says so; without
        # the module the loader would say that it is missing.
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": ":97"}
        folders = tempfile.mkdtemp(prefix="wexel-install-run-")
        self.addCleanup(shutil.rmtree, folders, True)
        env.update({"appdata": folders, "temp": folders})
        result = subprocess.run([self.path("bin/wexel")], capture_output=True, env=env, timeout=30,
                                stdin=subprocess.DEVNULL)
        errors = result.stderr.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 1)
        self.assertNotIn("ontbreekt", errors)
        self.assertIn("er kan geen venster worden geopend", errors)

    def test_desktop_entry_is_valid_dutch_and_opens_the_window(self):
        entry = self.path("share/applications/wexel.desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(entry, encoding="utf-8") as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(keys["Exec"], "wexel")  # no arguments: window mode
        self.assertEqual(keys["Terminal"], "false")
        self.assertEqual(keys["Icon"], "wexel")
        self.assertIn("webpagina", keys["Comment"])

    def test_appstream_file_is_valid_and_names_the_desktop_entry(self):
        metainfo = self.path("share/metainfo/nl.wexel.updater.metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("launchable"), "wexel.desktop")
        self.assertEqual(component.find("releases/release").get("version"),
                         fixtures.project_version())

    def test_icon_is_a_square_svg(self):
        root = ElementTree.parse(self.path("share/icons/hicolor/scalable/apps/wexel.svg")).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(root.get("width"), root.get("height"))

    def test_man_page_renders_without_warnings(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        result = subprocess.run(["man", "--warnings", "-l", self.path("share/man/man1/wexel.1.gz")],
                                capture_output=True, text=True, env=env, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for section in ("SYNOPSIS", "RUN MODES", "KEYS", "FILES", "EXIT STATUS", "EXAMPLES"):
            self.assertIn(section, result.stdout)

    def test_man_page_and_changelog_are_compressed_without_a_time_stamp(self):
        for name, text in (("share/man/man1/wexel.1.gz", b"Wexel Updater %s"),
                           ("share/doc/wexel/changelog.gz", b"wexel (%s)")):
            with self.subTest(name), open(self.path(name), "rb") as f:
                data = f.read()
                self.assertEqual(data[4:8], b"\0\0\0\0")  # gzip -n: no time stamp
                self.assertIn(text % fixtures.project_version().encode(),
                              gzip.decompress(data))


if __name__ == "__main__":
    unittest.main()
