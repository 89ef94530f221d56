#!/usr/bin/env python3
"""Draws every city of the location catalogue from above into a small grey picture for the
lobby cards: roads and junctions bright, blocks, parks and the city's outer wall faint, water
dark. The pictures are coverage (the interface tints them), so only the brightness matters.

    python3 tools/thumbnails/location_thumbnails.py [--data DIR] [--size N]

Run from the repository root. Reads data/config/LocationConfig.json and each city's file in
data/locations/ (named after the city's scene) and writes data/ui/<icon sprite>.pgm (binary
greymap, N x N, default 256). The same inputs give the same files byte for byte.
"""

import argparse
import json
import math
import os
import sys

SUPERSAMPLE = 4
MARGIN = 0.04  # of the picture, on each side

# Brightness of each layer (0..255), painted in this order, each over the ones before.
GROUND = 26
AREA = {"park": 44, "garden": 38, "plaza": 50, "yard": 48, "pier": 60, "water": 0}
BUILDING = 70
WALL = 120
ROAD = 255
MIN_ROAD_PIXELS = 1.4  # roads stay visible on the smallest card


class Canvas:
    def __init__(self, size, lo, hi):
        self.size = size * SUPERSAMPLE
        span = max(hi[0] - lo[0], hi[1] - lo[1])
        usable = self.size * (1.0 - 2.0 * MARGIN)
        self.scale = usable / span
        # Centre the city in the square.
        self.offset = (
            (self.size - (hi[0] - lo[0]) * self.scale) / 2.0 - lo[0] * self.scale,
            (self.size - (hi[1] - lo[1]) * self.scale) / 2.0 - lo[1] * self.scale,
        )
        self.pixels = bytearray(self.size * self.size)

    def to_pixel(self, x, z):
        return (x * self.scale + self.offset[0], z * self.scale + self.offset[1])

    def fill(self, points, value):
        """Even-odd fill of a polygon given in pixels, sampled at pixel centres."""
        if len(points) < 3:
            return
        ys = [p[1] for p in points]
        y0 = max(0, int(math.floor(min(ys))))
        y1 = min(self.size - 1, int(math.ceil(max(ys))))
        n = len(points)
        row = self.size
        for y in range(y0, y1 + 1):
            sy = y + 0.5
            xs = []
            j = n - 1
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[j]
                if (ay > sy) != (by > sy):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
                j = i
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                xa = max(0, int(math.ceil(xs[k] - 0.5)))
                xb = min(self.size - 1, int(math.floor(xs[k + 1] - 0.5)))
                if xb >= xa:
                    start = y * row
                    self.pixels[start + xa:start + xb + 1] = bytes([value]) * (xb - xa + 1)

    def fill_world(self, outline, value):
        self.fill([self.to_pixel(p[0], p[2]) for p in outline], value)

    def disc(self, centre, radius, value):
        steps = max(8, min(32, int(radius * 2)))
        self.fill([(centre[0] + radius * math.cos(2 * math.pi * k / steps),
                    centre[1] + radius * math.sin(2 * math.pi * k / steps)) for k in range(steps)], value)

    def polyline(self, world_points, width_pixels, value):
        pts = [self.to_pixel(p[0], p[2]) for p in world_points]
        half = width_pixels / 2.0
        for a, b in zip(pts, pts[1:]):
            dx, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dy)
            if length < 1e-9:
                continue
            nx, ny = -dy / length * half, dx / length * half
            self.fill([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)], value)
        for p in pts[1:-1]:
            self.disc(p, half, value)

    def downsampled(self):
        """Box filter of the supersampled picture: the antialiased result."""
        out_size = self.size // SUPERSAMPLE
        out = bytearray(out_size * out_size)
        area = SUPERSAMPLE * SUPERSAMPLE
        src = self.pixels
        row = self.size
        for y in range(out_size):
            rows = [src[(y * SUPERSAMPLE + k) * row:(y * SUPERSAMPLE + k + 1) * row] for k in range(SUPERSAMPLE)]
            for x in range(out_size):
                x0 = x * SUPERSAMPLE
                total = 0
                for r in rows:
                    total += sum(r[x0:x0 + SUPERSAMPLE])
                out[y * out_size + x] = (total + area // 2) // area
        return out_size, out


def building_outline(b):
    cx, _, cz = b["pos"]
    sx, sz = b["size"]
    angle = math.radians(b.get("rot", 0.0))
    c, s = math.cos(angle), math.sin(angle)
    corners = []
    for ox, oz in ((-sx / 2, -sz / 2), (sx / 2, -sz / 2), (sx / 2, sz / 2), (-sx / 2, sz / 2)):
        # Heading rotation about +Y: +Z turns towards +X.
        corners.append([cx + ox * c + oz * s, 0.0, cz - ox * s + oz * c])
    return corners


def draw_city(city, size):
    lo = city["ground"]["min"]
    hi = city["ground"]["max"]
    canvas = Canvas(size, lo, hi)
    ground = [[lo[0], 0, lo[1]], [hi[0], 0, lo[1]], [hi[0], 0, hi[1]], [lo[0], 0, hi[1]]]
    canvas.fill_world(ground, GROUND)
    for area in city.get("areas", []):
        value = AREA.get(area.get("kind"))
        if value is not None:
            canvas.fill_world(area["outline"], value)
    for b in city.get("buildings", []):
        canvas.fill_world(building_outline(b), BUILDING)
    wall_pixels = max(1.0, SUPERSAMPLE * 0.8)
    for barrier in city.get("barriers", []):
        if barrier.get("kind") == "wall":
            canvas.polyline(barrier["points"], wall_pixels, WALL)
    min_width = MIN_ROAD_PIXELS * SUPERSAMPLE
    for road in city["roads"]:
        canvas.polyline(road["points"], max(road["width"] * canvas.scale, min_width), ROAD)
    for junction in city["intersections"]:
        canvas.fill_world(junction["outline"], ROAD)
    return canvas.downsampled()


def write_pgm(path, size, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (size, size))
        f.write(pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default="data", help="the data folder (default: data)")
    parser.add_argument("--size", type=int, default=256, help="picture side in pixels (default: 256)")
    args = parser.parse_args()
    if not 16 <= args.size <= 1024:
        sys.exit("location_thumbnails: --size must be 16 to 1024")
    with open(os.path.join(args.data, "config", "LocationConfig.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    status = 0
    for info in catalogue.get("_locationInformations", []):
        icon = info.get("_iconLocationSprite", "")
        scene = info.get("_sceneLocation", "")
        if not icon or not scene:
            print("location_thumbnails: an entry without icon or scene is skipped: %s" % info, file=sys.stderr)
            status = 1
            continue
        source = os.path.join(args.data, "locations", scene + ".json")
        try:
            with open(source, encoding="utf-8") as f:
                city = json.load(f)
        except (OSError, ValueError) as e:
            print("location_thumbnails: %s: %s" % (source, e), file=sys.stderr)
            status = 1
            continue
        size, pixels = draw_city(city, args.size)
        target = os.path.join(args.data, "ui", icon + ".pgm")
        write_pgm(target, size, pixels)
        print("%s -> %s (%d x %d)" % (source, target, size, size))
    return status


if __name__ == "__main__":
    sys.exit(main())
