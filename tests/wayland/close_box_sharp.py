"""Finds the title strip's close box in a screenshot and tells whether it is
sharp: its cross, a patch of pure black pixels shaped as an X, spans at
least MIN_SPAN pixels each way, and the square around it holds exactly two
colours (the strip's and the cross's: a picture scaled up smoothly adds
blurred ones).

Usage: close_box_sharp.py SHOT.ppm MIN_SPAN SIDE, SHOT a binary PPM of the
screen, SIDE the side of the square checked around the cross's centre.
"""
import sys

def read_ppm(path):
    with open(path, "rb") as shot:
        data = shot.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position : position + 1].isspace():
            position += 1
        if data[position : position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1 :]


def main():
    path, min_span, side = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, height, pixels = read_ppm(path)

    def colour(x, y):
        at = 3 * (y * width + x)
        return tuple(pixels[at : at + 3])

    black, at = set(), pixels.find(b"\0\0\0")
    while at >= 0:
        if at % 3 == 0:
            black.add(((at // 3) % width, (at // 3) // width))
            at = pixels.find(b"\0\0\0", at + 3)
        else:
            at = pixels.find(b"\0\0\0", at + 1)
    crosses = []
    while black:
        # One patch of black pixels that touch, corners included.
        patch, todo = set(), [black.pop()]
        while todo:
            x, y = todo.pop()
            patch.add((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) in black:
                        black.remove((x + dx, y + dy))
                        todo.append((x + dx, y + dy))
        left, right = min(x for x, _ in patch), max(x for x, _ in patch)
        top, bottom = min(y for _, y in patch), max(y for _, y in patch)
        span_x, span_y = right - left + 1, bottom - top + 1
        if span_x < min_span or span_y < min_span or abs(span_x - span_y) > 2 or span_x > 3 * min_span:
            continue
        # Every pixel near one diagonal or the other: an X, not a letter.
        def near_diagonal(x, y):
            u, v = (x - left) / (span_x - 1), (y - top) / (span_y - 1)
            return min(abs(u - v), abs(u + v - 1)) * span_x <= 3
        if all(near_diagonal(x, y) for x, y in patch):
            crosses.append(((left + right) // 2, (top + bottom) // 2, span_x, span_y))

    if len(crosses) != 1:
        print(f"{len(crosses)} crosses of at least {min_span} pixels found, not one")
        return 1
    cx, cy, span_x, span_y = crosses[0]
    square = {
        colour(x, y)
        for y in range(max(0, cy - side // 2), min(height, cy + side // 2))
        for x in range(max(0, cx - side // 2), min(width, cx + side // 2))
    }
    print(f"cross of {span_x} x {span_y} pixels at {cx}, {cy}; {len(square)} colours around it")
    return 0 if len(square) == 2 else 1


sys.exit(main())
