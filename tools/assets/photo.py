# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The main window's photograph: a road bicycle on rollers in a small room."""

import math
import random

from imaging import Canvas, mix, smoothstep

WIDTH, HEIGHT = 248, 180
FLOOR_Y = 117.0          # where the wall meets the floor
WINDOW = (16, 12, 74, 84)  # left, top, right, bottom of the window opening


def _wall(x, y):
    # Daylight from the window on the left: brightest beside it, fading to the right and up.
    base = (206, 190, 163)
    d = math.hypot((x - 48) / 95.0, (y - 60) / 120.0)
    light = 0.70 + 0.42 * math.exp(-d * d * 1.6)
    light *= 0.93 + 0.07 * (y / FLOOR_Y)
    return tuple(min(255.0, c * light) for c in base)


def _sky(x, y):
    t = (y - WINDOW[1]) / (WINDOW[3] - WINDOW[1])
    return mix((112, 160, 214), (200, 222, 238), t)


def _make_floor(rng):
    """Wooden boards parallel to the wall, widening towards the viewer."""
    edges = [FLOOR_Y]
    width = 4.0
    while edges[-1] < HEIGHT:
        edges.append(edges[-1] + width)
        width *= 1.22
    boards = []
    for i in range(len(edges) - 1):
        tone = rng.uniform(0.86, 1.10)
        seams = []
        x = rng.uniform(-40, 0)
        while x < WIDTH + 60:
            seams.append(x)
            x += rng.uniform(70, 120) * (1 + 0.12 * i)
        boards.append((edges[i], edges[i + 1], tone, seams, rng.uniform(0, 6.28)))
    return boards


def _floor_shader(boards):
    def shade(x, y):
        for top, bottom, tone, seams, phase in boards:
            if top <= y < bottom:
                break
        t = (y - top) / (bottom - top)
        base = mix((148, 98, 58), (124, 80, 46), 0.5 + 0.5 * math.sin(phase + x * 0.045))
        grain = 1.0 + 0.05 * math.sin(x * 0.9 + phase * 3 + 6 * math.sin(x * 0.05 + phase))
        # Shadowed joint between boards and a slight sheen in the middle of each.
        joint = 0.72 if t < 0.10 or t > 0.96 else 1.0 + 0.05 * math.sin(t * math.pi)
        for sx in seams:
            if abs(x - sx) < 0.45:
                joint *= 0.70
        # Darker far away under the wall, lighter near the camera.
        depth = 0.80 + 0.25 * smoothstep(FLOOR_Y, HEIGHT, y)
        k = tone * grain * joint * depth
        # Window light lying on the floor.
        u = (y - FLOOR_Y) / (HEIGHT - FLOOR_Y)
        left, right = 22 + 40 * u, 74 + 78 * u
        if left < x < right:
            edge = min(x - left, right - x)
            k *= 1.0 + 0.22 * smoothstep(0, 8, edge) * (1 - 0.6 * u)
        return tuple(min(255.0, c * k) for c in base)
    return shade


def _metal(cx, cy, r, lo, hi):
    """Radial shading of a polished round part lit from the upper left."""
    def shade(x, y):
        d = math.hypot(x - (cx - 0.35 * r), y - (cy - 0.35 * r)) / (1.6 * r)
        return mix(hi, lo, min(1.0, d))
    return shade


