#pragma once

// The contract between the popup host and its panels. A view class builds a panel (a group,
// invisible at first) from the input record, the host's actions and the caller's callbacks.
// show fills and reveals it once the overlay is on screen; hide runs the view's own closing
// steps and closes the overlay. Each runs once.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"

namespace ui {

struct PopupActions {
    std::function<void()> hidePopup;
};

// The caller's functions by name ("onComplete", "onHide", ...), each taking one value (the
// text, the time, or null).
using PopupCallback = std::function<void(const nlohmann::json&)>;
using PopupCallbacks = std::map<std::string, PopupCallback>;

// Calls callbacks[name](value) when the caller gave it.
void callPopupCallback(const PopupCallbacks& callbacks, const std::string& name,
                       const nlohmann::json& value = nullptr);

class PopupView : public engine::Group {
  public:
    PopupView(PopupActions actions, PopupCallbacks callbacks)
        : actions_(std::move(actions)), callbacks_(std::move(callbacks)) {
        setVisible(false);
    }
    void show() {
        if (shown_) return;
        shown_ = true;
        onShow();
    }
    void hide() {
        if (hidden_) return;
        hidden_ = true;
        onHide();
        if (actions_.hidePopup) actions_.hidePopup();
    }

  protected:
    virtual void onShow() { setVisible(true); }
    // The view's own closing steps, before the overlay closes.
    virtual void onHide() {}
    PopupActions actions_;
    PopupCallbacks callbacks_;

  private:
    bool shown_ = false, hidden_ = false;
};

using PopupViewClass = std::function<std::shared_ptr<PopupView>(
    const nlohmann::json& data, const PopupActions& actions, const PopupCallbacks& callbacks)>;

}  // namespace ui
