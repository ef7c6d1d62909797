# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The two 32 x 32 icons, drawn pixel by pixel in the 16-colour palette.

Each returns (index rows, mask rows); a mask of 1 marks a transparent pixel.
"""

import math

# Palette indexes (see imaging.PALETTE16).
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

SIZE = 32


class Grid:
    def __init__(self, fill, transparent=False):
        self.px = [[fill] * SIZE for _ in range(SIZE)]
        self.mask = [[1 if transparent else 0] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c
            self.mask[y][x] = 0

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if r_in <= math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r_out:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        """Every pixel whose centre lies within width/2 of the segment."""
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(SIZE):
            for x in range(SIZE):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                    self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        """Inclusive pixel rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def result(self):
        # Masked pixels carry index 0, as the icon format expects under a set AND bit.
        rows = [[0 if m else p for p, m in zip(pr, mr)] for pr, mr in zip(self.px, self.mask)]
        return rows, [list(m) for m in self.mask]


def window_icon():
    """A red road bicycle on rollers, on a blue ground."""
    g = Grid(BLUE)
    # Ground shading: darker blue border so the icon holds together on light title bars.
    g.rect(0, 0, 31, 0, NAVY)
    g.rect(0, 31, 31, 31, NAVY)
    g.rect(0, 0, 0, 31, NAVY)
    g.rect(31, 0, 31, 31, NAVY)
    rear, front, wy, r = (8.5, 19.5), (23.5, 19.5), 19.5, 6.3
    for cx, cy in (rear, front):
        g.ring(cx, cy, r + 0.5, r - 0.9, BLACK)
        g.ring(cx, cy, r - 0.9, r - 1.6, SILVER)
        for a in range(0, 360, 45):
            t = math.radians(a + 22.5)
            g.line(cx + 1.2 * math.cos(t), cy + 1.2 * math.sin(t), cx + 4.4 * math.cos(t), cy + 4.4 * math.sin(t),
                   GREY, 0.5)
        g.set(int(cx), int(cy), WHITE)
    bb, seat, head_t, head_b = (14.5, 20.5), (12.5, 11.5), (21.5, 12.0), (22.3, 14.5)
    g.line(*rear, *bb, RED, 1.3)
    g.line(*rear, *seat, RED, 1.1)
    g.line(*bb, *seat, RED, 1.3)
    g.line(*seat, *head_t, RED, 1.3)
    g.line(*bb, *head_b, RED, 1.5)
    g.line(*head_t, *head_b, MAROON, 1.4)
    g.line(*head_b, *front, SILVER, 1.1)
    # Saddle, post and bars.
    g.line(12.2, 11.5, 11.8, 9.5, SILVER, 1.0)
    g.rect(9, 8, 13, 8, BLACK)
    g.rect(10, 9, 12, 9, BLACK)
    g.line(21.5, 12.0, 21.8, 9.8, BLACK, 1.0)
    g.line(21.8, 9.8, 24.6, 9.8, BLACK, 1.0)
    g.line(24.6, 9.8, 25.4, 11.8, BLACK, 1.0)
    g.line(25.4, 11.8, 24.2, 12.9, BLACK, 1.0)
    # Chainring and crank.
    g.disc(bb[0], bb[1], 2.2, GREY)
    g.set(int(bb[0]), int(bb[1]), BLACK)
    g.line(bb[0], bb[1], bb[0] + 1.8, bb[1] + 3.0, SILVER, 1.0)
    g.rect(int(bb[0]) + 1, int(bb[1]) + 3, int(bb[0]) + 3, int(bb[1]) + 3, BLACK)
    # Rollers: a grey rail with three light drums under the tyres.
    g.rect(2, 28, 29, 29, GREY)
    g.rect(2, 29, 29, 29, BLACK)
    for x in (5, 11, 23):
        g.disc(x + 0.5, 27.5, 1.6, SILVER)
        g.set(x, 27, WHITE)
    return g.result()


def program_icon():
    """A stopwatch with a yellow cadence light, on a transparent ground."""
    g = Grid(BLACK, transparent=True)
    cx, cy, r = 16.0, 18.0, 12.6
    # Crown and side button.
    g.rect(14, 1, 17, 2, SILVER)
    g.rect(13, 1, 13, 2, BLACK)
    g.rect(18, 1, 18, 2, BLACK)
    g.rect(13, 0, 18, 0, BLACK)
    g.rect(14, 3, 17, 4, GREY)
    g.rect(13, 3, 13, 4, BLACK)
    g.rect(18, 3, 18, 4, BLACK)
    g.line(24.6, 7.4, 27.4, 4.6, BLACK, 3.4)
    g.line(24.6, 7.4, 27.4, 4.6, SILVER, 1.4)
    g.disc(cx, cy, r + 0.8, BLACK)
    g.disc(cx, cy, r - 0.4, SILVER)
    g.disc(cx, cy, r - 1.6, WHITE)
    # Minute ticks: a pixel each, two pixels at the quarters.
    for i in range(12):
        a = math.radians(i * 30)
        for depth in ((3.0, 4.0) if i % 3 == 0 else (3.0,)):
            rr = r - depth
            g.set(int(cx + rr * math.sin(a)), int(cy - rr * math.cos(a)), BLACK if i % 3 == 0 else GREY)
    # The cadence light: a small lamp in the dial, lit yellow in a dark rim.
    g.disc(16.0, 25.0, 2.9, OLIVE)
    g.disc(16.0, 25.0, 2.1, YELLOW)
    g.set(15, 24, WHITE)
    # Red second hand at ten past, black minute hand at twelve.
    s = math.radians(60)
    g.line(cx, cy, cx + 8.2 * math.sin(s), cy - 8.2 * math.cos(s), RED, 1.3)
    g.line(cx, cy, cx - 2.6 * math.sin(s), cy + 2.6 * math.cos(s), RED, 1.3)
    g.line(cx, cy, cx, cy - 6.5, BLACK, 1.4)
    g.disc(cx, cy, 1.5, BLACK)
    # A glint on the case, upper left.
    g.set(7, 10, WHITE)
    g.set(8, 9, WHITE)
    return g.result()
