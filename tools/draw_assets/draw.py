#!/usr/bin/env python3
"""Writes the app's pictures as SVG sources under assets/ (rendered to PNG by the build).

    python3 tools/draw_assets/draw.py [ASSETS_DIR]

The SVG files are committed; the build only renders them, so it never needs Python."""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import buttons as B
import icons as I
import scenes as S
from svg import BE1, BE2, GY1, GY3, WT

PICTURES = {}


def picture(name):
    def register(fn):
        PICTURES[name] = fn
        return fn
    return register


def pair(base, fn, over=None):
    """A button: its default picture and its pressed one ("OVER" before ".png" unless named)."""
    PICTURES[base + ".png"] = lambda: fn(False)
    PICTURES[(over or base + "OVER") + ".png"] = lambda: fn(True)


# start-up, brand
PICTURES["new-images/qv-cover.png"] = S.cover
PICTURES["new-images/qvs_logo_light.png"] = S.logo
PICTURES["new-images/washAndFoldText.png"] = S.tagline
PICTURES["images/Splash/spinner@2x.png"] = B.spinner

# login and password reset
PICTURES["images/Login/line@3x.png"] = lambda: B.thin_line(660, 4, WT, 0.55, 2)
PICTURES["images/Login/errorMsg@3x.png"] = B.error_sign
pair("images/Login/loginBtn@3x", lambda p: B.pill(330, 100, "LOG IN", "brand", p),
     "images/Login/loginBtnOVER@3x")
pair("images/Login/resetPwdBtn@3x", lambda p: B.pill(660, 100, "RESET PASSWORD", "brand", p),
     "images/Login/resetPwdBtnOVER@3x")

# welcome
pair("images/Welcome/login@3x", lambda p: B.pill(320, 96, "LOG IN", "outline", p),
     "images/Welcome/loginOVER@3x")
pair("images/Welcome/signup@3x", lambda p: B.pill(320, 96, "SIGN UP", "brand", p),
     "images/Welcome/signupOVER@3x")
for n in (1, 2, 3):
    PICTURES[f"new-images/welcome/{n}.png"] = (lambda n: lambda: S.feature(n))(n)

# top bars and popups
pair("images/Create Order/backIcn@3x", lambda p: B.glyph(80, I.chevron_left, pressed=p),
     "images/Create Order/backIcnOVER@3x")
pair("images/guru/logoutBtn", lambda p: B.glyph(56, I.logout, pressed=p, inset=0.16))
pair("images/guru/refreshBtn", lambda p: B.glyph(100, I.refresh, pressed=p, inset=0.26))
pair("images/refresh", lambda p: B.glyph(80, I.refresh, pressed=p, inset=0.2))
pair("images/plus", lambda p: B.glyph(80, lambda c: I.plus(c, w=7), pressed=p, inset=0.12))
pair("images/delete_icon", lambda p: B.glyph(80, I.trash, pressed=p, inset=0.14))
pair("images/attach", lambda p: B.glyph(80, I.paperclip, pressed=p, inset=0.14))
pair("images/basic-cross", lambda p: B.glyph(60, lambda c: I.cross(c, w=10), pressed=p, inset=0.14))
pair("images/basic-plus", lambda p: B.round_button(60, lambda c: I.plus(c, w=11), pressed=p))
PICTURES["images/tick.png"] = B.tick_button
PICTURES["images/loader.png"] = B.loader

# order screens
pair("new-images/clientContactButtons/call", lambda p: B.contact_button("Call", I.phone, p))
pair("new-images/clientContactButtons/text", lambda p: B.contact_button("Text", I.chat, p))
pair("new-images/clientContactButtons/map", lambda p: B.contact_button("Map", I.pin, p))
pair("new-images/orderButtons/plus", lambda p: B.round_button(80, lambda c: I.plus(c, w=11), pressed=p))
pair("new-images/orderButtons/minus",
     lambda p: B.round_button(80, lambda c: I.minus(c, w=11), fill=GY3, pressed=p))
