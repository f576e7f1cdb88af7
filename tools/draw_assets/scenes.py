"""Larger pictures: the brand mark, cover, dashboard tiles, order-status illustrations,
welcome feature icons and the supply cards."""
import math
import random

import icons as I
from svg import (BE1, BE2, GOTHIC, GY1, GY3, RD1, SANS, WT, Svg, centred_text, circle, ellipse,
                 group, line, path, rect, shade, text)


# ---- brand mark -------------------------------------------------------------------------

def _circle_d(cx, cy, r):
    """A circle as a path, for cutting holes with the even-odd rule."""
    return (f"M{cx + r:.2f} {cy:.2f} A{r:.2f} {r:.2f} 0 1 0 {cx - r:.2f} {cy:.2f} "
            f"A{r:.2f} {r:.2f} 0 1 0 {cx + r:.2f} {cy:.2f} Z")


def mark(c, water, cx, cy, r):
    """The brand mark: a drum ring holding a wave of water with bubbles rising in it, and a
    trail of bubbles as the tail of a Q."""
    parts = [circle(cx, cy, r, stroke=c, stroke_width=r * 0.22)]
    ri = r * 0.64
    y0 = cy - ri * 0.2
    k = math.sqrt(ri * ri - (cy - y0) ** 2)  # half chord at the water line
    q = k / 2
    d = (f"M{cx - k:.2f} {y0:.2f} Q{cx - k + q / 2:.2f} {y0 - ri * 0.16:.2f} {cx - k + q:.2f} "
         f"{y0:.2f} T{cx:.2f} {y0:.2f} T{cx + q:.2f} {y0:.2f} T{cx + k:.2f} {y0:.2f} "
         f"A{ri:.2f} {ri:.2f} 0 1 1 {cx - k:.2f} {y0:.2f} Z")
    parts.append(path(d, fill=water))
    # bubbles rising from the water
    parts.append(circle(cx + ri * 0.36, cy - ri * 0.5, ri * 0.2, fill=water))
    parts.append(circle(cx + ri * 0.02, cy - ri * 0.74, ri * 0.12, fill=water))
    parts.append(circle(cx + r * 0.9, cy + r * 0.9, r * 0.2, fill=c))
    parts.append(circle(cx + r * 1.24, cy + r * 1.1, r * 0.11, fill=c))
    return parts


def logo(w=400, h=112, colour=WT, water=None, word=None):
    s = Svg(w, h)
    r = h * 0.34
    s.add(*mark(colour, water or colour, r * 1.2, h * 0.44, r))
    s.add(text(h * 0.98, h * 0.67, "Quillora", h * 0.56, word or colour, family=GOTHIC,
               weight="bold", anchor="start", spacing=1))
    return s


def tagline(w=650, h=170):
    s = Svg(w, h)
    s.add(centred_text(w / 2, 52, "WASH & FOLD", 70, WT, family=GOTHIC, spacing=6))
    s.add(rect(w / 2 - 40, 102, 80, 4, 2, fill=WT, fill_opacity=0.8))
    s.add(centred_text(w / 2, 140, "Picked up, cleaned and delivered", 32, WT, family=SANS,
                       weight="normal", opacity=0.9))
    return s


# ---- cover ------------------------------------------------------------------------------

def bubble(cx, cy, r, alpha=1.0):
    return [circle(cx, cy, r, fill=WT, fill_opacity=round(0.07 * alpha, 3), stroke=WT,
                   stroke_width=max(1.5, r * 0.05), stroke_opacity=round(0.45 * alpha, 3)),
            ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.26, r * 0.15, fill=WT,
                    fill_opacity=round(0.55 * alpha, 3),
                    transform=f"rotate(-35 {cx - r * 0.38:.1f} {cy - r * 0.42:.1f})"),
            circle(cx + r * 0.5, cy + r * 0.45, r * 0.07, fill=WT,
                   fill_opacity=round(0.35 * alpha, 3))]


def shirt(cx, top, size, fill, trim):
    """A T-shirt hanging from a line at `top`."""
    k = size / 100
    d = ("M-22 0 C-14 8 14 8 22 0 L50 14 L42 40 L30 34 V100 H-30 V34 L-42 40 L-50 14 Z")
    return [group([path(d, fill=fill), path("M-22 0 C-14 12 14 12 22 0", stroke=trim,
                                             stroke_width=5, stroke_linecap="round"),
                   ],
                  transform=f"translate({cx} {top}) scale({k})")]


