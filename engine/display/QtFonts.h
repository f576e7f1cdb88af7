#pragma once

// Private to the engine: turns the app's font names into Qt fonts.
#include <QFont>
#include <QString>

#include <string>

#include "engine/display/Text.h"

namespace engine {

QFont toQFont(const FontSpec& wanted);

// The text as a wrapped text of that width that breaks words (Text::breaksWords) measures and
// draws it: a word wider than the line (a gate code, a link) gets a break opportunity between
// its characters, so it is broken across lines instead of running past the edge, where it
// would be cut. Other words wrap at their spaces as before. Line breaks stay.
QString wrappableText(const std::string& text, const QFont& font, double width);

}  // namespace engine