pair("new-images/orderButtons/edit",
     lambda p: B.round_button(80, lambda c: I.pencil(c, w=8), pressed=p, inset=0.22))
PICTURES["new-images/orderButtons/cancelOrderButton.png"] = B.cancel_mark
pair("images/rush_btn", lambda p: B.pill(150, 60, "WAIVE", "red", p, size=24),
     "images/rush_btn_over")
PICTURES["images/rush_icon.png"] = B.rush_icon
PICTURES["images/rate_star_on.png"] = lambda: B.rate_star(True)
PICTURES["images/rate_star_off.png"] = lambda: B.rate_star(False)
pair("images/pencil", lambda p: B.round_button(
    60, lambda c: I.pencil(BE1 if not p else WT, w=8), fill="#E1EEFD" if not p else BE1,
    pressed=False, inset=0.2), "images/pencil-over")
PICTURES["images/pencil_white.png"] = lambda: B.flat_icon(50, I.pencil(WT, w=9))
PICTURES["images/add_photo.png"] = B.add_photo
PICTURES["images/Menu/Profile/lineCopy@3x.png"] = lambda: B.thin_line(670, 2, "#DDDDDD", 1, 2)
PICTURES["images/line.png"] = lambda: B.thin_line(660, 2, GY1, 1, 2)
PICTURES["new-images/order-box.png"] = B.order_box
PICTURES["images/search.png"] = B.search_icon
PICTURES["images/forward.png"] = B.forward
for n in range(1, 8):
    PICTURES[f"new-images/status/{n}.png"] = (lambda n: lambda: S.status(n))(n)

# small marks drawn next to texts
PICTURES["img/dollar_bill.png"] = B.dollar_bill
PICTURES["img/city.png"] = lambda: B.flat_icon(44, I.city(WT, w=7))
PICTURES["img/star_outline.png"] = lambda: B.flat_icon(44, I.star_outline(WT, w=8))

# new orders
pair("new-images/newOrder/acceptBtn",
     lambda p: B.pill(360, 110, "Accept", "brand", p, size=38, icon=lambda c: I.tick(c, w=12),
                      spacing=1))
pair("new-images/newOrder/declineBtn",
     lambda p: B.pill(360, 110, "Decline", "red", p, size=38, icon=lambda c: I.cross(c, w=12),
                      spacing=1))
PICTURES["new-images/newOrder/declineBtnGREY.png"] = lambda: B.pill(
    360, 110, "Declined", "greyed", False, size=38, icon=lambda c: I.cross(c, w=12), spacing=1)

# clients
PICTURES["images/clients_plus.png"] = lambda: B.round_button(70, lambda c: I.plus(c, w=11))
PICTURES["images/clients_sms.png"] = lambda: B.round_button(
    70, lambda c: I.chat(c, BE2), fill=BE2, inset=0.24)
PICTURES["images/clients_call.png"] = lambda: B.round_button(70, I.phone, inset=0.26)
pair("new-images/recentClients/addOrderBtn-active",
     lambda p: B.pill(660, 100, "ADD ORDER", "brand", p))
pair("new-images/recentClients/addOrderBtn-disabled",
     lambda p: B.pill(660, 100, "ADD ORDER", "grey", p))

# wallet
pair("new-images/wallet/transferBtn", lambda p: B.pill(300, 90, "CASH OUT", "brand", p))

# dashboard
for name in S.TILE_ICONS:
    pair(f"new-images/dashboard/{name}", (lambda n: lambda p: S.tile(n, p))(name))

# supplies and support
for name in S.CARDS:
    pair(f"new-images/supportButtons/{name}", (lambda n: lambda p: S.supply_card(n, p))(name))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    for name, fn in sorted(PICTURES.items()):
        target = os.path.join(out_dir, name[:-len(".png")] + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        text = fn().text()
        old = open(target).read() if os.path.exists(target) else None
        if text != old:
            with open(target, "w") as f:
                f.write(text)
    print(f"{len(PICTURES)} pictures")


if __name__ == "__main__":
    main()
