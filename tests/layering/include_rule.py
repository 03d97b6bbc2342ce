#!/usr/bin/env python3
"""The include rule of the code folders, checked on the sources.

shell/ is the bottom of the program: only its top files (program, command_line, startup,
main_menu, launcher) may include the other folders. And no two source files in different folders
may depend on each other in a circle, through their own headers' includes.

Usage: include_rule.py <repository root>. Prints every breach and exits 1 when there is one.
"""
import re
import sys
from pathlib import Path

CODE_FOLDERS = ("shell", "game", "screens", "music")
SHELL_TOP = {"program", "command_line", "startup", "main_menu", "launcher"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(root):
    """Every unit (folder/name) with the units its .h and .cpp include."""
    found = {}
    for folder in CODE_FOLDERS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = f"{folder}/{path.stem}"
            included = found.setdefault(unit, set())
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = str(Path(name).with_suffix(""))
                if target != unit and target.split("/")[0] in CODE_FOLDERS:
                    included.add(target)
    return found


def shell_breaches(graph):
    for unit, included in sorted(graph.items()):
        folder, name = unit.split("/")
        if folder != "shell" or name in SHELL_TOP:
            continue
        for target in sorted(included):
            if not target.startswith("shell/"):
                yield f"{unit} includes {target}: only {', '.join(sorted(SHELL_TOP))} in shell/ may"


def circles(graph):
    """The strongly connected groups of units that span more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for target in graph.get(unit, ()):
            if target not in graph:
                continue
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len({member.split("/")[0] for member in group}) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return groups


def main():
    root = Path(sys.argv[1])
    graph = units(root)
    breaches = list(shell_breaches(graph))
    breaches += [f"a circle across folders: {' -> '.join(group)}" for group in circles(graph)]
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
