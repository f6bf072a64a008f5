"""Heard and seen times of the clicks from what scripts/measure-av-offset
recorded: ffmpeg's per-chunk audio peak (dBFS, 1 ms chunks) and per-frame
picture brightness (mean luma), each with wall-clock times. Prints every
click's offset (seen minus heard, ms) and their median and spread."""
import statistics
import sys

HEARD_DB = -30.0  # a click starts where the peak first reaches this
QUIET_S = 0.3     # after at least this long below it
DARK_Y = 17.0     # mean luma of the dark graveyard is 16 (black)
DARK_S = 0.2      # a flash starts after at least this long dark


def series(path, key):
    """(time, value) pairs from ffmpeg's metadata print filter output."""
    points, time = [], None
    with open(path) as lines:
        for line in lines:
            if line.startswith("frame:"):
                time = float(line.split("pts_time:")[1].split()[0])
            elif line.startswith(key + "="):
                value = line.split("=", 1)[1].strip()
                points.append((time, float("-inf") if "inf" in value else float(value)))
    return points


def onsets(points, level, quiet):
    """Times where the value reaches level after at least `quiet` seconds below it."""
    found, below_since = [], None
    for time, value in points:
        if value < level:
            if below_since is None:
                below_since = time
        else:
            if below_since is not None and time - below_since >= quiet:
                found.append(time)
            below_since = None
    return found


def main():
    audio = series(sys.argv[1], "lavfi.astats.Overall.Peak_level")
    video = series(sys.argv[2], "lavfi.signalstats.YAVG")
    expected = int(sys.argv[3])
    heard = onsets(audio, HEARD_DB, QUIET_S)
    seen = onsets(video, DARK_Y, DARK_S)
    changes = sum(1 for a, b in zip(video, video[1:]) if a[1] != b[1])
    span = video[-1][0] - video[0][0] if len(video) > 1 else 0.0
    offsets = []
    for h in heard:
        near = [s for s in seen if h - 0.4 <= s <= h + 0.6]
        if near:
            offsets.append(1000.0 * (near[0] - h))
    print("  clicks heard %d of %d, flashes seen %d, paired %d; the picture changed %.1f times a second"
          % (len(heard), expected, len(seen), len(offsets), changes / span if span else 0.0))
    if not offsets:
        return 1
    print("  offsets (ms, seen - heard): " + " ".join("%.0f" % o for o in offsets))
    quartiles = statistics.quantiles(offsets, n=4) if len(offsets) > 1 else [offsets[0]] * 3
    print("  median %.0f ms, quartiles %.0f..%.0f ms, range %.0f..%.0f ms"
          % (statistics.median(offsets), quartiles[0], quartiles[2], min(offsets), max(offsets)))
    return 0


sys.exit(main())
