#!/usr/bin/env python3
"""The map of the program's code, and the check of every include against it.

The code folders lie in layers: a folder includes its own files and the folders its arrow names
(FOLDER_ARROWS), never one above it. The exact engine (game/engine) is the floor: it includes
itself, the standard library and zlib only, so that it builds without SDL for the game and for
quindle-advisor alike. shell/ is the ground floor too, but for its top files (SHELL_TOP), which start
the program, open its first screens and end the run, and so may include every folder.

A screen is a file whose header declares a `void run...(` function: it owns a loop and draws.
Screens open one another by calling that function, and every include of a screen's header is an
arrow on NAMED_ARROWS, which is how the screens nest; the same list names the arrows that cross the
layers the other way. No files may include one another in a circle, inside a folder or across. And
only the drawing layer's files call SDL's drawing (DRAWING_UNITS): every other file draws through
shell/draw.h.

Usage:
  include_rule.py ROOT        checks every include under ROOT; prints each breach as FILE:LINE:
                              and exits 1 when there is one (the README's map is checked too)
  include_rule.py --map       prints the map as the README's "Where things are" shows it
"""
import re
import sys
from pathlib import Path

# Each folder and the folders it may include besides itself, from the floor up.
FOLDER_ARROWS = (
    ("game/engine", (), "the standard library and zlib only"),
    ("shell", (), "the ground floor: input, drawing, pacing, files, start-up's pieces"),
    ("music", ("shell",), "the music player's services and the options menu"),
    ("game", ("game/engine", "shell", "music"), "the game in progress and its screens"),
    ("screens", ("game", "shell", "music"), "the end-of-game and info screens, the pause menu"),
    ("tools", ("game/engine",), "quindle-advisor: the engine on the command line"),
)

# The top of the program in shell/: they may include every folder.
SHELL_TOP = ("main", "program", "command_line", "startup", "launcher", "main_menu")

# (from, to, why): every include of a screen's header, and the arrows against the layers.
NAMED_ARROWS = (
    ("shell/program", "shell/main_menu", "the program runs the main menu"),
    ("shell/startup", "music/media_scan", "the first start's media scan and its screens"),
    ("shell/main_menu", "game/game_setup", "GAME"),
    ("shell/main_menu", "screens/info_screens", "HIGHSCORES, HELP, CREDITS"),
    ("shell/main_menu", "music/options_menu", "OPTIONS"),
    ("game/game_setup", "game/game_loop", "START"),
    ("game/game_loop", "screens/results_screen", "the end of every game"),
    ("game/game_loop", "screens/review_screen", "each player's review, after the results"),
    ("game/turn_controller", "screens/pause_menu", "START, X or the pause button"),
    ("game/computer_turn", "screens/pause_menu", "START, X or the pause button in a computer's turn"),
    ("screens/pause_menu", "music/options_menu", "OPTIONS"),
    ("screens/results_screen", "screens/page", "the results are a page"),
    ("screens/results_screen", "screens/name_entry", "a total that enters the high-score table"),
    ("screens/review_screen", "screens/page", "each player's review is a page"),
    ("screens/info_screens", "screens/page", "each info screen is a page"),
    ("music/options_menu", "music/media_scan", "RESCAN PLAYLIST and its screens"),
    ("music/options_menu", "screens/high_score_table", "RESET HIGHSCORES (against the layers)"),
)

# Screens without a run function of their own: the media scan draws its screens as it walks.
SCAN_SCREENS = ("music/media_scan",)

# What the engine may include besides itself: the C++17 standard library and zlib.
ENGINE_SYSTEM_HEADERS = frozenset(
    """algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
    climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef cstdint
    cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem
    forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
    iterator limits list locale map memory memory_resource mutex new numeric optional ostream queue
    random ratio regex scoped_allocator set shared_mutex sstream stack stdexcept streambuf string
    string_view system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
    utility valarray variant vector zlib.h""".split()
)

# Drawing onto a surface goes through shell/draw.h, which records what a frame draws on the screen
# and composes it (shell/still_layer): a pixel put there past it is lost when the frame is composed.
# Only the drawing layer's own files call SDL's and SDL_ttf's drawing, and for the display itself the
# desktop window, which hands frames over, and the loader, which shows the splash before any frame.
DRAWING_CALL = re.compile(r"\b(SDL_FillRect|SDL_BlitSurface|SDL_UpperBlit|SDL_LowerBlit|SDL_SoftStretch|"
                          r"SDL_Flip|SDL_UpdateRects?|TTF_Render\w*)\s*\(")
DRAWING_UNITS = ("shell/draw", "shell/still_layer", "shell/rendered_texts", "shell/desktop_window", "shell/assets")

ENGINE = "game/engine"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SCREEN_ENTRY = re.compile(r"^\s*void\s+run[A-Z]\w*\s*\(", re.MULTILINE)


def folder_of(unit):
    return unit.rsplit("/", 1)[0]


