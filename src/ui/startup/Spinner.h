#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/transition/Transition.h"

// The start-up spinner: turns half a turn each way, shrinking on the way back, until stopped.
class Spinner {
  public:
    static std::shared_ptr<Spinner> create();
    const engine::GroupRef& group() const { return group_; }
    // Starts turning; does nothing while it already turns.
    void startRotation();
    // Stops the running turn; startRotation can start again afterwards.
    void stopRotation();
    bool isTurning() const { return tween_ != 0 && engine::transition::isRunning(tween_); }

  private:
    void iterate(int direction);
    engine::GroupRef group_;
    engine::ObjectRef image_;
    engine::transition::Handle tween_ = 0;
    std::weak_ptr<Spinner> self_;
};
