/*
 * Paints native fields and the topmost alert with QPainter, working in content coordinates and
 * mapping them to pixels through the device's scale and origin. Fields are drawn one by one from
 * the live list, each under its own transform. An alert goes through layoutAlert first, which
 * measures the texts and returns rectangles, and paintAlert then fills those rectangles. Measuring
 * and painting must use the same fonts and labels, or the text would no longer fit its boxes.
 */
#include "engine/native/NativePainter.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "engine/display/QtFonts.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/render/Renderer.h"

namespace engine::native {

namespace {
// Qt applies the call made last to a point first, so this subtracts the origin and then scales:
// with scale 2 and originX -10, content x 0 lands on pixel 20.
QTransform contentToPixels(const Device& d) {
    QTransform t;
    t.scale(d.scale, d.scale);
    t.translate(-d.originX, -d.originY);
    return t;
}
}  // namespace

void paintFields(QPainter& painter, const Device& device) {
    const QTransform base = contentToPixels(device);
    // Oldest first, so where two fields overlap the newer one is painted on top.
    for (NativeField* f : liveFields()) {
        if (!f->isShown()) continue;
        const Transform ct = f->contentTransform();
        // Qt multiplies from left to right, so a point goes from the field's own space to content
        // and then to pixels. Swapping the factors would scale in the wrong space.
        const QTransform t = QTransform(ct.a, ct.b, ct.c, ct.d, ct.tx, ct.ty) * base;
        const Rect b = f->localBounds();
        const QRectF box(b.x, b.y, b.w, b.h);
        painter.save();
        painter.setTransform(t);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        if (f->hasBackground) {
            painter.setPen(QPen(QColor(200, 200, 200), 1.5));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 6, 6);
        }
        if (keyboardFocus() == f) {
            painter.setPen(QPen(QColor(0, 119, 255), 3));
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        QString shown = QString::fromStdString(f->text());
        QColor color = render::toQColor(f->textColor);
        // An empty field shows its placeholder, in its own colour or in the text colour at 45% of
        // its alpha. Secure masking is in the other branch, so the placeholder of a password field
        // stays readable.
        if (shown.isEmpty()) {
            shown = QString::fromStdString(f->placeholder);
            if (f->placeholderColor)
                color = render::toQColor(*f->placeholderColor);
            else
                color.setAlphaF(color.alphaF() * 0.45f);
        } else if (f->isSecure) {
            // One bullet for each UTF-16 unit, so a character outside the basic plane shows as
            // two.
            shown = QString(shown.size(), QChar(0x2022));
        }
        painter.setFont(toQFont({"system", f->fontSize}));
        painter.setPen(color);
        int flags = f->align == "center"  ? Qt::AlignHCenter
                    : f->align == "right" ? Qt::AlignRight
                                          : Qt::AlignLeft;
        flags |= f->isMultiline() ? (Qt::AlignTop | Qt::TextWordWrap) : Qt::AlignVCenter;
        painter.drawText(box.adjusted(10, f->isMultiline() ? 8 : 0, -10, 0), flags, shown);
        painter.restore();
    }
}

namespace {
QFont alertTitleFont() {
    return toQFont({"system-bold", 34});
}
QFont alertBodyFont() {
    return toQFont({"system", 28});
}
QFont alertButtonFont() {
    return toQFont({"system-bold", 27});
}
// Used for both measuring and drawing. Capitals are usually wider, so measuring the raw label
// would give boxes that are too narrow.
QString buttonLabel(const std::string& label) {
    return QString::fromStdString(label).toUpper();
}
QRectF toQ(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

// Works out the rectangles of an alert in content coordinates. The card is centred on the content
// area, while screen covers the whole actual area for the dimming. On a 640 wide device the card
// is 560 wide and its texts wrap at 480.
AlertLayout layoutAlert(const Alert& a, const Device& d) {
    AlertLayout l;
    l.screen = {d.originX, d.originY, d.actualWidth, d.actualHeight};
    const double w = std::min(620.0, d.actualWidth - 80), pad = 40;
    const QFontMetricsF buttonMetrics(alertButtonFont());
    const QString title = QString::fromStdString(a.title);
    const QString message = QString::fromStdString(a.message);
    const QRectF titleRect =
        QFontMetricsF(alertTitleFont())
            .boundingRect(QRectF(0, 0, w - 2 * pad, 1e4), Qt::TextWordWrap, title);
    const QRectF bodyRect =
        QFontMetricsF(alertBodyFont())
            .boundingRect(QRectF(0, 0, w - 2 * pad, 1e4), Qt::TextWordWrap, message);
    // Buttons side by side when they fit, else stacked (as phones do with long labels).
    double rowWidth = 0;
    // The 60 is the 40 of padding plus the 20 gap used when the row is laid out below, so the two
    // places must change together. On a 620 wide card the limit is 580: labels of 200 and 250 need
    // 570 and stay side by side, while 200 and 270 need 590 and are stacked.
    for (const auto& b : a.buttons)
        rowWidth += buttonMetrics.horizontalAdvance(buttonLabel(b)) + 60;
    l.stacked = rowWidth > w - pad;
    const double buttonsHeight = a.buttons.empty() ? 0 : l.stacked ? 80.0 * a.buttons.size() : 90;
    // Must add up the same steps that y takes below. A title 40 high with no message and a row of
    // buttons gives 40 + 40 + 30 + 90 + 10 = 210; the row's buttons are 80 high, which leaves 20
    // beneath them.
    const double h = pad + titleRect.height() + (message.isEmpty() ? 0 : 20 + bodyRect.height()) +
                     30 + buttonsHeight + 10;
    l.card = {d.content.width / 2.0 - w / 2, d.content.height / 2.0 - h / 2, w, h};
    double y = l.card.y + pad;
    l.title = {l.card.x + pad, y, w - 2 * pad, titleRect.height()};
    y += titleRect.height();
    if (!message.isEmpty()) {
        y += 20;
        l.message = {l.card.x + pad, y, w - 2 * pad, bodyRect.height()};
        y += bodyRect.height();
    }
    y += 30;
    if (l.stacked) {
        for (std::size_t i = 0; i < a.buttons.size(); ++i) {
            l.buttons.push_back({l.card.x + pad, y, w - 2 * pad, 80});
            y += 80;
        }
        return l;
    }
    // Laid out from the right, the last button rightmost.
    l.buttons.resize(a.buttons.size());
    double x = l.card.right() - pad / 2;
    // The index is unsigned, so the test comes before the decrement: the loop handles button 0 and
    // stops without wrapping round. With no buttons it does not run. Results are stored by index,
    // so they keep the order of a.buttons.
    for (std::size_t i = a.buttons.size(); i-- > 0;) {
        const double bw = buttonMetrics.horizontalAdvance(buttonLabel(a.buttons[i])) + 40;
        l.buttons[i] = {x - bw, y, bw, 80};
        x -= bw + 20;
    }
    return l;
}

void paintAlert(QPainter& painter, const Device& d, int ringButton) {
    const Alert* a = topAlert();
    if (!a) return;
    const AlertLayout l = layoutAlert(*a, d);
    painter.save();
    // Combined with the painter's current transform, unlike in paintFields, where each field's
    // transform replaces it.
    painter.setTransform(contentToPixels(d), true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(toQ(l.screen), QColor(0, 0, 0, 110));
    const QRectF card = toQ(l.card);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(card.translated(0, 6), 20, 20);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 20, 20);
    painter.setPen(QColor(20, 20, 20));
    painter.setFont(alertTitleFont());
    painter.drawText(toQ(l.title), Qt::TextWordWrap, QString::fromStdString(a->title));
    if (!l.message.empty()) {
        painter.setPen(QColor(90, 90, 90));
        painter.setFont(alertBodyFont());
        painter.drawText(toQ(l.message), Qt::TextWordWrap, QString::fromStdString(a->message));
    }
    painter.setFont(alertButtonFont());
    painter.setPen(render::toQColor(alertButtonColor()));
    for (std::size_t i = 0; i < l.buttons.size(); ++i)
        painter.drawText(toQ(l.buttons[i]),
                         l.stacked ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter,
                         buttonLabel(a->buttons[i]));
    // ringButton counts from 1; zero or a number past the last button draws no ring.
    if (ringButton >= 1 && ringButton <= static_cast<int>(l.buttons.size())) {
        // Around the label: a stacked button takes touches across the card, its label is at
        // the right.
        QRectF box = toQ(l.buttons[ringButton - 1]).adjusted(0, 10, 0, -10);
        if (l.stacked) {
            const double w = QFontMetricsF(alertButtonFont())
                                 .horizontalAdvance(buttonLabel(a->buttons[ringButton - 1]));
            // The left edge is taken from the right one before that moves. For a label 200 wide
            // ending at 500, the ring's box runs from 280 to 520, 20 beyond the text on each side.
            box.setLeft(box.right() - w - 20);
            box.setRight(box.right() + 20);
        }
        render::drawFocusRing(painter, box, 1);
    }
    painter.restore();
}

}  // namespace engine::native
