#pragma once

// Tags the loads of a screen so that only the latest one's answers count. Each begin gives a
// new tag and makes every earlier one stale; drop makes them all stale without a new load (a
// save made what is on its way out of date). A copy of the tag goes with the request, and its
// answer asks isLatest first. Whether the screen is still shown, and still alive, is the
// AnswerGuard's to say (core/AnswerGuard.h); check it first.
//
//   const LatestOnly::Tag tag = loads_.begin();
//   controller_.getThing(shown_.bind([this, tag](const Thing& thing) {
//       if (!loads_.isLatest(tag)) return;  // a later load began
//       show(thing);
//   }));

#include <cstdint>

class LatestOnly {
  public:
    using Tag = std::uint64_t;

    // A new load: answers tagged before it change nothing from now on.
    Tag begin() { return ++latest_; }
    // Every tag given so far goes stale.
    void drop() { ++latest_; }
    // The tag of the latest load, for later work of the same load (an alert it raised).
    Tag latest() const { return latest_; }
    bool isLatest(Tag tag) const { return tag == latest_; }

  private:
    Tag latest_ = 0;
};
