#!/usr/bin/python3
"""End-to-end test: the built game in a real X window on a private Xvfb display, started from a
fresh copy of the data folder and driven only by key strokes and mouse clicks (XTEST), through the
first run, the menu screens, a whole two-player game, name entry, the review of the game and the
files they leave.

Usage: play_as_a_user.py GAME DATA_FOLDER SCREENSHOT_FOLDER"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # nothing of the test is written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import (TOOLS, E2EFailure, GameWindow, VirtualDisplay,  # noqa: E402
                      find_window, start_child, stop_child)

WINDOW_TITLE = "Quindle v0.2"
WINDOW_SCALE = 3  # as `make run` shows it: each game pixel a 3 x 3 block
WAIT_SECONDS = 20  # generous: a loaded CI machine may run the game well below 30 frames a second

TEXT_GOLD = (249, 202, 0)
TITLE_GREEN = (163, 201, 163)
ASSIST_GREEN = (127, 168, 92)
POINTER_YELLOW = (246, 206, 102)  # the solid middle of the highlight arrow
POINTER_BODY_BELOW_TOP = 6        # ... which starts 6 pixels below the sprite's top

# Each screen's title (the game screen's player heading) as its ink in the band y 0..31: the
# first column holding title-green pixels and, from there, how many each column holds, one base-36
# digit a column. Measured on this game's windows. A title is centred, so where its ink starts
# and how it is spread tell every screen from the others, whatever moves behind it. When a title
# changes its look, the failing wait reports the ink it saw, ready to be put here.
TITLES = {
    "QUINDLE": (117, "4862433563783000ab221121ba0000cc0000cb333333cc0000cc222442683000"
                     "cc111111000cc33333331"),
    "HIGHSCORES": (96, "cc111111cc0000cc0002863442455750000cc111111cc0000666334567200286"
                       "344244440003862442342683000cc222356970000cc333333310006663345672"),
    "HELP": (136, "cc111111cc0000cc33333331000cc111111000cc22223451"),
    "CREDITS": (117, "286344244440000cc222356970000cc33333331000cc222442683000cc000111"
                     "1cc11110006663345672"),
    "OPTIONS": (116, "3862442342683000cc22223451001111cc1111000cc0003862442342683000cb"
                     "333333cc00006663345672"),
    "GAME SETUP": (96, "28634424557500025445455442000cc44444444cc0000cc33333331000000000"
                       "6663345672000cc33333331001111cc1111000ab221121ba0000cc22223451"),
    "PLAYER ONE": (99, "cc22223451000cc1111110025445455442012323732321000cc33333331000cc"
                       "222356970000000003862442342683000cb333333cc0000cc33333331"),
    "PLAYER TWO": (98, "cc22223451000cc1111110025445455442012323732321000cc33333331000cc"
                       "222356970000000001111cc1111003665456446545663003862442342683"),
    "RESULTS": (117, "cc222356970000cc333333310006663345672000ab221121ba0000cc11111101"
                     "111cc11110006663345672"),
    "HOW YOU PLAYED": (73, "cc111111cc000386244234268300366545644654566300000000123237323210"
                           "03862442342683000ab221121ba0000000000cc22223451000cc111111002544"
                           "5455442012323732321000cc33333331000cc222442683"),
    "FINAL STANDINGS": (74, "cc2222222000cc0000cb333333cc00025445455442000cc1111110000000006663"
                            "345672001111cc1111025445455442000cb333333cc0000cc222442683000cc00"
                            "00cb333333cc00028634424557500006663345672"),
    "NAME ENTRY": (97, "cb333333cc00025445455442000cc44444444cc0000cc33333331000000000cc"
                       "33333331000cb333333cc0001111cc1111000cc2223569700012323732321"),
}

# Where things stand on the screens, in game pixels.
MENU_POINTER_STRIP = (15, 37, 40, 200)  # the highlight arrow beside every menu's rows
MENU_ROW_Y = {"GAME": 50, "HIGHSCORES": 70, "OPTIONS": 90, "HELP": 110, "CREDITS": 130,
              "QUIT": 150}
SETUP_ROW_Y = {"START": 50, "PLAYERS": 70}
SFX_ROW_Y = 70                          # on the options menu; its value stands at x 240
AWAY_FROM_MENU_ROWS = (160, 200)        # a click that leaves a page and misses every menu row
GAME_POINTER_STRIP = (0, 23, 0, 239)    # left of the categories
CATEGORY_POINTER_Y = [33, 44, 55, 66, 77, 88, 132, 143, 154, 165, 176, 187, 198]  # rows 1..13
ASSIST_BOX = (148, 28, 200, 210)        # the score assist's column beside the categories
WINNER_LINE_BOX = (0, 200, 319, 214)    # the results screen's "Player ... has a new highscore!"
NAME_TEXT_BOX = (20, 68, 230, 84)       # the name typed so far, at (25, 70)
REVIEW_PLAYER_BOX = (10, 34, 200, 56)   # the review page's "Player One", at (10, 34)
REVIEW_HEADING_BOX = (10, 60, 200, 72)  # a second page's "The costliest choices", pale green
# The on-screen keyboard: keys of 19 x 18 pixels, columns from x 41 + 20 c, rows from y 126,
# 146, 166, 186; the end key covers x 241..278, y 146..183. Clicks go to the middle of a key.
KEY_Q = (41 + 9, 146 + 9)      # row 2, column 0
KEY_A = (61 + 9, 166 + 9)      # row 3, column 1
KEY_END = (241 + 18, 146 + 18)


def high_score_row_boxes(row):
    """The name and score boxes of a high-score row. The rows stand 10 pixels apart, closer than
    the small font is tall, but its capitals fill only y 72 + 10 r .. 80 + 10 r: no row's ink
    mixes with its neighbours'. Scores are drawn from x 250."""
    top, bottom = 72 + 10 * row, 80 + 10 * row
    return (8, top, 240, bottom), (248, top, 310, bottom)


