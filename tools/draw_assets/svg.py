"""Small helpers for writing SVG pictures that Qt's SVG renderer (SVG Tiny 1.2) draws:
shapes, linear and radial gradients, strokes, opacity and text; no filters, masks or clips."""
import math

BRAND_A = "#0080FF"  # brand gradient, first colour (rgb 0,128,255)
BRAND_B = "#3ED3EC"  # brand gradient, second colour (rgb 62,211,236)
BE1 = "#0077FF"
BE2 = "#63B0EB"
RD1 = "#EC3F5C"
BK = "#000000"
WT = "#FFFFFF"
GY1 = "#CCCCCC"
GY2 = "#F7F7F7"
GY3 = "#666666"
GY4 = "#B3B3B3"
GY5 = "#EAEAEA"
NAVY = "#033A9A"
DEEP = "#005FCC"

SANS = "Liberation Sans"
GOTHIC = "URW Gothic"


class Svg:
    """One picture: collects gradient definitions and body elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=1, y2=0, user=None):
        """Linear gradient; stops = [(offset, colour, opacity)]. Coordinates are fractions of
        the shape's box unless user = True (then picture units)."""
        gid = self._id("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(
            f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}>{s}'
            "</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=None):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        s = "".join(
            f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}"{units}>'
            f"{s}</radialGradient>")
        return f"url(#{gid})"

    def brand(self, dark=0.0, diagonal=True):
        """The brand gradient, optionally darkened by a fraction."""
        a, b = shade(BRAND_A, dark), shade(BRAND_B, dark)
        return self.linear([(0, a, 1), (1, b, 1)], 0, 1 if diagonal else 0, 1, 0)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def text(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
            f"{d}{''.join(self.body)}</svg>\n")


def shade(colour, amount):
    """Mixes a colour with black (amount > 0) or white (amount < 0)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if amount >= 0:
        f = 1 - amount
        r, g, b = r * f, g * f, b * f
    else:
        f = -amount
        r, g, b = r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f
    return "#%02X%02X%02X" % (round(r), round(g), round(b))


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def rect(x, y, w, h, r=0, fill="none", **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, fill=fill, **kw)}/>'


def circle(cx, cy, r, fill="none", **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill="none", **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>'


def path(d, fill="none", **kw):
    return f'<path {attrs(d=d, fill=fill, **kw)}/>'


def line(x1, y1, x2, y2, stroke, width, **kw):
    return path(f"M{x1} {y1} L{x2} {y2}", stroke=stroke, stroke_width=width,
                stroke_linecap="round", **kw)


def group(parts, transform=None, opacity=None):
    return f'<g {attrs(transform=transform, opacity=opacity)}>{"".join(parts)}</g>'


def text(x, y, s, size, fill, family=SANS, weight="bold", anchor="middle", spacing=None,
         opacity=None):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text {attrs(x=x, y=y, font_family=family, font_size=size, font_weight=weight, fill=fill, text_anchor=anchor, letter_spacing=spacing, fill_opacity=opacity)}>'
            f"{s}</text>")


def centred_text(cx, cy, s, size, fill, **kw):
    """Text whose capital letters sit centred on cy."""
    return text(cx, round(cy + size * 0.36, 2), s, size, fill, **kw)


def arc_points(cx, cy, r, a0, a1):
    """The points of a circle at angles a0 and a1 (degrees, 0 = right, clockwise on screen)."""
    def pt(a):
        t = math.radians(a)
        return cx + r * math.cos(t), cy + r * math.sin(t)
    return pt(a0), pt(a1)


def arc_path(cx, cy, r, a0, a1):
    """Clockwise arc from angle a0 to a1 (degrees)."""
    (x0, y0), (x1, y1) = arc_points(cx, cy, r, a0, a1)
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M{x0:.2f} {y0:.2f} A{r} {r} 0 {large} 1 {x1:.2f} {y1:.2f}"


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90 + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def polygon(points, fill, **kw):
    return f'<polygon {attrs(points=points, fill=fill, **kw)}/>'