def _draw_room(c, rng):
    c.rect(0, 0, WIDTH, FLOOR_Y, _wall)
    c.rect(0, FLOOR_Y, WIDTH, HEIGHT, _floor_shader(_make_floor(rng)))

    # Skirting board with its top lit and its foot in shadow.
    c.rect(0, FLOOR_Y - 6, WIDTH, FLOOR_Y, lambda x, y: mix((232, 226, 214), (188, 180, 168),
                                                                    (y - FLOOR_Y + 6) / 6))
    c.rect(0, FLOOR_Y - 6.6, WIDTH, FLOOR_Y - 6, (246, 242, 234))
    c.rect(0, FLOOR_Y, WIDTH, FLOOR_Y + 1.2, (70, 46, 28), alpha=0.55)

    # Window: deep reveal, sky, hills far away, white frame and sill.
    l, t, r, b = WINDOW
    c.rect(l - 3, t - 3, r + 3, b + 3, (172, 160, 140), alpha=0.6)
    c.rect(l, t, r, b, _sky)
    c.polygon([(l, b - 16), (l + 12, b - 24), (l + 26, b - 19), (l + 40, b - 27), (r, b - 18), (r, b), (l, b)],
              (122, 140, 128))
    c.polygon([(l, b - 8), (l + 18, b - 13), (l + 34, b - 9), (r, b - 12), (r, b), (l, b)], (92, 116, 88))
    c.circle(l + 44, t + 16, 7, (250, 250, 236), alpha=0.35)
    frame = (240, 238, 232)
    for x0, y0, x1, y1 in ((l - 1, t - 1, r + 1, t + 2), (l - 1, b - 2, r + 1, b + 1),
                           (l - 1, t - 1, l + 2, b + 1), (r - 2, t - 1, r + 1, b + 1),
                           ((l + r) / 2 - 1.2, t, (l + r) / 2 + 1.2, b), (l, t + 30, r, t + 32.2)):
        c.rect(x0, y0, x1, y1, frame)
    c.rect((l + r) / 2 + 1.2, t + 2, (l + r) / 2 + 2.0, b - 2, (150, 150, 150), alpha=0.35)
    c.rect(l - 5, b + 1, r + 5, b + 4.5, lambda x, y: mix((250, 248, 242), (196, 190, 180), (y - b - 1) / 3.5))
    c.rect(l - 5, b + 4.5, r + 5, b + 6.5, (120, 110, 96), alpha=0.35)

    # Curtain hanging at the right of the window, folds shaded as a sine.
    c.rect(8, 5, 100, 6.4, (90, 80, 70))
    def curtain(x, y):
        fold = 0.5 + 0.5 * math.sin((x - 74) * 0.95 + (y * 0.015))
        return mix((118, 44, 38), (190, 84, 66), fold)
    c.polygon([(73, 6), (95, 6), (97, 104), (86, 108), (74, 104), (71, 60)], curtain)
    c.polygon([(71, 60), (74, 104), (72, 104)], (90, 40, 34), alpha=0.5)

    # Radiator under the window.
    for i in range(11):
        x = l + 4 + i * 4.6
        c.rect(x, 91, x + 3.6, 109, lambda px, py, x=x: mix((246, 244, 238), (176, 174, 170), (px - x) / 3.6))
    c.rect(l + 3, 92.5, l + 4 + 11 * 4.6, 94, (200, 198, 192))
    c.rect(l + 3, 106, l + 4 + 11 * 4.6, 107.5, (200, 198, 192))
    c.rect(l + 2, 109, l + 6 + 11 * 4.6, 110.5, (120, 110, 98), alpha=0.4)

    # A framed print of a mountain pass on the right-hand wall.
    px0, py0, px1, py1 = 190, 20, 236, 60
    c.rect(px0 + 2, py0 + 2, px1 + 2.5, py1 + 3, (90, 80, 64), alpha=0.30)
    c.rect(px0, py0, px1, py1, (58, 44, 34))
    c.rect(px0 + 2, py0 + 2, px1 - 2, py1 - 2, (238, 234, 224))
    ix0, iy0, ix1, iy1 = px0 + 5, py0 + 5, px1 - 5, py1 - 5
    c.rect(ix0, iy0, ix1, iy1, lambda x, y: mix((120, 170, 220), (220, 230, 236), (y - iy0) / (iy1 - iy0)))
    c.polygon([(ix0, iy1 - 8), (ix0 + 10, iy0 + 9), (ix0 + 16, iy0 + 15), (ix0 + 24, iy0 + 5),
               (ix1, iy0 + 16), (ix1, iy1), (ix0, iy1)], (104, 112, 130))
    c.polygon([(ix0 + 20.5, iy0 + 9.5), (ix0 + 24, iy0 + 5), (ix0 + 28.5, iy0 + 8.6), (ix0 + 25, iy0 + 9),
               (ix0 + 23, iy0 + 11)], (250, 250, 250))
    c.polygon([(ix0 + 7.5, iy0 + 12.5), (ix0 + 10, iy0 + 9), (ix0 + 12.5, iy0 + 11.5), (ix0 + 10, iy0 + 12)],
              (250, 250, 250))
    c.polygon([(ix0, iy1 - 5), (ix0 + 14, iy1 - 10), (ix1, iy1 - 6), (ix1, iy1), (ix0, iy1)], (86, 122, 74))
    c.polyline([(ix0 + 4, iy1), (ix0 + 14, iy1 - 4), (ix0 + 9, iy1 - 7), (ix0 + 20, iy1 - 9.5)], 0.8,
               (230, 220, 200))


