#!/usr/bin/env python3
"""The browser's frame rates set beside the desktop's, from the rows that
scripts/web-bench.sh gathered over its rounds (read on stdin): per window size
and internal-resolution setting, the median over the rounds of each side, the
ratio browser / desktop, and the empty canvas the browser holds at that size."""
import re
import statistics
import sys

desktop, browser, empty = {}, {}, {}
for line in sys.stdin:
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    if len(cells) != 2:
        continue
    what, figure = cells
    m = re.match(r'desktop: (\d+x\d+), internal res (on|off): fps at the 60 fps cap', what)
    if m:
        desktop.setdefault(m.groups(), []).append(float(figure.split('/')[0]))
    m = re.match(r'browser: (\d+x\d+), internal res (on|off): fps over', what)
    if m:
        browser.setdefault(m.groups(), []).append(float(figure))
    m = re.match(r'browser: (\d+x\d+): an empty WebGL 2 canvas', what)
    if m:
        empty.setdefault(m.group(1), []).append(float(figure))


def median(values):
    return statistics.median(values) if values else float('nan')


print('| window, internal res | desktop fps (60 cap) | browser fps | browser / desktop | empty canvas fps |')
print('|----------------------|----------------------|-------------|-------------------|------------------|')
for key in sorted(set(desktop) | set(browser), key=lambda k: (int(k[0].split('x')[0]), k[1] == 'off')):
    d, b = median(desktop.get(key, [])), median(browser.get(key, []))
    where = f'{key[0]}, {key[1]}'
    print(f'| {where:<20} | {d:20.1f} | {b:11.1f} | {b / d:16.2f}x | {median(empty.get(key[0], [])):16.1f} |')
rounds = max([len(v) for v in list(desktop.values()) + list(browser.values())] or [0])
print(f'\nmedians of {rounds} rounds')