def folded(cx, y, w, h, fill, fold):
    return [rect(cx - w / 2, y, w, h, h * 0.3, fill=fill),
            rect(cx - w / 2, y + h * 0.62, w, h * 0.38, h * 0.19, fill=fold),
            path(f"M{cx - w * 0.12} {y} L{cx} {y + h * 0.45} L{cx + w * 0.12} {y}",
                 stroke=fold, stroke_width=h * 0.12, stroke_linejoin="round", stroke_linecap="round")]


def cover(w=1080, h=2700):
    s = Svg(w, h)
    bg = s.linear([(0, "#0A55C8", 1), (0.45, "#1A86E8", 1), (1, "#41C6EC", 1)], 0, 0, 0, 1)
    s.add(rect(0, 0, w, h, fill=bg))
    # soft light pools
    for cx, cy, r, a in ((180, 420, 520, 0.10), (930, 1150, 640, 0.08), (300, 2200, 700, 0.09),
                         (900, 2550, 500, 0.10)):
        s.add(circle(cx, cy, r, fill=s.radial([(0, WT, a), (1, WT, 0)])))
    rnd = random.Random(7)
    for _ in range(70):
        r = rnd.choice((10, 14, 18, 24, 30, 40, 56, 72, 96))
        s.add(*bubble(rnd.uniform(0, w), rnd.uniform(0, h), r, alpha=rnd.uniform(0.45, 1)))
    # a clothesline with fresh shirts
    ly = 1500
    s.add(path(f"M-20 {ly - 40} Q{w / 2} {ly + 60} {w + 20} {ly - 40}", stroke=WT,
               stroke_width=5, stroke_opacity=0.7))
    for i, (cx, fill, trim) in enumerate(((170, WT, BE2), (420, "#BFE4FA", WT),
                                          (670, WT, BE1), (910, "#9BD5F5", WT))):
        t = cx / w
        top = (1 - t) ** 2 * (ly - 40) + 2 * (1 - t) * t * (ly + 60) + t ** 2 * (ly - 40)
        s.add(*shirt(cx, top - 4, 150 + 20 * (i % 2), fill, trim))
        s.add(rect(cx - 30, top - 16, 9, 26, 3, fill="#EAF6FF"))
        s.add(rect(cx + 21, top - 16, 9, 26, 3, fill="#EAF6FF"))
    # a stack of folded laundry on a soft wave
    wave = s.linear([(0, WT, 0.28), (1, WT, 0.08)], 0, 0, 0, 1)
    s.add(path(f"M0 2150 C260 2060 460 2240 720 2150 C880 2095 990 2110 {w} 2140 V{h} H0 Z",
               fill=wave))
    s.add(path(f"M0 2290 C300 2210 520 2380 780 2290 C920 2245 1010 2260 {w} 2280 V{h} H0 Z",
               fill=WT, fill_opacity=0.14))
    s.add(path(f"M0 2450 C240 2390 500 2520 760 2440 C900 2400 1000 2420 {w} 2440 V{h} H0 Z",
               fill=WT, fill_opacity=0.12))
    for bx, by, r in ((200, 1980, 34), (820, 1900, 46), (900, 2040, 20), (140, 1860, 18),
                      (560, 2080, 26)):
        s.add(*bubble(bx, by, r))
    return s


# ---- dashboard tiles --------------------------------------------------------------------

TILE_ICONS = {
    "allOrders": lambda c: I.documents(c, "none"),
    "neworder": lambda c: I.doc_plus(c, "none"),
    "orders": I.clipboard,
    "clients": I.people,
    "availability": lambda c: I.calendar_clock(c, "none"),
    "wallet": I.wallet,
    "profile": I.person,
    "supplies": I.box,
    "help": I.question,
}


def tile(name, pressed=False):
    """Dashboard tile face, 370 x 260 units at twice the resolution. The app draws the
    brand-painted 340 x 260 tile under it and the label below the icon."""
    s = Svg(740, 520)
    x0, x1 = 30, 710  # the tile under the picture
    if pressed:
        s.add(rect(x0, 0, x1 - x0, 520, fill="#02245C", fill_opacity=0.32))
    s.add(circle(370, 200, 150, fill=WT, fill_opacity=0.20 if pressed else 0.13))
    s.add(circle(370, 200, 118, fill=WT, fill_opacity=0.10 if pressed else 0.08))
    s.add(I.put(TILE_ICONS[name](WT), 370 - 100, 200 - 100, 200))
    return s


# ---- order status -----------------------------------------------------------------------

def _backdrop(s, grey=False):
    base = "#EEF0F3" if grey else "#E6F2FE"
    s.add(circle(300, 175, 150, fill=base))
    for x, y, r in ((128, 92, 14), (470, 250, 10), (150, 250, 8), (452, 70, 18)):
        s.add(circle(x, y, r, fill="#D2E7FB" if not grey else "#E0E3E7"))
    s.add(ellipse(300, 312, 150, 14, fill="#000000", fill_opacity=0.07))


