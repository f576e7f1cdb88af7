#pragma once

// The full-screen photo viewer, a view of the popup host (shown over a backdrop dimmed to
// 90 %). The photo starts where its thumbnail was and moves to the screen's centre at the fit
// scale S (the whole photo on screen) in 200 ms.
//
// Gestures: one finger drags the photo; two fingers pinch between S and 1.5 x S and drag by
// their midpoint. A photo wider than the screen keeps the screen covered horizontally (its left
// edge never right of the screen's left, else its right edge never left of the screen's
// right); a narrower one stays centred. Lifting a finger ends the gesture; then the viewer
// closes when the photo's bottom edge is above the middle of the screen or its top edge below
// it, and otherwise the photo slides back to the vertical centre (or, when taller than the
// screen, until an edge meets the screen's).
//
// data: "path", "dir" (the file), "x", "y", "scale" (the thumbnail on screen).

#include <map>
#include <memory>

#include "engine/display/Image.h"
#include "ui/common/PopupView.h"

namespace ui::info {

class ImagePopupView : public PopupView {
  public:
    static std::shared_ptr<PopupView> create(const nlohmann::json& data,
                                             const PopupActions& actions,
                                             const PopupCallbacks& callbacks);
    ImagePopupView(const nlohmann::json& data, PopupActions actions, PopupCallbacks callbacks);

    static constexpr double kDim = 0.9;
    static constexpr double kOpenMs = 200, kSlideMs = 100, kMaxZoom = 1.5;

    const std::shared_ptr<engine::Image>& photo() const { return photo_; }
    double fitScale() const { return fit_; }
    bool handleTouch(const engine::TouchEvent& e);

  protected:
    void onShow() override;

  private:
    void build(const nlohmann::json& data);
    void record();
    void moveTo(double x, double y);
    void settle();
    double halfWidth() const;
    double halfHeight() const;

    std::shared_ptr<engine::Image> photo_;
    double fit_ = 1;
    std::map<int, engine::Point> fingers_;
    // The gesture: the photo's position and the reference point when recorded, and the
    // fingers' distance at the pinch's start.
    bool recorded_ = false;
    engine::Point photoStart_, refStart_;
    double pinchStart_ = 0, scaleStart_ = 1;
};

}  // namespace ui::info
