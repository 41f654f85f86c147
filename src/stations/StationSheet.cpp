#include "StationSheet.h"

#include "StationArrays.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/ValueFormats.h"
#include "platform/files/Numbers.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr {

namespace {

using print::Printer;

constexpr double Lft = 1200;  // left margin, twips
constexpr ui::Color Black = 0;
constexpr ui::Color White = ui::Rgb(255, 255, 255);

QString noResponse() {
    return Lng("- No Response from Printer -", "- Der Drucker reagiert nicht -");
}

double rounded(double v) { return RoundHalfEven(v); }

void printAt(Printer& prn, double x, double y, const QString& text) {
    prn.SetCurrentX(x);
    prn.SetCurrentY(y);
    prn.Print(text);
}

// Title and second header line of the current contest; a failing read throws.
struct SheetHeader {
    QString title;
    QString second;
};

SheetHeader readHeader() {
    if (!ObjDbs) throw db::DbError(QStringLiteral("no database is open"));
    db::RecordsetPtr rs = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT titel, location, date FROM kvr_cnt WHERE cnt_index = %1")
            .arg(IdxCnt),
        db::OpenMode::ReadOnly);
    SheetHeader h;
    if (!rs->Eof()) {
        h.title = rs->Field(0).toString();
        h.second = rs->Field(1).toString();
        const db::Value date = rs->Field(2);
        const QDate d = date.isNull() ? QDate() : date.toDate();
        if (d.isValid())
            h.second += QStringLiteral(", ") + d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    rs->Close();
    return h;
}

// A stored value through the value checker; a value that does not fit leaves the checker's
// error in TxtMsg and prints as stored.
QString checked(const QString& stored, const char* code) {
    return VerInpValue(stored, QString::fromLatin1(code));
}

// Whole centimetres, rounded down; the small allowance keeps float noise just below a whole
// centimetre (-1e-14 m) from printing one centimetre less ("-0.01").
QString coordinateText(double v) {
    const double n = std::floor(100.0 * v + 1e-6);
    if (!std::isfinite(n) || std::fabs(n) > 1e15) return {};
    QString digits = QString::number(static_cast<qint64>(std::fabs(n)));
    if (digits.size() < 3) digits = digits.rightJustified(3, QLatin1Char('0'));
    const QString sep = German() ? QStringLiteral(",") : QStringLiteral(".");
    return (n < 0 ? QStringLiteral("-") : QString()) + digits.left(digits.size() - 2) + sep +
           digits.right(2);
}

// The positions the sheet shows: the arrays' own, except for a single station, whose position
// the geometry leaves uncomputed; it is worked out here as the geometry places station 1.
struct SitePositions {
    std::vector<double> x, z, y;
};

SitePositions sitePositions(int n) {
    SitePositions p;
    for (int i = 0; i <= n; ++i) {
        p.x.push_back(i == 0 ? 0.0 : XxxStc[i]);
        p.z.push_back(i == 0 ? 0.0 : ZzzStc[i]);
        p.y.push_back(i == 0 ? 0.0 : YyyStc[i]);
    }
    if (n == 1) {
        const double vtc = PiHalf * double(VtcLnc[1]) / double(VtcRct[1]);
        const double hrz = double(DstLnc[1]) * std::cos(-vtc);
        const double d = std::isfinite(hrz) ? double(ToInt16(hrz)) : hrz;
        p.x[1] = 0;
        p.z[1] = d;
        p.y[1] = d * std::sin(-vtc);
    }
    return p;
}

struct Row {
    int offset;  // in rows below the table top
    const char* english;
    const char* german;
};

constexpr Row kRows[] = {
    {3, "Horizontal Rectangle", "Horizontaler rechter Winkel"},
    {4, "Vertical Rectangle", "Vertikaler rechter Winkel"},
    {6, "Horizontal Accuracy", "Horizontale MeßGenauigkeit"},
    {7, "Vertical Accuracy", "Vertikale MeßGenauigkeit"},
    {9, "LeftStationAngle", "Winkel zur linken NachbarStation"},
    {10, "RightStationAngle", "Winkel zur rechten NachbarStation"},
    {11, "Vertical LauncheAngle", "VertikalWinkel zur StartStelle"},
    {12, "LauncheDistance", "Entfernung zur StartStelle"},
    {14, "X-Co-ordinate", "X-Koordinate"},
    {15, "Z-Co-ordinate", "Z-Koordinate"},
    {16, "Y-Co-ordinate", "Y-Koordinate"},
};

// The value of row r (index into kRows) for station i, with its unit.
QString cellText(int r, int i, const SitePositions& p) {
    const QString deg = QStringLiteral(" °");
    const QString m = QStringLiteral(" m");
    auto coordinate = [&](double v) {
        const QString t = coordinateText(v);
        return t.isEmpty() ? t : t + m;
    };
    switch (r) {
    case 0: return QString::number(HrzRct[i]) + deg;
    case 1: return QString::number(VtcRct[i]) + deg;
    case 2: return checked(SngText(HrzPrc[i]), "NBR_1,2") + deg;
    case 3: return checked(SngText(VtcPrc[i]), "NBR_1,2") + deg;
    case 4: return checked(SngText(LftStc[i]), "NBR_3,2") + deg;
    case 5: return checked(SngText(RgtStc[i]), "NBR_3,2") + deg;
    case 6: return checked(SngText(VtcLnc[i]), "NBR_3,2") + deg;
    case 7: return checked(QString::number(DstLnc[i]), "NBR_4,2") + m;
    case 8: return coordinate(p.x[size_t(i)]);
    case 9: return coordinate(p.z[size_t(i)]);
    default: return coordinate(p.y[size_t(i)]);
    }
}

// The page's measures shared by the table and the plan.
struct Page {
    double W = 0;  // usable width
    double H = 0;  // page height
    int n = 0;
    bool landscape = false;
    double B = 0;  // table bottom
};

void printHeader(Printer& prn, const Page& pg, const SheetHeader& head) {
    prn.SetFontSize(16);
    printAt(prn, Lft + (pg.W - prn.TextWidth(head.title)) / 2, 750, head.title);
    prn.SetFontSize(12);
    printAt(prn, Lft + (pg.W - prn.TextWidth(head.second)) / 2, 1290, head.second);
}

// A white stroke across the channel of a double line (its two lines 30 twips apart), from
// (x1, y1) to (x2, y2) shortened by one printer pixel at each end so that it does not bite
// into the two lines it runs between.
void whiteStroke(Printer& prn, double x1, double y1, double x2, double y2) {
    const double px = 1440.0 / prn.Resolution();
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double ux = (x2 - x1) / len * px, uy = (y2 - y1) / len * px;
    prn.Line(x1 + ux, y1 + uy, x2 - ux, y2 - uy, White);
}

void printTable(Printer& prn, Page& pg, const SitePositions& p) {
    const int n = pg.n;
    prn.SetFontSize(10);
    const double T = 2190;
    const double h = prn.TextHeight(QStringLiteral("Ä"));
    double longest = 0;
    for (const Row& row : kRows)
        longest = std::max(longest, prn.TextWidth(Lng(row.english, row.german)));
    const double L = longest + 300;
    const double CW = rounded((pg.W - L) / n);
    auto colLeft = [&](int i) { return Lft + L + (i - 1) * CW; };

    const QString station = QStringLiteral("Station");
    for (int i = 1; i <= n; ++i) {
        printAt(prn, colLeft(i) + (CW - prn.TextWidth(station)) / 2, T, station);
        const QString num = QString::number(i);
        printAt(prn, colLeft(i) + (CW - prn.TextWidth(num)) / 2, T + h, num);
    }
    for (int r = 0; r < int(std::size(kRows)); ++r) {
        const double y = T + kRows[r].offset * h;
        const QString label = Lng(kRows[r].english, kRows[r].german);
        printAt(prn, Lft + L - 150 - prn.TextWidth(label), y, label);
        for (int i = 1; i <= n; ++i) {
            const QString v = cellText(r, i, p);
            printAt(prn, colLeft(i) + CW - 150 - prn.TextWidth(v), y, v);
        }
    }

    // Rules, on whole twips.
    pg.B = rounded(T + 18 * h);
    const double x0 = rounded(Lft + L);
    const double x1 = rounded(Lft + L + n * CW);
    const double y0 = rounded(T - h / 2);
    const double y1 = rounded(pg.B - h / 2);
    const double R = rounded(y0 + 3 * h);
    prn.SetDrawWidth(1);
    prn.Box(x0 + 15, y0 + 15, x1 - 15, y1 - 15, Black);
    prn.Box(x0 - 15, y0 - 15, x1 + 15, y1 + 15, Black);
    prn.Line(Lft + 15, R + 15, x1 - 15, R + 15, Black);
    prn.Line(Lft - 15, R - 15, x1 - 15, R - 15, Black);
    prn.Line(Lft + 15, R + 15, Lft + 15, y1 - 15, Black);
    prn.Line(Lft - 15, R - 15, Lft - 15, y1 + 15, Black);
    prn.Line(Lft + 15, y1 - 15, x0 + 15, y1 - 15, Black);
    prn.Line(Lft - 15, y1 + 15, x0 - 15, y1 + 15, Black);
    std::vector<double> groups;
    for (int k : {3, 6, 11}) groups.push_back(rounded(R + k * h));
    for (double g : groups) prn.Line(Lft + 15, g, x1 - 15, g, Black);
    std::vector<double> columns;
    for (int c = 1; c <= n - 1; ++c) columns.push_back(x0 + c * CW);
    for (double x : columns) prn.Line(x, y0 + 15, x, y1 - 15, Black);

    // Joins: whatever crosses the channel of a double line is cleared from it, so that the
    // double lines meet as open channels and single lines end at their near line.
    // x0 on R, a crossing of two double lines.
    whiteStroke(prn, x0 - 15, R - 15, x0 - 15, R + 15);
    whiteStroke(prn, x0 + 15, R - 15, x0 + 15, R + 15);
    whiteStroke(prn, x0 - 15, R - 15, x0 + 15, R - 15);
    whiteStroke(prn, x0 - 15, R + 15, x0 + 15, R + 15);
    // x1 on R: the line under the numbers opens into the right frame.
    whiteStroke(prn, x1 - 15, R - 15, x1 - 15, R + 15);
    // x0 on y1: the frame's left side opens into the bottom line.
    whiteStroke(prn, x0 - 15, y1 - 15, x0 + 15, y1 - 15);
    whiteStroke(prn, x0 - 15, y1 - 15, x0 - 15, y1 + 15);
    for (double g : groups) whiteStroke(prn, x0 - 15, g, x0 + 15, g);
    for (double x : columns) whiteStroke(prn, x, R - 15, x, R + 15);
}

void printPlan(Printer& prn, const Page& pg, const SitePositions& p) {
    const int n = pg.n;
    const double W = pg.W, H = pg.H, B = pg.B;
    // The extent over the launch point and the stations, each extreme kept as the rounded
    // value of the co-ordinate that set it.
    double minX = 9999, maxX = -9999, minZ = 9999, maxZ = -9999;
    for (int i = 0; i <= n; ++i) {
        const double x = p.x[size_t(i)], z = p.z[size_t(i)];
        if (!std::isfinite(x) || !std::isfinite(z)) continue;
        if (x < minX) minX = rounded(x);
        if (x > maxX) maxX = rounded(x);
        if (z < minZ) minZ = rounded(z);
        if (z > maxZ) maxZ = rounded(z);
    }
    // A site narrower than a metre counts as one metre wide (no division by nought).
    const double Sx = std::max(1.0, std::fabs(maxX - minX));
    const double Sz = std::max(1.0, std::fabs(maxZ - minZ));
    double s = 0, X0 = 0, Y0 = 0;
    if (Sx < Sz) {
        s = (W - 600) / Sz;
        const double H1 = H - 2400 - B;
        X0 = Lft + 600 + s * maxZ;
        Y0 = B + 600 + (H1 - s * Sx) / 2 - s * minX;
    } else {
        s = (H - 3000 - B) / Sx;
        X0 = Lft + 600 + (W - 600 - s * Sz) / 2 + s * maxZ;
        Y0 = B + 450 - s * minX;
    }
    X0 = rounded(X0);
    Y0 = rounded(Y0);
    auto pageX = [&](int i) { return rounded(X0 - s * p.z[size_t(i)]); };
    auto pageY = [&](int i) { return rounded(Y0 + s * p.x[size_t(i)]); };
    auto drawable = [&](int i) {
        return std::isfinite(pageX(i)) && std::isfinite(pageY(i));
    };

    // Axes.
    prn.SetDrawWidth(3);
    prn.Line(Lft, Y0, Lft + W, Y0, Black);
    prn.Line(Lft, Y0, Lft + 150, Y0 - 30, Black);
    prn.Line(Lft, Y0, Lft + 150, Y0 + 30, Black);
    printAt(prn, Lft + 210, Y0 + 90, QStringLiteral("Z"));
    prn.Line(X0, B + 300, X0, H - 1800, Black);
    prn.Line(X0, H - 1800, X0 - 30, H - 1950, Black);
    prn.Line(X0, H - 1800, X0 + 30, H - 1950, Black);
    printAt(prn, X0 + 90, H - 2190, QStringLiteral("X"));
    if (n >= 1 && drawable(1))
        prn.Line(pageX(1) - 90, pageY(1), pageX(1) + 90, pageY(1), White);

    // Stations.
    prn.SetDrawWidth(1);
    for (int i = 1; i <= n; ++i) {
        if (!drawable(i)) continue;
        const double px = pageX(i), py = pageY(i);
        prn.Box(px - 45, py - 45, px + 45, py + 45, Black);
        prn.FilledBox(px - 30, py - 30, px + 30, py + 30, Black);
        prn.SetDrawStyle(ui::DrawStyle::Dash);
        prn.Line(px, py, X0, Y0, Black);
        prn.SetDrawStyle(ui::DrawStyle::Solid);
        const QString label = QStringLiteral("Station ") + QString::number(i);
        const double top = py < Y0 ? py + 90 : py - 300;
        // Portrait: the label on the side away from the launch point's vertical; landscape
        // the other way round.
        const bool rightOfSymbol = (px < X0) != pg.landscape;
        const double left = rightOfSymbol ? px + 150 : px - 150 - prn.TextWidth(label);
        printAt(prn, left + 15, top + 15, label);
    }

    // Launch point.
    prn.FilledBox(X0 - 60, Y0 - 60, X0 + 60, Y0 + 60, Black);
    prn.Box(X0 - 90, Y0 - 90, X0 + 90, Y0 + 90, Black);
    printAt(prn, X0 + 120, Y0 + 120, QStringLiteral("Launching Position"));
}

void printFooter(Printer& prn, const Page& pg) {
    prn.SetFontSize(6);
    const QString text = Lng("Kvr_ad - StationData - ", "Kvr_ad - StationsDaten - ") +
                         ui::Now().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    printAt(prn, 900, pg.H - 1200, text);
}

}  // namespace

