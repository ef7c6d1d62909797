# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Small image writers and readers (BMP, PNG, ICO) and a supersampled painter.

Standard library only, so the assets can be rebuilt on any machine with Python 3.
"""

import math
import struct
import zlib

# The classic 16-colour palette of 4-bit Windows icons, in index order.
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


# How the program's BMPs (foto.bmp, zirbel.bmp) lie: 24-bit pixels, the rows
# stored top-down (a negative height), as Qt draws them, from byte 56. After the
# 4-byte length Qt's resources put before each file the rows then lie on a
# 4-byte boundary, and the program draws them where they are, neither decoded
# nor copied (bmpInPlace in src/forms/Pictures.h); a BMP laid out otherwise is
# decoded into a copy at every start. bmp24_bytes writes this layout and
# read_bmp24, which the checks read with, refuses any other.
BMP_PIXELS_AT = 56

# ---------------------------------------------------------------- writers

def bmp24_bytes(width, height, rgb_rows):
    """24-bit BMP with a BITMAPINFOHEADER, laid out as BMP_PIXELS_AT says."""
    stride = (width * 3 + 3) & ~3
    pad = b"\0" * (stride - width * 3)
    body = bytearray()
    for row in rgb_rows:
        for r, g, b in row:
            body += bytes((b, g, r))
        body += pad
    offset = BMP_PIXELS_AT
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    # 2835 pixels per metre is 72 dpi.
    info = struct.pack("<IiiHHIIiiII", 40, width, -height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    gap = b"\0" * (offset - len(file_header) - len(info))
    return file_header + info + gap + bytes(body)


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(width, height, raw_rows, color_type, bit_depth=8, palette=None):
    """PNG from already packed scanlines (one bytes object per row, no filter byte)."""
    out = bytearray(b"\x89PNG\r\n\x1a\n")
    out += _png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if palette is not None:
        out += _png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    raw = b"".join(b"\0" + bytes(row) for row in raw_rows)
    out += _png_chunk(b"IDAT", zlib.compress(raw, 9))
    out += _png_chunk(b"IEND", b"")
    return bytes(out)


def png_rgb(width, height, rgb_rows):
    rows = [bytes(v for px in row for v in px) for row in rgb_rows]
    return png_bytes(width, height, rows, color_type=2)


def png_rgba(width, height, rgba_rows):
    rows = [bytes(v for px in row for v in px) for row in rgba_rows]
    return png_bytes(width, height, rows, color_type=6)


def _pack_nibbles(indexes):
    return bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))


def png_indexed16(width, height, index_rows):
    rows = [_pack_nibbles(row) for row in index_rows]
    return png_bytes(width, height, rows, color_type=3, bit_depth=4, palette=PALETTE16)


def ico4_bytes(index_rows, mask_rows):
    """Icon file with one 32 x 32 4-bit image and its AND mask (1 = transparent)."""
    size = len(index_rows)
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(size)):
        xor += _pack_nibbles(index_rows[y])
        bits = bytearray(and_stride)
        for x in range(size):
            if mask_rows[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        andm += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    image = header + colours + bytes(xor) + bytes(andm)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


# ---------------------------------------------------------------- readers, for the checks

def read_bmp24(data):
    """The rows of a BMP laid out as BMP_PIXELS_AT says; asserts on any other."""
    magic, file_size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    (hsize, width, height, planes, bpp, compression, image_size, _, _, _, _) = \
        struct.unpack_from("<IiiHHIIiiII", data, 14)
    assert magic == b"BM" and file_size == len(data), "BMP: bad file header"
    assert hsize == 40 and planes == 1 and bpp == 24 and compression == 0, "BMP: not 24-bit BI_RGB"
    assert height < 0, "BMP: rows must be stored top-down"
    assert offset == BMP_PIXELS_AT, f"BMP: rows start at {offset}, not {BMP_PIXELS_AT}"
    height = -height
    stride = (width * 3 + 3) & ~3
    assert stride % 4 == 0 and offset + stride * height == len(data) and image_size == stride * height
    rows = []
    for y in range(height):
        base = offset + y * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(width)])
    return width, height, rows


def read_png(data):
    """Decodes the plain PNGs written above (no interlace); returns RGBA rows."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG: bad signature"
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        assert crc == zlib.crc32(kind + body), "PNG: bad CRC"
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    channels = {2: 3, 3: 1, 6: 4}[ctype]
    row_bytes = (width * channels * depth + 7) // 8
    rows = []
    for y in range(height):
        line = raw[y * (row_bytes + 1):(y + 1) * (row_bytes + 1)]
        assert line[0] == 0, "PNG: only filter 0 is written here"
        line = line[1:]
        if ctype == 3:
            idx = [(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(width)] \
                if depth == 4 else list(line[:width])
            rows.append([palette[i] + (255,) for i in idx])
        elif ctype == 2:
            rows.append([tuple(line[3 * x:3 * x + 3]) + (255,) for x in range(width)])
        else:
            rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(width)])
    return width, height, rows


