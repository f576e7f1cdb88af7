"""Buttons and small icons: top-bar glyphs, round icon buttons and labelled pills."""
import icons as I
PRESSED_A, PRESSED_B = "#005BC4", "#1B98C9"  # the brand gradient, pressed

from svg import (BE1, BRAND_A, DEEP, GY1, GY3, RD1, WT, Svg, centred_text, circle, group, path,
                 rect, shade)


def glyph(size, parts_fn, colour=WT, pressed=False, inset=0.2):
    """A light glyph for the brand top bar; the pressed look puts a soft disc behind it and
    dims the glyph a little."""
    s = Svg(size, size)
    if pressed:
        s.add(circle(size / 2, size / 2, size / 2 - 1, fill=WT, fill_opacity=0.25))
    s.add(group([I.put(parts_fn(colour), size * inset, size * inset, size * (1 - 2 * inset))],
                opacity=0.85 if pressed else None))
    return s


def round_button(size, parts_fn, fill=None, pressed=False, glyph_colour=WT, inset=0.24):
    """A filled disc (brand gradient unless `fill`) with a light glyph, a hint of depth
    below it; pressed: darker and pressed down."""
    s = Svg(size, size)
    r = size / 2 - 2
    dy = 1.5 if pressed else 0
    if fill is None:
        paint = s.brand(dark=0.25 if pressed else 0)
        edge = shade(BRAND_A, 0.45)
    else:
        paint = shade(fill, 0.22) if pressed else fill
        edge = shade(fill, 0.4)
    if not pressed:
        s.add(circle(size / 2, size / 2 + 1.5, r, fill=edge, fill_opacity=0.45))
    s.add(circle(size / 2, size / 2 + dy, r, fill=paint))
    s.add(I.put(parts_fn(glyph_colour), size * inset, size * inset + dy, size * (1 - 2 * inset)))
    return s


def pill(w, h, label, style="brand", pressed=False, size=None, radius=None, icon=None,
         spacing=2):
    """A labelled pill button. Styles: brand (gradient, white label), red, grey (disabled),
    white (white fill, blue label), outline (white outline and label)."""
    s = Svg(w, h)
    depth = max(2, round(h * 0.05))
    r = (h - depth) / 2 if radius is None else radius
    hh = h - depth
    size = size or round(hh * 0.36)
    y = depth if pressed else 0
    if style == "brand":
        paint = (s.linear([(0, PRESSED_A, 1), (1, PRESSED_B, 1)]) if pressed
                 else s.brand(diagonal=False))
        edge, ink = shade(BRAND_A, 0.45), WT
    elif style == "red":
        paint, edge, ink = shade(RD1, 0.22 if pressed else 0), shade(RD1, 0.45), WT
    elif style == "grey":
        paint, edge, ink = shade(GY1, 0.12 if pressed else 0), shade(GY1, 0.3), "#8A8A8A"
    elif style == "greyed":
        paint, edge, ink = "#BDBDBD", "#9A9A9A", "#F4F4F4"
    elif style == "white":
        paint = "#D6E8FB" if pressed else WT
        edge, ink = "#9CB8D6", DEEP if pressed else BE1
    elif style == "outline":
        paint = WT if pressed else "none"
        edge, ink = None, "#0A4E8F" if pressed else WT
    else:
        raise ValueError(style)
    if edge and not pressed:
        s.add(rect(0, depth, w, hh, r, fill=edge, fill_opacity=0.55))
    if style == "outline":
        s.add(rect(2, y + 2, w - 4, hh - 4, r - 2, fill=paint, stroke=WT, stroke_width=3))
    else:
        s.add(rect(0, y, w, hh, r, fill=paint))
        if style in ("brand", "red") and not pressed:
            # light from above: a sheen fading out towards the middle
            sheen = s.linear([(0, WT, 0.22), (0.55, WT, 0.0)], 0, 0, 0, 1)
            s.add(rect(0, y, w, hh, r, fill=sheen))
    cy = y + hh / 2
    if icon:
        tw = len(label) * size * 0.62
        isz = size * 1.25
        x0 = w / 2 - (tw + isz + size * 0.5) / 2
        s.add(I.put(icon(ink), x0, cy - isz / 2, isz))
        s.add(centred_text(x0 + isz + size * 0.5, cy, label, size, ink, anchor="start",
                           spacing=spacing))
    else:
        s.add(centred_text(w / 2, cy, label, size, ink, spacing=spacing))
    return s


def error_sign(w=660, h=84):
    """The login screen's error sign: a red banner with a warning mark."""
    s = Svg(w, h)
    s.add(rect(0, 3, w, h - 3, 14, fill=shade(RD1, 0.4), fill_opacity=0.5))
    s.add(rect(0, 0, w, h - 3, 14, fill=RD1))
    cy = (h - 3) / 2
    s.add(circle(44, cy, 20, fill=WT))
    s.add(path(f"M44 {cy - 11} V{cy + 3}", stroke=RD1, stroke_width=5, stroke_linecap="round"))
    s.add(circle(44, cy + 10, 3, fill=RD1))
    s.add(centred_text(82, cy, "Wrong email or password", 30, WT, anchor="start"))
    return s


