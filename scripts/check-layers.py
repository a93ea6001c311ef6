#!/usr/bin/env python3
"""Checks that every folder includes only its own headers and those of folders
below it in scripts/layers.txt, which rules out include cycles of any length,
and that no folder defines what only folders below it declare: a class's
members (`Class::member` bodies, its runtime-class and message-map records)
and free functions declared in a header below are defined in that folder or
under it, so a call from below never lands in code above.

Includes are resolved the way the build's include paths find them: a quoted
name beside the including file first, then any project file whose path ends
with the name. A name that matches no project file is a system or library
header and is skipped. When a name matches files in several folders, the
include passes if any of them is allowed (the build picks one by its include
path, which this check does not read).

Definitions are found textually: comments, strings and preprocessor lines
are dropped, and only statements outside any function or class body count
(named namespaces are looked through; anonymous ones and `static` functions
are file-local and skipped). A definition passes when a header of its own
folder, or of one above it, declares the name too.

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


COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
PREPROCESSOR = re.compile(r"^[ \t]*#.*?(?<!\\)$", re.M | re.S)
CLASS_BODY = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{]*)?$")
FUNCTION_HEAD = re.compile(r"(?:^|[\s*&>:])(~?\w+(?:::~?\w+)*)\s*\((?:[^()]|\([^()]*\))*\)[^()=]*$")
CLASS_RECORD = re.compile(r"\b(?:IMPLEMENT_\w+|BEGIN_MESSAGE_MAP)\s*\(\s*(\w+)")
NOT_A_FUNCTION = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignas", "static_assert",
                  "operator", "catch"}


def code_only(text):
    text = COMMENT_OR_TEXT.sub(lambda m: " " if m.group(0)[0] in "/" else '""', text)
    return PREPROCESSOR.sub("", text)


def top_level_statements(text):
    """Yields (namespace, head, ends_with_brace) for statements outside function
    and class bodies; named namespaces and extern "C" blocks are looked through."""
    head, depth, scopes = [], 0, []
    for token in re.split(r"([;{}])", code_only(text)):
        named = [scope for scope in scopes if scope not in ("open", "body")]
        namespace = "".join(scope + "::" for scope in named if scope != "anonymous")
        if token == "{":
            statement = " ".join("".join(head).split())
            opening = re.search(r'(?:^|\s)(?:namespace(?:\s+([\w:]+))?|extern\s*"")\s*$', statement) if depth == 0 else None
            if opening and statement.rstrip().endswith("namespace"):
                scopes.append("anonymous")
            elif opening:
                scopes.append(opening.group(1) or "open")
            else:
                if depth == 0 and "anonymous" not in scopes:
                    yield namespace, statement, True
                depth += 1
                scopes.append("body")
            head = []
        elif token == "}":
            if scopes and scopes.pop() == "body":
                depth -= 1
            head = []
        elif token == ";":
            if depth == 0 and "anonymous" not in scopes:
                yield namespace, " ".join("".join(head).split()), False
            head = []
        elif depth == 0:
            head.append(token)


def function_name(statement):
    """The (possibly qualified) function a declaration or definition names, or None."""
    statement = re.sub(r"\s*(?:const|noexcept|override|final|=\s*\w+|->[^()]*)*\s*$", "", statement)
    statement = re.sub(r"\)\s*:\s*[^()]*\(.*$", ")", statement)  # a constructor's initialiser list
    match = FUNCTION_HEAD.search(statement)
    if not match or re.match(r"\s*(?:typedef|using|friend)\b", statement):
        return None
    name = match.group(1)
    before = statement[: match.start(1)]
    if "=" in before or "(" in before or name.split("::")[-1].lstrip("~") in NOT_A_FUNCTION or name.isupper():
        return None
    return name


class Declarations:
    """The classes and free functions each folder's headers declare."""

    def __init__(self, root, layers, files):
        self.classes = defaultdict(set)
        self.functions = defaultdict(set)
        for f in files:
            folder = layers.folder_of(f)
            if folder is None or not f.endswith((".h", ".hpp")):
                continue
            for namespace, statement, opens in top_level_statements("\n".join(read_lines(os.path.join(root, f)))):
                class_match = CLASS_BODY.search(statement) if opens else None
                if class_match:
                    self.classes[namespace + class_match.group(1)].add(folder)
                    continue
                name = function_name(statement)
                if name and "::" not in name and not re.match(r"\s*static\b", statement):
                    self.functions[namespace + name].add(folder)


def definitions(text, declared):
    """(kind, name) for every class member or free function the file defines,
    names with their namespace."""
    for namespace, statement, opens in top_level_statements(text):
        for record in CLASS_RECORD.finditer(statement):
            yield "class", namespace + record.group(1)
        if not opens or re.match(r"\s*(?:static|class|struct|union|enum|namespace)\b", statement):
            continue
        name = function_name(statement)
        if not name:
            continue
        qualifier = namespace + name.lstrip(":").rpartition("::")[0]
        if "::" in name and qualifier in declared.classes:
            yield "class", qualifier
        else:
            yield "function", namespace + name.lstrip(":")


def downward_definitions(root, layers, files, declared):
    found = set()
    for f in files:
        folder = layers.folder_of(f)
        if folder is None:
            continue
        for kind, name in definitions("\n".join(read_lines(os.path.join(root, f))), declared):
            declaring = (declared.classes if kind == "class" else declared.functions).get(name)
            if declaring and all(not layers.allows(d, folder) or d == folder for d in declaring) \
                    and folder not in declaring:
                below = sorted(declaring, key=layers.rank.get)[-1]
                found.add(f"{f}: defines {name}, which only {below} and folders below it declare")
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
    files = project_files(root)
    problems += sorted(downward_definitions(root, layers, files, Declarations(root, layers, files)))
    problems += readme_order_problems(root, folders)
    for problem in problems:
        print(problem)
    print("every folder includes and defines only what folders below it allow" if not problems else f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
