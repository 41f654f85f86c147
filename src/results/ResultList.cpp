#include "ResultList.h"

#include "CompetitorList.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "platform/files/Numbers.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace kvr {

namespace {

using print::Printer;

constexpr double Lft = 1200;      // left margin, twips
constexpr double FirstTop = 2460; // table header on a job's first page
constexpr double NextTop = 1200;  // table header on the pages after a break
constexpr int MaxLines = 999;
constexpr ui::Color Black = 0;
constexpr ui::Color White = ui::Rgb(255, 255, 255);

QString noResponse() {
    return Lng("- No Response from Printer -", "- Der Drucker reagiert nicht -");
}

// Thrown inside the printout once the printer failed: the rest of the job is left undone.
struct PrinterFailed {};

void checkPrinter(const Printer& prn) {
    if (prn.Failed()) throw PrinterFailed{};
}

void printAt(Printer& prn, double x, double y, const QString& text) {
    prn.SetCurrentX(x);
    prn.SetCurrentY(y);
    prn.Print(text);
}

void printRight(Printer& prn, double end, double y, const QString& text) {
    printAt(prn, end - prn.TextWidth(text), y, text);
}

void printCentred(Printer& prn, double a, double b, double y, const QString& text) {
    printAt(prn, a + (b - a - prn.TextWidth(text)) / 2, y, text);
}

void setFont(Printer& prn, double points, bool bold) {
    prn.SetFontSize(points);
    prn.SetFontBold(bold);
}

// ---- the contest header --------------------------------------------------------------------

struct ContestHeader {
    QString title, second, third, director, jury;
};

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The header lines of the current contest; a failing read throws (nothing is printed then).
ContestHeader readHeader() {
    if (!ObjDbs)
        throw db::DbError(Lng("- No DataBase connected -", "- Keine DatenBank verbunden -"));
    ObjRst = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT titel, location, date, category, director, jury FROM kvr_cnt "
                       "WHERE cnt_index = %1")
            .arg(IdxCnt),
        db::OpenMode::ReadOnly);
    ContestHeader h;
    QString category;
    if (!ObjRst->Eof()) {
        h.title = textOf(ObjRst->Field(0));
        h.second = textOf(ObjRst->Field(1));
        const db::Value date = ObjRst->Field(2);
        const QDate d = date.isNull() ? QDate() : date.toDate();
        if (d.isValid())
            h.second += QStringLiteral(", ") + d.toString(QStringLiteral("dd.MM.yyyy"));
        category = textOf(ObjRst->Field(3));
        h.director = textOf(ObjRst->Field(4));
        h.jury = textOf(ObjRst->Field(5));
    }
    CloseSharedRecordset();
    h.third = Lng("Category ", "Klasse ") + category;
    return h;
}

// ---- the rankings --------------------------------------------------------------------------

double resultOf(const QString& line) { return Val(LineField(line, 13)); }

// The competitor lines ordered by result, highest first, by selection and swap: a later line
// displaces line i only with a strictly greater result, and the swap may carry line i behind
// lines of its own result (so equal results keep no fixed order).
std::vector<QString> sortedLines() {
    const int n = std::clamp(LstCmpCtr.NbrRec, 0, MaxLines);
    std::vector<QString> lines;
    lines.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) lines.push_back(LstCmpCtr.TxtRec[i]);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        double best = resultOf(lines[i]);
        size_t pick = i;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const double r = resultOf(lines[j]);
            if (r > best) {
                best = r;
                pick = j;
            }
        }
        if (pick != i) std::swap(lines[i], lines[pick]);
    }
    return lines;
}

struct Team {
    QString key;
    std::vector<int32_t> results;  // at most three
    int32_t result = 0;
    int place = 0;
};

