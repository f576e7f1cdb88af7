/*
 * Lays real Qt text editors over the fields of the phone screen and draws the top alert above
 * them. sync() drops editors whose field is gone, makes those still wanting, then copies place,
 * look, text and focus from field to widget; what the user types goes the other way through Qt
 * signals, which a flag silences while the app's own text is copied in. Alerts take a second path:
 * the observer set in the constructor runs syncAlert(), which shows or hides one reusable overlay.
 * The window must outlive the bridge, whose destructor still writes to it.
 */
#include "engine/qt/QtNativeBridge.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>

#include "engine/core/Log.h"
#include "engine/display/QtFonts.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/native/NativePainter.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/render/Renderer.h"

namespace engine {

// One field's widget: a line or a box, chosen when it is made. Both are children of the window, so
// QPointer turns null if Qt deletes them first, and widget() then gives null.
struct QtNativeBridge::Editor {
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> box;
    bool syncing = false;
    QWidget* widget() const { return line ? static_cast<QWidget*>(line) : box; }
    ~Editor() {
        if (QWidget* w = widget()) w->deleteLater();
    }
};

// Covers the whole window while an alert is up. Its mouse handlers keep the clicks that miss the
// buttons too, so none reaches an editor below.
class QtNativeBridge::AlertOverlay : public QWidget {
  public:
    explicit AlertOverlay(PhoneWindow& window) : QWidget(&window), window_(window) {
        // A click here must not take the keys from the window, which answers the alert.
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window.rect());
        window.installEventFilter(this);  // to follow the window's size
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        painter.setClipRegion(e->region());
        // Clipped before the painter is moved and scaled, as this rectangle is in window
        // coordinates; the dimming stays off the bars around the phone screen.
        const QRectF r = window_.screenRect();
        painter.setClipRect(r, Qt::IntersectClip);
        const Device& d = window_.rt().device();
        painter.translate(r.x(), r.y());
        // From here on the units are device pixels: a 1080 pixel wide device in a 540 wide
        // rectangle is drawn at 0.5.
        painter.scale(r.width() / d.pixelWidth, r.height() / d.pixelHeight);
        const access::Node* ring = window_.keyboard().focused();
        native::paintAlert(painter, d, ring ? ring->alertButton : 0);
    }
    // A button is pressed when the click both starts and ends on it, as a finger's tap.
    void mousePressEvent(QMouseEvent* e) override { pressed_ = buttonAt(e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int button = buttonAt(e->position());
        // Without the test for 0, a press and a release that both miss the buttons would match.
        // syncAlert() hides the overlay and does not delete it, so pressed_ can still be written
        // after an answer that closes the alert.
        if (button > 0 && button == pressed_) native::pressAlertButton(button);
        pressed_ = 0;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parent() && e->type() == QEvent::Resize) setGeometry(window_.rect());
        // False lets the window handle its own event as well.
        return false;
    }

  private:
    // Buttons count from 1, in layout order; 0 means no alert or a miss.
    int buttonAt(const QPointF& p) const {
        const native::Alert* a = native::topAlert();
        if (!a) return 0;
        const QPointF c = window_.toContent(p);
        const auto layout = native::layoutAlert(*a, window_.rt().device());
        for (std::size_t i = 0; i < layout.buttons.size(); ++i)
            if (layout.buttons[i].contains({c.x(), c.y()})) return static_cast<int>(i) + 1;
        return 0;
    }
    PhoneWindow& window_;
    int pressed_ = 0;
};

QtNativeBridge::QtNativeBridge(PhoneWindow& window) : window_(window) {
    native::setAlertObserver([this] { syncAlert(); });
    // Screen readers meet the real editors in their places (the alert is a node of the canvas).
    window_.nativeWidgetFor = [this](const access::Node& n) -> QWidget* {
        if (n.role != access::Role::Field) return nullptr;
        // Looked up with find, since [] would leave an empty slot that the next line could not
        // follow.
        const auto it = editors_.find(static_cast<NativeField*>(n.get()));
        return it == editors_.end() ? nullptr : it->second->widget();
    };
}

QtNativeBridge::~QtNativeBridge() {
    // Both callbacks hold this, so they are cleared before anything is torn down.
    window_.nativeWidgetFor = nullptr;
    native::setAlertObserver(nullptr);
    delete alert_;
}

namespace {
QLineEdit::EchoMode echoFor(const NativeField& f) {
    return f.isSecure ? QLineEdit::Password : QLineEdit::Normal;
}
}  // namespace

