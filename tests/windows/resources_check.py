#!/usr/bin/python3
"""The Windows programs carry their resources: the manifest (per-monitor DPI
aware, long paths, UTF-8 code page), the version record (product, version and
commit) and, for velmora.exe, the emblem as its icon.

resources_check.py EXE NAME VERSION [ICON.png]

Looks for the resources' own bytes in the file: the manifest's text as it is, the
version record's strings in UTF-16, the icon's PNG data unchanged. Status 0 when
all are there, 1 naming the first one missing."""
import sys


def main():
    exe = open(sys.argv[1], "rb").read()
    name, version = sys.argv[2], sys.argv[3]
    needed = [
        ("the manifest's DPI awareness", b"<dpiAwareness"),
        ("the manifest's long paths", b"<longPathAware"),
        ("the manifest's UTF-8 code page", b">UTF-8</activeCodePage>"),
        ("the product name", "Kovra - Velmora".encode("utf-16-le")),
        ("the file name", f"{name}.exe".encode("utf-16-le")),
        ("the version and commit", f"{version} (commit ".encode("utf-16-le")),
    ]
    if len(sys.argv) > 4:
        needed.append(("the emblem as its icon", open(sys.argv[4], "rb").read()))
    for what, data in needed:
        if data not in exe:
            print(f"{name}.exe lacks {what}")
            return 1
    print(f"{name}.exe has " + ", ".join(what for what, _ in needed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
