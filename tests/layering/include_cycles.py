#!/usr/bin/env python3
"""Fails when the modules under src/ include one another in a circle.

A module is a header with its source file (geometry.h and geometry.cpp);
it uses every module whose header either file includes. A circle means
neither module can be read, tested or moved without the other.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def modules(source_root):
    """Each module's name, with the names of the project's modules it uses."""
    files = {}
    for folder, _, names in os.walk(source_root):
        for name in names:
            stem, extension = os.path.splitext(name)
            if extension in (".h", ".cpp"):
                files.setdefault(stem, []).append(os.path.join(folder, name))
    uses = {}
    for stem, paths in files.items():
        used = set()
        for path in paths:
            with open(path, encoding="utf-8") as source:
                for header in INCLUDE.findall(source.read()):
                    other = os.path.splitext(os.path.basename(header))[0]
                    if other in files and other != stem:
                        used.add(other)
        uses[stem] = sorted(used)
    return uses


def circle(uses):
    """One circle of modules, as a list from a module back to itself, or None."""
    state = {}  # absent: unseen; 1: on the current path; 2: done
    path = []

    def visit(module):
        state[module] = 1
        path.append(module)
        for other in uses[module]:
            if state.get(other) == 1:
                return path[path.index(other):] + [other]
            if other not in state:
                found = visit(other)
                if found:
                    return found
        path.pop()
        state[module] = 2
        return None

    for module in sorted(uses):
        if module not in state:
            found = visit(module)
            if found:
                return found
    return None


def main():
    source_root = sys.argv[1]
    found = circle(modules(source_root))
    if found:
        print("modules include one another in a circle: " + " -> ".join(found))
        return 1
    print(f"no circle among the modules of {source_root}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
