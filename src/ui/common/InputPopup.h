#pragma once

// The one overlay scene that hosts every popup: a dimmed backdrop with a panel built by a view
// class. A backdrop tap runs the view's hide; the back key closes the overlay directly (so the
// callbacks a view calls from hide are not called then).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/composer/Composer.h"
#include "ui/common/PopupView.h"

namespace ui {

struct PopupRequest {
    PopupViewClass viewClass;
    nlohmann::json data = nlohmann::json::object();
    PopupCallbacks callbacks;
    std::optional<double> dim;  // backdrop opacity, 0.4 when absent
};

void registerInputPopup(engine::Composer& composer);
// Shows the popup as a modal overlay with a 100 ms fade. False when the host is not registered.
bool showPopup(PopupRequest request);
// The view of the popup on screen, or nullptr.
PopupView* currentPopupView();

inline constexpr double kPopupFadeMs = 100;
inline constexpr double kDefaultDim = 0.4;

}  // namespace ui
