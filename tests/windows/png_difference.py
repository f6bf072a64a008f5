#!/usr/bin/python3
"""Prints how two 8-bit RGB or RGBA PNG files differ: size, pixels that differ,
the largest difference of one channel and where it is. Exit status 0 when the
pictures are the same, 1 when they differ, 2 when one cannot be read."""
import struct
import sys
import zlib


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                row[x] = (row[x] + near) & 255
        rows.append(bytes(b for i, b in enumerate(row) if i % channels < 3))
        previous = row
    return width, height, rows


def main():
    try:
        a, b = load(sys.argv[1]), load(sys.argv[2])
    except (OSError, ValueError, zlib.error) as error:
        print(error)
        return 2
    if a[:2] != b[:2]:
        print(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1
    width, height = a[:2]
    differing, largest, where = 0, 0, None
    for y in range(height):
        for x in range(width):
            pa, pb = a[2][y][3 * x:3 * x + 3], b[2][y][3 * x:3 * x + 3]
            if pa != pb:
                differing += 1
                step = max(abs(p - q) for p, q in zip(pa, pb))
                if step > largest:
                    largest, where = step, (x, y)
    if differing == 0:
        print(f"identical {width}x{height} pictures")
        return 0
    print(f"{differing} of {width * height} pixels differ; largest difference {largest} "
          f"of 255 at ({where[0]}, {where[1]})")
    return 1


sys.exit(main())
