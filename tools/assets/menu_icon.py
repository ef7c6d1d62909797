# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The menu and software-centre icon: the window icon's bicycle on rollers, drawn as shapes.

One list of shapes on a 32-unit square (the window icon's own grid) gives both the
scalable SVG and the PNGs of every size, so the two never drift apart.
"""

import math

from imaging import PALETTE16, Canvas

ICON_ID = "org.example.zirbel"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
UNITS = 32.0
CORNER = 3.5  # radius of the ground's rounded corners

# The window icon's colours, from the same 16-colour palette.
BLACK, MAROON, NAVY, SILVER, GREY, RED, BLUE, WHITE = (PALETTE16[i] for i in (0, 1, 4, 7, 8, 9, 12, 15))


def shapes():
    """(kind, colour, geometry...) in drawing order, on the 32-unit square."""
    out = [("ground", NAVY, 0.0), ("ground", BLUE, 1.0)]
    rear, front, r = (8.5, 19.5), (23.5, 19.5), 6.3
    for cx, cy in (rear, front):
        out.append(("ring", BLACK, cx, cy, r + 0.5, r - 0.9))
        out.append(("ring", SILVER, cx, cy, r - 0.9, r - 1.6))
        for a in range(0, 360, 45):
            t = math.radians(a + 22.5)
            out.append(("line", GREY, 0.5, (cx + 1.2 * math.cos(t), cy + 1.2 * math.sin(t)),
                        (cx + 4.4 * math.cos(t), cy + 4.4 * math.sin(t))))
        out.append(("disc", WHITE, cx, cy, 0.7))
    bb, seat, head_t, head_b = (14.5, 20.5), (12.5, 11.5), (21.5, 12.0), (22.3, 14.5)
    out += [
        ("line", RED, 1.3, rear, bb),
        ("line", RED, 1.1, rear, seat),
        ("line", RED, 1.3, bb, seat),
        ("line", RED, 1.3, seat, head_t),
        ("line", RED, 1.5, bb, head_b),
        ("line", MAROON, 1.4, head_t, head_b),
        ("line", SILVER, 1.1, head_b, front),
        # Seat post, saddle and the drop bars.
        ("line", SILVER, 1.0, (12.2, 11.5), (11.8, 9.5)),
        ("poly", BLACK, [(9.0, 8.0), (14.0, 8.0), (13.0, 10.0), (10.0, 10.0)]),
        ("path", BLACK, 1.0, [(21.5, 12.0), (21.8, 9.8), (24.6, 9.8), (25.4, 11.8), (24.2, 12.9)]),
        # Chainring, crank and pedal.
        ("disc", GREY, bb[0], bb[1], 2.2),
        ("disc", BLACK, bb[0], bb[1], 0.6),
        ("line", SILVER, 1.0, bb, (bb[0] + 1.8, bb[1] + 3.0)),
        ("rect", BLACK, 15.0, 23.0, 18.0, 24.0),
        # Rollers: a grey rail with three light drums under the tyres.
        ("rect", GREY, 2.0, 28.0, 30.0, 29.0),
        ("rect", BLACK, 2.0, 29.0, 30.0, 30.0),
    ]
    for x in (5.5, 11.5, 23.5):
        out.append(("disc", SILVER, x, 27.5, 1.6))
        out.append(("disc", WHITE, x - 0.4, 27.1, 0.45))
    return out


def _rounded_square(inset, scale, steps=8):
    """The ground's outline as a polygon, in final pixels."""
    lo, hi, rad = inset, UNITS - inset, max(0.0, CORNER - inset)
    pts = []
    for cx, cy, start in ((hi - rad, lo + rad, -90), (hi - rad, hi - rad, 0), (lo + rad, hi - rad, 90),
                          (lo + rad, lo + rad, 180)):
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            pts.append(((cx + rad * math.cos(a)) * scale, (cy + rad * math.sin(a)) * scale))
    return pts


def render(size):
    """RGBA rows of the icon at size x size pixels: opaque ground, clear corners."""
    ss = max(4, 128 // size)
    k = size / UNITS
    colour, cover = Canvas(size, size, ss), Canvas(size, size, ss)
    cover.polygon(_rounded_square(0.0, k), (255.0, 255.0, 255.0))
    for kind, c, *g in shapes():
        if kind == "ground":
            colour.polygon(_rounded_square(g[0], k), c)
        elif kind == "ring":
            colour.ring(g[0] * k, g[1] * k, g[2] * k, g[3] * k, c)
        elif kind == "disc":
            colour.circle(g[0] * k, g[1] * k, g[2] * k, c)
        elif kind == "line":
            colour.line((g[1][0] * k, g[1][1] * k), (g[2][0] * k, g[2][1] * k), g[0] * k, c)
        elif kind == "path":
            colour.polyline([(x * k, y * k) for x, y in g[1]], g[0] * k, c)
        elif kind == "poly":
            colour.polygon([(x * k, y * k) for x, y in g[0]], c)
        elif kind == "rect":
            colour.rect(g[0] * k, g[1] * k, g[2] * k, g[3] * k, c)
        else:
            raise ValueError(kind)
    rows = []
    for crow, arow in zip(colour.resolve(), cover.resolve()):
        row = []
        for (r, g, b), (a, _, _) in zip(crow, arow):
            # The colour canvas starts black, so an edge pixel holds colour times coverage.
            f = 255.0 / a if a > 0 else 0.0
            row.append(tuple(min(255, round(v * f)) for v in (r, g, b)) + (round(a),))
        rows.append(row)
    return rows


def _num(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def _hex(c):
    return "#%02x%02x%02x" % c


def svg():
    """The scalable icon, as the text of an SVG file."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 {_num(UNITS)} {_num(UNITS)}">']
    for kind, c, *g in shapes():
        fill, stroke = f'fill="{_hex(c)}"', f'stroke="{_hex(c)}"'
        if kind == "ground":
            i = g[0]
            out.append(f'  <rect x="{_num(i)}" y="{_num(i)}" width="{_num(UNITS - 2 * i)}" '
                       f'height="{_num(UNITS - 2 * i)}" rx="{_num(max(0.0, CORNER - i))}" {fill}/>')
        elif kind == "ring":
            cx, cy, ro, ri = g
            out.append(f'  <circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num((ro + ri) / 2)}" fill="none" '
                       f'{stroke} stroke-width="{_num(ro - ri)}"/>')
        elif kind == "disc":
            out.append(f'  <circle cx="{_num(g[0])}" cy="{_num(g[1])}" r="{_num(g[2])}" {fill}/>')
        elif kind == "line":
            w, (x0, y0), (x1, y1) = g
            out.append(f'  <line x1="{_num(x0)}" y1="{_num(y0)}" x2="{_num(x1)}" y2="{_num(y1)}" {stroke} '
                       f'stroke-width="{_num(w)}" stroke-linecap="round"/>')
        elif kind in ("path", "poly"):
            pts = g[-1]
            d = " ".join(f"{_num(x)},{_num(y)}" for x, y in pts)
            if kind == "path":
                out.append(f'  <polyline points="{d}" fill="none" {stroke} stroke-width="{_num(g[0])}" '
                           'stroke-linecap="round" stroke-linejoin="round"/>')
            else:
                out.append(f'  <polygon points="{d}" {fill}/>')
        elif kind == "rect":
            x0, y0, x1, y1 = g
            out.append(f'  <rect x="{_num(x0)}" y="{_num(y0)}" width="{_num(x1 - x0)}" height="{_num(y1 - y0)}" '
                       f'{fill}/>')
        else:
            raise ValueError(kind)
    out.append("</svg>")
    return "\n".join(out) + "\n"
