"""Line icons drawn in a 100 x 100 box with round caps and joins. Each function returns SVG
fragments; place them with `put`."""
import math

from svg import arc_path, circle, group, path, rect, star_points, polygon


def _s(colour, width):
    return dict(stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round")


def put(parts, x, y, size):
    """Places a 100-unit icon with its box's top left at (x, y), `size` units wide."""
    return group(parts, transform=f"translate({x} {y}) scale({size / 100})")


def chevron_left(c, w=9):
    return [path("M60 20 L30 50 L60 80", **_s(c, w))]


def chevron_right(c, w=9):
    return [path("M40 20 L70 50 L40 80", **_s(c, w))]


def plus(c, w=9, r=30):
    return [path(f"M50 {50 - r} V{50 + r} M{50 - r} 50 H{50 + r}", **_s(c, w))]


def minus(c, w=9, r=30):
    return [path(f"M{50 - r} 50 H{50 + r}", **_s(c, w))]


def cross(c, w=9, r=24):
    return [path(f"M{50 - r} {50 - r} L{50 + r} {50 + r} M{50 + r} {50 - r} L{50 - r} {50 + r}",
                 **_s(c, w))]


def tick(c, w=10):
    return [path("M24 52 L42 70 L77 32", **_s(c, w))]


def pencil(c, w=7):
    return [path("M22 78 L26 60 L62 24 A7 7 0 0 1 72 24 L76 28 A7 7 0 0 1 76 38 L40 74 Z",
                 **_s(c, w)),
            path("M56 30 L70 44 M26 60 L40 74", **_s(c, w))]


def trash(c, w=7):
    return [path("M20 28 H80 M40 28 V20 A4 4 0 0 1 44 16 H56 A4 4 0 0 1 60 20 V28", **_s(c, w)),
            path("M27 28 L31 80 A6 6 0 0 0 37 86 H63 A6 6 0 0 0 69 80 L73 28", **_s(c, w)),
            path("M43 42 V72 M57 42 V72", **_s(c, w))]


def paperclip(c, w=7):
    return [path("M64 30 L36 58 A8 8 0 0 0 47 69 L75 41 A16 16 0 0 0 52 18 L24 46 "
                 "A24 24 0 0 0 58 80 L80 58", **_s(c, w))]


def refresh(c, w=8):
    """Circular arrow: an open ring with a filled head at its clockwise end."""
    r, a = 28, 290
    t = math.radians(a)
    px, py = 50 + r * math.cos(t), 50 + r * math.sin(t)
    tx, ty = -math.sin(t), math.cos(t)  # clockwise tangent
    nx, ny = math.cos(t), math.sin(t)  # outward normal
    tip = (px + tx * 14, py + ty * 14)
    b1 = (px + nx * 13 - tx * 2, py + ny * 13 - ty * 2)
    b2 = (px - nx * 13 - tx * 2, py - ny * 13 - ty * 2)
    head = " ".join(f"{x:.2f},{y:.2f}" for x, y in (tip, b1, b2))
    return [path(arc_path(50, 50, r, 20, a), **_s(c, w)),
            polygon(head, fill=c, stroke=c, stroke_width=3, stroke_linejoin="round")]


def logout(c, w=7):
    return [path("M46 18 H28 A8 8 0 0 0 20 26 V74 A8 8 0 0 0 28 82 H46", **_s(c, w)),
            path("M42 50 H84 M68 34 L84 50 L68 66", **_s(c, w))]


def search(c, w=8):
    return [circle(44, 44, 24, **_s(c, w)), path("M62 62 L82 82", **_s(c, w + 2))]


def phone(c):
    return [path("M31 14 C26 14 16 20 16 31 C16 61 39 84 69 84 C80 84 86 74 86 69 L86 62 "
                 "C86 59 84 57 81 56 L68 52 C65 51 62 52 60 55 L56 61 C47 57 43 53 39 44 "
                 "L45 40 C48 38 49 35 48 32 L44 19 C43 16 41 14 38 14 Z", fill=c)]


def chat(c, dots="#FFFFFF"):
    return [path("M24 16 H76 A12 12 0 0 1 88 28 V60 A12 12 0 0 1 76 72 H46 L28 87 V72 H24 "
                 "A12 12 0 0 1 12 60 V28 A12 12 0 0 1 24 16 Z", fill=c),
            circle(33, 44, 5.5, fill=dots), circle(50, 44, 5.5, fill=dots),
            circle(67, 44, 5.5, fill=dots)]


def pin(c, hole="#FFFFFF"):
    return [path("M50 92 C50 92 19 60 19 39 A31 31 0 0 1 81 39 C81 60 50 92 50 92 Z", fill=c),
            circle(50, 39, 12, fill=hole)]


def camera_plus(c, w=6):
    return [path("M14 38 A8 8 0 0 1 22 30 H32 L38 20 H58 L64 30 H74 A8 8 0 0 1 82 38 V74 "
                 "A8 8 0 0 1 74 82 H22 A8 8 0 0 1 14 74 Z", **_s(c, w)),
            circle(48, 56, 14, **_s(c, w)),
            path("M86 8 V28 M76 18 H96", **_s(c, w))]


def star(fill, r_in=19):
    return [polygon(star_points(50, 53, 46, r_in), fill=fill, stroke=fill, stroke_width=4,
                    stroke_linejoin="round")]


def person(c, w=7):
    return [circle(50, 33, 17, **_s(c, w)),
            path("M18 86 C18 64 32 56 50 56 C68 56 82 64 82 86", **_s(c, w))]


def people(c, w=7):
    return [circle(40, 34, 15, **_s(c, w)),
            path("M12 84 C12 64 24 56 40 56 C56 56 68 64 68 84", **_s(c, w)),
            path("M62 20 A14 14 0 1 1 66 46", **_s(c, w)),
            path("M74 56 C84 59 90 68 90 84", **_s(c, w))]


def calendar(c, w=7):
    dots = [rect(x, y, 9, 9, 2, fill=c) for y in (50, 66) for x in (28, 46, 64)]
    return [rect(14, 22, 72, 64, 10, **_s(c, w)), path("M14 40 H86", **_s(c, w)),
            path("M34 12 V30 M66 12 V30", **_s(c, w))] + dots


def calendar_clock(c, bg, w=7):
    dots = [rect(x, y, 8, 8, 2, fill=c) for y in (50, 65) for x in (26, 42)]
    return [path("M54 86 H24 A10 10 0 0 1 14 76 V32 A10 10 0 0 1 24 22 H76 A10 10 0 0 1 86 32 "
                 "V46", **_s(c, w)),
            path("M14 40 H86", **_s(c, w)), path("M34 12 V30 M66 12 V30", **_s(c, w))] + dots + [
            circle(74, 74, 20, fill=bg, stroke=c, stroke_width=w),
            path("M74 64 V75 L81 80", **_s(c, w - 1))]


def clock(c, w=7):
    return [circle(50, 50, 36, **_s(c, w)), path("M50 28 V50 L64 60", **_s(c, w))]


def wallet(c, w=7):
    return [path("M76 30 V22 A6 6 0 0 0 70 16 H24 A10 10 0 0 0 14 26", **_s(c, w)),
            rect(14, 26, 72, 58, 10, **_s(c, w)),
            path("M86 46 H68 A9 9 0 0 0 68 64 H86", **_s(c, w)),
            circle(69, 55, 4, fill=c)]


def box(c, w=7):
    return [path("M50 12 L86 30 V70 L50 88 L14 70 V30 Z", **_s(c, w)),
            path("M14 30 L50 48 L86 30 M50 48 V88", **_s(c, w)),
            path("M32 21 L68 39 V52", **_s(c, w))]


def question(c, w=7):
    return [circle(50, 50, 38, **_s(c, w)),
            path("M38 40 A12 12 0 1 1 55 51 C51 53 50 56 50 61", **_s(c, w)),
            circle(50, 73, 4.5, fill=c)]


def documents(c, bg, w=7):
    return [path("M30 24 V18 A6 6 0 0 1 36 12 H78 A6 6 0 0 1 84 18 V70 A6 6 0 0 1 78 76 H72",
                 **_s(c, w)),
            rect(16, 26, 56, 64, 7, fill=bg, stroke=c, stroke_width=w, stroke_linejoin="round"),
            path("M28 44 H60 M28 58 H60 M28 72 H48", **_s(c, w))]


def doc_plus(c, bg, w=7):
    return [path("M62 12 H26 A8 8 0 0 0 18 20 V80 A8 8 0 0 0 26 88 H52", **_s(c, w)),
            path("M62 12 L80 30 V50 M62 12 V30 H80", **_s(c, w)),
            path("M32 44 H62 M32 58 H50", **_s(c, w)),
            circle(72, 72, 20, fill=bg, stroke=c, stroke_width=w),
            path("M72 62 V82 M62 72 H82", **_s(c, w - 1))]


def clipboard(c, w=7):
    return [path("M36 18 H26 A8 8 0 0 0 18 26 V82 A8 8 0 0 0 26 90 H74 A8 8 0 0 0 82 82 V26 "
                 "A8 8 0 0 0 74 18 H64", **_s(c, w)),
            rect(36, 10, 28, 16, 5, **_s(c, w)),
            path("M30 44 L35 49 L44 40 M52 45 H70 M30 66 L35 71 L44 62 M52 67 H70", **_s(c, w))]


def dollar(c, w=7):
    return [circle(50, 50, 38, **_s(c, w)),
            path("M62 36 C58 31 54 30 49 30 C41 30 37 34 37 40 C37 52 63 46 63 59 C63 66 57 70 "
                 "50 70 C44 70 39 68 36 63 M50 22 V30 M50 70 V78", **_s(c, w))]


def hanger(c, w=7):
    return [path("M41 27 A9 9 0 1 1 50 36 V42 L13 68 A6 6 0 0 0 17 79 H83 A6 6 0 0 0 87 68 "
                 "L50 42", **_s(c, w))]


def bottle(c, w=7):
    return [path("M42 10 H58 V24 L66 34 V84 A6 6 0 0 1 60 90 H40 A6 6 0 0 1 34 84 V34 L42 24 Z",
                 **_s(c, w)),
            path("M34 50 H66 M34 72 H66", **_s(c, w))]


def printer(c, w=7):
    return [path("M28 38 V14 H72 V38", **_s(c, w)),
            path("M28 72 H22 A8 8 0 0 1 14 64 V46 A8 8 0 0 1 22 38 H78 A8 8 0 0 1 86 46 V64 "
                 "A8 8 0 0 1 78 72 H72", **_s(c, w)),
            path("M28 58 H72 V88 H28 Z", **_s(c, w)), circle(74, 50, 4, fill=c)]


def headset(c, w=7):
    return [path("M18 62 V50 A32 32 0 0 1 82 50 V62", **_s(c, w)),
            rect(12, 54, 16, 24, 6, **_s(c, w)), rect(72, 54, 16, 24, 6, **_s(c, w)),
            path("M80 78 V80 A10 10 0 0 1 70 90 H58", **_s(c, w))]


def bag(c, w=7):
    return [path("M24 34 H76 L82 86 A4 4 0 0 1 78 90 H22 A4 4 0 0 1 18 86 Z", **_s(c, w)),
            path("M38 34 V28 A12 12 0 0 1 62 28 V34", **_s(c, w))]


def card(c, w=7):
    return [rect(10, 24, 80, 54, 9, **_s(c, w)), rect(10, 36, 80, 11, fill=c),
            path("M22 62 H44", **_s(c, w))]


def city(c, w=7):
    return [path("M14 86 H86 M22 86 V30 H50 V86 M50 46 H78 V86", **_s(c, w)),
            path("M32 42 H40 M32 56 H40 M32 70 H40 M60 58 H68 M60 72 H68", **_s(c, w)),
            path("M36 30 V16", **_s(c, w))]


def star_outline(c, w=7):
    return [polygon(star_points(50, 54, 42, 18), fill="none", stroke=c, stroke_width=w,
                    stroke_linejoin="round")]