def source_files(root):
    for folder, _, _ in FOLDER_ARROWS:
        for path in sorted((root / folder).glob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path


def read_includes(root):
    """(file, line number, unit, "<" or '"', included name) for every include of the code."""
    for path in source_files(root):
        name = path.relative_to(root).as_posix()
        unit = name.rsplit(".", 1)[0]
        for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(text)
            if match:
                yield name, number, unit, match.group(1), match.group(2)


def screens(root):
    """The units whose header declares a screen's run function, and the scan's screens."""
    found = set(SCAN_SCREENS)
    for path in source_files(root):
        if path.suffix == ".h" and SCREEN_ENTRY.search(path.read_text(encoding="utf-8")):
            found.add(path.relative_to(root).with_suffix("").as_posix())
    return found


def arrow_breach(unit, target, screen_units):
    """Why an include of `target` by `unit` is not on the map, or None when it is."""
    named = {(frm, to) for frm, to, _ in NAMED_ARROWS}
    if (unit, target) in named:
        return None
    if target in screen_units:
        return f"{target} is a screen: an include of it must be on the named arrows"
    source, destination = folder_of(unit), folder_of(target)
    if source == destination:
        return None
    arrows = {folder: allowed for folder, allowed, _ in FOLDER_ARROWS}
    if source == "shell" and unit.split("/")[-1] in SHELL_TOP and destination in arrows:
        return None
    if destination in arrows.get(source, ()):
        return None
    allowed = ", ".join(f"{folder}/" for folder in arrows.get(source, ())) or "no other folder"
    return f"{source}/ may include {allowed}, not {destination}/"


def check(root):
    """Every breach of the map, as "FILE:LINE: what"."""
    screen_units = screens(root)
    units = {path.relative_to(root).with_suffix("").as_posix() for path in source_files(root)}
    graph, where, breaches = {}, {}, []
    for name, number, unit, kind, included in read_includes(root):
        if kind == "<":
            if folder_of(unit) == ENGINE and included not in ENGINE_SYSTEM_HEADERS:
                breaches.append(f"{name}:{number}: includes <{included}>: the engine includes only "
                                "the standard library, zlib and itself")
            continue
        target = included.rsplit(".", 1)[0]
        if target == unit:
            continue
        if target not in units:
            breaches.append(f"{name}:{number}: includes \"{included}\", which is no file of the code folders")
            continue
        why = arrow_breach(unit, target, screen_units)
        if why is not None:
            breaches.append(f"{name}:{number}: includes \"{included}\", which is not on the map: {why}")
        graph.setdefault(unit, set()).add(target)
        where.setdefault((unit, target), f"{name}:{number}")
    for path in source_files(root):
        name = path.relative_to(root).as_posix()
        if name.rsplit(".", 1)[0] in DRAWING_UNITS:
            continue
        for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = DRAWING_CALL.search(text.split("//", 1)[0])
            if match:
                breaches.append(f"{name}:{number}: calls {match.group(1)}: draw through shell/draw.h, which "
                                "composes the screen's frames")
    for frm, to, _ in NAMED_ARROWS:
        if to not in graph.get(frm, ()):
            breaches.append(f"{frm} -> {to} is on the map, but no include of {frm} makes it: take it off")
    for circle in circles(graph):
        arrows = ", ".join(f"{where[(a, b)]} includes {b}" for a, b in zip(circle, circle[1:]))
        breaches.append(f"a circle of files: {' -> '.join(circle)} ({arrows})")
    return breaches


def circles(graph):
    """One circle through each strongly connected group of units (Tarjan), as a closed path."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for target in sorted(graph.get(unit, ())):
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(path_back(graph, min(group), group))

    sys.setrecursionlimit(10000)
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def path_back(graph, start, group):
    """The shortest path from start back to itself within the group (breadth first)."""
    previous, frontier = {}, [start]
    while frontier:
        following = []
        for unit in frontier:
            for target in sorted(graph.get(unit, ())):
                if target == start:
                    path = [start]
                    while unit != start:
                        path.append(unit)
                        unit = previous[unit]
                    return [start] + path[1:][::-1] + [start]
                if target in group and target not in previous:
                    previous[target] = unit
                    following.append(target)
        frontier = following
    return [start, start]


def map_text():
    """The map as the README shows it, between its fences."""
    width = max(len(folder) for folder, _, _ in FOLDER_ARROWS)
    lines = ["```", "Folders, from the floor up; each includes itself and what its arrow names:", ""]
    for folder, allowed, holds in FOLDER_ARROWS:
        lines.append(f"  {folder:<{width}}  -> {', '.join(allowed) or '-':<26} {holds}")
    lines += ["", f"  shell's top ({', '.join(SHELL_TOP)}) -> every folder", "",
              "Screens open screens (and the one arrow against the layers):", ""]
    width = max(len(frm) for frm, _, _ in NAMED_ARROWS)
    target_width = max(len(to) for _, to, _ in NAMED_ARROWS)
    for frm, to, why in NAMED_ARROWS:
        lines.append(f"  {frm:<{width}}  -> {to:<{target_width}}  {why}")
    lines.append("```")
    return "\n".join(lines) + "\n"


def main():
    if sys.argv[1:] == ["--map"]:
        sys.stdout.write(map_text())
        return 0
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.stderr.write("usage: include_rule.py SOURCE_ROOT   check every include against the map\n"
                         "       include_rule.py --map         print the map the README shows\n")
        return 2
    root = Path(sys.argv[1])
    breaches = check(root)
    readme = (root / "README.md").read_text(encoding="utf-8")
    if map_text() not in readme:
        breaches.append("README.md: its map under \"Where things are\" is not this test's: paste the "
                        "output of tests/layering/include_rule.py --map")
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
