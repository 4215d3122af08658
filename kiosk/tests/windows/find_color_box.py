#!/usr/bin/env python3
"""Finds the largest box of one colour in a picture and prints its centre.

    find_color_box.py PICTURE.png RRGGBB [MIN_X_FRACTION]

Prints "x y" (pixels of the picture) of the centre of the largest 4-connected
area of exactly that colour right of MIN_X_FRACTION of the width, or nothing
when there is none. Reads the picture through ImageMagick's convert.
"""
import subprocess
import sys


def read_ppm(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("unexpected picture format")
    return int(fields[1]), int(fields[2]), data[position + 1:]


def largest_area(width, height, pixels, colour, min_x):
    wanted = bytes.fromhex(colour)
    seen = bytearray(width * height)
    best = []
    for start in range(width * height):
        if seen[start] or start % width < min_x or pixels[3 * start:3 * start + 3] != wanted:
            continue
        area, stack = [], [start]
        seen[start] = 1
        while stack:
            index = stack.pop()
            area.append(index)
            x, y = index % width, index // width
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if min_x <= nx < width and 0 <= ny < height:
                    neighbour = ny * width + nx
                    if not seen[neighbour] and pixels[3 * neighbour:3 * neighbour + 3] == wanted:
                        seen[neighbour] = 1
                        stack.append(neighbour)
        if len(area) > len(best):
            best = area
    return best


def main():
    path, colour = sys.argv[1], sys.argv[2]
    min_fraction = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    width, height, pixels = read_ppm(path)
    area = largest_area(width, height, pixels, colour, int(width * min_fraction))
    if area:
        xs = [index % width for index in area]
        ys = [index // width for index in area]
        print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)


if __name__ == "__main__":
    main()