def _wheel(c, cx, cy, rear):
    tyre_r, rim_r = 33.0, 29.4
    c.ring(cx, cy, rim_r + 0.4, rim_r - 2.6, (150, 152, 158))
    c.ring(cx, cy, rim_r - 0.6, rim_r - 2.2, (205, 208, 214), alpha=0.8)
    c.ring(cx, cy, rim_r - 1.5, rim_r - 2.3, (110, 112, 118), alpha=0.7)
    # Spokes cross in pairs, as on a laced wheel.
    for i in range(16):
        a = 2 * math.pi * i / 16 + (0.1 if rear else 0.3)
        for side in (-1, 1):
            h = a + side * 0.22
            p0 = (cx + 2.6 * math.cos(h), cy + 2.6 * math.sin(h))
            p1 = (cx + (rim_r - 2.4) * math.cos(a), cy + (rim_r - 2.4) * math.sin(a))
            c.line(p0, p1, 0.42, (178, 180, 186), alpha=0.8, caps=False)
    c.ring(cx, cy, tyre_r, rim_r, lambda x, y: mix((62, 62, 66), (22, 22, 24), smoothstep(-33, 33, y - cy)))
    c.ring(cx, cy, tyre_r - 0.8, tyre_r - 1.6, (92, 92, 98), alpha=0.45)
    c.circle(cx, cy, 3.4, _metal(cx, cy, 3.4, (90, 92, 96), (230, 232, 236)))
    if rear:
        c.circle(cx, cy, 6.5, (70, 72, 76))
        for r in (5.6, 4.6):
            c.ring(cx, cy, r, r - 0.5, (150, 152, 158))
    c.circle(cx, cy, 1.4, (60, 60, 64))


def _rollers(c):
    """Three drums on a frame: two under the rear wheel, one under the front, with the belt."""
    drum_y, drum_r = 165.0, 5.6
    drums = (68.0, 92.0, 182.0)
    c.rect(56, 159.5, 208, 163.2, lambda x, y: mix((118, 120, 126), (70, 72, 76), (y - 159.5) / 3.7))
    c.polyline([(92, drum_y - 4.4), (182, drum_y - 4.4)], 0.9, (30, 30, 32))
    c.polyline([(92, drum_y + 4.4), (182, drum_y + 4.4)], 0.9, (30, 30, 32))
    return drums, drum_y, drum_r


def _rollers_front(c, drums, drum_y, drum_r):
    for x in drums:
        c.circle(x, drum_y, drum_r, _metal(x, drum_y, drum_r, (92, 96, 104), (238, 240, 244)))
        c.ring(x, drum_y, drum_r, drum_r - 0.6, (70, 72, 78), alpha=0.8)
        c.circle(x, drum_y, 1.3, (40, 40, 44))
    c.rect(54, 166.0, 210, 170.4, lambda x, y: mix((176, 178, 184), (84, 86, 92), (y - 166) / 4.4))
    c.rect(54, 166.0, 210, 166.8, (226, 228, 232), alpha=0.8)
    for x in (56, 206):
        c.rect(x - 4, 170.4, x + 4, 172.6, (30, 30, 30))