void QtNativeBridge::sync() {
    // Forget editors of fields that are gone.
    const auto live = native::liveFields();
    for (auto it = editors_.begin(); it != editors_.end();) {
        // Compared by address alone: the field behind a stale key may already be destroyed.
        if (std::find(live.begin(), live.end(), it->first) == live.end())
            it = editors_.erase(it);
        else
            ++it;
    }
    // Window units for one device pixel.
    const double toWindow = window_.screenRect().width() / window_.rt().device().pixelWidth;
    for (NativeField* f : live) {
        auto& slot = editors_[f];
        if (!slot) {
            slot = std::make_unique<Editor>();
            Editor* ed = slot.get();
            if (f->isMultiline()) {
                ed->box = new QPlainTextEdit(&window_);
                ed->box->setTabChangesFocus(true);  // Tab moves the focus ring
                QObject::connect(ed->box, &QPlainTextEdit::textChanged, [ed, f] {
                    if (!ed->syncing) f->userType(ed->box->toPlainText().toStdString());
                });
            } else {
                ed->line = new QLineEdit(&window_);
                // Every change the user makes, typed or set through the accessible text
                // interface (dictation, braille keyboards, voice control), is the field's; only
                // the app's own text, copied in below, is not.
                QObject::connect(ed->line, &QLineEdit::textChanged, [ed, f](const QString& t) {
                    if (!ed->syncing) f->userType(t.toStdString());
                });
                QObject::connect(ed->line, &QLineEdit::returnPressed, [f] { f->userSubmit(); });
            }
        }
        Editor& ed = *slot;
        QWidget* w = ed.widget();
        // Qt has already deleted the widget.
        if (!w) continue;
        // A hidden field keeps its editor; the rest is brought up to date when it shows again.
        if (!f->isShown()) {
            w->hide();
            continue;
        }
        const Rect b = f->contentTransform().mapRect(f->localBounds());
        const QPointF tl = window_.contentToWindow({b.x, b.y});
        const QPointF br = window_.contentToWindow({b.right(), b.bottom()});
        w->setGeometry(QRectF(tl, br).toRect());
        // The app's system font, as every text on screen: the editor is the field drawn.
        QFont font = toQFont({"system", f->fontSize});
        // Cut to whole pixels, at least 8: size 15 at scale 2.5 and toWindow 0.5 is 18.75, so 18.
        font.setPixelSize(
            std::max(8, static_cast<int>(f->fontSize * window_.rt().device().scale * toWindow)));
        if (w->font() != font) w->setFont(font);
        const QColor c = render::toQColor(f->textColor);
        // A style sheet's colour would make the placeholder's (the text's, faded): a field with
        // a placeholder colour of its own gives both through the palette instead.
        QString style =
            f->placeholderColor ? QString() : QString("color: %1;").arg(c.name(QColor::HexArgb));
        if (!f->hasBackground) style += " background: transparent; border: none;";
        if (f->placeholderColor) {
            QPalette colours = w->palette();
            colours.setColor(QPalette::Text, c);
            colours.setColor(QPalette::PlaceholderText, render::toQColor(*f->placeholderColor));
            if (colours != w->palette()) w->setPalette(colours);
        }
        // Setting a style sheet restyles the widget even if it is the same, hence the comparison
        // on every frame.
        if (w->styleSheet() != style) w->setStyleSheet(style);
        // setText and setPlainText emit textChanged before they return; unflagged, the app's own
        // text would come back through userType as typing.
        ed.syncing = true;
        const QString spoken =
            QString::fromStdString(f->accessName.empty() ? f->placeholder : f->accessName);
        if (w->accessibleName() != spoken) w->setAccessibleName(spoken);
        if (ed.line) {
            // Set only when different: setText moves the cursor to the end and drops selection and
            // undo history, which would disturb typing at every sync.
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
        w->raise();
        // The engine's focus decides, and Qt's follows. While an alert is up no editor qualifies,
        // so one that still has the focus hands it back to the window.
        const bool focused = native::keyboardFocus() == f && !native::topAlert();
        if (focused && !w->hasFocus()) w->setFocus();
        if (!focused && w->hasFocus()) window_.setFocus();
    }
    // Has to follow the loop, where raise() puts each shown editor on top.
    if (alert_ && alert_->isVisible()) alert_->raise();  // above the editors and web pages
}

void QtNativeBridge::syncAlert() {
    const native::Alert* a = native::topAlert();
    if (!a) {
        if (alert_) alert_->hide();
        // Ready for the next alert to count as new.
        alertShown_ = 0;
        window_.update();
        return;
    }
    if (!alert_) alert_ = new AlertOverlay(window_);
    // Logged once per alert, however often the observer runs for it.
    if (a->id != alertShown_) {
        alertShown_ = a->id;
        std::string buttons;
        for (const std::string& b : a->buttons) buttons += (buttons.empty() ? "" : ", ") + b;
        log::line("Alert: \"" + a->title + "\" (" + buttons + ")");
    }
    // The keys go to the window, where they answer the alert, not to an editor under it.
    window_.setFocus(Qt::OtherFocusReason);
    alert_->show();
    alert_->raise();
    // For an alert that replaces another: the overlay is already visible, so show() alone would
    // not repaint it.
    alert_->update();
}

}  // namespace engine
