#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Builds Zirbel's pictures, texts, help file and sample profile file, then checks them.

    python3 tools/assets/make_assets.py          write everything, then check it
    python3 tools/assets/make_assets.py --check  only check the files in the tree

Everything is drawn and written here; the output is deterministic, so a rebuild
gives the same bytes.
"""

import sys
from pathlib import Path
from xml.etree import ElementTree

sys.dont_write_bytecode = True  # keep the tree free of __pycache__
sys.path.insert(0, str(Path(__file__).resolve().parent))

import icons  # noqa: E402
import imaging  # noqa: E402
import menu_icon  # noqa: E402
import photo  # noqa: E402
import texts  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
DATA = ROOT / "data"
HICOLOR = ASSETS / "hicolor"

FIELDS_PER_PROFILE = 42
PROFILES = 4
MAX_COMMENT = 35


# ---------------------------------------------------------------- building

def textos_bytes():
    lines = []
    for key, (value, length) in texts.TEXT_LENGTHS.items():
        assert len(value) == length, f"{key}: {len(value)} characters, expected {length}"
        value.encode("cp1252")  # the program's own texts stay within its 8-bit code page
        lines.append(f"{key}={value}\n")
    return "".join(lines).encode("utf-8")


def ayuda_bytes():
    return "".join(line + "\r\n" for line in texts.AYUDA.splitlines()).encode("cp1252")


def profile_fields(description, phases):
    fields = []
    for plato, pinon, cadencia, minutos, comentario in phases:
        fields += [str(plato), str(pinon), str(cadencia), str(minutos), comentario]
    fields += [str(texts.DIAMETRO_RUEDA), description]
    assert len(fields) == FIELDS_PER_PROFILE
    return fields


def entrenos_bytes():
    out = bytearray()
    for description, phases in texts.PERFILES:
        for field in profile_fields(description, phases):
            out += b'"' + field.encode("cp1252") + b'"\r\n'
    return bytes(out)


def menu_icon_path(size):
    return HICOLOR / f"{size}x{size}" / "apps" / f"{menu_icon.ICON_ID}.png"


def menu_svg_path():
    return HICOLOR / "scalable" / "apps" / f"{menu_icon.ICON_ID}.svg"


def build():
    ASSETS.mkdir(exist_ok=True)
    DATA.mkdir(exist_ok=True)
    rows = photo.render()
    (ASSETS / "foto.bmp").write_bytes(imaging.bmp24_bytes(photo.WIDTH, photo.HEIGHT, rows))
    (ASSETS / "foto.png").write_bytes(imaging.png_rgb(photo.WIDTH, photo.HEIGHT, rows))

    for name, make, transparent in (("zirbel", icons.window_icon, False), ("programa", icons.program_icon, True)):
        index_rows, mask_rows = make()
        if transparent:
            rgba = [[imaging.PALETTE16[i] + ((0,) if m else (255,)) for i, m in zip(ir, mr)]
                    for ir, mr in zip(index_rows, mask_rows)]
            png = imaging.png_rgba(icons.SIZE, icons.SIZE, rgba)
            (ASSETS / f"{name}.png").write_bytes(png)
        else:
            # The window icon is opaque, and a BMP Qt reads with no PNG decoder.
            assert not any(any(m) for m in mask_rows)
            rgb = [[imaging.PALETTE16[i] for i in ir] for ir in index_rows]
            (ASSETS / f"{name}.bmp").write_bytes(imaging.bmp24_bytes(icons.SIZE, icons.SIZE, rgb))
        (ASSETS / f"{name}.ico").write_bytes(imaging.ico4_bytes(index_rows, mask_rows))

    for size in menu_icon.SIZES:
        path = menu_icon_path(size)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(imaging.png_rgba(size, size, menu_icon.render(size)))
    menu_svg_path().parent.mkdir(parents=True, exist_ok=True)
    menu_svg_path().write_text(menu_icon.svg(), encoding="utf-8")

    (ASSETS / "textos.txt").write_bytes(textos_bytes())
    (DATA / "Ayuda.txt").write_bytes(ayuda_bytes())
    (DATA / "entrenos.dat").write_bytes(entrenos_bytes())


# ---------------------------------------------------------------- checking

def check_photo():
    data = (ASSETS / "foto.bmp").read_bytes()
    width, height, bmp_rows = imaging.read_bmp24(data)
    assert (width, height) == (248, 180), f"foto.bmp is {width} x {height}"
    pw, ph, png_rows = imaging.read_png((ASSETS / "foto.png").read_bytes())
    assert (pw, ph) == (width, height)
    assert [[p[:3] for p in r] for r in png_rows] == bmp_rows, "foto.png and foto.bmp differ"
    colours = {p for r in bmp_rows for p in r}
    assert len(colours) > 2000, "the photograph looks flat"
    return f"foto.bmp {width}x{height}, 24-bit top-down, {len(data)} bytes, {len(colours)} colours"


def check_icon(name):
    index_rows, mask_rows = imaging.read_ico4((ASSETS / f"{name}.ico").read_bytes())
    picture = ASSETS / f"{name}.png"
    if picture.exists():
        w, h, rgba = imaging.read_png(picture.read_bytes())
    else:
        picture = ASSETS / f"{name}.bmp"
        w, h, rgb = imaging.read_bmp24(picture.read_bytes())
        rgba = [[p + (255,) for p in row] for row in rgb]
    assert (w, h) == (32, 32), f"{picture.name} is {w} x {h}"
    palette = set(imaging.PALETTE16)
    used = set()
    for y in range(32):
        for x in range(32):
            r, g, b, a = rgba[y][x]
            assert (r, g, b) in palette, f"{picture.name}: colour {(r, g, b)} outside the 16-colour palette"
            assert a in (0, 255), f"{picture.name}: partial transparency"
            masked = mask_rows[y][x] == 1
            assert masked == (a == 0), f"{name}: AND mask and {picture.name}'s alpha differ at {x},{y}"
            if masked:
                assert index_rows[y][x] == 0, f"{name}.ico: masked pixel is not black"
            else:
                assert imaging.PALETTE16[index_rows[y][x]] == (r, g, b), f"{name}: ICO and {picture.suffix} differ at {x},{y}"
                used.add((r, g, b))
    transparent = sum(map(sum, mask_rows))
    return f"{picture.name}/.ico 32x32, {len(used)} of 16 colours, {transparent} transparent pixels"


def check_menu_icons():
    found = sorted(p.relative_to(HICOLOR).as_posix() for p in HICOLOR.rglob("*") if p.is_file())
    expected = sorted([menu_icon_path(s).relative_to(HICOLOR).as_posix() for s in menu_icon.SIZES]
                      + [menu_svg_path().relative_to(HICOLOR).as_posix()])
    assert found == expected, f"hicolor holds {found}"
    for size in menu_icon.SIZES:
        w, h, rgba = imaging.read_png(menu_icon_path(size).read_bytes())
        assert (w, h) == (size, size), f"{size}x{size} icon is {w} x {h}"
        assert rgba[0][0][3] < 160 and rgba[-1][-1][3] < 160, f"{size}x{size} icon: square corners"
        assert rgba[size // 2][size // 2][3] == 255, f"{size}x{size} icon: centre not opaque"
        # Every size is the same drawing as the SVG, not a stale or hand-edited copy.
        assert rgba == [list(r) for r in menu_icon.render(size)], f"{size}x{size} icon differs from its shapes"
    svg = menu_svg_path().read_text(encoding="utf-8")
    assert svg == menu_icon.svg(), "the SVG icon differs from its shapes"
    root = ElementTree.fromstring(svg)
    assert root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox") == "0 0 32 32", "SVG: bad root"
    return f"menu icon {', '.join(map(str, menu_icon.SIZES))} px and SVG, one drawing"


def check_textos():
    raw = (ASSETS / "textos.txt").read_bytes()
    lines = raw.decode("utf-8").split("\n")
    assert lines[-1] == "" and len(lines) == 4, "textos.txt must hold three lines"
    found = {}
    for line in lines[:3]:
        key, sep, value = line.partition("=")
        assert sep and key in texts.TEXT_LENGTHS, f"textos.txt: bad line {line!r}"
        found[key] = value
    report = []
    for key, (_, length) in texts.TEXT_LENGTHS.items():
        assert len(found[key]) == length, f"textos.txt: {key} has {len(found[key])} characters"
        assert found[key] == found[key].strip(), f"textos.txt: {key} has blanks at an end"
        report.append(f"{key} {len(found[key])}")
    assert "@example.org" in found["acerca"] and texts.NOMBRE in found["acerca"]
    return "textos.txt: " + ", ".join(report)


def check_ayuda():
    raw = (DATA / "Ayuda.txt").read_bytes()
    # The file is made from texts.py: an edit of the file alone is lost at the next run.
    assert raw == ayuda_bytes(), "Ayuda.txt differs from texts.AYUDA: edit texts.py and run make_assets.py"
    assert raw.endswith(b"\r\n"), "Ayuda.txt: last line has no CR LF"
    body = raw.replace(b"\r\n", b"")
    assert b"\r" not in body and b"\n" not in body, "Ayuda.txt: a line ends without CR LF"
    text = raw.decode("cp1252")
    assert "ñ".encode("cp1252") in raw and len("ñ".encode("cp1252")) == 1
    lines = text.split("\r\n")[:-1]
    # The help window scrolls; the bound catches a file cut short or run together.
    assert 40 <= len(lines) <= 160, f"Ayuda.txt: {len(lines)} lines"
    longest = max(len(line) for line in lines)
    assert longest < 90, f"Ayuda.txt: a line of {longest} characters"
    # The program's own words must appear exactly as its windows show them.
    for phrase in ('"Seleccionar fichero"', "Ctrl+E", '"Seleccionar Fichero"', '"Nombre del Fichero"',
                   '"Tipo de fichero"', "Plato", "Piño", "Cadencia rpm", "Tiempo min", "Comentarios",
                   "Diámetro de rueda", "Descripción", "milímetros", "3,1416",
                   "Perfil 1", "Perfil 4", "Calcular", "Guardar", "Iniciar", "Stop", "Continuar", "Salir",
                   '"Habilitar testigo cadencia"', '"Tomar el pulso"', '"Crono Total"', '"Crono Parcial"', ".dat"):
        assert phrase in text, f"Ayuda.txt does not mention {phrase}"
    warning = "Atención, el número total de minutos debe de ser menor de 60min"
    assert warning in " ".join(line.strip() for line in lines), "Ayuda.txt: the 60-minute warning differs"
    return f"Ayuda.txt: {len(lines)} lines, longest {longest} characters, {len(raw)} bytes"


def check_entrenos():
    raw = (DATA / "entrenos.dat").read_bytes()
    assert raw.endswith(b"\r\n")
    records = raw.split(b"\r\n")[:-1]
    assert len(records) == FIELDS_PER_PROFILE * PROFILES, f"entrenos.dat: {len(records)} lines"
    fields = []
    for n, rec in enumerate(records):
        assert len(rec) >= 2 and rec[:1] == b'"' and rec[-1:] == b'"', f"entrenos.dat line {n + 1} not quoted"
        inner = rec[1:-1]
        assert b'"' not in inner and b"\r" not in inner and b"\n" not in inner, f"line {n + 1}: bad character"
        fields.append(inner.decode("cp1252"))
    assert len(raw) == sum(len(f.encode("cp1252")) for f in fields) + 4 * len(records)
    report = []
    for p in range(PROFILES):
        row = fields[p * FIELDS_PER_PROFILE:(p + 1) * FIELDS_PER_PROFILE]
        description, phases = texts.PERFILES[p]
        assert row == profile_fields(description, phases), f"profile {p} does not read back as written"
        minutes = []
        for k in range(8):
            plato, pinon, cadencia, minutos, comentario = row[5 * k:5 * k + 5]
            assert 39 <= int(plato) <= 53 and 11 <= int(pinon) <= 25, f"profile {p} phase {k + 1}: gear"
            assert 60 <= int(cadencia) <= 110, f"profile {p} phase {k + 1}: cadence"
            assert 1 <= int(minutos) <= 59, f"profile {p} phase {k + 1}: minutes"
            assert 0 < len(comentario) <= MAX_COMMENT, f"profile {p} phase {k + 1}: comment {comentario!r}"
            minutes.append(int(minutos))
        assert sum(minutes) <= 59, f"profile {p}: {sum(minutes)} minutes"
        assert row[40] == "700" and row[41]
        report.append(f"{row[41]} {sum(minutes)} min")
    return f"entrenos.dat: {len(records)} lines, {len(raw)} bytes; " + "; ".join(report)


def check():
    for line in (check_photo(), check_icon("zirbel"), check_icon("programa"), check_menu_icons(),
                 check_textos(),
                 check_ayuda(), check_entrenos()):
        print(line)


if __name__ == "__main__":
    if "--check" not in sys.argv[1:]:
        build()
    check()