// Teams by their exact name_add key, each counting its three best members, ranked by the sum.
std::vector<Team> teamsOf(const std::vector<QString>& lines) {
    std::vector<Team> teams;
    for (const QString& line : lines) {
        const QString key = LineField(line, 3);
        if (key.isEmpty()) continue;
        const int32_t r = ToInt32(resultOf(line));
        auto team = std::find_if(teams.begin(), teams.end(),
                                 [&](const Team& t) { return t.key == key; });
        if (team == teams.end()) {
            teams.push_back(Team{key, {r}});
        } else if (team->results.size() < 3) {
            team->results.push_back(r);
        } else {
            auto low = std::min_element(team->results.begin(), team->results.end());
            if (r > *low) *low = r;
        }
    }
    for (Team& t : teams) {
        int64_t sum = 0;
        for (int32_t r : t.results) sum += r;
        t.result = ToInt32(double(sum));
    }
    return teams;
}

void rankTeams(std::vector<Team>& teams) {
    for (size_t i = 0; i + 1 < teams.size(); ++i) {
        int32_t best = teams[i].result;
        size_t pick = i;
        for (size_t j = i + 1; j < teams.size(); ++j)
            if (teams[j].result > best) {
                best = teams[j].result;
                pick = j;
            }
        if (pick != i) std::swap(teams[i], teams[pick]);
    }
    for (size_t i = 0; i < teams.size(); ++i)
        teams[i].place = i > 0 && teams[i].result >= teams[i - 1].result ? teams[i - 1].place
                                                                         : int(i) + 1;
}

// ---- the pages -----------------------------------------------------------------------------

// The common settings of a job's printer.
void startJob(Printer& prn, int orientation) {
    prn.SetOrientation(orientation);
    prn.SetFont(ui::Font{QStringLiteral("Arial"), 9});
    prn.SetFontTransparent(false);
    prn.SetColorMode(1);
    prn.SetForeColor(Black);
    prn.SetBackColor(White);
    prn.SetFillStyle(ui::FillStyle::Transparent);
    prn.SetDrawWidth(1);
    prn.SetDrawStyle(ui::DrawStyle::Solid);
}

void printPageHeader(Printer& prn, const ContestHeader& head, const QString& section) {
    const double right = prn.Width() - Lft;
    setFont(prn, 16, false);
    printCentred(prn, Lft, right, 600, head.title);
    setFont(prn, 12, false);
    printCentred(prn, Lft, right, 1050, head.second);
    setFont(prn, 12, true);
    printCentred(prn, Lft, right, 1410, head.third);
    setFont(prn, 10, true);
    printCentred(prn, Lft, right, 1710, section);
}

// A table as both rankings print it: a bold header line, rows of height h in groups of three,
// a double frame with a double line under the header and thick column lines, and a page break
// between two groups where three more rows would come too close to the bottom.
struct Table {
    double left = 0, right = 0;
    std::vector<double> thick;  // x of the thick column lines
    std::function<void(double y)> header;
    int rows = 0;
    std::function<void(int i, double y)> row;  // row i (0-based) at y
};

void printFrame(Printer& prn, const Table& t, double top, double h, double y) {
    const double T = top - 60, R = top - 60 + h + 150, B = y + h - 60;
    prn.SetDrawWidth(1);
    prn.Box(t.left + 15, T + 15, t.right - 15, B - 15, Black);
    prn.Box(t.left - 15, T - 15, t.right + 15, B + 15, Black);
    prn.Line(t.left + 15, R - 15, t.right - 15, R - 15, Black);
    prn.Line(t.left + 15, R + 15, t.right - 15, R + 15, Black);
    prn.SetDrawWidth(3);
    for (double x : t.thick) prn.Line(x, T + 15, x, B - 15, Black);
    prn.SetDrawWidth(1);
}

