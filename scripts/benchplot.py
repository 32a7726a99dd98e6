"""Draws the frame times the benchmark logged (bench_game --frametimes) as one
SVG: per timed run (the two 1000-frame runs and the 60 fps pacing run) the
time series of one round and the histogram of every round, one colour per
side (this tree, and REF in bench-compare).

  usage: benchplot.py OUT.svg LABEL=CSV[,CSV...] [LABEL=CSV...]

Sides whose files are missing (a REF benchmark too old to log frames) are
left out. The title names the times, the commit and the load average of the
run, from the notes scripts/bench.sh writes beside the log (CSV.about)."""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
# Text stays text (a third of the size of glyph outlines), ids stay the same
matplotlib.rcParams["svg.fonttype"] = "none"
matplotlib.rcParams["svg.hashsalt"] = "frametimes"
import matplotlib.pyplot as plt  # noqa: E402  (after choosing the backend)
from matplotlib.ticker import FuncFormatter  # noqa: E402

SERIES = ["frame 360x240", "frame 1920x1080 internal res off", "frame interval at 60 fps"]
COLOURS = ["tab:blue", "tab:orange", "tab:green"]


def load(path):
    """{series: [rows of (wall ms, CPU ms or None)]} of one CSV file."""
    runs = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            cpu = float(row["cpu_ms"]) if row["cpu_ms"] else None
            runs.setdefault(row["series"], []).append((float(row["wall_ms"]), cpu))
    return runs


def sides(args):
    """[(label, [rounds]), ...] and the paths of the files read."""
    out, paths = [], []
    for arg in args:
        label, _, files = arg.partition("=")
        found = [p for p in files.split(",") if os.path.exists(p)]
        paths += found
        if found:
            out.append((label, [load(p) for p in found]))
    return out, paths


def notes(path):
    """The notes scripts/bench.sh keeps beside a log: {"start"|"end"|"commit": value}."""
    out = {}
    if os.path.exists(path + ".about"):
        with open(path + ".about") as f:
            for line in f:
                key, _, value = line.strip().partition(" ")
                out[key] = value
    return out


def title(paths):
    """When, at which commit and at what load the frames were timed: from the
    first run's start to the last run's end; the commit of the last file given
    (this tree)."""
    runs = [n for n in map(notes, paths) if "start" in n and "end" in n]
    if not runs:
        return "Frame times"
    first = min(runs, key=lambda n: n["start"]).get("start").split(" ", 1)
    last = max(runs, key=lambda n: n["end"]).get("end").split(" ", 1)
    commit = notes(paths[-1]).get("commit", "?")
    return (f"Frame times, {first[0]} to {last[0]}, tree at {commit}, {os.cpu_count()} cores\n"
            f"load average (1 / 5 / 15 min) at the start {first[1].replace(' ', ' / ')}, "
            f"at the end {last[1].replace(' ', ' / ')}")


# Plain numbers on the logarithmic axes ("20", not "2 x 10^1"), at 1, 2 and 5
# of each decade only, so the labels do not run into each other
PLAIN = FuncFormatter(lambda v, _: f"{v:g}" if f"{v:e}"[0] in "125" else "")


def plain(axis):
    axis.set_major_formatter(PLAIN)
    axis.set_minor_formatter(PLAIN)


def draw(series, axes, data):
    ts, hist = axes
    pooled = []
    for (label, rounds), colour in zip(data, COLOURS):
        first = next((r[series] for r in rounds if series in r), None)
        if first is None:
            continue
        ts.plot([w for w, _ in first], color=colour, lw=0.7, label=f"{label}, wall")
        if first[0][1] is not None:
            ts.plot([c for _, c in first], color=colour, lw=0.7, ls=":", label=f"{label}, CPU")
        walls = [w for r in rounds for w, _ in r.get(series, [])]
        pooled.append((label, colour, walls, len(rounds)))
    if series.startswith("frame interval"):
        for ax in axes:
            (ax.axhline if ax is ts else ax.axvline)(1000 / 60, color="grey", lw=0.6, ls="--")
    ts.set_yscale("log")
    plain(ts.yaxis)
    ts.set_xlabel("frame (first round)")
    ts.set_ylabel("ms")
    ts.set_title(series, fontsize=10)
    ts.legend(fontsize=7)
    lo = max(min(min(w) for _, _, w, _ in pooled), 0.01)
    hi = max(max(w) for _, _, w, _ in pooled)
    bins = [lo * (hi / lo) ** (i / 60) for i in range(61)] if hi > lo else 60
    for label, colour, walls, n in pooled:
        hist.hist(walls, bins=bins, color=colour, alpha=0.5, label=f"{label} ({n} round{'s' * (n > 1)})")
    hist.set_xscale("log")
    plain(hist.xaxis)
    hist.set_xlabel("wall ms per frame")
    hist.set_ylabel("frames")
    hist.set_title(series + ", every round", fontsize=10)
    hist.legend(fontsize=7)


def main():
    out, (data, paths) = sys.argv[1], sides(sys.argv[2:])
    # Only the runs that were logged (--pacing logs the 60 fps run alone)
    present = [name for name in SERIES if any(name in r for _, rounds in data for r in rounds)]
    if not present:
        sys.exit("benchplot: no frame times to draw")
    fig, axes = plt.subplots(len(present), 2, figsize=(12, 1 + 3.3 * len(present)), squeeze=False)
    for series, row in zip(present, axes):
        draw(series, row, data)
    fig.suptitle(title(paths), fontsize=10)
    fig.tight_layout()
    fig.savefig(out, format="svg", metadata={"Date": None})
    print(f"plot of frame times: {out}")


if __name__ == "__main__":
    main()
