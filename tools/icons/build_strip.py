#!/usr/bin/env python3
"""Builds the POI icon strip BrinvelImages.bmp (151 icons of 16x16 side by side,
4 bits per pixel, standard 16-colour palette, magenta transparent) from
catalog.tsv, the drawings under own/ and two CC0 icon sets.

Usage: build_strip.py MAKI_ICON_DIR TEMAKI_ICON_DIR OUT_BMP OUT_NOTES
Needs rsvg-convert and ImageMagick's convert on PATH.
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ICON = 16
ICON_COUNT = 151
GLYPH = 14  # set glyphs leave one pixel on each side for their halo
ALPHA_CUT = 128  # a rendered pixel at least this opaque is drawn

# The standard 16-colour palette in its usual order, as (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
INK = {
    'black': 0, 'maroon': 1, 'green': 2, 'olive': 3, 'navy': 4, 'purple': 5, 'teal': 6,
    'silver': 7, 'gray': 8, 'red': 9, 'lime': 10, 'yellow': 11, 'blue': 12, 'aqua': 14,
    'white': 15,
}
TRANSPARENT = 13  # magenta, 0xFF00FF: left out when an icon is drawn


def read_catalog():
    rows = []
    with open(os.path.join(HERE, 'catalog.tsv'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            index, key, source, ink, halo, shows = line.rstrip('\n').split('\t')
            rows.append(dict(index=int(index), key=key, source=source, ink=ink, halo=halo,
                             shows=shows))
    if [r['index'] for r in rows] != list(range(ICON_COUNT)):
        sys.exit('catalog.tsv must list the icons 0 to %d in order' % (ICON_COUNT - 1))
    return rows


def render_rgba(svg, size):
    png = subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), svg],
                         capture_output=True, check=True).stdout
    raw = subprocess.run(['convert', 'png:-', '-background', 'none', '-gravity', 'center',
                          '-extent', '%dx%d' % (size, size), 'rgba:-'],
                         input=png, capture_output=True, check=True).stdout
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def nearest(rgb):
    best = min((i for i in range(16) if i != TRANSPARENT),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], rgb)))
    return best


def own_icon(svg):
    """A drawing of our own: its colours, mapped to the nearest palette entry."""
    px = render_rgba(svg, ICON)
    icon = [[TRANSPARENT] * ICON for _ in range(ICON)]
    for y in range(ICON):
        for x in range(ICON):
            r, g, b, a = px[y * ICON + x]
            if a >= ALPHA_CUT:
                icon[y][x] = nearest((r, g, b))
    return icon


def glyph_icon(svg, ink, halo):
    """A one-colour glyph in the ink colour inside a one-pixel halo."""
    px = render_rgba(svg, GLYPH)
    off = (ICON - GLYPH) // 2
    mask = [[False] * ICON for _ in range(ICON)]
    for y in range(GLYPH):
        for x in range(GLYPH):
            if px[y * GLYPH + x][3] >= ALPHA_CUT:
                mask[y + off][x + off] = True
    icon = [[TRANSPARENT] * ICON for _ in range(ICON)]
    for y in range(ICON):
        for x in range(ICON):
            if mask[y][x]:
                icon[y][x] = INK[ink]
            elif any(0 <= y + dy < ICON and 0 <= x + dx < ICON and mask[y + dy][x + dx]
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                icon[y][x] = INK[halo]
    return icon


def write_bmp(path, icons):
    width, height = ICON * len(icons), ICON
    row_bytes = (width * 4 + 31) // 32 * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        row = bytearray()
        for x in range(0, width, 2):
            a = icons[x // ICON][y][x % ICON]
            b = icons[(x + 1) // ICON][y][(x + 1) % ICON]
            row.append(a << 4 | b)
        row.extend(b'\0' * (row_bytes - len(row)))
        pixels += row
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 2835, 2835,
                       16, 16)
    with open(path, 'wb') as f:
        f.write(header + info + palette + pixels)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    maki, temaki, out_bmp, out_notes = sys.argv[1:]
    sets = {'maki': maki, 'temaki': temaki, 'own': os.path.join(HERE, 'own')}
    icons = []
    notes = []
    for row in read_catalog():
        kind, name = row['source'].split(':')
        svg = os.path.join(sets[kind], name + '.svg')
        if kind == 'own':
            icons.append(own_icon(svg))
        else:
            icons.append(glyph_icon(svg, row['ink'], row['halo']))
        notes.append('| %d | %s | %s |' % (row['index'], row['shows'], row['source']))
    write_bmp(out_bmp, icons)
    with open(out_notes, 'w', encoding='utf-8') as f:
        f.write('| icon | shows | drawing |\n|---|---|---|\n' + '\n'.join(notes) + '\n')


if __name__ == '__main__':
    main()
