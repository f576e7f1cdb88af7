/*
 * Tests the note editor popup on its own, with callbacks that record what it hands over in place
 * of an outbox. A test opens it for an order, types or picks a photo, and presses the tick. It
 * then plays the sender's part by calling textFailed() or textSent(). Typed text is kept per order
 * outside the popup, so it survives closing, and a photo travels as a file record separate from
 * that text.
 */
#include "ViewsFixture.h"

#include <filesystem>

#include "engine/native/NativeField.h"
#include "engine/native/Photos.h"
#include "ui/order/info/NotePopupView.h"
#include "ui/order/info/NoteRules.h"

namespace {

using nlohmann::json;
using ui::info::NotePopupView;

struct Editor : Views {
    std::vector<json> sentTexts, sentPhotos;

    // Pass sending as true to open the editor as it appears while an earlier note of the order is
    // still under way.
    void open(const std::string& orderId, bool sending = false) {
        ui::PopupCallbacks cb{
            {"onTextNote", [this](const json& t) { sentTexts.push_back(t); }},
            {"onImageAttachment", [this](const json& f) { sentPhotos.push_back(f); }}};
        ASSERT_TRUE(ui::showPopup(
            {NotePopupView::create, {{"order_id", orderId}, {"sending", sending}}, cb}));
        rt.advance(300);
    }
    NotePopupView* editor() { return dynamic_cast<NotePopupView*>(ui::currentPopupView()); }
    void type(const std::string& text) {
        editor()->textBox()->userType(text);
        rt.advance(20);
    }
    // The point lies beside the panel, so the tap closes the popup as a user would.
    void closeByBackdrop() {
        tapAt(20, 1400);
        rt.advance(300);
    }
};

TEST_F(Editor, TypedTextOutlivesTheEditorPerOrder) {
    open("12");
    EXPECT_EQ(editor()->textBox()->placeholder, NotePopupView::kHint);
    type("Ring twice & wait");
    closeByBackdrop();
    EXPECT_FALSE(popupUp());
    open("13");
    EXPECT_EQ(editor()->textBox()->text(), "");
    closeByBackdrop();
    open("12");
    EXPECT_EQ(editor()->textBox()->text(), "Ring twice & wait");
}

TEST_F(Editor, TheTickSendsOnlyANoteOfAllowedLengthAndStaysBusyUntilTheAnswer) {
    open("12");
    // Two characters are below the minimum of three, so the tick does nothing and the editor stays
    // open.
    type("ok");
    editor()->tick();
    EXPECT_TRUE(sentTexts.empty());
    EXPECT_TRUE(popupUp());

    type(std::string(ui::info::kNoteMaxLength + 1, 'x'));
    editor()->tick();
    EXPECT_TRUE(sentTexts.empty());
    EXPECT_EQ(alertTitle(), ui::info::kNoteTooLongTitle);
    engine::native::pressAlertButton(1);
    rt.advance(50);

    const std::string typed = "a&b=c+d 100% \"q\" \xF0\x9F\x98\x80\nline two";
    type(typed);
    editor()->tick();
    ASSERT_EQ(sentTexts.size(), 1u);
    EXPECT_EQ(sentTexts[0], typed);
    EXPECT_TRUE(editor()->isBusy());
    // The text is locked while it is being sent, so what is shown stays what was sent.
    EXPECT_FALSE(editor()->textBox()->isEditable);
    editor()->tick();  // a second tap sends nothing
    EXPECT_EQ(sentTexts.size(), 1u);

    // A failure unlocks the editor and leaves the text, so the next tick sends the same note
    // again.
    editor()->textFailed();
    EXPECT_FALSE(editor()->isBusy());
    EXPECT_EQ(editor()->textBox()->text(), typed);
    editor()->tick();
    ASSERT_EQ(sentTexts.size(), 2u);
    editor()->textSent();
    rt.advance(300);
    EXPECT_FALSE(popupUp());
}

TEST_F(Editor, OpenedWhileItsNoteIsUnderWayItIsBusy) {
    // Stored before opening, because the editor takes its text from the unsent copy.
    ui::info::storeUnsentNote("12", "on its way");
    open("12", true);
    EXPECT_TRUE(editor()->isBusy());
    EXPECT_EQ(editor()->textBox()->text(), "on its way");
    editor()->tick();
    EXPECT_TRUE(sentTexts.empty());
}

TEST_F(Editor, AnAttachedPhotoGrowsThePanelAndIsSentAsItsOwnFile) {
    open("12");
    type("see photo");
    editor()->attach();
    EXPECT_EQ(alertTitle(), NotePopupView::kAttachTitle);
    ASSERT_EQ(engine::native::topAlert()->buttons,
              (std::vector<std::string>{NotePopupView::kFromLibrary, NotePopupView::kFromCamera}));
    engine::native::pressAlertButton(1);  // the headless library gives a picture
    rt.advance(100);
    ASSERT_TRUE(editor()->hasPhoto());
    // A photo takes the place of the text box, so textBox() is null until the photo is removed;
    // check it before use.
    EXPECT_EQ(editor()->textBox(), nullptr);
    EXPECT_GT(editor()->panelHeight(), NotePopupView::kMinHeight);

    editor()->removePhoto();
    EXPECT_FALSE(editor()->hasPhoto());
    EXPECT_DOUBLE_EQ(editor()->panelHeight(), NotePopupView::kMinHeight);
    ASSERT_TRUE(editor()->textBox());
    EXPECT_EQ(editor()->textBox()->text(), "see photo");

    for (int i = 0; i < 2; ++i) {
        // The editor is still open in the first round. Its tick closes it, so the second round
        // opens a new one.
        if (!popupUp()) open("12");
        editor()->pick(i == 0 ? "library" : "camera");
        rt.advance(100);
        editor()->tick();
        rt.advance(300);
        EXPECT_FALSE(popupUp());
    }
    ASSERT_EQ(sentPhotos.size(), 2u);
    // Each photo needs a file name of its own, or the second would overwrite the first while that
    // is still waiting to be sent.
    EXPECT_NE(sentPhotos[0]["path"], sentPhotos[1]["path"]);
    for (const json& f : sentPhotos) {
        const std::string path = f["dir"].get<std::string>() + "/" + f["path"].get<std::string>();
        // The editor is closed by now, yet the files must still be there and readable, since the
        // upload happens later.
        EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
    }
    EXPECT_TRUE(sentTexts.empty());
    EXPECT_EQ(ui::info::unsentNote("12"), "see photo");  // the text was not sent
}

}  // namespace
