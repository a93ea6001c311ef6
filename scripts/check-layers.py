#!/usr/bin/env python3
"""Checks that every folder includes only its own headers and those of folders
below it in scripts/layers.txt, which rules out include cycles of any length.

Includes are resolved the way the build's include paths find them: a quoted
name beside the including file first, then any project file whose path ends
with the name. A name that matches no project file is a system or library
header and is skipped. When a name matches files in several folders, the
include passes if any of them is allowed (the build picks one by its include
path, which this check does not read).

The README's layout table must list the folders in the same order.

Usage: check-layers.py [SOURCE_ROOT]
"""
import os
import re
import sys
from collections import defaultdict

SOURCE_FOLDERS = ("platform", "common", "commlet", "formix", "quillon", "tools")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
README_ROW = re.compile(r"^\|\s*`([^`]+?)/?`\s*\|")


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]


def read_list(path):
    return [line.strip() for line in read_lines(path) if line.strip() and not line.lstrip().startswith("#")]


def project_files(root):
    files = []
    for top in SOURCE_FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            files += [os.path.relpath(os.path.join(folder, n), root) for n in names if n.endswith(SOURCE_SUFFIXES)]
    return sorted(files)


class Layers:
    def __init__(self, folders):
        self.rank = {folder: i for i, folder in enumerate(folders)}

    def folder_of(self, path):
        """The deepest listed folder holding the file, or None."""
        parts = path.split("/")[:-1]
        while parts:
            folder = "/".join(parts)
            if folder in self.rank:
                return folder
            parts.pop()
        return None

    def allows(self, from_folder, to_folder):
        return self.rank[to_folder] <= self.rank[from_folder]


def resolve(including, name, quoted, file_set, by_basename):
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in file_set:
            return [beside]
    return [f for f in by_basename.get(os.path.basename(name), ()) if f == name or f.endswith("/" + name)]


def upward_includes(root, layers, files, problems):
    file_set = set(files)
    by_basename = defaultdict(list)
    for f in files:
        by_basename[os.path.basename(f)].append(f)
    found = set()
    for f in files:
        folder = layers.folder_of(f)
        if folder is None:
            problems.append(f"{f}: its folder is not in scripts/layers.txt")
            continue
        for line in read_lines(os.path.join(root, f)):
            match = INCLUDE.match(line)
            if not match:
                continue
            targets = resolve(f, match.group(2), match.group(1) == '"', file_set, by_basename)
            target_folders = [layers.folder_of(t) for t in targets]
            if not targets or any(t is None or layers.allows(folder, t) for t in target_folders):
                continue
            found.add(f"{f} -> {targets[0]}")
    return found


def readme_order_problems(root, folders):
    listed = []
    for line in read_lines(os.path.join(root, "README.md")):
        match = README_ROW.match(line)
        if match and match.group(1) in folders and match.group(1) not in listed:
            listed.append(match.group(1))
    if listed != folders:
        return ["README.md: the layout table must list the folders of scripts/layers.txt in its order:\n    "
                + "\n    ".join(folders)]
    return []


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    folders = read_list(os.path.join(root, "scripts", "layers.txt"))
    layers = Layers(folders)
    problems = []
    found = upward_includes(root, layers, project_files(root), problems)
    problems += [f"{entry}: includes a folder that is not below it" for entry in sorted(found)]
    problems += readme_order_problems(root, folders)
    for problem in problems:
        print(problem)
    print("every folder includes only folders below it" if not problems else f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
