#pragma once
// Reading the printed pages of a PDF file: the number and sizes of its pages, the words of a page
// with their boxes in twips (pdftotext -bbox) joined into the phrases that stand together on a
// line, and pixels of a part of a page rendered without smoothing (pdftoppm).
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

// Per page "P" for portrait (595 x 842) or "L" for landscape (842 x 595), "?" otherwise:
// "PPL" for three pages.
inline QString PdfOrientations(const QString& pdf) {
    const int n = PdfPages(pdf);
    if (n < 1) return {};
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"),
                                                             QStringLiteral("1"),
                                                             QStringLiteral("-l"),
                                                             QString::number(n), pdf});
    static const QRegularExpression size(
        QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    QString out;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        const int w = int(std::lround(m.captured(1).toDouble()));
        const int h = int(std::lround(m.captured(2).toDouble()));
        out += w == 595 && h == 842 ? QLatin1Char('P') : w == 842 && h == 595 ? QLatin1Char('L')
                                                                              : QLatin1Char('?');
    }
    return out;
}

// Text on a page with its box in twips (top-left origin).
struct Phrase {
    QString text;
    double x0, y0, x1, y1;
};

// The words of page `page` (from 1), those on one line with less than `join` twips between them
// joined by a blank, measured for 9 pt words and in proportion for other sizes (a blank of 9 pt
// Arial is 50 twips wide, two of them 100).
inline std::vector<Phrase> PagePhrases(const QString& pdf, int page = 1, double join = 75) {
    const QString p = QString::number(page);
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), p,
                                              QStringLiteral("-l"), p, pdf, QStringLiteral("-")});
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
        if (!out.empty() && std::fabs(out.back().y0 - w.y0) <= 30 &&
            w.x0 - out.back().x1 < join * (w.y1 - w.y0) / 200 && w.x0 >= out.back().x1 - 5) {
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

// The phrase that ends at x (right-aligned text) / starts at x, its top at y (within 30 twips).
inline QString EndingAt(const std::vector<Phrase>& all, double x, double y) {
    for (const Phrase& p : all)
        if (std::fabs(p.x1 - x) < 30 && std::fabs(p.y0 - y) < 30) return p.text;
    return QStringLiteral("<none>");
}
inline QString StartingAt(const std::vector<Phrase>& all, double x, double y) {
    for (const Phrase& p : all)
        if (std::fabs(p.x0 - x) < 30 && std::fabs(p.y0 - y) < 30) return p.text;
    return QStringLiteral("<none>");
}

// A part of a page rendered without smoothing at 1200 dots per inch (1 pixel = 1.2 twips),
// read by twip positions of the page.
class PageArea {
public:
    PageArea(const QString& pdf, int page, double xTw, double yTw, double wTw, double hTw)
        : kTw(1440.0 / 1200) {
        const QString base = pdf + QStringLiteral("-area%1").arg(page);
        const QString p = QString::number(page);
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-aa"),
                 QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                 QStringLiteral("-f"), p, QStringLiteral("-l"), p, QStringLiteral("-x"),
                 QString::number(px(xTw)), QStringLiteral("-y"), QString::number(px(yTw)),
                 QStringLiteral("-W"), QString::number(px(wTw)), QStringLiteral("-H"),
                 QString::number(px(hTw)), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                 QStringLiteral("-png"), pdf, base});
        img_ = QImage(base + QStringLiteral(".png"));
        x_ = px(xTw) * kTw;
        y_ = px(yTw) * kTw;
    }
    bool ok() const { return !img_.isNull(); }
    // The darkest grey within r pixels of the point.
    int Darkest(double xTw, double yTw, int r = 1) const {
        int g = 255;
        const int cx = int(std::floor((xTw - x_) / kTw)), cy = int(std::floor((yTw - y_) / kTw));
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (img_.valid(x, y)) g = std::min(g, qGray(img_.pixel(x, y)));
        return g;
    }
    bool Ink(double xTw, double yTw, int r = 1) const { return Darkest(xTw, yTw, r) < 128; }
    bool Blank(double xTw, double yTw, int r = 1) const { return Darkest(xTw, yTw, r) > 200; }

private:
    int px(double tw) const { return int(std::floor(tw / kTw)); }
    double kTw;
    QImage img_;
    double x_ = 0, y_ = 0;
};

}  // namespace kvr::test
