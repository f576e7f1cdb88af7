#!/usr/bin/env python3
"""Lays the rendered pictures out on one sheet (an SVG that references the PNG files) for
looking them over; render it with render-svg.

    python3 tools/draw_assets/contact_sheet.py RES_DIR SHEET.svg [FILTER] [SCALE]"""
import os
import re
import sys
from xml.sax.saxutils import escape

import struct


def png_size(p):
    with open(p, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    res, out = sys.argv[1], sys.argv[2]
    filt = sys.argv[3] if len(sys.argv) > 3 else ""
    scale = float(sys.argv[4]) if len(sys.argv) > 4 else 0.5
    files = []
    for root, _, names in os.walk(res):
        for n in sorted(names):
            p = os.path.join(root, n)
            rel = os.path.relpath(p, res)
            if n.endswith(".png") and re.search(filt, rel):
                files.append((rel, p))
    files.sort()
    width, x, y, row_h, parts = 1600, 10, 10, 0, []
    for rel, p in files:
        w, h = png_size(p)
        sw, sh = w * scale, h * scale
        cell_w = max(sw, 150)
        if x + cell_w > width:
            x, y, row_h = 10, y + row_h + 40, 0
        # a checker-ish backdrop: half dark, half light, to show white and dark art alike
        parts.append(f'<rect x="{x}" y="{y}" width="{sw / 2}" height="{sh}" fill="#3A4A5C"/>')
        parts.append(f'<rect x="{x + sw / 2}" y="{y}" width="{sw / 2}" height="{sh}" fill="#F4F4F4"/>')
        parts.append(f'<image x="{x}" y="{y}" width="{sw}" height="{sh}" '
                     f'xlink:href="{escape(os.path.abspath(p))}"/>')
        parts.append(f'<text x="{x}" y="{y + sh + 16}" font-family="DejaVu Sans" font-size="11">'
                     f"{escape(rel)} {w}x{h}</text>")
        x += cell_w + 20
        row_h = max(row_h, sh)
    total_h = int(y + row_h + 40)
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{width}" height="{total_h}"><rect width="{width}" height="{total_h}" '
                f'fill="#FFFFFF"/>{"".join(parts)}</svg>')


if __name__ == "__main__":
    main()
