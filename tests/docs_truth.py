#!/usr/bin/env python3
"""What the docs say about the tree, held against the tree itself:
every folder of src/ appears in docs/development.md's layout and every path the
layout names exists; every res/ file the game's code names is listed in the
README's Files section; the sizes the docs quote for assets are the files'.
Usage: docs_truth.py <repo-dir>"""
import os
import re
import struct
import sys

repo = sys.argv[1]
fails = 0


def check(what, ok):
    global fails
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        fails += 1


def read(path):
    with open(os.path.join(repo, path), encoding="utf-8") as f:
        return f.read()


def section(text, heading):
    """The lines under a '## heading' up to the next heading of that level."""
    m = re.search(r"^##+ " + re.escape(heading) + r"\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    return m.group(1) if m else ""


# The layout: each folder below src/ by its own name (`world/`, `win32/`,
# `src/libs/osfile/`), and each backticked file or folder name found in the tree.
layout = section(read("docs/development.md"), "Layout")
named = set(re.findall(r"`([^`\s]+)`", layout))
names_in_tree = set()
for root, dirs, files in os.walk(os.path.join(repo, "src")):
    rel = os.path.relpath(root, repo)
    names_in_tree.update(files)
    for d in dirs:
        path = os.path.join(rel, d)
        names_in_tree.add(d + "/")
        short = {d + "/", path + "/", os.path.relpath(path, "src") + "/"}
        check(f"the layout names the folder {path}/", any(s in layout for s in short))


def exists(name):
    if name.endswith("*") and "/" not in name:  # a module by its stem: replayfile.*
        return any(n.startswith(name[:-1]) for n in names_in_tree)
    if "*" in name or "/" in name.rstrip("/"):  # a path from the top: src/term.*
        base = name.rstrip("/")
        if "*" in base:
            folder, stem = os.path.split(base)
            stem = stem.split("*")[0]
            return any(f.startswith(stem) for f in os.listdir(os.path.join(repo, folder)))
        return os.path.exists(os.path.join(repo, base)) or os.path.basename(base) + (
            "/" if name.endswith("/") else "") in names_in_tree
    return name in names_in_tree or os.path.exists(os.path.join(repo, name))


for name in sorted(named):
    looks_like_path = name.endswith("/") or re.search(r"\.(cpp|h|js|cmake|md|\*)$", name)
    if looks_like_path:
        check(f"{name}, named in the layout, exists", exists(name))

# A platform's file named in the layout has its sibling for the other platform
# named beside it (osfile_posix.cpp and osfile_windows.cpp).
for name in sorted(named):
    m = re.fullmatch(r"(\w+)_(posix|windows)\.cpp", name)
    if m:
        other = m.group(1) + ("_windows.cpp" if m.group(2) == "posix" else "_posix.cpp")
        if other in names_in_tree:
            check(f"the layout names {other} beside {name}", other in named)

# Every res/ file named in the game's code is in the README's list of files read
# ("tilesheetl1.png to tilesheetl4.png" covers the numbers between).
readme = read("README.md")
files = section(readme, "Files")
listed = set(re.findall(r"[A-Za-z0-9_.-]+\.[a-z]{2,4}", files))
for stem, a, ext, b in re.findall(r"(\w+?)(\d+)\.(\w+)`? to `?\1(\d+)\.\3", files):
    listed.update(f"{stem}{n}.{ext}" for n in range(int(a), int(b) + 1))
opened = set()
for root, _, names in os.walk(os.path.join(repo, "src", "game")):
    for n in names:
        with open(os.path.join(root, n), encoding="utf-8") as f:
            for path in re.findall(r'"res/([^" %]+\.[a-z]{2,4})"', f.read()):
                opened.add(os.path.basename(path))
check("the code names some res/ files", len(opened) > 5)
for name in sorted(opened):
    check(f"res/.../{name}, opened by the game, is listed in the README", name in listed)


# Sizes the docs quote, against the files they describe
def png_size(path):
    with open(os.path.join(repo, path), "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


docs = readme + "".join(read(os.path.join("docs", n)) for n in os.listdir(os.path.join(repo, "docs"))
                        if n.endswith(".md"))
quoted = [  # (what the text says, the file it describes)
    (r"(\d+) x (\d+) panorama", "res/images/sky.png"),
    (r"a (\d+) x (\d+) map of tiles", "res/images/coolworld.png"),
]
for pattern, path in quoted:
    found = re.findall(pattern, docs)
    check(f"the docs quote the size of {path}", len(found) > 0)
    for w, h in found:
        check(f"{path} is {w} x {h} as the docs say", png_size(path) == (int(w), int(h)))

sys.exit(1 if fails else 0)
