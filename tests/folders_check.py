#!/usr/bin/env python3
"""Fails when an include in src/ or tools/ goes against src/folders.txt: into a
folder that the including folder does not build on, directly or through others,
or when the folders themselves form a cycle. Prints each fault as
FILE:LINE: FROM -> TO."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
builds_on = {}
for text in (root / "src/folders.txt").read_text().splitlines():
    text = text.split("#")[0].strip()
    if text:
        name, _, below = text.partition(":")
        builds_on[name.strip()] = below.split()
faults = [f"src/folders.txt: {name} builds on {b}, which it does not list"
          for name, below in builds_on.items() for b in below if b not in builds_on]
if faults:
    sys.exit("\n".join(faults))

# Everything a folder may include: what it builds on, and all they build on.
reach = {}


def reachable(name, path=()):
    if name in path:
        sys.exit("src/folders.txt has a cycle: " + " -> ".join(path + (name,)))
    if name not in reach:
        found = set()
        for b in builds_on[name]:
            found |= {b} | reachable(b, path + (name,))
        reach[name] = found
    return reach[name]


for name in builds_on:
    reachable(name)


def folder_of(path):
    """The deepest folder of src/folders.txt that holds path."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in builds_on:
            return name
    return None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
sources = list((root / "src").rglob("*")) + list((root / "tools").rglob("*"))
for path in sorted(p for p in sources if p.suffix in (".h", ".cpp", ".c")):
    relative = path.relative_to(root).as_posix()
    own = folder_of(relative.removeprefix("src/"))
    if own is None:
        faults.append(f"{relative}: in no folder of src/folders.txt")
        continue
    for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = include.match(text)
        target = folder_of(match.group(1)) if match else None
        if target is not None and target != own and target not in reach[own]:
            faults.append(f"{relative}:{number}: {own} -> {target}")

for fault in faults:
    print(fault)
print(f"{len(faults)} faults against src/folders.txt" if faults else "the includes keep src/folders.txt")
sys.exit(1 if faults else 0)
