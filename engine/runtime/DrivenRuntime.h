#pragma once

#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class Runtime;

// What the driver needs of a runtime beyond what every runtime shares: a clock to let pass, a
// way to wait for the app to come to rest, a finger, a picture of the screen and the URLs
// handed to the system. The headless runtime answers in app time (virtual: a wait takes no
// time), the window in real time, with Qt's events running all along.
class DrivenRuntime {
  public:
    virtual ~DrivenRuntime() = default;

    virtual Runtime& runtime() = 0;
    // Lets ms of app time pass while events run.
    virtual void advance(double ms) = 0;
    // Runs until no request is in flight, no one-shot timer is waiting and no scene change
    // runs, bounded by maxAppMs of app time and maxRealMs of wall time (in the window the two
    // are one clock: the smaller bounds it). Returns whether it settled.
    virtual bool settle(double maxAppMs = 60000, double maxRealMs = 20000) = 0;
    // A finger at content coordinates, as a user's comes: it began, moved or ended there.
    virtual void userTouch(TouchPhase phase, double x, double y, int id) = 0;
    // Writes a PNG of the phone screen as a user sees it (native views and alerts included).
    // Returns false when it cannot.
    virtual bool shot(const std::string& path) = 0;
    // Every URL handed to the system, oldest first.
    virtual const std::vector<std::string>& openedURLs() const = 0;
};

}  // namespace engine