void StcCtrPrnStations(print::Printer& prn) {
    const int n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    if (n == 0) {
        TxtMsg = Lng("- No Stations to Print -", "- Es sind keine MeßStationen zu drucken -");
        return;
    }

    prn.KillDoc();
    prn.EndDoc();
    Page pg;
    pg.n = n;
    pg.landscape = n > 6;
    prn.SetOrientation(pg.landscape ? 2 : 1);
    prn.SetFont(ui::Font{QStringLiteral("Arial"), 10});
    prn.SetFontTransparent(false);
    prn.SetColorMode(1);
    prn.SetForeColor(Black);
    prn.SetBackColor(White);
    prn.SetFillStyle(ui::FillStyle::Transparent);
    prn.SetDrawWidth(1);
    prn.SetDrawStyle(ui::DrawStyle::Solid);

    SheetHeader head;
    try {
        head = readHeader();
    } catch (...) {
        // Nothing is printed; the caller shows the message and no success.
        TxtMsg = Lng("- Access Failed -", "- Die DatenErmittlung ist fehlgeschlagen -");
        return;
    }

    pg.W = prn.Width() - 2 * Lft;
    pg.H = prn.Height();
    const SitePositions p = sitePositions(n);

    // The printer draws nothing once it failed: each part ends the printout at once then.
    auto failed = [&] {
        if (!prn.Failed()) return false;
        prn.KillDoc();
        TxtMsg = noResponse();
        return true;
    };
    printHeader(prn, pg, head);
    if (failed()) return;
    printTable(prn, pg, p);
    if (failed()) return;
    printPlan(prn, pg, p);
    if (failed()) return;
    printFooter(prn, pg);
    if (failed()) return;
    if (!prn.EndDoc()) TxtMsg = noResponse();
}

}  // namespace kvr