HIGH_SCORE_ROWS = 10
SCORE_RECORD_BYTES = 24  # a 20-byte name and a little-endian 32-bit score
NAME_BYTES = 20
DEFAULT_SCORE_RECORD = b"ZORVANDEL" + bytes(11) + struct.pack("<i", 0)
# music on, effects on, 2 reserved, volume 10 (LE32), playlist built, mouse cursor, game cursor
FIRST_RUN_SETTINGS = bytes([1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0])
EFFECTS_OFF_SETTINGS = bytes([1, 0, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0])
FILES_THE_GAME_WRITES = ("settings.dat", "scores.dat", "playlist.m3u", "lastgame.txt", "gameinprogress.txt*")
MEDIA_EXTENSIONS = (".mp3", ".ogg", ".mod")
TURNS = 26  # two players, thirteen categories each


def title_profile(frame):
    counts = [0] * frame.width
    for x, _ in frame.ink(TITLE_GREEN, 0, 0, 319, 31):
        counts[x] += 1
    used = [x for x, count in enumerate(counts) if count]
    if not used:
        return None
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    return used[0], "".join(digits[min(count, 35)] for count in counts[used[0]:used[-1] + 1])


def profile_matches(seen, expected):
    (seen_x, seen_counts), (x, counts) = seen, expected
    if abs(seen_x - x) > 1 or abs(len(seen_counts) - len(counts)) > 2:
        return False
    difference = sum(abs(int(a, 36) - int(b, 36)) for a, b in zip(seen_counts, counts))
    return difference <= max(8, sum(int(c, 36) for c in counts) // 25)


def screen_name(frame):
    """The screen whose title the frame shows, or None."""
    seen = title_profile(frame)
    if seen is None:
        return None
    for name, expected in TITLES.items():
        if profile_matches(seen, expected):
            return name
    return None


def describe(frame):
    name = screen_name(frame)
    return f'the "{name}" screen' if name else f"a screen with title ink {title_profile(frame)}"


def pointer_top(frame, x0, x1, y0, y1):
    """The top of the highlight arrow within the strip, or None when the strip shows none."""
    rows = [y for _, y in frame.ink(POINTER_YELLOW, x0, y0, x1, y1)]
    return min(rows) - POINTER_BODY_BELOW_TOP if rows else None


def extent(points):
    xs = [x for x, _ in points]
    return (min(xs), max(xs)) if xs else None


def right_edge(points):
    """The rightmost x of the ink, -1 for none (a frame between two screens may show none)."""
    return max((x for x, _ in points), default=-1)


def same_text(ink, other):
    """Whether two inks look like the same text at the same x: the dice drifting behind text
    change which of its blended edge pixels count as ink, never where the text starts or ends."""
    if not ink or not other:
        return False
    (left, right), (other_left, other_right) = extent(ink), extent(other)
    return abs(left - other_left) <= 1 and abs(right - other_right) <= 1 \
        and abs(len(ink) - len(other)) <= len(other) // 6


class Scenario:
    def __init__(self, game, data_folder, screenshots):
        self.game_path = game
        self.data_folder = data_folder
        self.screenshots = screenshots
        self.output_path = os.path.join(screenshots, "game-output.txt")
        self.work = None
        self.game = None
        self.window = None
        self.shots = 0
        self.last_frame = None

    # ---- The game's process and files ------------------------------------------------------

    def still_running(self):
        if self.game is not None and self.game.poll() is not None:
            raise E2EFailure(f"the game ended by itself with status {self.game.returncode}; "
                             f"its output: {self.game_output()}")

    def game_output(self):
        with open(self.output_path, "rb") as output:
            return output.read().decode(errors="replace").strip() or "(none)"

    def data_file(self, name):
        return os.path.join(self.work, "quindle", name)

    def read_data_file(self, name):
        try:
            with open(self.data_file(name), "rb") as data:
                return data.read()
        except FileNotFoundError:
            return None

    def file_stamp(self, name):
        # The game writes a temporary file and renames it over the old one, so every save
        # brings a new inode as well as a new modification time.
        status = os.stat(self.data_file(name))
        return status.st_ino, status.st_mtime_ns

    # ---- Seeing and waiting ----------------------------------------------------------------

    def keep(self, label, frame):
        self.shots += 1
        frame.save_png(os.path.join(self.screenshots, f"{self.shots:02d}-{label}.png"))

    def wait_until(self, what, test):
        """Captures the window until `test` holds for a capture, and returns that capture."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            self.still_running()
            try:
                self.last_frame = self.window.capture()
            except E2EFailure:
                # A window that cannot be captured has most likely closed with its game, whose
                # ending is then the failure to report.
                try:
                    self.game.wait(5)
                except subprocess.TimeoutExpired:
                    raise
                self.still_running()
            if test(self.last_frame):
                return self.last_frame
            if time.monotonic() > deadline:
                raise E2EFailure(f"waited {WAIT_SECONDS} s for {what}; the window shows "
                                 f"{describe(self.last_frame)}")
            time.sleep(0.03)

    def wait_for_screen(self, name, label=None, also=lambda frame: True):
        frame = self.wait_until(f'the "{name}" screen',
                                lambda f: screen_name(f) == name and also(f))
        if label:
            self.keep(label, frame)
        return frame

    def wait_for_menu_pointer(self, row_label_y):
        # Every menu draws its arrow 3 pixels below the top of the selected row's label.
        self.wait_until(f"the menu's arrow at the row of y {row_label_y}",
                        lambda f: pointer_top(f, *MENU_POINTER_STRIP) == row_label_y + 3)

    def wait_for_file(self, what, name, test):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            self.still_running()
            contents = self.read_data_file(name)
            if contents is not None and test(contents):
                return contents
            if time.monotonic() > deadline:
                raise E2EFailure(f"waited {WAIT_SECONDS} s for {what}; quindle/{name} holds "
                                 f"{contents!r}")
            time.sleep(0.03)

    def keys(self, *names):
        self.window.keys(*names)

    def click(self, point):
        self.window.click(*point)

    # ---- The scenario ----------------------------------------------------------------------

    def run(self):
        self.work = os.path.realpath(tempfile.mkdtemp(prefix="quindle-e2e-"))
        shutil.copytree(self.data_folder, os.path.join(self.work, "quindle"),
                        ignore=shutil.ignore_patterns(*FILES_THE_GAME_WRITES, "*.tmp"))
        display = VirtualDisplay(os.path.join(self.screenshots, "xvfb.log"))
        try:
            self.start_game(display.name)
            for step in (self.first_run_scans_the_music, self.information_screens,
                         self.options_switch_effects_off, self.two_player_game_by_keys,
                         self.name_typed_by_mouse, self.high_scores_show_the_name,
                         self.escape_quits):
                started = time.monotonic()
                step()
                print(f"{step.__name__}: {time.monotonic() - started:.1f} s", flush=True)
        finally:
            stop_child(self.game)
            display.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_game(self, display):
        # Nothing of the caller's environment reaches the game: not its DISPLAY, nor its audio
        # or scaling settings. The dummy audio driver keeps the run the same on machines with and
        # without a sound device.
        env = {
            "PATH": "/usr/bin:/bin",
            "HOME": self.work,
            "DISPLAY": display,
            "SDL_VIDEODRIVER": "x11",
            "SDL_AUDIODRIVER": "dummy",
            "SDL12COMPAT_WINDOW_SCALING": str(WINDOW_SCALE),
            "SDL12COMPAT_SCALE_METHOD": "nearest",
        }
        with open(self.output_path, "wb") as output:
            self.game = start_child([self.game_path], cwd=self.work, env=env,
                                    stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        window_id = find_window(display, WINDOW_TITLE, WAIT_SECONDS, self.still_running)
        self.window = GameWindow(display, window_id, WINDOW_SCALE)
        # The splash screen stays up for the whole load and a second more.
        self.keep("splash", self.wait_until("the splash screen",
                                            lambda f: f.rgb(160, 120) != (0, 0, 0)))

    def first_run_scans_the_music(self):
        # The first run walks quindle/music/ and writes the playlist, then the settings with the
        # scan marked done; start-up has already written the default high-score table.
        music = os.path.join(self.work, "quindle", "music")
        tracks = sorted(os.path.join(music, name) for name in os.listdir(music)
                        if name.endswith(MEDIA_EXTENSIONS))
        assert tracks, "the data folder holds no music to scan"
        playlist = self.wait_for_file(
            "the playlist of the first run's scan", "playlist.m3u",
            lambda data: data.count(b"\n") == len(tracks) + 1).decode()
        lines = playlist.split("\n")
        assert lines[0] == "#EXTM3U" and lines[-1] == "", f"the playlist file: {playlist!r}"
        assert sorted(lines[1:-1]) == tracks, \
            f"the playlist lists {lines[1:-1]}; the music folder holds {tracks}"
        self.wait_for_file("the settings saved after the scan", "settings.dat",
                           lambda data: data == FIRST_RUN_SETTINGS)
        scores = self.read_data_file("scores.dat")
        assert scores == DEFAULT_SCORE_RECORD * HIGH_SCORE_ROWS, \
            f"the scores file after start-up: {scores!r}"
        self.wait_for_screen("QUINDLE", "main-menu", also=lambda f: pointer_top(
            f, *MENU_POINTER_STRIP) == MENU_ROW_Y["GAME"] + 3)

    def information_screens(self):
        # HIGHSCORES by the keys; the fresh table shows the same name and score on every row.
        self.keys("Down")
        self.wait_for_menu_pointer(MENU_ROW_Y["HIGHSCORES"])
        self.keys("d")
        frame = self.wait_for_screen("HIGHSCORES", "highscores-fresh")
        self.fresh_rows = [[frame.ink(TEXT_GOLD, *box) for box in high_score_row_boxes(row)]
                           for row in range(HIGH_SCORE_ROWS)]
        first_name, first_score = self.fresh_rows[0]
        assert all(same_text(name, first_name) and same_text(score, first_score)
                   for name, score in self.fresh_rows), \
            "the fresh table's rows do not all show the same name and score"
        self.click(AWAY_FROM_MENU_ROWS)
        self.wait_for_screen("QUINDLE")

        # HELP by a click on its row, and left by a click where the menu's QUIT row lies: the
        # main menu goes on testing its rows in the frame that opened HELP, and must not take the
        # click that closed the page for one of its own.
        self.click((100, MENU_ROW_Y["HELP"] + 10))
        self.wait_for_screen("HELP", "help")
        self.click((100, MENU_ROW_Y["QUIT"] + 10))
        self.wait_for_screen("QUINDLE")
        # CREDITS by the keys; the program is still running if that click did not quit it.
        self.keys("Down", "Down", "Down")
        self.wait_for_menu_pointer(MENU_ROW_Y["CREDITS"])
        self.keys("d")
        self.wait_for_screen("CREDITS", "credits")
        self.keys("d")
        self.wait_for_screen("QUINDLE")

    def options_switch_effects_off(self):
        self.click((100, MENU_ROW_Y["OPTIONS"] + 10))
        frame = self.wait_for_screen("OPTIONS", "options")
        value_box = (236, SFX_ROW_Y, 310, SFX_ROW_Y + 15)
        on_right = right_edge(frame.ink(TEXT_GOLD, *value_box))
        self.keys("Down")
        self.wait_for_menu_pointer(SFX_ROW_Y)
        self.keys("d")
        # "OFF" is a letter longer than "ON": its ink reaches further right.
        frame = self.wait_until('"OFF" beside SFX', lambda f: right_edge(
            f.ink(TEXT_GOLD, *value_box)) >= on_right + 5)
        self.keep("options-effects-off", frame)
        before = self.file_stamp("settings.dat")
        self.keys("s")  # back: the options menu saves the settings as it closes
        self.wait_for_file("the settings with effects off", "settings.dat",
                           lambda data: data == EFFECTS_OFF_SETTINGS)
        assert self.file_stamp("settings.dat") != before
        self.wait_for_screen("QUINDLE")

    def two_player_game_by_keys(self):
        self.click((100, MENU_ROW_Y["GAME"] + 10))
        frame = self.wait_for_screen("GAME SETUP", "game-setup")
        count_box = (246, SETUP_ROW_Y["PLAYERS"], 275, SETUP_ROW_Y["PLAYERS"] + 15)
        one = frame.ink(TEXT_GOLD, *count_box)
        self.keys("Down")
        self.wait_for_menu_pointer(SETUP_ROW_Y["PLAYERS"])
        self.keys("Right")
        frame = self.wait_until("the player count to change",
                                lambda f: len(f.ink(TEXT_GOLD, *count_box) ^ one) >= 8)
        self.keep("game-setup-two-players", frame)
        self.keys("Up")
        self.wait_for_menu_pointer(SETUP_ROW_Y["START"])
        self.keys("d")
        self.wait_for_screen("PLAYER ONE", "game-start")

        # The dice cannot be scripted, so every turn is played alike, whatever they show: one
        # roll, the category under the cursor, then the cursor one row down. Both players share
        # the cursor, so turn t records row t mod 13 + 1, and in 26 turns each fills all 13.
        def has_assist(frame):
            return bool(frame.ink(ASSIST_GREEN, *ASSIST_BOX, tolerance=12))

        self.keys("Left")  # from the dice, where the cursor starts, to the categories
        self.wait_until("the cursor on ACES", lambda f: pointer_top(
            f, *GAME_POINTER_STRIP) == CATEGORY_POINTER_Y[0])
        for turn in range(TURNS):
            player, other = ("PLAYER ONE", "PLAYER TWO") if turn % 2 == 0 else \
                ("PLAYER TWO", "PLAYER ONE")
            self.keys("s")
            # The score assist appears once the dice have stopped tumbling.
            frame = self.wait_until(f"the roll of turn {turn + 1} to settle", lambda f:
                                    screen_name(f) == player and has_assist(f))
            if turn in (0, TURNS - 1):
                self.keep(f"game-turn-{turn + 1}-rolled", frame)
            self.keys("d")
            if turn == TURNS - 1:
                break  # the game ends with this record
            self.wait_until(f"turn {turn + 1} to pass to {other}", lambda f:
                            screen_name(f) == other and not has_assist(f))
            row = (turn + 1) % 13
            self.keys("Down")
            frame = self.wait_until(f"the cursor on category row {row + 1}", lambda f:
                                    pointer_top(f, *GAME_POINTER_STRIP) == CATEGORY_POINTER_Y[row])
            if turn == TURNS // 2 - 1:
                self.keep("game-half-way", frame)

        frame = self.wait_for_screen("RESULTS", "results")
        # With the default table every total qualifies, so the screen names a player.
        assert frame.ink(TEXT_GOLD, *WINNER_LINE_BOX), "the results screen names no player"

    def name_typed_by_mouse(self):
        self.keys("d")
        frame = self.wait_for_screen("NAME ENTRY", "name-entry")
        assert not frame.ink(TEXT_GOLD, *NAME_TEXT_BOX), "the name is not empty at first"
        self.click(KEY_Q)
        frame = self.wait_until('"Q" typed', lambda f: f.ink(TEXT_GOLD, *NAME_TEXT_BOX))
        q_right = right_edge(frame.ink(TEXT_GOLD, *NAME_TEXT_BOX))
        self.click(KEY_A)
        frame = self.wait_until('"QA" typed', lambda f: right_edge(
            f.ink(TEXT_GOLD, *NAME_TEXT_BOX)) >= q_right + 5)
        self.keep("name-typed", frame)
        self.click(KEY_END)
        scores = self.wait_for_file('"QA" in the scores file', "scores.dat",
                                    lambda data: data[:3] == b"QA\0")
        self.check_scores_file(scores)
        # Then the review of the game: the standings, then each player's page and, where a choice
        # gave something away, a second page of their costliest choices. The record is written by
        # then, again with the name stored: a comment naming that player's seat, then one line a
        # turn, each a box recorded after the turn's first roll.
        self.wait_for_screen("FINAL STANDINGS", "review-standings")
        record = self.read_data_file("lastgame.txt").decode().split("\n")
        assert record[0].startswith("# Quindle game record") and record[-1] == "", \
            f"the game's record: {record!r}"
        assert record[1] in ("# seat 1: QA", "# seat 2: QA"), f"the game's record: {record!r}"
        assert len(record) == TURNS + 3 and all(
            line.split()[0] == str(turn % 2 + 1) and line.split()[2] == "2" and " -> box " in line
            for turn, line in enumerate(record[2:-1])), f"the game's record: {record!r}"
        self.keys("b")  # the B key continues a page, as every page says
        frame = self.wait_for_screen("HOW YOU PLAYED", "review-player-one")

        def page_of(f):
            return (frozenset(f.ink(TEXT_GOLD, *REVIEW_PLAYER_BOX)),
                    bool(f.ink(TITLE_GREEN, *REVIEW_HEADING_BOX)))

        pages = [page_of(frame)]
        while True:
            self.keys("d")
            frame = self.wait_until("the review's next page, or the setup menu after it", lambda f:
                                    screen_name(f) == "GAME SETUP" or
                                    (screen_name(f) == "HOW YOU PLAYED" and page_of(f) != pages[-1]))
            if screen_name(frame) == "GAME SETUP":
                break
            pages.append(page_of(frame))
        players = [player for player, costliest in pages if not costliest]
        assert len(players) == 2 and players[0] != players[1], f"the review's pages: {len(pages)}"
        # Name entry, results, the reviews and the game are over: the setup menu is back.
        self.keep("game-setup-after-the-game", frame)
        self.keys("s")
        self.wait_for_screen("QUINDLE")

    def check_scores_file(self, scores):
        assert len(scores) == HIGH_SCORE_ROWS * SCORE_RECORD_BYTES, f"{len(scores)} bytes of scores"
        rows = [(scores[at:at + NAME_BYTES], struct.unpack_from("<i", scores, at + NAME_BYTES)[0])
                for at in range(0, len(scores), SCORE_RECORD_BYTES)]
        name, score = rows[0]
        assert name.startswith(b"QA\0"), f"row 0 holds the name {name!r}"
        assert score > 0 and score == max(s for _, s in rows), f"row 0 holds the score {score}"
        for index, (other_name, other_score) in enumerate(rows[1:], start=1):
            assert other_name.startswith(b"ZORVANDEL\0") and other_score == 0, \
                f"row {index} holds {other_name!r} with {other_score}"
        self.winning_total = score

    def high_scores_show_the_name(self):
        self.click((100, MENU_ROW_Y["HIGHSCORES"] + 10))
        frame = self.wait_for_screen("HIGHSCORES", "highscores-with-the-name")
        name_0, score_0 = (frame.ink(TEXT_GOLD, *box) for box in high_score_row_boxes(0))
        name_1, score_1 = (frame.ink(TEXT_GOLD, *box) for box in high_score_row_boxes(1))
        fresh_name, fresh_score = self.fresh_rows[1]
        assert same_text(name_1, fresh_name) and same_text(score_1, fresh_score), \
            "row 1 no longer shows the default name and score"
        assert name_0, "row 0 shows no name"
        # "QA" in the small bold font is 17 pixels wide (one capital would be half that, three
        # half as much again); the nine capitals of "ZORVANDEL" run on to some 80.
        (left_0, right_0), (left_1, right_1) = extent(name_0), extent(name_1)
        assert abs(left_0 - left_1) <= 1 and 13 <= right_0 - left_0 <= 20 \
            and right_0 < right_1 - 30, \
            f"row 0's name ink spans x {left_0}..{right_0}, row 1's x {left_1}..{right_1}"
        # The score stands at x 250, and each further digit of the small font advances 7 pixels
        # beyond the single "0" of row 1.
        digits = len(str(self.winning_total))
        assert score_0 and abs(extent(score_0)[0] - extent(score_1)[0]) <= 1 \
            and abs(extent(score_0)[1] - extent(score_1)[1] - 7 * (digits - 1)) <= 2, \
            f"row 0's score ink spans x {extent(score_0)} for {self.winning_total}"
        self.keys("d")
        self.wait_for_screen("QUINDLE")

    def escape_quits(self):
        before = self.file_stamp("settings.dat")
        self.keys("Escape")
        try:
            status = self.game.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"the game did not end within {WAIT_SECONDS} s of Escape")
        assert status == 0, f"the game ended with status {status}: {self.game_output()}"
        assert self.file_stamp("settings.dat") != before, "the settings were not saved at exit"
        settings = self.read_data_file("settings.dat")
        assert settings == EFFECTS_OFF_SETTINGS, f"the settings at exit: {settings!r}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game", help="the built quindle executable")
    parser.add_argument("data_folder", help="the quindle/ folder to copy")
    parser.add_argument("screenshots", help="where the screenshots are kept")
    args = parser.parse_args()
    missing = [tool for tool in TOOLS if not os.access(tool, os.X_OK)]
    if missing:
        print(f"missing {', '.join(missing)}: run `make test-packages`")
        return 1
    os.makedirs(args.screenshots, exist_ok=True)
    for old in os.listdir(args.screenshots):
        if old.endswith(".png"):
            os.remove(os.path.join(args.screenshots, old))

    scenario = Scenario(os.path.abspath(args.game), os.path.abspath(args.data_folder),
                        os.path.abspath(args.screenshots))
    started = time.monotonic()
    try:
        scenario.run()
    except (AssertionError, E2EFailure):
        traceback.print_exc()
        if scenario.last_frame is not None:
            scenario.last_frame.save_png(os.path.join(args.screenshots, "FAILED.png"))
        print(f"failed after {time.monotonic() - started:.1f} s; the last capture is FAILED.png "
              f"in {args.screenshots}, the game's folder is kept in {scenario.work}")
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s; screenshots in {args.screenshots}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