def _badge(s, cx, cy, fill, glyph):
    s.add(circle(cx, cy + 3, 40, fill="#000000", fill_opacity=0.1))
    s.add(circle(cx, cy, 40, fill=WT))
    s.add(circle(cx, cy, 33, fill=fill))
    s.add(I.put(glyph(WT), cx - 24, cy - 24, 48))


def _bag(s, fill=BE2, band=BE1, dark=None):
    dark = dark or shade(fill, 0.18)
    s.add(path("M246 134 C210 180 206 250 226 284 C236 300 252 306 270 306 H330 C348 306 364 300 "
               "374 284 C394 250 390 180 354 134 Z", fill=fill))
    s.add(path("M300 134 H354 C390 180 394 250 374 284 C364 300 348 306 330 306 H316 "
               "C346 260 342 184 300 134 Z", fill=dark, fill_opacity=0.35))
    s.add(path("M262 124 L250 92 C270 102 284 90 300 100 C316 90 330 102 350 92 L338 124 Z",
               fill=fill))
    s.add(rect(248, 118, 104, 22, 11, fill=band))
    s.add(path("M258 170 C244 200 244 240 254 270", stroke=WT, stroke_width=8,
               stroke_linecap="round", stroke_opacity=0.45))


def _van(s, x=0, body=BE1):
    g = []
    g.append(rect(170, 140, 200, 124, 16, fill=body))
    g.append(path("M362 168 H416 C430 168 438 176 444 188 L462 226 C465 232 466 238 466 244 V252 "
                  "A12 12 0 0 1 454 264 H362 Z", fill=shade(body, 0.15)))
    g.append(path("M380 182 H414 C420 182 424 186 427 192 L438 216 H380 Z", fill="#D6ECFF"))
    g.append(rect(170, 234, 296, 8, 0, fill=WT, fill_opacity=0.25))
    g.extend(mark(WT, WT, 250, 190, 26))
    for wx in (222, 408):
        g.append(circle(wx, 266, 27, fill="#2B3440"))
        g.append(circle(wx, 266, 11, fill=GY1))
    s.add(group(g, transform=f"translate({x} 0)"))


def _washer(s):
    s.add(rect(206, 64, 188, 244, 22, fill=WT, stroke="#C9D8EA", stroke_width=4))
    s.add(path("M206 108 H394", stroke="#C9D8EA", stroke_width=4))
    s.add(rect(224, 80, 56, 14, 7, fill="#D6E6F7"))
    s.add(circle(356, 86, 10, fill=BE2))
    s.add(circle(328, 86, 10, fill="#D6E6F7"))
    s.add(circle(300, 206, 74, fill="#D6E2EF"))
    s.add(circle(300, 206, 62, fill=s.linear([(0, BE2, 1), (1, BE1, 1)], 0, 0, 0, 1)))
    s.add(path("M238 208 C262 188 280 226 304 206 C326 188 344 210 362 200 V206 A62 62 0 0 1 "
               "238 206 Z", fill="#0062D6", fill_opacity=0.55))
    for bx, by, r in ((272, 176, 12), (318, 166, 8), (330, 196, 6), (286, 236, 7),
                      (326, 236, 10), (258, 210, 5)):
        s.add(circle(bx, by, r, fill=WT, fill_opacity=0.75))
    s.add(path("M258 160 A52 52 0 0 1 296 150", stroke=WT, stroke_width=7,
               stroke_linecap="round", stroke_opacity=0.6))
    for bx, by, r in ((420, 96, 16), (446, 140, 10), (170, 130, 12), (154, 176, 7)):
        s.add(circle(bx, by, r, fill=WT, stroke=BE2, stroke_width=3))


def _stack(s):
    for y, ww, fill, fold in ((246, 250, BE1, "#0062D6"), (196, 230, WT, "#DCEBFA"),
                              (146, 240, BE2, "#4D9DDD"), (96, 214, WT, "#DCEBFA")):
        s.add(rect(300 - ww / 2 + 4, y + 6, ww, 50, 16, fill="#03306E", fill_opacity=0.10))
        s.add(*folded(300, y, ww, 50, fill, fold))
        if fill == WT:
            s.add(rect(300 - ww / 2, y, ww, 50, 16, stroke="#C9D8EA", stroke_width=3))


