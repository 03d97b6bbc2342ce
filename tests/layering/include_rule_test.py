#!/usr/bin/env python3
"""The include rule's own check: on a copy of the code, each arrow off the map, each include of
SDL or of a folder by the engine, each circle and each drawing call past the drawing layer is
caught and named by file and line.

Usage: include_rule_test.py <repository root>.
"""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import include_rule  # noqa: E402

ROOT = None


class IncludeRuleTest(unittest.TestCase):
    def setUp(self):
        """A fresh copy of the code folders' sources in self.root."""
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.root = Path(work.name)
        for folder, _, _ in include_rule.FOLDER_ARROWS:
            (self.root / folder).mkdir(parents=True, exist_ok=True)
            for path in (ROOT / folder).glob("*.[ch]*"):
                shutil.copy(path, self.root / folder)

    def include(self, name, line):
        """Adds the line at the end of the file; returns "name:line number"."""
        path = self.root / name
        text = path.read_text(encoding="utf-8")
        path.write_text(text + line + "\n", encoding="utf-8")
        return f"{name}:{len(text.splitlines()) + 1}:"

    def test_the_copied_code_is_on_the_map(self):
        self.assertEqual(include_rule.check(self.root), [])

    def test_each_breach_is_named_by_file_and_line(self):
        cases = (
            ("music/settings.cpp", '#include "game/game_state.h"', "music/ may include shell/, not game/"),
            ("shell/random.cpp", '#include "music/settings.h"', "shell/ may include no other folder"),
            ("game/engine/advice.cpp", "#include <SDL.h>", "the engine includes only the standard library"),
            ("game/engine/advice.cpp", '#include "game/game_state.h"', "game/engine/ may include no other"),
            ("screens/page.cpp", '#include "screens/pause_menu.h"', "screens/pause_menu is a screen"),
            ("game/dice.cpp", '#include "tests/harness/harness.h"', "no file of the code folders"),
            ("game/best_move.cpp", "void f() { SDL_FillRect(screen, nullptr, 0); }", "calls SDL_FillRect: draw through"),
            ("music/media_scan.cpp", "void f() { SDL_Flip(screen); }", "calls SDL_Flip: draw through"),
        )
        for name, line, why in cases:
            with self.subTest(line=line):
                self.setUp()
                where = self.include(name, line)
                breaches = include_rule.check(self.root)
                self.assertEqual(len(breaches), 1, breaches)
                self.assertTrue(breaches[0].startswith(where), breaches)
                self.assertIn(why, breaches[0])

    def test_a_circle_is_named_with_the_includes_that_make_it(self):
        where = self.include("music/track_playback.cpp", '#include "music/player_overlay.h"')
        breaches = include_rule.check(self.root)
        self.assertEqual(len(breaches), 1, breaches)
        self.assertIn("a circle of files: music/player_overlay -> music/track_playback -> music/player_overlay",
                      breaches[0])
        self.assertIn(where[:-1] + " includes music/player_overlay", breaches[0])

    def test_a_named_arrow_no_include_makes_is_taken_off(self):
        path = self.root / "game/turn_controller.cpp"
        path.write_text(path.read_text(encoding="utf-8").replace('#include "screens/pause_menu.h"\n', ""),
                        encoding="utf-8")
        self.assertEqual(include_rule.check(self.root),
                         ["game/turn_controller -> screens/pause_menu is on the map, but no include of "
                          "game/turn_controller makes it: take it off"])


if __name__ == "__main__":
    ROOT = Path(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=1)
