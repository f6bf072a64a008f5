#!/usr/bin/python3
"""Where the sound stood when the live show ended, from a recording of it.

heard_end.py RECORDING.raw RENDER.wav

The show ends when its picture reaches the end (111.5 s); its sound fades to
silence over the last 2 s and stops when the show closes it. The last stretch
of the recording that is the render's own (before the fade) anchors the
recording in song time; the recorded sound after it, less any silence the
server inserted (runs of at least 64 silent frames), says how far the song had
been heard at the end. Prints that song time in seconds; status 1 when the
recording holds no stretch of the render."""
import sys

FRAME = 4
RATE = 44100
KEY_FRAMES = 64
FADE_START = 4828950  # the first faded frame
SEARCH_FROM = FADE_START - 15 * RATE


def main():
    recording = open(sys.argv[1], "rb").read()
    render = open(sys.argv[2], "rb").read()[44:]
    frames = len(recording) // FRAME
    silent = b"\0" * FRAME

    def rec(i):
        return recording[i * FRAME:(i + 1) * FRAME]

    last = frames - 1
    while last >= 0 and rec(last) == silent:
        last -= 1
    # Walk back from the end to the last key of sound found before the fade.
    i = last - KEY_FRAMES
    anchor = None
    while i >= 0 and anchor is None:
        key = recording[i * FRAME:(i + KEY_FRAMES) * FRAME]
        if silent not in [key[k:k + FRAME] for k in range(0, len(key), FRAME)]:
            at = render.find(key, SEARCH_FROM * FRAME, FADE_START * FRAME)
            while at >= 0 and at % FRAME:
                at = render.find(key, at + 1, FADE_START * FRAME)
            if at >= 0:
                anchor = (i, at // FRAME)
        i -= KEY_FRAMES // 2
    if anchor is None:
        print("no stretch of the render before the fade is in the recording")
        return 1
    i, j = anchor
    heard = j
    run = 0
    for k in range(i, last + 1):
        if rec(k) == silent:
            run += 1
            continue
        # Short silent runs are the song's own quiet frames; long ones, a gap.
        heard += 1 + (run if run < KEY_FRAMES else 0)
        run = 0
    print(f"{heard / RATE:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
