#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class Runtime;

namespace access {

// What a screen reader is told about what shows: the window runtime hands it to the platform's
// accessibility interfaces, the driver's dump prints it and its `press` command taps by name.
// A scroll view whose content reaches beyond it is a node too, with the ways it can scroll.
enum class Role { Text, Button, Switch, Field, Dialog, Scroll };

// "text", "button", "switch", "field", "dialog", "scroll".
const char* roleName(Role role);

enum class ScrollWay { Up, Down, Left, Right };

struct Node {
    Role role = Role::Text;
    std::string name;
    std::string value;  // a field's text (one dot a character when secure), a switch's on / off
    Rect bounds;        // content coordinates, cut to what shows
    std::weak_ptr<DisplayObject> object;  // none for a dialog and its buttons
    int alertButton = 0;                  // a dialog's button: its 1-based index
    bool enabled = true;
    bool checked = false;  // a switch that is on
    bool secure = false, multiline = false;
    bool live = false;  // told at once when it shows or changes (DisplayObject::accessLive)
    // A scroll view: which ways more content lies.
    bool canScrollUp = false, canScrollDown = false, canScrollLeft = false, canScrollRight = false;
    std::vector<Node> children;  // a dialog's buttons

    bool isControl() const {
        return role == Role::Button || role == Role::Switch || role == Role::Field;
    }
    DisplayObject* get() const {
        auto o = object.lock();
        return o && !o->isRemoved() ? o.get() : nullptr;
    }
};

// Spoken names of the app's pictures, by picture name: a picture's file name without its
// folder, its "@2x" / "@3x" and its extension. A button drawn as a picture without a label is
// called by this name.
//   setPictureNames({{"loginBtn", "Log in"}});
//   pictureKey("images/Login/loginBtnOVER@3x.png") == "loginBtnOVER"
//   pictureName("images/Login/loginBtn@3x.png") == "Log in"
void setPictureNames(std::map<std::string, std::string> names);
std::string pictureKey(const std::string& path);
std::string pictureName(const std::string& path);  // "" when the table has none

// Everything on screen a screen reader reads, in reading order: the overlay scene first, then
// the scenes below it and the engine's top layer, each as laid out (line by line from the top,
// each line from the left: the top bar, the title, then the content); the alert on top comes
// last, as a dialog with a button child per button. Texts inside a control make its name
// instead of nodes of their own. Objects scrolled or clipped out of sight, hidden or
// transparent are left out; a scroll view that can scroll comes before what it shows.
std::vector<Node> accessibleTree(Runtime& rt);

// Nodes in reading order: lines from the top (a node whose middle lies within the first of a
// line's height is on that line), each line from the left.
void sortInReadingOrder(std::vector<Node>& nodes);

// What a screen reader calls the screen: the top scene's title, else the first text.
std::string screenTitle(Runtime& rt, const std::vector<Node>& tree);

// The tree, rebuilt only when the display tree has changed since the last call.
const std::vector<Node>& cachedTree(Runtime& rt);

// The controls (buttons, switches, fields) in the order Tab visits them; while an alert is up,
// its buttons only.
std::vector<const Node*> controls(const std::vector<Node>& tree);

// The first control (or dialog button) whose name is exactly `name`, else the first whose name
// contains it; nullptr when none does.
const Node* findControl(const std::vector<Node>& tree, const std::string& name);

// Where a finger would tap the node: the centre of its visible bounds.
Point pressPoint(const Node& node);

// Does what tapping the node does, at once: a touch at its press point, the keyboard for a
// field, the button of an alert. False when the node is gone.
bool press(Runtime& rt, const Node& node);

// Scrolls a scroll view's node a page that way (nine tenths of the view), at once. False when
// it is gone or cannot go further that way.
bool scroll(const Node& node, ScrollWay way);

// One line for dumps: `button "Log in" at 12,800 size 380x90`.
std::string describe(const Node& node);

}  // namespace access
}  // namespace engine
