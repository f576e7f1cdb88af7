/*
 * Paints text fields and the top alert straight onto a QPainter, in content coordinates mapped to
 * pixels by one shared transform. Fields are drawn from the live registry, each under its own
 * display transform. The alert is measured first, because the card's height depends on wrapped
 * text and on how the buttons are laid out, and is then drawn from top to bottom with the same
 * distances. Both functions save and restore the painter, so the caller's settings survive.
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
// Qt applies the call made last first, so a point is moved by the origin and then scaled. With
// scale 2 and originX -10, x 5 becomes (5 + 10) * 2 = 30.
QTransform contentToPixels(const Device& d) {
    QTransform t;
    t.scale(d.scale, d.scale);
    t.translate(-d.originX, -d.originY);
    return t;
}
}  // namespace

void paintFields(QPainter& painter, const Device& device) {
    const QTransform base = contentToPixels(device);
    // The registry is in creation order, so where fields overlap the newer one covers the older.
    for (NativeField* f : liveFields()) {
        if (!f->isShown()) continue;
        const Transform ct = f->contentTransform();
        // Qt multiplies row vectors, so the left factor acts first: field to content, then content
        // to pixels. Swapping them would leave the field's own offset unscaled.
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
        // An empty field shows its placeholder at 45% of the text's opacity. This is tested before
        // isSecure, so a password field's placeholder stays readable.
        if (shown.isEmpty()) {
            shown = QString::fromStdString(f->placeholder);
            color.setAlphaF(color.alphaF() * 0.45f);
        } else if (f->isSecure) {
            // One bullet per UTF-16 unit, so a character outside the basic plane, such as most
            // emoji, gives two.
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

void paintAlert(QPainter& painter, const Device& d) {
    const Alert* a = topAlert();
    if (!a) return;
    painter.save();
    painter.setTransform(contentToPixels(d));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Starting at the origin, this rectangle lands on pixel 0,0 and covers the actual screen,
    // including any part outside the content area.
    painter.fillRect(QRectF(d.originX, d.originY, d.actualWidth, d.actualHeight),
                     QColor(0, 0, 0, 110));
    // An actual width of 640 gives a card of 560; from 700 upwards it stays at 620.
    const double w = std::min(620.0, d.actualWidth - 80), pad = 40;
    const QFont titleFont = toQFont({"system-bold", 34});
    const QFont bodyFont = toQFont({"system", 28});
    const QFont buttonFont = toQFont({"system-bold", 27});
    const QString title = QString::fromStdString(a->title);
    const QString message = QString::fromStdString(a->message);
    // Measured with the width, font and wrap flag used for drawing below; if they differ, the text
    // no longer fits its rectangle. The height of 1e4 just leaves room to wrap.
    const QRectF titleRect = QFontMetricsF(titleFont).boundingRect(QRectF(0, 0, w - 2 * pad, 1e4),
                                                                   Qt::TextWordWrap, title);
    const QRectF bodyRect = QFontMetricsF(bodyFont).boundingRect(QRectF(0, 0, w - 2 * pad, 1e4),
                                                                 Qt::TextWordWrap, message);
    // Buttons side by side when they fit, else stacked (as phones do with long labels).
    double rowWidth = 0;
    // The 60 per button is the 40 of padding and 20 of gap used when the row is drawn, so change
    // them together.
    for (const auto& b : a->buttons)
        rowWidth +=
            QFontMetricsF(buttonFont).horizontalAdvance(QString::fromStdString(b).toUpper()) + 60;
    // On a 560 card the limit is 520: two labels 180 wide need 480 and share a row, two of 210
    // need 540 and are stacked.
    const bool stacked = rowWidth > w - pad;
    const double buttonsHeight = a->buttons.empty() ? 0 : stacked ? 80.0 * a->buttons.size() : 90;
    // The same sum that y runs through below. A title 41 high, no message and one row of buttons
    // give 40 + 41 + 30 + 90 + 10 = 211.
    const double h = pad + titleRect.height() + (message.isEmpty() ? 0 : 20 + bodyRect.height()) +
                     30 + buttonsHeight + 10;
    const QRectF card(d.content.width / 2.0 - w / 2, d.content.height / 2.0 - h / 2, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // The shadow is the card's shape moved 6 down, painted first so the card covers the rest of
    // it.
    painter.drawRoundedRect(card.translated(0, 6), 20, 20);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 20, 20);
    double y = card.top() + pad;
    // The pen was switched off for the card, and text is drawn with the pen.
    painter.setPen(QColor(20, 20, 20));
    painter.setFont(titleFont);
    painter.drawText(QRectF(card.left() + pad, y, w - 2 * pad, titleRect.height()),
                     Qt::TextWordWrap, title);
    y += titleRect.height();
    if (!message.isEmpty()) {
        y += 20;
        painter.setPen(QColor(90, 90, 90));
        painter.setFont(bodyFont);
        painter.drawText(QRectF(card.left() + pad, y, w - 2 * pad, bodyRect.height()),
                         Qt::TextWordWrap, message);
        y += bodyRect.height();
    }
    y += 30;
    painter.setFont(buttonFont);
    painter.setPen(QColor(0, 119, 255));
    if (stacked) {
        for (const auto& b : a->buttons) {
            painter.drawText(QRectF(card.left() + pad, y, w - 2 * pad, 80),
                             Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(b).toUpper());
            y += 80;
        }
    } else {
        // Laid out from the right edge inwards, in reverse, so the last button ends up rightmost
        // and the order still reads left to right.
        double x = card.right() - pad / 2;
        for (auto it = a->buttons.rbegin(); it != a->buttons.rend(); ++it) {
            const QString label = QString::fromStdString(*it).toUpper();
            const double bw = QFontMetricsF(buttonFont).horizontalAdvance(label) + 40;
            painter.drawText(QRectF(x - bw, y, bw, 80), Qt::AlignCenter, label);
            x -= bw + 20;
        }
    }
    painter.restore();
}

}  // namespace engine::native
