#include "engine/display/QtFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QTextBoundaryFinder>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/display/FontWarmup.h"

namespace engine {

namespace {

struct Face {
    QString family;
    QFont::Weight weight;
};

// The app names fonts as a phone would: the system font, the SF UI faces, and the geometric
// "century_gothic" files. On this platform they map to installed free fonts of the same kind.
Face faceFor(const std::string& name) {
    static const std::unordered_map<std::string, Face> known = {
        {"system", {"Roboto", QFont::Normal}},
        {"system-bold", {"Roboto", QFont::Bold}},
        {"SFUIText-Regular", {"Roboto", QFont::Normal}},
        {"SFUIText-Medium", {"Roboto", QFont::Medium}},
        {"SFUIText-Bold", {"Roboto", QFont::Bold}},
        {"SFUIText-Light", {"Roboto", QFont::Light}},
        {"SF UI Display Light", {"Roboto", QFont::Light}},
        {"century_gothic.ttf", {"URW Gothic", QFont::Normal}},
        {"century_gothic_bold.ttf", {"URW Gothic", QFont::DemiBold}},
    };
    auto it = known.find(name);
    if (it != known.end()) return it->second;
    return {QString::fromStdString(name), QFont::Normal};
}

QString installedOr(const QString& family) {
    static std::unordered_map<std::string, QString> cache;
    const std::string key = family.toStdString();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QString chosen = family;
    if (!QFontDatabase::hasFamily(family)) {
        // Same kind of font: a plain sans serif.
        for (const char* f : {"Roboto", "Liberation Sans", "DejaVu Sans"}) {
            if (QFontDatabase::hasFamily(f)) {
                chosen = f;
                break;
            }
        }
        log::line("Font '" + key + "' is not installed; using " + chosen.toStdString());
    }
    cache.emplace(key, chosen);
    return chosen;
}

}  // namespace

QFont toQFont(const FontSpec& wanted) {
    FontWarmup::awaitAll();  // the font database is not to be used beside it
    const Face face = faceFor(wanted.name);
    QFont f(installedOr(face.family));
    f.setWeight(face.weight);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(wanted.size))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString wrappableText(const std::string& text, const QFont& font, double width) {
    const QString s = QString::fromStdString(text);
    if (width <= 0 || s.isEmpty()) return s;
    const QFontMetricsF fm(font);
    constexpr QChar kBreakHere(0x200B);  // zero width space: a break opportunity, never drawn
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size();) {
        if (s[i].isSpace()) {
            out += s[i++];
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && !s[end].isSpace()) ++end;
        const QString word = s.mid(i, end - i);
        i = end;
        if (fm.horizontalAdvance(word) <= width) {
            out += word;
            continue;
        }
        // Between whole characters only (an accent stays on its letter, a pair on its half).
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        qsizetype start = 0;
        for (qsizetype next = characters.toNextBoundary(); next != -1;
             next = characters.toNextBoundary()) {
            if (start > 0) out += kBreakHere;
            out += word.mid(start, next - start);
            start = next;
        }
    }
    return out;
}

}  // namespace engine
