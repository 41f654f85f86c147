#pragma once
// Reading printed pages: the words of a page with their boxes in twips (pdftotext -bbox), joined
// into the phrases that stand together on a line, and pixels of a part of the page rendered at
// printer resolution (pdftoppm).
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kvr::test {

inline QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPages(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "595 x 842" for a portrait A4 page, "842 x 595" for a landscape one.
inline QString PdfPageSize(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+(\\d+) x (\\d+)"))
                       .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1) + QStringLiteral(" x ") + m.captured(2) : QString();
}

// Text on the page with its box in twips (top-left origin).
struct Phrase {
    QString text;
    double x0, y0, x1, y1;
};

// The words of page 1, those on one line with less than 100 twips between them joined by a blank.
inline std::vector<Phrase> PagePhrases(const QString& pdf) {
    const QString html = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                  pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Phrase> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({t, m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20,
                         m.captured(3).toDouble() * 20, m.captured(4).toDouble() * 20});
    }
    std::sort(words.begin(), words.end(), [](const Phrase& a, const Phrase& b) {
        if (std::fabs(a.y0 - b.y0) > 30) return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    std::vector<Phrase> out;
    for (const Phrase& w : words) {
        if (!out.empty() && std::fabs(out.back().y0 - w.y0) <= 30 && w.x0 - out.back().x1 < 100 &&
            w.x0 >= out.back().x1 - 5) {
            out.back().text += QLatin1Char(' ') + w.text;
            out.back().x1 = w.x1;
            out.back().y1 = std::max(out.back().y1, w.y1);
        } else {
            out.push_back(w);
        }
    }
    return out;
}

// The phrases with this text, in reading order.
inline std::vector<Phrase> Find(const std::vector<Phrase>& all, const QString& text) {
    std::vector<Phrase> r;
    for (const Phrase& p : all)
        if (p.text == text) r.push_back(p);
    return r;
}

// The phrase whose box holds the point (twips), if any.
inline std::optional<Phrase> PhraseAt(const std::vector<Phrase>& all, double x, double y) {
    for (const Phrase& p : all)
        if (x >= p.x0 && x <= p.x1 && y >= p.y0 && y <= p.y1) return p;
    return std::nullopt;
}

// A part of page 1 rendered without smoothing, at 1200 dots per inch unless told (1 pixel = 1.2
// twips, half a pixel of the PDF printer), read by twip positions of the page.
class PageArea {
public:
    PageArea(const QString& pdf, double xTw, double yTw, double wTw, double hTw, int dpi = 1200)
        : kTw(1440.0 / dpi) {
        const QString base = pdf + QStringLiteral("-area");
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                 QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                 QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                 QStringLiteral("-x"), QString::number(px(xTw)), QStringLiteral("-y"),
                 QString::number(px(yTw)), QStringLiteral("-W"), QString::number(px(wTw)),
                 QStringLiteral("-H"), QString::number(px(hTw)), QStringLiteral("-gray"),
                 QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
        img_ = QImage(base + QStringLiteral(".png"));
        x_ = px(xTw) * kTw;
        y_ = px(yTw) * kTw;
    }
    bool ok() const { return !img_.isNull(); }
    // The darkest grey within r pixels of the point.
    int Darkest(double xTw, double yTw, int r = 1) const {
        int g = 255;
        forAround(xTw, yTw, r, [&](int v) { g = std::min(g, v); });
        return g;
    }
    // The lightest grey within r pixels of the point.
    int Lightest(double xTw, double yTw, int r = 1) const {
        int g = 0;
        forAround(xTw, yTw, r, [&](int v) { g = std::max(g, v); });
        return g;
    }
    bool Ink(double xTw, double yTw, int r = 1) const { return Darkest(xTw, yTw, r) < 128; }
    bool Blank(double xTw, double yTw, int r = 1) const { return Darkest(xTw, yTw, r) > 200; }

private:
    int px(double tw) const { return int(std::floor(tw / kTw)); }
    template <typename F>
    void forAround(double xTw, double yTw, int r, F f) const {
        const int cx = int(std::floor((xTw - x_) / kTw)), cy = int(std::floor((yTw - y_) / kTw));
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (img_.valid(x, y)) f(qGray(img_.pixel(x, y)));
    }
    double kTw;
    QImage img_;
    double x_ = 0, y_ = 0;
};

}  // namespace kvr::test
