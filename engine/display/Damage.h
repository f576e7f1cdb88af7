#pragma once

// What changed on screen since the last frame, for a runtime that redraws only that (the
// window keeps its last frame and redraws the damaged area into it). A change damages where the
// object was last drawn and, worked out when the frame is drawn, where it is now. Off unless a
// runtime turns it on, so tests and the headless runtime pay nothing for it.
#include "engine/display/DisplayObject.h"

namespace engine::damage {

void setTracking(bool on);
bool tracking();

// How or where obj is drawn changes (DisplayObject calls these).
void objectChanged(DisplayObject& obj);
// obj leaves its parent: only where it was drawn.
void objectLeaving(DisplayObject& obj);
// A change without an area of its own: the next frame redraws everything.
void everything();

struct Area {
    bool all = false;  // everything (the first frame, a change without an area)
    Rect rect;         // else this, in the drawing's pixels; empty: nothing changed
};
// The area to redraw now, for a drawing of root whose content coordinates map to pixels by
// toPixels, clipped to screen (pixels). Empties the record.
Area take(const Group& root, const Transform& toPixels, const Rect& screen);

// Where obj draws, in pixels, given the transform of its parent to pixels: the union of what it
// and its visible children cover, clipped by containers, with a margin for antialiased edges.
Rect inkArea(const DisplayObject& obj, const Transform& parentToPixels);
constexpr double kEdgeMargin = 3;

}  // namespace engine::damage
