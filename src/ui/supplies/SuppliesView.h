#pragma once

// Scene "supplies": the shops where a provider orders supplies, each opened in the browser.

#include <memory>
#include <string>
#include <vector>

#include "engine/composer/Scene.h"
#include "ui/common/HelpFrame.h"

class SuppliesView : public engine::Scene {
  public:
    struct Shop {
        std::string imageName;
        std::string url;
    };
    // In display order, with the page addresses of the settings in force.
    static std::vector<Shop> shops();

    void create(const engine::SceneParams& params) override;

    ui::HelpFrame* frame() const { return frame_.get(); }

  private:
    std::unique_ptr<ui::HelpFrame> frame_;
};
