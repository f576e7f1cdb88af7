#pragma once

// The note editor, a view of the popup host: a panel titled "Note" with an attach button, a
// close button in its place while a photo is attached, and a tick; in the body a text box or
// the attached photo.
//
// Every change of the text is kept as the order's unsent text, so closing the editor (or a
// failed send) loses nothing. The tick:
// - with a photo: saves the photo as drawn into a new attachment file, closes the editor and
//   hands the file to onImageAttachment ({"path", "dir"}); the typed text stays unsent;
// - with a text of fewer than 3 characters: nothing;
// - with a text over the server's limit: an alert, nothing sent;
// - otherwise: onTextNote (the text as typed) while the editor stays open and busy (tick and
//   text box inert) until the tab reports the answer: textSent closes it, textFailed makes it
//   usable again with the text still in the box.
//
// data: "order_id" (text), "sending" (a text note of that order is under way).

#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"
#include "ui/common/PopupView.h"

namespace ui::info {

class NotePopupView : public PopupView {
  public:
    static std::shared_ptr<PopupView> create(const nlohmann::json& data,
                                             const PopupActions& actions,
                                             const PopupCallbacks& callbacks);
    NotePopupView(const nlohmann::json& data, PopupActions actions, PopupCallbacks callbacks);

    inline static const std::string kTitle = "Note";
    inline static const std::string kHint = "Type anything here...";
    inline static const std::string kAttachTitle = "Attach";
    inline static const std::string kAttachMessage = "Choose attachment action";
    inline static const std::string kFromLibrary = "Pick Image from gallery";
    inline static const std::string kFromCamera = "Take Photo";

    const std::string& orderId() const { return orderId_; }
    void tick();
    void attach();
    // After "Pick Image from gallery" or "Take Photo": "library" or "camera".
    void pick(const std::string& source);
    void removePhoto();
    void textSent();
    void textFailed();

    bool isBusy() const { return busy_; }
    bool hasPhoto() const { return photo_ != nullptr; }
    double panelHeight() const { return height_; }
    engine::NativeField* textBox() const { return box_.get(); }

    static constexpr double kMinHeight = 400, kHead = 100, kBottomGap = 200;

  protected:
    void onShow() override;
    void onHide() override;

  private:
    void build();
    void setBusy(bool busy);
    void showPhoto(const std::string& path);
    void resize(double height);
    std::string boxText() const;

    std::string orderId_;
    bool busy_ = false;
    double width_ = 0, top_ = 0, height_ = kMinHeight;
    engine::GroupRef panel_;
    std::shared_ptr<engine::RoundedRectShape> card_;
    std::shared_ptr<engine::widget::Button> attach_, close_, tick_;
    std::shared_ptr<engine::NativeField> box_;
    std::shared_ptr<engine::Image> photo_;
    std::string pickedPath_;
    std::string typed_;  // the text while the box is hidden for a photo
};

}  // namespace ui::info
