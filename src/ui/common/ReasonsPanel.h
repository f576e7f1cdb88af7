#pragma once

// The panel of both reason popups (the new order's decline, the progress tab's cancel): a popup
// panel with its title and no tick, a line of instruction under the head, and a list with a row
// per reason ("No reasons" when there are none). The reason chosen last time, when given, is
// marked on the brand paint. Touching a row hands its text to onChoose.
//
//   ReasonsPanel panel = buildReasonsPanel(*this, {.title = "Cancel Order - Reason", ...},
//                                          [this](const std::string& r) { choose(r); });
//   panel.list->setData(reasons);  // when the popup shows

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "ui/common/SimpleList.h"

namespace ui {

struct ReasonsPanelOptions {
    std::string title;
    std::string instruction;
    engine::FontSpec instructionFont;
    engine::Color instructionColor;
    double instructionHeight = 0;  // the band the instruction is centred in
    double listHeight = 0;
    std::string marked;  // "" marks nothing
};

struct ReasonsPanel {
    std::shared_ptr<SimpleList> list;
};

// Builds the panel into popup, centred on the screen. Rows are 100 high.
ReasonsPanel buildReasonsPanel(engine::Group& popup, const ReasonsPanelOptions& options,
                               std::function<void(const std::string& reason)> onChoose);

inline constexpr double kReasonRowHeight = 100;
inline constexpr double kReasonHeadHeight = 100;

}  // namespace ui