// Prints the table from the first page's header position on; returns the bottom of the last
// frame (B of the frame).
double printTable(Printer& prn, const Table& t) {
    const double H = prn.Height();
    setFont(prn, 9, false);
    const double h = prn.TextHeight(QStringLiteral("Ä"));
    auto head = [&](double top) {
        setFont(prn, 9, true);
        t.header(top);
        setFont(prn, 9, false);
        return top + h + 210;
    };
    double top = FirstTop;
    double y = head(top);
    for (int i = 1; i <= t.rows; ++i) {
        t.row(i - 1, y);
        y += h;
        if (i % 3 != 0 || i == t.rows) continue;
        if (y + 3 * h <= H - 2100) {
            y += 90;
            continue;
        }
        printFrame(prn, t, top, h, y);
        checkPrinter(prn);
        prn.NewPage();
        prn.SetColorMode(1);
        top = NextTop;
        y = head(top);
    }
    printFrame(prn, t, top, h, y);
    checkPrinter(prn);
    return y + h - 60;
}

void printFooter(Printer& prn, const ContestHeader& head, const QString& listName,
                 double B) {
    const double W = prn.Width(), H = prn.Height();
    setFont(prn, 10, false);
    const double y = std::min(B + 15 + 900, H - 1500);
    double x0 = W - 2100;
    if (!head.jury.isEmpty()) {
        const QString text = Lng("Jury President: ", "SportLeiter: ") + head.jury;
        x0 = x0 - 300 - prn.TextWidth(text);
        printAt(prn, x0, y, text);
    }
    if (!head.director.isEmpty())
        printRight(prn, x0 - 900, y,
                   Lng("Director of Contest: ", "WettkampfLeiter: ") + head.director);
    setFont(prn, 6, false);
    printAt(prn, 900, H - 1200,
            QStringLiteral("Kvr_ad - ") + listName + QStringLiteral(" - ") +
                ui::Now().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

void endJob(Printer& prn) {
    checkPrinter(prn);
    if (!prn.EndDoc()) throw PrinterFailed{};
}

QString listName() { return Lng("ResultList", "ErgebnisListe"); }

void printSingles(Printer& prn, const ContestHeader& head, const std::vector<QString>& lines) {
    startJob(prn, 1);
    // The name column holds the widest name and team key of all, five blanks apart.
    double N = 0;
    for (const QString& line : lines)
        N = std::max(N, prn.TextWidth(LineField(line, 2) + QChar(char16_t(2)) +
                                      LineField(line, 3) + QStringLiteral("     ")));
    std::array<double, 16> c{};
    c[0] = 1200;
    c[1] = c[0] + 450;
    c[2] = c[1] + N;
    c[3] = c[2] + 90;
    for (int f = 0; f < 3; ++f) {
        c[4 + 3 * f] = c[3 + 3 * f] + 750;
        c[5 + 3 * f] = c[4 + 3 * f] + 540;
        c[6 + 3 * f] = c[5 + 3 * f] + 450;
    }
    c[13] = c[12] + 750;
    c[14] = c[13] + 450;
    c[15] = c[14] + 90;
    // Measured against the portrait page whatever the last printout left: a table wider than
    // that goes landscape, also after a landscape list.
    prn.SetOrientation(c[15] > prn.Width() - 900 ? 2 : 1);

    printPageHeader(prn, head, Lng("- Singles -", "- EinzelWertung -"));
    checkPrinter(prn);

    Table t;
    t.left = c[0];
    t.right = c[15];
    t.thick = {c[3], c[6], c[9], c[12]};
    t.header = [&](double y) {
        printCentred(prn, c[0], c[3], y, Lng("Competitor", "Wettkämpfer"));
        for (int f = 1; f <= 3; ++f)
            printCentred(prn, c[3 * f], c[3 * f + 3], y,
                         Lng("Flight ", "Flug ") + QString::number(f));
        printCentred(prn, c[12], c[15], y, Lng("Result", "Resultat"));
    };
    t.rows = int(lines.size());
    t.row = [&](int i, double y) {
        const QString& line = lines[size_t(i)];
        printRight(prn, c[1], y, LineField(line, 1));
        printAt(prn, c[1], y, QStringLiteral("   ") + LineField(line, 2));
        printRight(prn, c[2], y, LineField(line, 3));
        for (int f = 1; f <= 3; ++f) {
            const QString alt = LineField(line, 3 * f + 1);
            const bool flown = Val(alt) > 0;
            printRight(prn, c[3 * f + 1], y, flown ? alt + QStringLiteral(" m") : alt);
            const QString dev = LineField(line, 3 * f + 2);
            printRight(prn, c[3 * f + 2], y, flown ? dev + QStringLiteral("%") : dev);
            printAt(prn, c[3 * f + 2], y, QStringLiteral("  ") + LineField(line, 3 * f + 3));
        }
        if (resultOf(line) > 0) {
            printRight(prn, c[13], y, LineField(line, 13) + QStringLiteral(" m"));
            printRight(prn, c[14], y, LineField(line, 14) + QStringLiteral("."));
        } else {
            printRight(prn, c[13], y, QStringLiteral("- - "));
            printRight(prn, c[14], y, QStringLiteral("- - "));
        }
    };
    const double B = printTable(prn, t);
    printFooter(prn, head, listName(), B);
    endJob(prn);
}

// The nation of a three-letter team key in the current language, empty when kvr_lcd has none;
// a failing read throws.
QString nationOf(const QString& key) {
    const QString sql = German() ? QStringLiteral("SELECT ger FROM kvr_lcd WHERE lcd = ?")
                                 : QStringLiteral("SELECT eng FROM kvr_lcd WHERE lcd = ?");
    ObjRst = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly, {db::Value(key)});
    const QString name = ObjRst->Eof() ? QString() : textOf(ObjRst->Field(0));
    CloseSharedRecordset();
    return name;
}

void printTeams(Printer& prn, const ContestHeader& head, const std::vector<Team>& teams) {
    startJob(prn, 1);
    printPageHeader(prn, head, Lng("- Teams -", "- MannschaftsWertung -"));
    checkPrinter(prn);
    constexpr double c[] = {1200, 1350, 1950, 6450, 7350, 7950, 8250};
    Table t;
    t.left = c[0];
    t.right = c[6];
    t.thick = {c[3]};
    t.header = [&](double y) {
        printCentred(prn, c[0], c[3], y, Lng("Team", "Mannschaft"));
        printCentred(prn, c[3], c[6], y, Lng("Result", "Resultat"));
    };
    t.rows = int(teams.size());
    t.row = [&](int i, double y) {
        const Team& team = teams[size_t(i)];
        printAt(prn, c[1], y, team.key);
        if (team.key.size() == 3) {
            const QString nation = nationOf(team.key);
            if (!nation.isEmpty()) printAt(prn, c[2], y, QStringLiteral("-   ") + nation);
        }
        if (team.result < 1) {
            printRight(prn, c[4], y, QStringLiteral("- - "));
            printRight(prn, c[5], y, QStringLiteral("- - "));
        } else {
            printRight(prn, c[4], y, QString::number(team.result) + QStringLiteral(" m"));
            printRight(prn, c[5], y, QString::number(team.place) + QStringLiteral("."));
        }
    };
    const double B = printTable(prn, t);
    CloseSharedRecordset();
    printFooter(prn, head, listName(), B);
    endJob(prn);
}

}  // namespace

void CmpCtrPrnResults(print::Printer& prn) {
    ContestHeader head;
    try {
        head = readHeader();
    } catch (const std::exception& e) {
        CloseSharedRecordset();
        TxtMsg = DbsErrorText(e);
        return;
    }
    const std::vector<QString> lines = sortedLines();
    try {
        // A job a failed printout left open goes first.
        prn.KillDoc();
        prn.EndDoc();
        printSingles(prn, head, lines);
        std::vector<Team> teams = teamsOf(lines);
        // Hardly more competitors than teams: nothing worth ranking as teams.
        if (int(teams.size()) > int(lines.size()) - 2) return;
        rankTeams(teams);
        printTeams(prn, head, teams);
    } catch (...) {
        CloseSharedRecordset();
        prn.KillDoc();
        TxtMsg = noResponse();
    }
}

}  // namespace kvr