def contact_button(label, icon_fn, pressed=False, w=220, h=84):
    """Call / Text / Map buttons of an order: a blue rounded button with glyph and word."""
    s = Svg(w, h)
    depth = 4
    hh = h - depth
    y = depth if pressed else 0
    if not pressed:
        s.add(rect(0, depth, w, hh, 16, fill=shade(BE1, 0.45), fill_opacity=0.5))
    s.add(rect(0, y, w, hh, 16, fill=shade(BE1, 0.25) if pressed else BE1))
    cy = y + hh / 2
    parts = icon_fn(WT) if icon_fn is not I.chat and icon_fn is not I.pin else (
        icon_fn(WT, shade(BE1, 0.25) if pressed else BE1))
    s.add(I.put(parts, 36, cy - 22, 44))
    s.add(centred_text(96, cy, label, 32, WT, anchor="start"))
    return s


def thin_line(w, h, colour, alpha, thickness):
    s = Svg(w, h)
    s.add(rect(0, (h - thickness) / 2, w, thickness, 0, fill=colour, fill_opacity=alpha))
    return s


def spinner(size=100, colour=WT):
    """Start-up spinner: a ring of dots fading around the circle (reads well while turning
    and when tinted)."""
    import math
    s = Svg(size, size)
    n = 12
    for i in range(n):
        a = math.radians(-90 + i * 360 / n)
        r = size * 0.38
        x, y = size / 2 + r * math.cos(a), size / 2 + r * math.sin(a)
        s.add(circle(round(x, 2), round(y, 2), size * (0.04 + 0.05 * (i + 1) / n), fill=colour,
                     fill_opacity=round(0.15 + 0.85 * (i + 1) / n, 3)))
    return s


def loader(size=60, colour=WT):
    """Loading mark of the guide's bar: an open ring, turned by the screen."""
    from svg import arc_path
    s = Svg(size, size)
    c = size / 2
    s.add(circle(c, c, size * 0.36, stroke=colour, stroke_width=size * 0.1, stroke_opacity=0.3))
    s.add(path(arc_path(c, c, size * 0.36, -90, 45), stroke=colour, stroke_width=size * 0.1,
               stroke_linecap="round"))
    return s


def rate_star(on, size=80):
    s = Svg(size, size)
    if on:
        s.add(I.put(I.star("#E8A200"), 4, 6, size - 8))
        s.add(I.put(I.star("#FFC21A"), 4, 4, size - 8))
    else:
        s.add(I.put(I.star(GY1), 4, 4, size - 8))
    return s


def order_box(w=780, h=240):
    """Background card of order rows: a white card with a soft edge below."""
    s = Svg(w, h)
    s.add(rect(4, 6, w - 8, h - 8, 14, fill="#000000", fill_opacity=0.05))
    s.add(rect(4, 4, w - 8, h - 9, 14, fill="#000000", fill_opacity=0.06))
    s.add(rect(4, 2, w - 8, h - 10, 14, fill=WT))
    return s


def rush_icon(w=400, h=140):
    """Rush badge shown at a fifth of its size under a delivery time."""
    s = Svg(w, h)
    s.add(rect(0, 6, w, h - 6, (h - 6) / 2, fill=shade(RD1, 0.4), fill_opacity=0.5))
    s.add(rect(0, 0, w, h - 6, (h - 6) / 2, fill=RD1))
    cy = (h - 6) / 2
    s.add(path(f"M104 {cy - 46} L70 {cy + 6} H96 L84 {cy + 48} L128 {cy - 10} H100 Z",
               fill=WT, stroke=WT, stroke_width=6, stroke_linejoin="round"))
    s.add(centred_text(246, cy, "RUSH", 74, WT, spacing=6))
    return s


def cancel_mark(size=50):
    s = Svg(size, size)
    s.add(circle(size / 2, size / 2, size / 2 - 2, fill="#BA261A"))
    s.add(I.put(I.cross(WT, w=12, r=20), size * 0.15, size * 0.15, size * 0.7))
    return s


def add_photo(size=120):
    s = Svg(size, size)
    s.add(I.put(I.camera_plus(GY3, w=6), 0, 0, size))
    return s


def forward(w=40, h=60):
    s = Svg(w, h)
    s.add(I.put(I.chevron_right(GY3, w=10), -10, 0, 60))
    return s


def search_icon(size=60):
    s = Svg(size, size)
    s.add(I.put(I.search("#222222", w=9), 0, 0, size))
    return s


def flat_icon(size, parts, inset=0.0):
    s = Svg(size, size)
    s.add(I.put(parts, size * inset, size * inset, size * (1 - 2 * inset)))
    return s


def tick_button(size=100, pressed=False):
    """The tick: a white disc with a blue tick (reads on the brand head and, inside a blue
    ring, on a white row)."""
    s = Svg(size, size)
    s.add(circle(size / 2, size / 2 + 1.5, size / 2 - 3, fill="#000000", fill_opacity=0.12))
    s.add(circle(size / 2, size / 2, size / 2 - 3, fill="#E3EEFA" if pressed else WT))
    s.add(I.put(I.tick(BE1, w=11), size * 0.18, size * 0.2, size * 0.64))
    return s


def dollar_bill(w=60, h=36):
    """Banknote for the tip line."""
    s = Svg(w, h)
    green = "#1FA463"
    s.add(rect(2, 2, w - 4, h - 4, 5, fill=green))
    s.add(rect(6, 6, w - 12, h - 12, 3, stroke="#A8E6C4", stroke_width=1.5))
    s.add(circle(w / 2, h / 2, h * 0.26, fill="#178A52"))
    s.add(centred_text(w / 2, h / 2, "$", h * 0.42, WT))
    return s
