/*
 * Keeps real Qt widgets in step with the app's native views: an editor for each live field and a
 * message box for the top alert. sync pushes each field's place, look, text and focus into its
 * editor, while the editor's signals carry typing back to the field. Alerts are not polled there:
 * the alert observer calls syncAlert when they change, and the box reports the pressed button or a
 * cancel. The window's nativeWidgetFor hook lets accessibility find these widgets.
 */
#include "engine/qt/QtNativeBridge.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/render/Renderer.h"

namespace engine {

// Holds either line or box, depending on whether the field is multiline. Both are guarded pointers
// because the widgets are children of the window, which can delete them first.
struct QtNativeBridge::Editor {
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> box;
    // True while sync writes into the widget, so that the box's change signal is not taken for
    // typing.
    bool syncing = false;
    QWidget* widget() const { return line ? static_cast<QWidget*>(line) : box; }
    ~Editor() {
        if (QWidget* w = widget()) w->deleteLater();
    }
};

struct QtNativeBridge::AlertBox {
    native::AlertId id = 0;
    QPointer<QMessageBox> box;
    // A button click can lead to syncAlert and so to here while the box is still emitting its
    // signal. Deletion therefore waits for the event loop.
    ~AlertBox() {
        if (box) box->deleteLater();
    }
};

QtNativeBridge::QtNativeBridge(PhoneWindow& window) : window_(window) {
    native::setAlertObserver([this] { syncAlert(); });
    // Screen readers meet the real editors and the real message box in their places.
    window_.nativeWidgetFor = [this](const access::Node& n) -> QWidget* {
        if (n.role == access::Role::Dialog) return alert_ ? alert_->box.data() : nullptr;
        if (n.role != access::Role::Field) return nullptr;
        // The pointer serves only as a map key. A field without an editor gives null, and
        // accessibility then uses the drawn node's own interface.
        const auto it = editors_.find(static_cast<NativeField*>(n.get()));
        return it == editors_.end() ? nullptr : it->second->widget();
    };
}

QtNativeBridge::~QtNativeBridge() {
    // Both callbacks capture this bridge, and the window and the alerts can outlive it.
    window_.nativeWidgetFor = nullptr;
    native::setAlertObserver(nullptr);
}

namespace {
QLineEdit::EchoMode echoFor(const NativeField& f) {
    return f.isSecure ? QLineEdit::Password : QLineEdit::Normal;
}
}  // namespace

void QtNativeBridge::sync() {
    // Forget editors of fields that are gone.
    const auto live = native::liveFields();
    // Keys of fields that are gone are only compared, never followed. Erasing an entry also
    // schedules its widget for deletion.
    for (auto it = editors_.begin(); it != editors_.end();) {
        if (std::find(live.begin(), live.end(), it->first) == live.end())
            it = editors_.erase(it);
        else
            ++it;
    }
    // Window pixels per device pixel: a 1080 pixel wide screen drawn 540 wide gives 0.5. At scale
    // 3 a font size of 14 then becomes 14 * 3 * 0.5 = 21 pixels; below 8 it is held at 8.
    const double toWindow = window_.screenRect().width() / window_.rt().device().pixelWidth;
    for (NativeField* f : live) {
        auto& slot = editors_[f];
        if (!slot) {
            slot = std::make_unique<Editor>();
            Editor* ed = slot.get();
            if (f->isMultiline()) {
                ed->box = new QPlainTextEdit(&window_);
                ed->box->setTabChangesFocus(true);  // Tab moves the focus ring
                // textChanged also fires when sync sets the text, hence the flag. The line
                // editor's textEdited reports only the user's own edits and needs none.
                QObject::connect(ed->box, &QPlainTextEdit::textChanged, [ed, f] {
                    if (!ed->syncing) f->userType(ed->box->toPlainText().toStdString());
                });
            } else {
                ed->line = new QLineEdit(&window_);
                QObject::connect(ed->line, &QLineEdit::textEdited,
                                 [f](const QString& t) { f->userType(t.toStdString()); });
                QObject::connect(ed->line, &QLineEdit::returnPressed, [f] { f->userSubmit(); });
            }
        }
        Editor& ed = *slot;
        QWidget* w = ed.widget();
        if (!w) continue;
        if (!f->isShown()) {
            // Hidden but kept, so the same editor returns when the field shows again.
            w->hide();
            continue;
        }
        const Rect b = f->contentTransform().mapRect(f->localBounds());
        const QPointF tl = window_.contentToWindow({b.x, b.y});
        const QPointF br = window_.contentToWindow({b.right(), b.bottom()});
        w->setGeometry(QRectF(tl, br).toRect());
        QFont font = w->font();
        font.setPixelSize(
            std::max(8, static_cast<int>(f->fontSize * window_.rt().device().scale * toWindow)));
        w->setFont(font);
        const QColor c = render::toQColor(f->textColor);
        QString style = QString("color: %1;").arg(c.name(QColor::HexArgb));
        if (!f->hasBackground) style += " background: transparent; border: none;";
        // Setting a style sheet makes Qt restyle the widget, so it is set only when it differs.
        if (w->styleSheet() != style) w->setStyleSheet(style);
        ed.syncing = true;
        const QString spoken =
            QString::fromStdString(f->accessName.empty() ? f->placeholder : f->accessName);
        if (w->accessibleName() != spoken) w->setAccessibleName(spoken);
        if (ed.line) {
            // Written only when different: setting the text moves the cursor to the end, which
            // would disturb typing at each frame.
            if (ed.line->text().toStdString() != f->text())
                ed.line->setText(QString::fromStdString(f->text()));
            ed.line->setPlaceholderText(QString::fromStdString(f->placeholder));
            ed.line->setEchoMode(echoFor(*f));
            ed.line->setReadOnly(!f->isEditable);
            // The keyboard kind, as a hint to the input method.
            const Qt::InputMethodHints hints =
                f->inputType == "number"    ? Qt::ImhDigitsOnly
                : f->inputType == "decimal" ? Qt::ImhFormattedNumbersOnly
                : f->inputType == "email"   ? Qt::ImhEmailCharactersOnly
                : f->inputType == "phone"   ? Qt::ImhDialableCharactersOnly
                                            : Qt::ImhNone;
            if (ed.line->inputMethodHints() != hints) ed.line->setInputMethodHints(hints);
            ed.line->setAlignment(f->align == "center"  ? Qt::AlignCenter
                                  : f->align == "right" ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
        } else if (ed.box) {
            if (ed.box->toPlainText().toStdString() != f->text())
                ed.box->setPlainText(QString::fromStdString(f->text()));
            ed.box->setPlaceholderText(QString::fromStdString(f->placeholder));
            ed.box->setReadOnly(!f->isEditable);
        }
        ed.syncing = false;
        w->show();
        // Raised in the order of the live fields, so where two overlap the later one lies on top.
        w->raise();
        // The engine decides who has the keyboard. When the field loses it, focus goes back to the
        // window, whose key handlers then receive the keys.
        const bool focused = native::keyboardFocus() == f;
        if (focused && !w->hasFocus()) w->setFocus();
        if (!focused && w->hasFocus()) window_.setFocus();
    }
}

// A box stays as long as its alert is on top. If alert 5 gives way to alert 6, the first box is
// dropped and a new one is built in the same call.
void QtNativeBridge::syncAlert() {
    const native::Alert* a = native::topAlert();
    if (alert_ && (!a || a->id != alert_->id)) alert_.reset();
    if (!a || alert_) return;
    alert_ = std::make_unique<AlertBox>();
    alert_->id = a->id;
    auto* box = new QMessageBox(&window_);
    box->setWindowTitle(QString::fromStdString(a->title));
    box->setText(QString::fromStdString(a->title));
    box->setInformativeText(QString::fromStdString(a->message));
    std::vector<QAbstractButton*> buttons;
    for (const std::string& label : a->buttons)
        buttons.push_back(box->addButton(QString::fromStdString(label), QMessageBox::AcceptRole));
    // The box tells which button before it closes; a button's own clicked signal comes after
    // the close, which would read as a cancel.
    QObject::connect(box, &QMessageBox::buttonClicked, [buttons](QAbstractButton* b) {
        // Alert buttons count from 1, so the second label, at index 1, is pressed as 2.
        const auto it = std::find(buttons.begin(), buttons.end(), b);
        if (it != buttons.end())
            native::pressAlertButton(static_cast<int>(it - buttons.begin()) + 1);
    });
    // The id is copied because the alert behind the pointer may be gone when the box finishes.
    const native::AlertId id = a->id;
    // Closed without a button (Escape): the alert is cancelled, as the back key does on a phone.
    QObject::connect(box, &QDialog::finished, [id] {
        // finished also follows a button click, so only this same alert, if still on top, is
        // cancelled and not one that took its place.
        if (const native::Alert* top = native::topAlert(); top && top->id == id)
            native::cancelAlert(id);
    });
    alert_->box = box;
    // Returns at once, unlike exec, so the engine's loop goes on while the box is up.
    box->open();
}

}  // namespace engine
