"""The contrast of a keyboard focus ring, measured on two screenshots of the
same zone of the window, focus elsewhere (WITHOUT) and on the control
(WITH): the pixels that differ are the ring; its colour (the commonest among
them) against each colour that borders it (any that makes up a tenth of its
border or more) must be at least 3:1.

Usage: focus_ring_contrast.py WITHOUT.txt WITH.txt LABEL, the files being
ImageMagick's text dumps of the zone (`convert shot.png -crop ... txt:-`).
"""
import re
import sys
from collections import Counter

PIXEL = re.compile(r"^(\d+),(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)")


def read(path):
    pixels = {}
    with open(path) as dump:
        for line in dump:
            match = PIXEL.match(line)
            if match:
                x, y, r, g, b = map(int, match.groups())
                pixels[(x, y)] = (r, g, b)
    return pixels


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = map(linear, colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def main():
    without, with_focus, label = read(sys.argv[1]), read(sys.argv[2]), sys.argv[3]
    ring = {p for p, colour in with_focus.items() if without.get(p) != colour}
    if not ring:
        sys.exit(f"FAIL: {label}: no focus ring drawn")
    ring_colour, _ = Counter(with_focus[p] for p in ring).most_common(1)[0]
    border = Counter()
    for x, y in ring:
        for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if p in with_focus and p not in ring:
                border[with_focus[p]] += 1
    total = sum(border.values())
    neighbours = [colour for colour, count in border.items() if count * 10 >= total]
    worst = min((contrast(ring_colour, colour), colour) for colour in neighbours)
    hexa = "#%02x%02x%02x"
    print(f"{label}: ring {hexa % ring_colour}, lowest contrast {worst[0]:.2f}:1 against {hexa % worst[1]}")
    if worst[0] < 3:
        sys.exit(f"FAIL: {label}: the focus ring's contrast is {worst[0]:.2f}:1, under 3:1")


main()