def _wallet(s):
    s.add(rect(196, 120, 208, 160, 22, fill=BE1))
    s.add(path("M196 156 H404", stroke="#0062D6", stroke_width=6))
    s.add(path("M404 182 H350 A22 22 0 0 0 350 226 H404 Z", fill="#0062D6"))
    s.add(circle(352, 204, 9, fill=WT))
    for i, y in enumerate((270, 252, 234)):
        s.add(ellipse(170, y + 6, 44, 14, fill="#C98A00"))
        s.add(rect(126, y - 8, 88, 14, 0, fill="#E8A200"))
        s.add(ellipse(170, y - 8, 44, 14, fill="#FFC21A"))
    s.add(centred_text(170, 226, "$", 22, "#B37A00"))


STATUS = {
    1: ("bag", BE2, I.clock),
    2: ("van", BE1, I.tick),
    3: ("washer", None, None),
    4: ("van-moving", BE2, lambda c: I.pin(c, BE2)),
    5: ("stack", BE1, I.tick),
    6: ("wallet", "#1FA463", I.tick),
    7: ("bag-grey", RD1, I.cross),
}


def status(n):
    """Status illustration, 600 x 400 units at twice the resolution; the app lays a label
    over the lower part, so the drawing keeps to the upper three quarters."""
    s = Svg(1200, 800)
    kind, badge_fill, glyph = STATUS[n]
    inner = Svg(600, 400)
    inner.defs = s.defs  # share one set of definitions
    inner._ids = 100
    _backdrop(inner, grey=kind == "bag-grey")
    if kind == "bag":
        _bag(inner)
    elif kind == "bag-grey":
        _bag(inner, fill="#C7CDD4", band="#9AA3AD")
    elif kind == "van":
        _van(inner, -16)
    elif kind == "van-moving":
        for y, x0 in ((168, 92), (200, 70), (232, 100)):
            inner.add(line(x0, y, x0 + 56, y, BE2, 9))
        _van(inner, 0)
    elif kind == "washer":
        _washer(inner)
    elif kind == "stack":
        _stack(inner)
    elif kind == "wallet":
        _wallet(inner)
    if glyph:
        _badge(inner, 404 if kind not in ("van", "van-moving") else 430, 102, badge_fill, glyph)
    s._ids = inner._ids
    s.add(group(inner.body, transform="scale(2)"))
    return s


# ---- welcome features -------------------------------------------------------------------

def feature(n):
    if n == 1:
        s = Svg(120, 120)
        s.add(I.put(I.clipboard(WT, w=8), 0, 0, 120))
    elif n == 2:
        s = Svg(140, 200)
        pin = I.pin(WT, "none")[0].replace('d="', 'fill-rule="evenodd" d="', 1)
        pin = pin.replace(' Z"', " Z " + _circle_d(50, 39, 19) + '"', 1)
        s.add(I.put([pin], -30, 0, 200))
        s.add(path("M70 59 V79 L82 87", stroke=WT, stroke_width=8, stroke_linecap="round",
                   stroke_linejoin="round"))
    else:
        s = Svg(140, 140)
        s.add(I.put(I.card(WT, w=7), 0, 0, 140))
    return s


# ---- supply and support cards ------------------------------------------------------------

CARDS = {
    "bags": (I.bag, "Quillora Bags & Kits", "Laundry bags, tags and provider kits"),
    "norton": (I.hanger, "Laundry Supply Co.", "Hangers, poly bags and packaging"),
    "persil": (I.bottle, "Detergent Order Form", "Detergent and softener in bulk"),
    "vistaprint": (I.printer, "Print Centre", "Flyers, cards and door hangers"),
    "contactSupport": (I.headset, "Contact Support", "Call, text, e-mail or chat with us"),
}


def supply_card(name, pressed=False):
    """Store or support button, 730 x 220 units at twice the resolution."""
    icon, title, sub = CARDS[name]
    s = Svg(1460, 440)
    g = []
    dy = 4 if pressed else 0
    if not pressed:
        g.append(rect(0, 8, 730, 210, 24, fill="#000000", fill_opacity=0.08))
    g.append(rect(0, dy, 730, 210, 24, fill="#E2EEFB" if pressed else WT))
    paint = s.brand(dark=0.2 if pressed else 0)
    g.append(rect(24, 24 + dy, 162, 162, 81, fill=paint))
    g.append(I.put(icon(WT), 55, 55 + dy, 100))
    special = name == "contactSupport"
    g.append(text(216, 92 + dy, title, 40, "#1D2733", anchor="start"))
    g.append(text(216, 140 + dy, sub, 27, GY3, weight="normal", anchor="start"))
    g.append(text(216, 178 + dy, "Tap to get help" if special else "Visit the shop", 24,
                  BE1, anchor="start"))
    g.append(I.put(I.chevron_right(BE1 if not pressed else "#0057C2", w=10), 640, 70 + dy, 70))
    s.add(group(g, transform="scale(2)"))
    return s
