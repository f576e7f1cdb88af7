#!/usr/bin/python3
"""atspi-client.py: the running app as a screen reader meets it, from outside, over the
accessibility bus (pyatspi): signs in by setting the fields through the accessible text
interface and pressing "Log in", hears the dashboard announced, then scrolls My Orders with its
scroll actions to the 20th row and presses it. Prints one line a step; exits 1 at the first
failure."""
import sys
import time

import pyatspi
from gi.repository import GLib

events = []


def heard(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name))
    except Exception:  # the object went while the event travelled
        pass


for kind in ("object:property-change:accessible-name", "object:state-changed:focused", "focus:"):
    pyatspi.Registry.registerEventListener(heard, kind)
loop = GLib.MainContext.default()


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, test, seconds=20):
    """Runs the bus's events until test() gives something (returned), else fails."""
    end = time.time() + seconds
    while time.time() < end:
        while loop.iteration(False):
            pass
        try:
            found = test()
        except Exception:  # the tree changed while it was read
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("never came: " + what)


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app and app.name == "quillora":
            return app
    return None


def nodes():
    return [window.getChildAtIndex(i) for i in range(window.childCount)]


def node(role, name=None, contains=None):
    for n in nodes():
        if n.getRoleName() == role and (name is None or n.name == name) and (
                contains is None or contains in n.name):
            return n
    return None


def act(obj, action):
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail("%s '%s' offers %s, not %s" % (obj.getRoleName(), obj.name, names, action))
    actions.doAction(names.index(action))


def named(title):
    return wait_for("the window named '%s' (it is '%s')" % (title, window.name),
                    lambda: window.name == title)


app = wait_for("the app on the accessibility bus", the_app, 30)
window = wait_for("the app's window", lambda: app.childCount and app.getChildAtIndex(0))
if window.getRoleName() != "frame":
    fail("the top object is a %s, not the window" % window.getRoleName())
named("Quillora: Welcome")
act(wait_for("the welcome screen's Log in", lambda: node("push button", "Log in")), "Press")
named("Quillora: Log in")
print("ok: the window is named after the app and the screen")

# Dictation, a braille keyboard or voice control set the text; the field takes it as typed.
def editable(role, name):
    """The field once its editor is there (it comes with the screen's first frame)."""
    field = node(role, name)
    return field if field and "EditableText" in pyatspi.listInterfaces(field) else None


email = wait_for("the e-mail field", lambda: editable("text", "Type your email here"))
email.queryEditableText().setTextContents("guru@demo.quillora")
password = wait_for("the password field", lambda: editable("password text", "Password"))
password.queryEditableText().setTextContents("demo1234")
wait_for("the typed e-mail", lambda: email.queryText().getText(0, -1) == "guru@demo.quillora")
events.clear()
act(node("push button", "Log in"), "Press")
named("Quillora: Gus Rivera")
# Announced: the window renamed after the dashboard, the focus on its title.
wait_for("the dashboard announced", lambda: ("object:property-change:accessible-name", "frame",
                                             "Quillora: Gus Rivera") in events and
         ("focus:", "label", "Gus Rivera") in events)
# Read as the other steps are: the tree changes while the dashboard's answers come in, and an
# object listed may be gone when it is read ("No such object path").
first = wait_for("the dashboard's first objects",
                 lambda: [(n.getRoleName(), n.name) for n in nodes()[:3]])
if first != [("push button", "Log out"), ("label", "Gus Rivera"), ("push button", "New orders")]:
    fail("the dashboard does not read top bar, title, content: %s" % first)
print("ok: signed in through the text interface; the dashboard announced by its title")

act(wait_for("the dashboard's My orders", lambda: node("push button", "My orders")), "Press")
named("Quillora: My Orders")
pane = wait_for("the list's scroll pane", lambda: node("panel"))
rows = []


def look():
    try:
        for n in nodes():
            if n.getRoleName() == "push button" and ", #" in n.name and n.name not in rows:
                rows.append(n.name)
    except Exception:  # rows scrolled away while they were read: the next look reads again
        pass
    return len(rows) >= 20


look()
for _ in range(30):
    if look():
        break
    act(pane, "Scroll Down")
    wait_for("the list to move", lambda: True)
    time.sleep(0.2)
if len(rows) < 20:
    fail("only %d rows reached by scrolling" % len(rows))
twentieth = rows[19]
number = twentieth.split(", #")[1].split(",")[0]
act(wait_for("the 20th row on screen", lambda: node("push button", twentieth)), "Press")
named("Quillora: Order #" + number)
print("ok: the 20th row of My Orders (order #%s) reached by scroll actions and pressed" % number)
