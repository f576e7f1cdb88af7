#pragma once

// The guide's list: a welcome header that stays on top, then one row per tutorial (or a hint
// when there is none).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widget/TableView.h"
#include "modules/guide/GuideController.h"

namespace ui::guide {

class ItemsList : public engine::widget::TableView {
  public:
    using TouchAction = std::function<void(const ListedTutorial&)>;

    static std::shared_ptr<ItemsList> create(double left, double top, double width, double height);
    explicit ItemsList(const engine::widget::TableViewOptions& o);

    void setData(std::vector<ListedTutorial> tutorials);
    void deleteRows();
    void setTouchCallback(TouchAction action);
    const std::vector<ListedTutorial>& data() const { return data_; }

    // The height of a tutorial's row.
    static double rowHeight(const TutorialModel& t, double screenWidth);

    static constexpr int kEmptyIndex = -1;
    static constexpr int kHeaderIndex = -2;
    static constexpr double kHeaderHeight = 350;
    static inline const std::string kEmptyText = "There are no tutorials assigned to you.";
    static inline const std::string kHeading = "Welcome to Knowledge Base";

  private:
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    std::vector<ListedTutorial> data_;
    TouchAction touchAction_;
};

}  // namespace ui::guide
