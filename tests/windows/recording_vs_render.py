#!/usr/bin/python3
"""Compares what a sound server recorded with the WAV the program renders.

recording_vs_render.py RECORDING.raw RENDER.wav

The recording (raw 44100 Hz 16-bit stereo) starts and ends anywhere. It is
aligned on its first sound, then walked frame by frame beside the render. Two
things may come between them that are the sound server's and not the
program's, and each is counted and reported: silent frames the render does not
have (the server ran dry and played silence, an underrun), and render frames
the recording skips (the server dropped them). The last half second after the
show ended (Escape stops the ring wherever it stands) is not compared. Any recorded frame with sound
that is not the render's next one fails the check. Exit status 0 when every
recorded frame with sound is the render's and at least two seconds were
compared, 1 otherwise."""
import sys

FRAME = 4
KEY_FRAMES = 64
RATE = 44100
# How far ahead in the render a lost stretch is looked for.
RESYNC_FRAMES = RATE


def main():
    recording = open(sys.argv[1], "rb").read()
    render = open(sys.argv[2], "rb").read()[44:]
    rec_frames = len(recording) // FRAME
    ren_frames = len(render) // FRAME
    silent = b"\0" * FRAME

    def rec(i):
        return recording[i * FRAME:(i + 1) * FRAME]

    def ren(j):
        return render[j * FRAME:(j + 1) * FRAME]

    # The recorded frames from i up to the next silent one or KEY_FRAMES, found
    # in the render between j_from and j_to: between underruns the recording
    # may hold only a few frames of sound in a row.
    def find(i, j_from, j_to):
        length = 0
        while length < KEY_FRAMES and i + length < rec_frames and rec(i + length) != silent:
            length += 1
        key = recording[i * FRAME:(i + length) * FRAME]
        at = render.find(key, j_from * FRAME, (j_to + KEY_FRAMES) * FRAME)
        while at >= 0 and at % FRAME:
            at = render.find(key, at + 1, (j_to + KEY_FRAMES) * FRAME)
        return -1 if at < 0 else at // FRAME

    i = 0
    while i < rec_frames and rec(i) == silent:
        i += 1
    if i + KEY_FRAMES > rec_frames:
        print("the recording holds no sound")
        return 1
    j = find(i, 0, ren_frames)
    if j < 0:
        print(f"the recording's first sound (frame {i}) is nowhere in the render")
        return 1
    print(f"recorded frame {i} is rendered frame {j}")
    equal = silent_frames = underruns = dropped = drops = 0
    in_gap = False
    while i < rec_frames and j < ren_frames:
        a = rec(i)
        if a == ren(j):
            equal += 1
            i += 1
            j += 1
            in_gap = False
            continue
        if a == silent:
            silent_frames += 1
            underruns += 0 if in_gap else 1
            in_gap = True
            i += 1
            continue
        in_gap = False
        k = find(i, j, min(j + RESYNC_FRAMES, ren_frames))
        if k < 0 and i > rec_frames - RATE // 2:
            # Escape stops the ring wherever it is: the server's last period may
            # hold what the ring held before (a ring earlier) or nothing.
            print(f"the recording's last {rec_frames - i} frames follow the show's end")
            break
        if k < 0:
            print(f"recorded frame {i} ({i / RATE:.3f} s into the recording) is not rendered "
                  f"frame {j} nor any of the second after it")
            return 1
        dropped += k - j
        drops += 1
        j = k
    print(f"{equal} recorded frames ({equal / RATE:.2f} s) equal to the render; "
          f"{underruns} underruns inserted {silent_frames} silent frames; "
          f"{drops} times {dropped} rendered frames were not recorded")
    if equal < 2 * RATE:
        print("fewer than two seconds of sound were compared")
        return 1
    return 0


sys.exit(main())
