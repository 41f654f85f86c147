/*
 * Builds QFont objects for the screen and the printer from a Font's name, size and style flags.
 * BaseFont sets what both share; each public function then adds its own unit of size.
 */
#include "Fonts.h"

#include <cmath>

namespace kvr::ui {

QString MapFontFace(const QString& name) {
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return QStringLiteral("DejaVu Sans");
}

namespace {

QFont BaseFont(const Font& f) {
    QFont q(MapFontFace(f.name));
    // Only the mapped face: a missing face must not silently become another one.
    q.setStyleHint(QFont::SansSerif, QFont::StyleStrategy(QFont::NoFontMerging));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setKerning(false);
    return q;
}

}  // namespace

QFont ScreenFont(const Font& f) {
    QFont q = BaseFont(f);
    const int px = static_cast<int>(std::floor(f.size * kTwipsPerPoint / kTwipsPerPixel + 0.5));
    // Qt rejects pixel sizes below 1, so tiny, zero and negative sizes end up as 1.
    q.setPixelSize(px < 1 ? 1 : px);
    // This replaces the whole strategy set in BaseFont, so NoFontMerging has to be named again.
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

QFont PrinterFont(const Font& f) {
    QFont q = BaseFont(f);
    q.setPointSizeF(f.size > 0 ? f.size : 1);
    return q;
}

}  // namespace kvr::ui
