/*
 * Keeps a text's content and style and works out its size lazily. Setters return early on an
 * unchanged value; those that can alter the size clear measured_, while colour and alignment drop
 * just the render cache. The size getters, localBounds() and breaksWords() first call measure(),
 * which fills the mutable cache from const code. prepareFontsSoon() runs the same font lookup
 * ahead of time, from timers on the Qt application.
 */
#include "engine/display/Text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cmath>

#include "engine/display/QtFonts.h"

namespace engine {

Text::Text(std::string text, FontSpec font, double width, double height, std::string align)
    : DisplayObject(Kind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      wrapWidth_(width),
      wrapHeight_(height),
      align_(std::move(align)) {}

void Text::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    measured_ = false;
    invalidateRenderCache();
}
void Text::setFont(const FontSpec& f) {
    if (font_.name == f.name && font_.size == f.size) return;
    font_ = f;
    measured_ = false;
    invalidateRenderCache();
}
void Text::setFontSize(double s) {
    if (font_.size == s) return;
    font_.size = s;
    measured_ = false;
    invalidateRenderCache();
}
void Text::setColor(double r, double g, double b, double a) {
    const Color c{r, g, b, a};
    if (color_ == c) return;
    color_ = c;
    invalidateRenderCache();
}
void Text::setAlign(const std::string& a) {
    if (align_ == a) return;
    align_ = a;
    invalidateRenderCache();
}
// A width of 0 or less turns wrapping off. A height above 0 replaces the measured height in either
// mode.
void Text::setWrapSize(double w, double h) {
    if (wrapWidth_ == w && wrapHeight_ == h) return;
    wrapWidth_ = w;
    wrapHeight_ = h;
    measured_ = false;
    invalidateRenderCache();
}

void Text::measure() const {
    if (measured_) return;
    const QFont font = toQFont(font_);
    const QFontMetricsF fm(font);
    if (wrapWidth_ > 0) {
        const QString plain = QString::fromStdString(text_);
        // The box is tall enough not to limit the result, so the height that comes back is that of
        // the wrapped lines.
        const QRectF box(0, 0, wrapWidth_, 1e6);
        QRectF r = fm.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft, plain);
        // Wider than the line: a word did not fit. It is broken across lines, measured and
        // drawn alike (only then, so other texts cost what they did).
        breaksWords_ = r.width() > wrapWidth_ + 0.5;
        if (breaksWords_)
            r = fm.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft,
                                wrappableText(text_, font, wrapWidth_));
        mw_ = wrapWidth_;
        // Empty text would measure 0 high; the font's line height is the floor, so the object
        // keeps one line.
        mh_ = wrapHeight_ > 0 ? wrapHeight_ : std::max(r.height(), fm.height());
    } else {
        const QString s = QString::fromStdString(text_);
        double w = 0;
        int lines = 0;
        for (const QString& line : s.split('\n')) {
            w = std::max(w, fm.horizontalAdvance(line));
            ++lines;
        }
        mw_ = std::ceil(w);
        // Rounded up after multiplying, so fractions add up first: three lines of 31.6 give 94.8,
        // hence 95, not 96.
        mh_ = wrapHeight_ > 0 ? wrapHeight_ : std::ceil(fm.height() * std::max(1, lines));
    }
    measured_ = true;
}

bool Text::breaksWords() const {
    measure();
    return breaksWords_;
}

double Text::width() const {
    measure();
    return mw_;
}
double Text::height() const {
    measure();
    return mh_;
}
// The anchor sits at the origin: 200 wide with anchorX 0.5 spans -100 to 100.
Rect Text::localBounds() const {
    measure();
    return {-anchorX() * mw_, -anchorY() * mh_, mw_, mh_};
}

namespace display {
void prepareFontsSoon(std::vector<FontSpec> fonts) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || fonts.empty()) return;
    // A zero timer runs after the events waiting now, such as a request's start; one font a
    // timer, so an answer that comes meanwhile waits for one font at most.
    QTimer::singleShot(0, app, [fonts = std::move(fonts)]() mutable {
        // Takes one font off the list and passes the rest to a new timer; the chain ends when the
        // list is empty.
        const FontSpec first = fonts.front();
        fonts.erase(fonts.begin());
        // The width is thrown away; asking for it makes Qt load and shape the font now.
        QFontMetricsF(toQFont(first)).horizontalAdvance("Ag");
        prepareFontsSoon(std::move(fonts));
    });
}

std::shared_ptr<Text> newText(const std::string& text, const FontSpec& font, double width,
                              double height, const std::string& align) {
    return std::make_shared<Text>(text, font, width, height, align);
}
}  // namespace display

}  // namespace engine
