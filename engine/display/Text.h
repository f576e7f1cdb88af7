#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// A font by the app's name for it ("system", "system-bold", a family name or a font file name
// such as "century_gothic.ttf") and a size in content units.
struct FontSpec {
    std::string name = "system";
    double size = 27;
};

// A text object. Without a width it is one line (line breaks still break); with a width it
// wraps to it; with a height too it is clipped to it. Its size is the measured size.
class Text : public DisplayObject {
  public:
    Text(std::string text, FontSpec font, double width = 0, double height = 0,
         std::string align = "left");
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& f);
    double size() const { return font_.size; }
    void setFontSize(double s);
    const Color& color() const { return color_; }
    void setColor(double r, double g, double b, double a = 1);
    void setColor(const Color& c) { setColor(c.r, c.g, c.b, c.a); }
    const std::string& align() const { return align_; }
    void setAlign(const std::string& a);
    double wrapWidth() const { return wrapWidth_; }
    double wrapHeight() const { return wrapHeight_; }
    void setWrapSize(double w, double h);

    // Wrapped, and a word is wider than the line: it is broken across lines (between its
    // characters) instead of running past the edge.
    bool breaksWords() const;

    double width() const override;
    double height() const override;
    Rect localBounds() const override;

  private:
    void measure() const;
    std::string text_;
    FontSpec font_;
    double wrapWidth_, wrapHeight_;
    std::string align_;
    Color color_{1, 1, 1, 1};
    mutable bool measured_ = false, breaksWords_ = false;
    mutable double mw_ = 0, mh_ = 0;
};

namespace display {
std::shared_ptr<Text> newText(const std::string& text, const FontSpec& font, double width = 0,
                              double height = 0, const std::string& align = "left");

// Readies fonts for the texts of a screen to come, one at a time once the events waiting then
// have run (so a request just made is on its way first, and an answer waits for one font at
// most): the first text in a font costs 1-2 ms on its thread (fontconfig's matching, the
// shaping tables), which a wait for an answer can hide. Nothing without a Qt application.
void prepareFontsSoon(std::vector<FontSpec> fonts);
}  // namespace display

}  // namespace engine