def read_ico4(data):
    """Returns (index rows, mask rows) of a one-image 4-bit icon."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind, count) == (0, 1, 1), "ICO: expected one icon image"
    w, h, ncol, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    assert (w, h, ncol, planes, bpp) == (32, 32, 16, 1, 4) and offset + size == len(data)
    hsize, bw, bh, bplanes, bbpp = struct.unpack_from("<IiiHH", data, offset)
    assert (hsize, bw, bh, bplanes, bbpp) == (40, 32, 64, 1, 4), "ICO: bad DIB header"
    colours = data[offset + 40:offset + 40 + 64]
    for i, (r, g, b) in enumerate(PALETTE16):
        assert colours[4 * i:4 * i + 4] == bytes((b, g, r, 0)), "ICO: palette differs"
    xor_at = offset + 40 + 64
    and_at = xor_at + 32 * 16
    assert and_at + 32 * 4 == len(data)
    index_rows, mask_rows = [], []
    for y in range(32):
        src = 31 - y
        line = data[xor_at + src * 16:xor_at + (src + 1) * 16]
        index_rows.append([(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(32)])
        bits = data[and_at + src * 4:and_at + (src + 1) * 4]
        mask_rows.append([(bits[x // 8] >> (7 - x % 8)) & 1 for x in range(32)])
    return index_rows, mask_rows


# ---------------------------------------------------------------- painter

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class Canvas:
    """RGB float canvas drawn at `ss` times the final size and box-filtered down.

    Every coordinate given to it is in final pixels; a colour is an (r, g, b) tuple
    or a function of (x, y) in final pixels returning one.
    """

    def __init__(self, width, height, ss=3):
        self.w, self.h, self.ss = width, height, ss
        self.W, self.H = width * ss, height * ss
        self.px = [[(0.0, 0.0, 0.0)] * self.W for _ in range(self.H)]

    # Spans are the one primitive: every shape reduces to spans of covered subpixels.
    def _span(self, Y, X0, X1, colour, alpha):
        if Y < 0 or Y >= self.H:
            return
        X0, X1 = max(0, X0), min(self.W, X1)
        if X0 >= X1:
            return
        row = self.px[Y]
        s = self.ss
        y = (Y + 0.5) / s
        fixed_c = None if callable(colour) else colour
        fixed_a = None if callable(alpha) else alpha
        for X in range(X0, X1):
            x = (X + 0.5) / s
            c = fixed_c if fixed_c is not None else colour(x, y)
            a = fixed_a if fixed_a is not None else alpha(x, y)
            if a >= 1.0:
                row[X] = c
            elif a > 0.0:
                o = row[X]
                row[X] = (o[0] + (c[0] - o[0]) * a, o[1] + (c[1] - o[1]) * a, o[2] + (c[2] - o[2]) * a)

    def polygon(self, points, colour, alpha=1.0):
        s = self.ss
        pts = [(x * s, y * s) for x, y in points]
        ys = [p[1] for p in pts]
        for Y in range(max(0, int(math.floor(min(ys)))), min(self.H, int(math.ceil(max(ys))) + 1)):
            yc = Y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self._span(Y, int(math.ceil(xs[i] - 0.5)), int(math.ceil(xs[i + 1] - 0.5)), colour, alpha)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0, inner=0.0):
        """Filled ellipse, or a ring when `inner` (a fraction of the radii) is above 0."""
        s = self.ss
        for Y in range(max(0, int((cy - ry) * s)), min(self.H, int((cy + ry) * s) + 2)):
            dy = ((Y + 0.5) / s - cy) / ry
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy) * s
            cxs = cx * s
            if inner > 0 and abs(dy) < inner:
                ih = rx * math.sqrt(inner * inner - dy * dy) * s
                self._span(Y, int(math.ceil(cxs - half - 0.5)), int(math.ceil(cxs - ih - 0.5)), colour, alpha)
                self._span(Y, int(math.ceil(cxs + ih - 0.5)), int(math.ceil(cxs + half - 0.5)), colour, alpha)
            else:
                self._span(Y, int(math.ceil(cxs - half - 0.5)), int(math.ceil(cxs + half - 0.5)), colour, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.ellipse(cx, cy, r, r, colour, alpha)

    def ring(self, cx, cy, r_out, r_in, colour, alpha=1.0):
        self.ellipse(cx, cy, r_out, r_out, colour, alpha, inner=r_in / r_out)

    def line(self, p0, p1, width, colour, alpha=1.0, caps=True):
        (x0, y0), (x1, y1) = p0, p1
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1e-9
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)],
                     colour, alpha)
        if caps:
            self.circle(x0, y0, width / 2, colour, alpha)
            self.circle(x1, y1, width / 2, colour, alpha)

    def polyline(self, points, width, colour, alpha=1.0):
        for a, b in zip(points, points[1:]):
            self.line(a, b, width, colour, alpha, caps=False)
        for p in points:
            self.circle(p[0], p[1], width / 2, colour, alpha)

    def tube(self, p0, p1, width, dark, base, light):
        """A lit cylinder: dark rim, body, and a highlight on the side facing up."""
        (x0, y0), (x1, y1) = p0, p1
        length = math.hypot(x1 - x0, y1 - y0) or 1e-9
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        if ny > 0:
            nx, ny = -nx, -ny
        self.line(p0, p1, width, dark)
        off = width * 0.08
        self.line((x0 + nx * off, y0 + ny * off), (x1 + nx * off, y1 + ny * off), width * 0.72, base)
        off = width * 0.22
        self.line((x0 + nx * off, y0 + ny * off), (x1 + nx * off, y1 + ny * off), width * 0.22, light,
                  alpha=0.85)

    def resolve(self):
        """Box-filters down to the final size; returns rows of float (r, g, b)."""
        s, n = self.ss, self.ss * self.ss
        out = []
        for y in range(self.h):
            rows = self.px[y * s:(y + 1) * s]
            line = []
            for x in range(self.w):
                r = g = b = 0.0
                for row in rows:
                    for c in row[x * s:(x + 1) * s]:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                line.append((r / n, g / n, b / n))
            out.append(line)
        return out