def _frame(c, rear, front):
    B = (117.0, 136.0)   # bottom bracket
    S = (105.0, 84.0)    # seat cluster
    H1 = (160.0, 86.0)   # head tube top
    H2 = (166.0, 101.0)  # head tube bottom
    dark, base, light = (110, 14, 20), (182, 28, 34), (250, 140, 130)

    # Far-side crank arm and pedal first, half hidden behind the frame.
    far = (B[0] - 15.5 * math.cos(math.radians(55)), B[1] - 15.5 * math.sin(math.radians(55)))
    c.line(B, far, 2.4, (46, 46, 50))
    c.rect(far[0] - 3.5, far[1] - 1.0, far[0] + 3.5, far[1] + 1.0, (30, 30, 32))

    c.tube(S, rear, 1.9, dark, base, light)            # seat stay
    c.tube(B, rear, 2.2, dark, base, light)            # chain stay
    c.tube(S, H1, 3.0, dark, base, light)              # top tube
    c.tube(B, H2, 3.8, dark, base, light)              # down tube
    c.tube(B, S, 3.3, dark, base, light)               # seat tube
    c.tube(H1, H2, 4.6, dark, (160, 22, 28), light)    # head tube
    # Fork: straight blade with a gentle bend forward near the axle.
    blade = [H2, (169.8, 111.0), (174.2, 119.5), (178.6, 124.8), front]
    for a, b in zip(blade, blade[1:]):
        c.tube(a, b, 2.6, (24, 24, 26), (56, 56, 60), (150, 150, 156))
    # White lettering stripe along the down tube.
    c.line((128.0, 128.2), (150.0, 112.5), 1.0, (246, 246, 246), alpha=0.9)

    # Bottle cage and bottle on the down tube.
    d = (H2[0] - B[0], H2[1] - B[1])
    L = math.hypot(*d)
    u = (d[0] / L, d[1] / L)
    n = (u[1], -u[0])
    if n[1] > 0:
        n = (-n[0], -n[1])
    mid = (B[0] + u[0] * 18, B[1] + u[1] * 18)
    def at(s, t):
        return (mid[0] + u[0] * s + n[0] * t, mid[1] + u[1] * s + n[1] * t)
    bottle = (lambda x, y: mix((40, 110, 180), (120, 190, 235),
                               max(0.0, 1 - abs(((x - mid[0]) * n[0] + (y - mid[1]) * n[1]) - 5.4) / 3.0)))
    c.polygon([at(-8, 2.2), at(8, 2.2), at(9.2, 3.2), at(9.2, 7.4), at(8, 8.4), at(-8, 8.4), at(-9, 7.4),
               at(-9, 3.2)], bottle)
    c.polygon([at(9.2, 4.0), at(12.2, 4.4), at(12.2, 6.4), at(9.2, 6.8)], (238, 238, 238))
    c.line(at(-7, 2.3), at(6, 2.3), 0.8, (40, 40, 44))

    # Seat post and saddle.
    top = (S[0] - 2.4, S[1] - 11.0)
    c.tube(S, top, 2.2, (90, 92, 96), (170, 172, 178), (236, 238, 240))
    c.polygon([(88, 71.2), (95, 69.0), (104, 69.4), (114.5, 71.4), (106, 73.2), (97, 74.4), (89.5, 74.0)],
              lambda x, y: mix((70, 70, 74), (20, 20, 22), smoothstep(69, 74.4, y)))
    c.line((91, 70.8), (104, 70.2), 0.7, (120, 120, 126), alpha=0.8)

    # Stem, drop handlebar with taped bars and brake hoods.
    c.tube(H1, (161.0, 80.6), 2.6, (24, 24, 26), (60, 60, 64), (160, 160, 166))
    c.tube((160.5, 80.6), (169.5, 79.4), 2.2, (24, 24, 26), (60, 60, 64), (160, 160, 166))
    bar = [(169.5, 79.4), (174.5, 79.6), (178.2, 81.6), (179.8, 85.6), (178.6, 90.0), (174.8, 92.2), (170.6, 92.0)]
    c.polyline(bar, 2.3, (28, 28, 30))
    c.polyline(bar[:4], 0.6, (110, 110, 116))
    c.polygon([(173.4, 78.6), (177.4, 77.2), (178.8, 79.0), (177.6, 81.6), (174.0, 80.8)], (36, 36, 38))
    c.polyline([(177.8, 80.6), (179.8, 85.0), (179.6, 89.6)], 1.0, (120, 122, 128))

    # Brakes over the tyres.
    c.polygon([(164.6, 96.0), (168.8, 95.0), (169.6, 98.0), (165.6, 99.6)], (150, 152, 158))
    c.polygon([(85.6, 92.0), (89.4, 91.2), (90.0, 94.0), (86.2, 95.4)], (150, 152, 158))

    # Drive train: chain, rear derailleur, chainring and the near crank.
    c.line((117.0, 125.6), (80.0, 122.4), 0.9, (58, 58, 62), caps=False)
    c.polyline([(117.0, 146.2), (83.6, 140.6), (81.2, 136.0), (80.0, 135.4)], 0.9, (58, 58, 62))
    c.polygon([(80.4, 131.0), (84.4, 134.0), (85.6, 141.8), (82.2, 142.6), (80.8, 136.4)], (48, 48, 52))
    c.circle(83.6, 140.8, 1.5, (140, 142, 148))
    c.ring(B[0], B[1], 10.6, 8.2, (62, 64, 68))
    c.ring(B[0], B[1], 10.4, 9.6, (150, 152, 158), alpha=0.7)
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.4
        c.line(B, (B[0] + 8.4 * math.cos(a), B[1] + 8.4 * math.sin(a)), 1.5, (88, 90, 96))
    c.circle(B[0], B[1], 3.2, _metal(B[0], B[1], 3.2, (80, 82, 86), (220, 222, 226)))
    near = (B[0] + 16.5 * math.cos(math.radians(55)), B[1] + 16.5 * math.sin(math.radians(55)))
    c.tube(B, near, 2.8, (40, 40, 44), (150, 152, 158), (232, 234, 238))
    c.rect(near[0] - 4.2, near[1] - 1.2, near[0] + 4.2, near[1] + 1.3, (24, 24, 26))
    c.rect(near[0] - 4.2, near[1] - 1.2, near[0] + 4.2, near[1] - 0.5, (100, 100, 106))

    # A towel thrown over the top tube, hanging on the near side.
    def towel(x, y):
        fold = 0.5 + 0.5 * math.sin((x - 126) * 0.75 + 0.8)
        return mix((214, 216, 220), (252, 252, 248), fold)
    c.polygon([(125.6, 86.4), (127.0, 82.8), (135.0, 82.4), (143.4, 83.6), (145.4, 87.0)], (236, 236, 232))
    c.polygon([(125.8, 85.6), (145.2, 86.6), (144.6, 104.2), (140.4, 105.2), (135.2, 104.4), (130.4, 105.4),
               (126.6, 104.0)], towel)
    for y0 in (98.6, 101.0):
        c.polygon([(126.4, y0), (144.8, y0 + 0.5), (144.8, y0 + 1.2), (126.4, y0 + 0.7)], (52, 100, 176),
                  alpha=0.85)
    c.polygon([(125.8, 85.6), (145.2, 86.6), (145.2, 87.6), (125.8, 86.6)], (120, 120, 126), alpha=0.35)


