#!/usr/bin/python3
"""The installed game: `cmake --install` into a temporary tree, then its launcher, headless.

Usage: install_test.py <cmake build folder>

The launcher must run the game in the player's own folder with the saved files there and nowhere
in the install tree, follow the tree when it is moved or upgraded without touching the saved files,
and refuse plainly (a message, a non-zero status, nothing half-written) when the player's folder
cannot be written. Folders are made read-only with read-only mounts, in a mount namespace of the
test's own, since the tests run as root, for whom permissions alone do not stop a write; where
mounting is refused those cases are skipped with the reason.
"""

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


class InstalledGameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quindle-install-")
        cls.root = os.path.join(cls.work, "usr")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.root],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        installed_game.unmount_all()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.work)

    def launcher(self, root=None):
        return os.path.join(root or self.root, "bin", "quindle")

    def test_plays_from_a_read_only_tree_and_saves_in_the_players_folder(self):
        mounted = installed_game.mount_read_only(self.root)
        before = installed_game.snapshot(self.root)
        game = installed_game.play(self.launcher(), installed_game.environment(self.home))
        folder = os.path.join(self.home, ".local", "share", "quindle")
        self.assertEqual(game.cwd, folder)
        self.assertEqual(game.env.get("SDL12COMPAT_WINDOW_SCALING"), "3")
        self.assertEqual(game.env.get("SDL12COMPAT_SCALE_METHOD"), "nearest")
        self.assertEqual(game.status, 0, game.stderr)

        data = os.path.join(folder, "quindle")
        for name in ("scores.dat", "settings.dat", "playlist.m3u", "mediasettings.dat"):
            path = os.path.join(data, name)
            self.assertTrue(os.path.isfile(path) and not os.path.islink(path), name)
        shipped = os.path.join(self.root, "share", "quindle")
        for name in ("gfx", "sfx", "music", "arial.ttf", "track.ttf"):
            self.assertEqual(os.readlink(os.path.join(data, name)), os.path.join(shipped, name))
        with open(os.path.join(data, "playlist.m3u")) as playlist:
            tracks = [line for line in playlist.read().splitlines() if not line.startswith("#")]
        self.assertEqual(sorted(os.path.basename(t) for t in tracks), sorted(os.listdir(os.path.join(shipped, "music"))))
        self.assertEqual(installed_game.snapshot(self.root), before)
        if not mounted:
            self.skipTest("the tree was not made read-only (%s); the rest passed" % installed_game.MOUNT_REFUSED)

    def test_the_user_guide_is_installed_with_its_pictures_and_opened_from_the_menu(self):
        built = os.path.join(BUILD, "guide", "guide.html")
        installed = os.path.join(self.root, "share", "doc", "quindle", "guide.html")
        for page in (built, installed):
            title, links = installed_game.guide_page(page)
            self.assertEqual(title, "Quindle user guide", page)
            pictures = [link for link in links if link.startswith("screenshots/")]
            self.assertIn("screenshots/game_screen.png", pictures)
            # Everything the page names lies beside it: nothing is fetched from elsewhere.
            self.assertEqual(links, pictures, page)
            for picture in pictures:
                self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(page), picture)), (page, picture))
        # The installed guide holds the pictures it names, and no others.
        self.assertEqual(sorted(os.listdir(os.path.join(os.path.dirname(installed), "screenshots"))),
                         sorted(set(os.path.basename(picture) for picture in pictures)))
        with open(built, "rb") as a, open(installed, "rb") as b:
            self.assertEqual(a.read(), b.read())

        entry = os.path.join(self.root, "share", "applications", "quindle.desktop")
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))
        self.assertEqual(installed_game.menu_action_command(entry, "UserGuide"), ["xdg-open", installed])
        # The catalogue of documentation, doc-base, is read from /usr alone: nothing for it here.
        self.assertFalse(os.path.exists(os.path.join(self.root, "share", "doc-base")))

    def test_the_menu_entry_names_the_guide_wherever_it_is_installed(self):
        # A prefix with a space and each of the characters a menu entry's command must escape.
        odd = os.path.join(self.work, 'odd "games" $HOME `id` 100%', "usr")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", odd], check=True, stdout=subprocess.DEVNULL)
        entry = os.path.join(odd, "share", "applications", "quindle.desktop")
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))
        guide = os.path.join(odd, "share", "doc", "quindle", "guide.html")
        self.assertEqual(installed_game.menu_action_command(entry, "UserGuide"), ["xdg-open", guide])
        self.assertTrue(os.path.isfile(guide))
        shutil.rmtree(os.path.dirname(odd))

    def test_a_moved_or_upgraded_tree_keeps_the_saved_files(self):
        env = installed_game.environment(self.home, XDG_DATA_HOME=os.path.join(self.home, "xdg"))
        self.assertEqual(installed_game.play(self.launcher(), env).status, 0)
        data = os.path.join(self.home, "xdg", "quindle", "quindle")
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local")))
        # The player's own files: scores, an edited media settings file, and a link to something
        # the old version shipped and the new one no longer does.
        scores = b"".join(b"ADA".ljust(20, b"\0") + (900 - 10 * row).to_bytes(4, "little") for row in range(10))
        with open(os.path.join(data, "scores.dat"), "wb") as f:
            f.write(scores)
        with open(os.path.join(data, "mediasettings.dat"), "w") as f:
            f.write("mine\nquindle/music\n")
        with open(os.path.join(data, "settings.dat"), "rb") as f:
            settings = f.read()
        os.symlink(os.path.join(self.root, "share", "quindle", "gone.dat"), os.path.join(data, "gone.dat"))

        moved = os.path.join(self.work, "moved", "usr")
        shutil.copytree(self.root, moved, symlinks=True)
        env["SDL12COMPAT_WINDOW_SCALING"] = "2"
        game = installed_game.play(self.launcher(moved), env)
        self.assertEqual(game.status, 0, game.stderr)
        self.assertEqual(game.env.get("SDL12COMPAT_WINDOW_SCALING"), "2")  # the player's own wins
        self.assertEqual(os.readlink(os.path.join(data, "gfx")), os.path.join(moved, "share", "quindle", "gfx"))
        self.assertFalse(os.path.lexists(os.path.join(data, "gone.dat")))
        with open(os.path.join(data, "scores.dat"), "rb") as f:
            self.assertEqual(f.read(), scores)
        with open(os.path.join(data, "mediasettings.dat")) as f:
            self.assertEqual(f.read(), "mine\nquindle/music\n")
        with open(os.path.join(data, "settings.dat"), "rb") as f:
            self.assertEqual(f.read(), settings)
        shutil.rmtree(os.path.join(self.work, "moved"))

    def test_music_is_named_from_the_folder_the_player_types_in(self):
        caller = os.path.join(self.home, "somewhere")
        os.makedirs(os.path.join(caller, "songs"))
        for arguments in (["--music", "songs"], ["--music=songs"], ["--music", os.path.join(caller, "songs")]):
            done = subprocess.run([self.launcher()] + arguments, cwd=caller, capture_output=True, text=True,
                                  env=installed_game.environment(self.home))
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(self.home, ".local", "share", "quindle", "quindle", "mediasettings.dat")) as f:
                self.assertEqual(f.read().splitlines()[1], os.path.join(caller, "songs"))

    def test_the_music_arguments_are_the_games_to_take_or_refuse(self):
        caller = os.path.join(self.home, "somewhere")
        os.makedirs(caller)
        usage = "\nTry 'quindle --help' for more information.\n"
        cases = [
            (["--music="], 2, "quindle: a folder must follow '--music'" + usage),
            (["--music"], 2, "quindle: a folder must follow '--music'" + usage),
            (["--music", ""], 2, "quindle: a folder must follow '--music'" + usage),
            (["--music", "songs", "--help"], 2, "quindle: unexpected argument '--help'" + usage),
            (["--music", "nowhere"], 1,
             "quindle: cannot use the music folder %s/nowhere: No such file or directory\n" % caller),
        ]
        settings = os.path.join(self.home, ".local", "share", "quindle", "quindle", "mediasettings.dat")
        with open(os.path.join(self.root, "share", "quindle", "mediasettings.dat")) as f:
            shipped = f.read()
        for arguments, status, message in cases:
            with self.subTest(arguments):
                done = subprocess.run([self.launcher()] + arguments, cwd=caller, capture_output=True, text=True,
                                      env=installed_game.environment(self.home), timeout=30)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (status, "", message))
                if os.path.exists(settings):
                    with open(settings) as f:
                        self.assertEqual(f.read(), shipped)

    def test_a_running_game_is_to_be_quit_first(self):
        caller = os.path.join(self.home, "somewhere")
        os.makedirs(os.path.join(caller, "songs"))
        env = installed_game.environment(self.home)
        data = os.path.join(self.home, ".local", "share", "quindle", "quindle")
        refused = {}

        def players_files():
            found = {}
            for name in ("settings.dat", "mediasettings.dat", "scores.dat", "playlist.m3u"):
                path = os.path.join(data, name)
                if os.path.exists(path):
                    with open(path, "rb") as f:
                        found[name] = f.read()
            return found

        def name_a_folder():
            before = players_files()
            refused["done"] = subprocess.run([self.launcher(), "--music", "songs"], cwd=caller, capture_output=True,
                                             text=True, env=env, timeout=30)
            refused["changed"] = players_files() != before

        # Once its first start has scanned the music and saved its settings, the running game writes
        # nothing more until it quits: only then is a change the refused command's. (Named at once,
        # while the game still waits out its splash, a busy machine let the scan's writes fall
        # within the refused command's run.)
        settings = os.path.join(data, "settings.dat")
        game = installed_game.play(self.launcher(), env, until=lambda said: os.path.exists(settings),
                                   while_running=name_a_folder)
        self.assertEqual(game.status, 0, game.stderr)
        done = refused["done"]
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (1, "", "quindle: the game is running on this data folder: quit the game first\n"))
        self.assertFalse(refused["changed"])
        done = subprocess.run([self.launcher(), "--music", "songs"], cwd=caller, capture_output=True, text=True,
                              env=env, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_the_players_own_links_stay_whether_they_lead_anywhere_or_not(self):
        # The player keeps the scores and the media settings on another drive, and the game's music
        # folder is a link of their own to their music there.
        env = installed_game.environment(self.home)
        self.assertEqual(installed_game.play(self.launcher(), env).status, 0)
        data = os.path.join(self.home, ".local", "share", "quindle", "quindle")
        drive = os.path.join(self.home, "drive")
        os.makedirs(os.path.join(drive, "Music"))
        half_table = b"".join(b"ADA".ljust(20, b"\0") + (900 - row).to_bytes(4, "little") for row in range(5))
        with open(os.path.join(drive, "scores.dat"), "wb") as f:
            f.write(half_table)
        shutil.move(os.path.join(data, "mediasettings.dat"), os.path.join(drive, "mediasettings.dat"))
        os.remove(os.path.join(data, "scores.dat"))
        os.remove(os.path.join(data, "music"))
        links = {name: os.path.join(drive, target) for name, target in
                 (("scores.dat", "scores.dat"), ("mediasettings.dat", "mediasettings.dat"), ("music", "Music"))}
        for name, target in links.items():
            os.symlink(target, os.path.join(data, name))

        # Unplugged: each saved file's link is said to lead nowhere, the scores' save is said to
        # fail, and nothing is made in the links' places or where they lead.
        os.rename(drive, drive + ".away")
        game = installed_game.play(self.launcher(), env,
                                   until=lambda said: "cannot save quindle/scores.dat" in said)
        self.assertEqual(game.status, 0, game.stderr)
        for name in ("scores.dat", "mediasettings.dat"):
            self.assertIn("quindle: %s/%s links to %s, which is not there; the game does not write over it\n"
                          % (data, name, links[name]), game.stderr)
        self.assertIn("quindle: cannot save quindle/scores.dat: it links to %s, which is not there\n"
                      % links["scores.dat"], game.stderr)
        for name, target in links.items():
            self.assertEqual(os.readlink(os.path.join(data, name)), target, name)
        self.assertFalse(os.path.lexists(drive))

        # Plugged in again: the start's save reaches the drive, whole, and the links stay.
        os.rename(drive + ".away", drive)
        game = installed_game.play(self.launcher(), env)
        self.assertEqual(game.status, 0, game.stderr)
        self.assertNotIn("links to", game.stderr)
        for name, target in links.items():
            self.assertEqual(os.readlink(os.path.join(data, name)), target, name)
        with open(os.path.join(drive, "scores.dat"), "rb") as f:
            saved = f.read()
        self.assertEqual((len(saved), saved[:len(half_table)]), (240, half_table))
        self.assertEqual(sorted(os.listdir(drive)), ["Music", "mediasettings.dat", "scores.dat"])

    def test_a_folder_that_cannot_be_written_is_said_plainly(self):
        # A home that is read-only, and a player's folder that has become read-only.
        read_only_home = os.path.join(self.home, "ro-home")
        os.makedirs(read_only_home)
        player = os.path.join(self.home, "player")
        os.makedirs(os.path.join(player, "quindle", "quindle"))
        with open(os.path.join(player, "quindle", "quindle", "scores.dat"), "wb") as f:
            f.write(b"kept")
        if not (installed_game.mount_read_only(read_only_home) and installed_game.mount_read_only(player)):
            self.skipTest(installed_game.MOUNT_REFUSED)
        cases = [
            ({"HOME": read_only_home},
             "quindle: cannot make the folder for your saved games, %s/.local/share/quindle/quindle "
             "(Read-only file system)\n" % read_only_home),
            ({"XDG_DATA_HOME": player},
             "quindle: cannot write in the folder for your saved games, %s/quindle/quindle\n" % player),
        ]
        for variables, message in cases:
            with self.subTest(variables):
                before = installed_game.snapshot(self.home)
                done = subprocess.run([self.launcher()], capture_output=True, text=True, timeout=30,
                                      env=installed_game.environment(self.home, **variables))
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr, message)
                self.assertEqual(installed_game.snapshot(self.home), before)
        # Help needs no folder at all.
        done = subprocess.run([self.launcher(), "--help"], capture_output=True, text=True,
                              env=installed_game.environment(read_only_home))
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith("Usage: quindle"))


if __name__ == "__main__":
    if BUILD is None:
        sys.exit(__doc__)
    installed_game.enter_own_mount_namespace()
    unittest.main(argv=sys.argv[:1], verbosity=2)
