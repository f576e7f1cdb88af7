#pragma once

// The band of the dashboard and the order screens: what waits in the provider's outbox
// ("Offline — 3 changes waiting"); a tap opens the list of it. It follows the outbox while its
// screen shows (attach in the screen's show, detach in its hide). When nothing waits it shows
// the screen's own text instead ("Offline — as of 10:42"), or nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/common/OfflineBand.h"

namespace ui {

class OutboxBand : public OfflineBand {
  public:
    static std::shared_ptr<OutboxBand> create(double top);
    ~OutboxBand() override;

    void attach();
    void detach();
    // What shows while nothing waits ("" for nothing).
    void setOwnText(const std::string& text);
    void refresh();

  private:
    std::string own_;
    std::uint64_t listener_ = 0;
    std::uint64_t session_ = 0;
};

}  // namespace ui
