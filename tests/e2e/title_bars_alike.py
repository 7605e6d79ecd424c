#!/usr/bin/python3
"""Compares two title bars on screenshots of the whole screen, as a person sees them side by side: the
window manager's own over another program's window, and the program's own. Each bar is given as
SHOT X Y WIDTH HEIGHT (the bar's rows, from the frame's top to the window's contents, in the screen's
pixels); the title text must be the same on both. Says what differs and exits 1, or exits 0 when they
are alike: the same rows of colour down the bar (border, bevel, gradient, the line below), the title
as high and as wide in the same ink, placed alike (centred or at the left)."""
import sys
from collections import Counter

from PIL import Image

# The first and last columns hold the border and rounded corners, the icon sits at the left and the
# manager's buttons at the right of its bar: the title is looked for between.
TEXT_MARGIN = 0.2
COLOUR_TOLERANCE = 14
INK_TOLERANCE = 64


def bar(args):
    shot, x, y, w, h = args[0], *map(int, args[1:5])
    image = Image.open(shot).convert('RGB')
    return image.crop((x, y, x + w, y + h)).load(), w, h


def distance(a, b):
    return max(abs(a[k] - b[k]) for k in range(3))


def background(pixels, w, row):
    return Counter(pixels[i, row] for i in range(int(w * TEXT_MARGIN), int(w * (1 - TEXT_MARGIN)))).most_common(1)[0][0]


def ink(pixels, w, h):
    mid = background(pixels, w, h // 2)
    points = [(i, j) for i in range(int(w * TEXT_MARGIN), int(w * (1 - TEXT_MARGIN))) for j in range(h)
              if distance(pixels[i, j], mid) > 60 and distance(pixels[i, j], background(pixels, w, j)) > 60]
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    # The ink's own colour is its commonest (a shadow or an edge's blend is rarer).
    colour = Counter(pixels[p] for p in points).most_common(1)[0][0]
    return {'left': min(xs), 'right': max(xs), 'top': min(ys), 'bottom': max(ys), 'colour': colour,
            'centred': abs((min(xs) + max(xs)) / 2 - w / 2) < w * 0.12}


def main():
    theirs, ours = sys.argv[1:6], sys.argv[6:11]
    (tp, tw, th), (op, ow, oh) = bar(theirs), bar(ours)
    faults = []
    if th != oh:
        faults.append(f'the bars are {th} and {oh} px high')
    for row in range(min(th, oh)):
        t, o = background(tp, tw, row), background(op, ow, row)
        if distance(t, o) > COLOUR_TOLERANCE:
            faults.append(f'row {row}: #{t[0]:02x}{t[1]:02x}{t[2]:02x} beside #{o[0]:02x}{o[1]:02x}{o[2]:02x}')
    ti, oi = ink(tp, tw, th), ink(op, ow, oh)
    if not ti or not oi:
        faults.append(f'no title text on {"the manager" if not ti else "the program"}\'s bar')
    else:
        theirs_high, ours_high = ti['bottom'] - ti['top'], oi['bottom'] - oi['top']
        theirs_wide, ours_wide = ti['right'] - ti['left'], oi['right'] - oi['left']
        if abs(theirs_high - ours_high) > 1:
            faults.append(f'the titles are {theirs_high + 1} and {ours_high + 1} px high')
        if abs(theirs_wide - ours_wide) > max(3, theirs_wide * 0.08):
            faults.append(f'the titles are {theirs_wide + 1} and {ours_wide + 1} px wide')
        if abs(ti['top'] - oi['top']) > 1:
            faults.append(f'the titles start {ti["top"]} and {oi["top"]} px down')
        if distance(ti['colour'], oi['colour']) > INK_TOLERANCE:
            faults.append(f'the titles are drawn in {ti["colour"]} and {oi["colour"]}')
        if ti['centred'] != oi['centred']:
            faults.append('one title is centred and the other is not')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


sys.exit(main())
