#!/usr/bin/python3
"""The Debian package: built once with CPack from the build folder, checked as Debian's tools see
it (its name, its dependencies, lintian at error level, the menu entry and the metadata), then
unpacked into a temporary root whose launcher is run headless with a temporary HOME: the saved
files must appear in $HOME/.local/share/quindle/quindle/ and nowhere in the unpacked tree.

Usage: package_test.py <cmake build folder>
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installed_game  # noqa: E402

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(*command, **options):
    return subprocess.run(list(command), capture_output=True, text=True, **options)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quindle-package-")
        started = time.monotonic()
        built = run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.work)
        if built.returncode != 0:
            raise AssertionError("cpack failed:\n" + built.stdout + built.stderr)
        print("the package took %.1f s to build" % (time.monotonic() - started), file=sys.stderr)
        cls.packages = glob.glob(os.path.join(cls.work, "*.deb"))
        cls.root = os.path.join(cls.work, "root")
        if len(cls.packages) == 1:
            subprocess.run(["dpkg-deb", "-x", cls.packages[0], cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.packages[0], name).stdout.strip()

    def test_the_package_is_named_and_described_as_debian_expects(self):
        architecture = run("dpkg", "--print-architecture").stdout.strip()
        version = self.field("Version")
        self.assertEqual([os.path.basename(p) for p in self.packages], ["quindle_%s_%s.deb" % (version, architecture)])
        self.assertEqual(self.field("Package"), "quindle")
        self.assertEqual(self.field("Section"), "games")
        depends = self.field("Depends")
        for library in ("libc6", "libsdl1.2", "libsdl-image1.2", "libsdl-ttf2.0", "libsdl-mixer1.2", "libsdl-gfx1.2"):
            self.assertIn(library, depends)
        listing = run("dpkg-deb", "-c", self.packages[0]).stdout.splitlines()
        for line in listing:
            self.assertIn(" root/root ", line)
            path = line.split()[-1] if " -> " not in line else line.split(" -> ")[0].split()[-1]
            self.assertTrue(path == "./" or path.startswith("./usr/"), path)

    def test_lintian_finds_no_error(self):
        checked = run("lintian", "--fail-on", "error", "--tag-display-limit", "0", self.packages[0])
        errors = [line for line in checked.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_the_menu_entry_icons_metadata_and_manual_are_there_and_valid(self):
        share = os.path.join(self.root, "usr", "share")
        entry = os.path.join(share, "applications", "quindle.desktop")
        checked = run("desktop-file-validate", entry)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))
        metainfo = glob.glob(os.path.join(share, "metainfo", "*.metainfo.xml"))
        self.assertEqual(len(metainfo), 1)
        checked = run("appstreamcli", "validate", "--no-net", metainfo[0])
        self.assertEqual(checked.returncode, 0, checked.stdout)
        with open(metainfo[0]) as f:
            text = f.read()
        for picture in ("main_menu", "game_screen", "results"):
            self.assertIn("/docs/screenshots/%s.png</image>" % picture, text)
        for size in ICON_SIZES:
            self.assertTrue(os.path.isfile(os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                                        "quindle.png")), size)
        self.assertTrue(os.path.isfile(os.path.join(share, "icons", "hicolor", "scalable", "apps", "quindle.svg")))
        for page, option in (("quindle.6.gz", "--music"), ("quindle-advisor.6.gz", "expected")):
            manual = run("man", "--warnings", "-l", os.path.join(share, "man", "man6", page),
                         env=dict(os.environ, MANWIDTH="80"))
            self.assertEqual(manual.stderr, "", page)
            self.assertIn(option, manual.stdout, page)
        advisor = run(os.path.join(self.root, "usr", "games", "quindle-advisor"), "--help")
        self.assertEqual(advisor.returncode, 0, advisor.stderr)
        self.assertIn("generate FILE", advisor.stdout)
        with open(os.path.join(share, "doc", "quindle", "copyright")) as f:
            copyright = f.read()
        self.assertIn("Files: usr/share/quindle/arial.ttf", copyright)
        self.assertIn("License: OFL-1.1", copyright)
        # The game's own code and data are MIT (Debian's name: Expat), as the source's LICENSE says.
        self.assertIn("Files: *\nCopyright: 2026 The Quindle developers\nLicense: Expat\n", copyright)
        # Tremor is linked into the program itself, so its licence travels with the program.
        self.assertIn("Files: usr/libexec/quindle/quindle\n", copyright)
        self.assertIn("License: BSD-3-Clause\n", copyright)
        self.assertIn("<project_license>MIT AND OFL-1.1</project_license>", text)

    def test_the_user_guide_is_in_the_documentation_folder_and_opened_from_the_menu(self):
        documentation = os.path.join(self.root, "usr", "share", "doc", "quindle")
        title, links = installed_game.guide_page(os.path.join(documentation, "guide.html"))
        self.assertEqual(title, "Quindle user guide")
        self.assertIn("screenshots/review.png", links)
        for link in links:
            self.assertTrue(os.path.isfile(os.path.join(documentation, link)), link)
        entry = os.path.join(self.root, "usr", "share", "applications", "quindle.desktop")
        self.assertEqual(installed_game.menu_action_command(entry, "UserGuide"),
                         ["xdg-open", "/usr/share/doc/quindle/guide.html"])
        # xdg-open comes with xdg-utils, which a desktop has; the game itself plays without it.
        self.assertEqual(self.field("Recommends"), "xdg-utils")
        # The system's catalogue of documentation lists the guide.
        with open(os.path.join(self.root, "usr", "share", "doc-base", "quindle-guide")) as f:
            self.assertIn("\nIndex: /usr/share/doc/quindle/guide.html\n", f.read())

    def test_the_unpacked_game_keeps_its_saves_in_the_players_home(self):
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        before = installed_game.snapshot(self.root)
        game = installed_game.play(os.path.join(self.root, "usr", "games", "quindle"),
                                   installed_game.environment(home))
        self.assertEqual(game.status, 0, game.stderr)
        data = os.path.join(home, ".local", "share", "quindle", "quindle")
        for name in ("scores.dat", "settings.dat", "playlist.m3u", "mediasettings.dat"):
            self.assertTrue(os.path.isfile(os.path.join(data, name)), name)
        self.assertEqual(installed_game.snapshot(self.root), before)


if __name__ == "__main__":
    if BUILD is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1], verbosity=2)
