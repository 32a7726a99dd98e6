"""Merges the benchmark tables of bench-compare's rounds into one table: per
row the median of each figure over the rounds, for the reference and the
working tree, and their ratio (working tree / reference; below 1 is less).
Usage: benchtable.py DIR ROUNDS REF-NAME [NEW-NAME]  (DIR/ref.N, DIR/new.N)"""
import re
import statistics
import sys

NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?")


def figures(text):
    # Counts in parentheses ("16 ticks", "-0.05%") are notes, not figures
    return [float(x) for x in NUMBER.findall(re.sub(r"\(.*?\)", "", text))]


def load(path):
    rows = {}
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 2 and cells[0] != "measure" and not cells[0].startswith("-"):
                rows[cells[0]] = figures(cells[1])
    return rows


def medians(tables, name):
    runs = [t[name] for t in tables if name in t]
    if not runs:
        return None
    width = min(len(r) for r in runs)
    return [statistics.median(r[i] for r in runs) for i in range(width)]


def show(values):
    if values is None:
        return "-"
    def one(v):
        return f"{v:.0f}" if abs(v) >= 1000 else f"{v:.1f}" if abs(v) >= 100 else f"{v:.3f}"
    return " / ".join(one(v) for v in values)


def ratio(ref, new):
    if ref is None or new is None:
        return "-"
    return " / ".join(f"{n / r:.2f}x" if r else "-" for r, n in zip(ref, new))


def main():
    out, rounds, ref = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    new = sys.argv[4] if len(sys.argv) > 4 else "working tree"
    refs = [load(f"{out}/ref.{i}") for i in range(1, rounds + 1)]
    news = [load(f"{out}/new.{i}") for i in range(1, rounds + 1)]
    names = []
    for t in news + refs:
        names += [n for n in t if n not in names]
    print(f"\nMedians of {rounds} alternate rounds; ratio = {new} / {ref}\n")
    print(f"| {'measure':<66} | {ref:<24} | {new:<24} | {'ratio':<22} |")
    print(f"|{'-' * 68}|{'-' * 26}|{'-' * 26}|{'-' * 24}|")
    for name in names:
        r, n = medians(refs, name), medians(news, name)
        print(f"| {name:<66} | {show(r):<24} | {show(n):<24} | {ratio(r, n):<22} |")


main()
