#pragma once

// The list of what the provider's outbox holds, opened from the band "Offline — 3 changes
// waiting": each change with its order, what it is and how it stands ("Waiting for
// connection", "Sending…", "Refused: <the server's message>"). A waiting change can be
// discarded, a refused one dismissed; the list follows the outbox while it is open.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/widget/ScrollView.h"
#include "modules/outbox/Change.h"
#include "ui/common/PopupView.h"

namespace outbox {
class Outbox;
}

namespace ui {

class OutboxListView : public PopupView {
  public:
    static std::shared_ptr<PopupView> create(const nlohmann::json& data,
                                             const PopupActions& actions,
                                             const PopupCallbacks& callbacks);
    OutboxListView(PopupActions actions, PopupCallbacks callbacks);
    ~OutboxListView() override;

    static constexpr double kRowHeight = 150, kHead = 100;
    inline static const std::string kTitle = "Kept on this phone";

    // "Order #12" (the site's word), or "Availability" for a change of no order.
    static std::string placeOf(const outbox::Change& change);
    // "Waiting for connection", "Sending…", "Refused: <message>".
    static std::string stateOf(const outbox::Change& change, bool sending, bool offline);

  protected:
    void onShow() override;
    void onHide() override;

  private:
    void build();
    void fill();

    std::shared_ptr<engine::widget::ScrollView> scroll_;
    double width_ = 0;
    std::uint64_t listener_ = 0;
    std::uint64_t session_ = 0;  // the serial of the session listened to
};

// Opens the list over the current screen.
void showOutboxList();

}  // namespace ui