def _fan(c):
    """Floor fan at the right: it keeps a rider on rollers from overheating."""
    cx, cy, r = 226.0, 134.0, 14.5
    c.ellipse(cx, 172.0, 13.0, 2.6, (0, 0, 0), alpha=0.25)
    c.polygon([(cx - 11, 171.0), (cx + 11, 171.0), (cx + 8.5, 167.4), (cx - 8.5, 167.4)],
              lambda x, y: mix((240, 240, 236), (170, 170, 168), (y - 167.4) / 3.6))
    c.tube((cx, 167.6), (cx, cy + 8), 2.6, (150, 150, 150), (220, 220, 218), (255, 255, 255))
    c.circle(cx, cy, r + 0.8, (200, 200, 198))
    c.circle(cx, cy, r, (110, 126, 140))
    for i in range(3):
        a = 2 * math.pi * i / 3 + 0.5
        c.ellipse(cx + 6.5 * math.cos(a), cy + 6.5 * math.sin(a), 5.2, 5.2, (176, 196, 212), alpha=0.55)
    for rr in (r - 0.3, r - 4.5, r - 8.5):
        c.ring(cx, cy, rr + 0.4, rr - 0.3, (236, 236, 234))
    for i in range(12):
        a = 2 * math.pi * i / 12
        c.line((cx + 2.5 * math.cos(a), cy + 2.5 * math.sin(a)), (cx + r * math.cos(a), cy + r * math.sin(a)),
               0.35, (236, 236, 234), caps=False)
    c.circle(cx, cy, 2.6, _metal(cx, cy, 2.6, (150, 150, 150), (255, 255, 255)))


def render():
    """Returns the photograph as rows of (r, g, b) bytes, top row first."""
    rng = random.Random(1975)
    c = Canvas(WIDTH, HEIGHT, ss=3)
    _draw_room(c, rng)

    # Soft shadows on the floor under the trainer and the fan.
    def soft(cx, cy, rx, ry, strength):
        return lambda x, y: strength * (1 - smoothstep(0.35, 1.0, math.hypot((x - cx) / rx, (y - cy) / ry)))
    c.ellipse(132, 172.0, 92, 9, (20, 12, 6), alpha=soft(132, 172.0, 92, 9, 0.55))
    _fan(c)

    rear, front = (80.0, 128.9), (182.0, 127.0)
    drums, drum_y, drum_r = _rollers(c)
    _wheel(c, *rear, rear=True)
    _wheel(c, *front, rear=False)
    _frame(c, rear, front)
    _rollers_front(c, drums, drum_y, drum_r)

    img = c.resolve()
    # Film grain and a gentle vignette, so it reads as a photograph.
    out = []
    for y, row in enumerate(img):
        line = []
        for x, (r, g, b) in enumerate(row):
            d = math.hypot((x - WIDTH / 2) / (WIDTH / 2), (y - HEIGHT / 2) / (HEIGHT / 2))
            k = 1.0 - 0.22 * smoothstep(0.55, 1.45, d)
            n = rng.gauss(0, 2.2)
            line.append(tuple(max(0, min(255, int(round(v * k * 1.0 + n + rng.gauss(0, 0.9)))))
                              for v in (r * 1.02, g, b * 0.96)))
        out.append(line)
    return out
