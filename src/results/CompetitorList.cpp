/*
 * Turns database rows into list lines of 14 fields and paints those lines, while the arrays hold
 * the numbers and statuses. Field k ends with the character of code k: 1 start number, 2 name, 3
 * name addition, 4 to 12 altitude, deviation and status of three flights, 13 result, 14 place.
 * Loading builds lines and array elements together. Later a caller changes the array first and
 * then calls the matching setter, which rewrites the text between two closers and repaints the row
 * if it is visible.
 */
#include "CompetitorList.h"

#include "CompetitorArrays.h"
#include "ResultsSlots.h"
#include "core/Colours.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "core/ValueFormats.h"
#include "platform/files/Numbers.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Env.h"

namespace kvr {

namespace {

QChar closerChar(int k) { return QChar(char16_t(k)); }

bool resultsWindowOpen() { return IsWorkWindowOpen(wrk::Results); }

// Position (0-based) of the closer of field k, walking the fields from the start; -1 when the
// line has no such field. One pass over the characters: every row of a list is read so.
qsizetype closerPos(const QString& line, int k) {
    const QChar* d = line.constData();
    // j is the closer awaited next, so closers count in ascending order and other characters are
    // passed over. In "7", code 1, "Ann", code 2, field 2 closes at index 5 and field 3 gives -1.
    int j = 1;
    for (qsizetype i = 0, n = line.size(); i < n; ++i)
        if (d[i].unicode() == j) {
            if (j == k) return i;
            ++j;
        }
    return -1;
}

// The closers of fields a and b (0 < a < b) in one walk; false when the line lacks one.
bool closerPair(const QString& line, int a, int b, qsizetype* pa, qsizetype* pb) {
    const QChar* d = line.constData();
    int j = 1;
    for (qsizetype i = 0, n = line.size(); i < n; ++i)
        if (d[i].unicode() == j) {
            if (j == a) *pa = i;
            if (j == b) {
                *pb = i;
                return true;
            }
            ++j;
        }
    return false;
}

// Replaces everything between the closer of field `before` and the closer of field `last`.
void replaceFields(int RECx, int before, int last, const QString& text) {
    QString& line = LstCmpCtr.TxtRec[RECx];
    qsizetype a = -1, b = -1;
    if (before >= 1 && last > before) {
        // A line lacking either closer stays as it is. Both closers survive the replacement; those
        // between them must come with text, or the later fields can no longer be found.
        if (!closerPair(line, before, last, &a, &b)) return;
        line.replace(a + 1, b - (a + 1), text);
        return;
    }
    a = closerPos(line, before);
    b = closerPos(line, last);
    if (a < 0 || b < 0) return;
    line = line.left(a + 1) + text + line.mid(b);
}

// Closes and empties a shared recordset on leaving the scope, also when an exception passes. It
// holds a reference, so it sees a recordset opened after it was made, and does nothing once the
// pointer is empty. An error from Close is swallowed, since one leaving a destructor would end the
// program.
template <typename T>
class Closer {
public:
    explicit Closer(T& r) : r_(r) {}
    ~Closer() {
        if (!r_) return;
        try {
            r_->Close();
        } catch (...) {
        }
        r_.reset();
    }

private:
    T& r_;
};

// The texts of a flight as they are rewritten while the program runs.
void flightTexts(int f, int RECx, QString* alt, QString* dev) {
    // Status decides before altitude: a flight without status or with DQ gets blanks even if the
    // array holds an altitude.
    const QString sts = StsCmp(f, RECx);
    if (sts.isEmpty() || sts == QLatin1String("DQ")) {
        *alt = *dev = QString();
    } else if (sts == QLatin1String("TL")) {
        *alt = *dev = QStringLiteral(" - -");
    } else if (HghCmp(f, RECx) <= 0) {
        *alt = *dev = QStringLiteral("- - ");
    } else {
        *alt = QString::number(HghCmp(f, RECx));
        *dev = QString::number(ErrCmp(f, RECx));
    }
}

// Row k of the list shows line RECx when the window is open and the line is on screen.
bool visibleRow(int RECx, int* y) {
    if (!resultsWindowOpen() || !CmpCtrListPicture()) return false;
    const int k = RECx - LstCmpCtr.IdxTop;
    if (k < 1 || k > LstCmpCtr.NrwLst) return false;
    *y = MrgLst + (k - 1) * HghRec;
    return true;
}

void eraseBand(int32_t y);
void redrawRow(int RECx, bool redFrame) {
    int y = 0;
    if (!visibleRow(RECx, &y)) return;
    // The frame comes last because the erased band covers its top and bottom edges.
    eraseBand(y);
    CmpCtrShwRecord(RECx, y);
    if (redFrame) CmpCtrDrwFrame(RECx, 2);
}

void showEmptyList();
void enableList();

}  // namespace

QString LineField(const QString& line, int k) {
    qsizetype begin = -1, end = -1;
    // Field 1 has no closer before it, so it is cut from the start of the line.
    if (k == 1) {
        end = closerPos(line, 1);
        if (end < 0) return QString();
        return line.left(end);
    }
    if (k < 1 || !closerPair(line, k - 1, k, &begin, &end)) return QString();
    return line.mid(begin + 1, end - (begin + 1));
}

// Relies on the column order of the query in CmpCtrLodList and leaves ObjRst on its row; the
// caller moves on. The start number also serves as cmp_index when the flights are read.
QString CmpCtrGetLine(int RECx) {
    const int start = int(ObjRst->Field(0).toInt());
    QString line = FmtValue(QString::number(start), QStringLiteral("NBR_3_0")) + closerChar(1);
    line += ObjRst->Field(1).toString() + closerChar(2);
    line += ObjRst->Field(2).toString() + closerChar(3);
    ResCmp(RECx) = ToInt16(ObjRst->Field(3).toDouble());
    PlcCmp(RECx) = ToInt16(ObjRst->Field(4).toDouble());

    QString alt[4], dev[4], sts[4];
    {
        // The guard stands before the query so that ObjRst2 is closed on a failure too.
        Closer closeAtEnd(ObjRst2);
        ObjRst2 = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT fly_index, hgh, err, sts FROM kvr_fly WHERE cnt_index = %1 "
                           "AND cmp_index = %2 ORDER BY fly_index")
                .arg(IdxCnt)
                .arg(start),
            db::OpenMode::ReadOnly);
        while (!ObjRst2->Eof()) {
            const int64_t f = ObjRst2->Field(0).toInt();
            // Rows with another fly_index are skipped; a flight without a row keeps empty texts.
            if (f >= 1 && f <= 3) {
                const db::Value hgh = ObjRst2->Field(1);
                const db::Value status = ObjRst2->Field(3);
                const QString s = status.isNull() ? QString() : status.toString();
                // DQ blanks altitude and deviation whatever the row holds, while the status itself
                // is kept below. A NULL status counts as empty, so an altitude above 0 still
                // shows.
                if (s == QLatin1String("DQ")) {
                    alt[f].clear();
                    dev[f].clear();
                } else if (s != QLatin1String("TL") && hgh.toInt() > 0) {
                    alt[f] = QString::number(hgh.toInt());
                    dev[f] = QString::number(ObjRst2->Field(2).toInt());
                } else {
                    alt[f] = dev[f] = QStringLiteral("- - ");
                }
                if (!status.isNull()) sts[f] = s;
            }
            ObjRst2->MoveNext();
        }
    }
    for (int f = 1; f <= 3; ++f) {
        // The numbers are taken back from the texts, so the stored altitude of a DQ flight does
        // not reach the arrays.
        HghCmp(f, RECx) = ToInt16(Val(alt[f]));
        ErrCmp(f, RECx) = ToInt16(Val(dev[f]));
        StsCmp(f, RECx) = sts[f];
        // Flight 2, for example, gets closers 7, 8 and 9. They are written even after empty texts,
        // because the field search needs an unbroken sequence.
        line += alt[f] + closerChar(3 * f + 1) + dev[f] + closerChar(3 * f + 2) + sts[f] +
                closerChar(3 * f + 3);
    }
    // Result 0 leaves both fields empty, so a stored place is not shown without a result.
    line += (ResCmp(RECx) != 0 ? QString::number(ResCmp(RECx)) : QString()) + closerChar(13);
    line += (ResCmp(RECx) != 0 ? QString::number(PlcCmp(RECx)) : QString()) + closerChar(14);
    return line;
}

void CmpCtrLodList() {
    Closer closeAtEnd(ObjRst);
    ObjRst = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT cmp_index, name, name_add, result, place FROM kvr_cmp "
                       "WHERE cnt_index = %1 ORDER BY cmp_index")
            .arg(IdxCnt),
        db::OpenMode::ReadOnly);
    if (ObjRst->Eof()) {
        LstCmpCtr.NbrRec = 0;
        LstCmpCtr.IdxSel = 0;
        if (resultsWindowOpen()) showEmptyList();
        return;
    }
    ObjRst->MoveLast();
    const int n = ObjRst->RecordCount();
    ObjRst->MoveFirst();
    // Texts and arrays are emptied before the loop, because CmpCtrGetLine writes array elements
    // while it builds a line.
    LstCmpCtr.TxtRec.clear();
    ResetCompetitorArrays();
    LstCmpCtr.NbrRec = 0;
    for (int i = 1; i <= n && !ObjRst->Eof(); ++i) {
        LstCmpCtr.TxtRec[i] = CmpCtrGetLine(i);
        // Raised after the line is complete, so a database error midway leaves NbrRec at the last
        // finished line.
        LstCmpCtr.NbrRec = i;
        ObjRst->MoveNext();
    }
    ObjRst->Close();
    ObjRst.reset();

    LstCmpCtr.IdxTop = 0;
    LstCmpCtr.IdxSel = 1;
    IdxFly = 1;
    if (resultsWindowOpen()) {
        CmpCtrShwRecList();
        ResultsCalls().drawScrollBar();
        enableList();
    }
}

void CmpCtrSetFlight(int RECx, int IDXx) {
    if (IDXx < 1 || IDXx > 3 || RECx < 1 || RECx > LstCmpCtr.NbrRec) return;
    QString alt, dev;
    flightTexts(IDXx, RECx, &alt, &dev);
    // For flight 2 this replaces what lies between closers 6 and 9; closer 9 stays, so the new
    // text ends with the bare status.
    replaceFields(RECx, 3 * IDXx, 3 * IDXx + 3,
                  alt + closerChar(3 * IDXx + 1) + dev + closerChar(3 * IDXx + 2) +
                      StsCmp(IDXx, RECx));
    redrawRow(RECx, true);
}

void CmpCtrSetResult(int RECx) {
    if (RECx < 1 || RECx > LstCmpCtr.NbrRec) return;
    replaceFields(RECx, 12, 13, ResCmp(RECx) > 0 ? QString::number(ResCmp(RECx)) : QString());
    redrawRow(RECx, true);
}

void CmpCtrSetPlace(int RECx) {
    if (RECx < 1 || RECx > LstCmpCtr.NbrRec) return;
    // The place depends on the result as well: with ResCmp 0 it becomes blank, so the result has
    // to be set first.
    replaceFields(RECx, 13, 14, ResCmp(RECx) != 0 ? QString::number(PlcCmp(RECx)) : QString());
    int y = 0;
    if (visibleRow(RECx, &y)) {
        redrawRow(RECx, false);
        // Waiting events are handled here, so other handlers can run before this call returns.
        ui::DoEvents();
    }
}

void CmpCtrShwCurrent(int RECx) {
    WrkLst& l = LstCmpCtr;
    const int oldTop = l.IdxTop;
    if (l.IdxSel < l.IdxTop + 1) l.IdxTop = l.IdxSel - 1;
    if (l.IdxSel > l.IdxTop + l.NrwLst) l.IdxTop = l.IdxSel - l.NrwLst;
    if (l.IdxTop < 0) l.IdxTop = 0;
    if (!resultsWindowOpen()) return;
    if (l.IdxTop != oldTop) {
        CmpCtrShwRecList();
        ResultsCalls().setScrollPointer();
    } else {
        // Without a scroll the rows stay in place, so painting the old frame in the list colour is
        // enough.
        CmpCtrDrwFrame(RECx, 0);
    }
    CmpCtrDrwFrame(l.IdxSel, 2);
}

// ---- Drawing into the list picture -------------------------------------------------------

namespace {

using colour::Black;
using colour::Grey;
using colour::Red;

ui::PictureBox* openList() { return resultsWindowOpen() ? CmpCtrListPicture() : nullptr; }

void eraseBand(int32_t y) {
    ui::PictureBox* pic = openList();
    if (!pic) return;
    pic->FilledBox(150, y - 30, pic->Width() - 120, y + HghFrm, ColLst);
}

void showEmptyList() {
    if (ui::PictureBox* pic = CmpCtrListPicture()) {
        pic->SetEnabled(false);
        pic->SetBackColor(Grey);
    }
    ResultsCalls().hideScrollBar();
}

void enableList() {
    if (ui::PictureBox* pic = CmpCtrListPicture()) pic->SetEnabled(true);
}

void printAt(ui::PictureBox* pic, double x, int32_t y, const QString& text) {
    pic->SetCurrentX(x);
    pic->SetCurrentY(y);
    pic->Print(text, false);
}

void printRightAligned(ui::PictureBox* pic, double stop, int32_t y, const QString& text) {
    printAt(pic, stop - pic->TextWidth(text), y, text);
}

}  // namespace

void CmpCtrShwRecList() {
    ui::PictureBox* pic = openList();
    if (!pic) return;
    const WrkLst& l = LstCmpCtr;
    // Set before the rows are printed, because right alignment measures the text in the current
    // font and CmpCtrShwRecord sets neither colour nor weight itself.
    pic->SetForeColor(ColRec);
    pic->SetFontBold(BldRec != 0);
    if (pic->AutoRedraw()) {
        // No bands are erased in this branch; it relies on setting the back colour to clear the
        // picture.
        pic->SetBackColor(ColLst);
        for (int k = 1; k <= l.NrwLst; ++k) {
            const int lineNo = l.IdxTop + k;
            if (lineNo > l.NbrRec) break;
            CmpCtrShwRecord(lineNo, MrgLst + (k - 1) * HghRec);
        }
    } else {
        for (int k = 1; k <= l.NrwLst; ++k) {
            const int lineNo = l.IdxTop + k;
            const int32_t y = MrgLst + (k - 1) * HghRec;
            // Erasing comes before the end check, so the first row after the last line is cleared
            // too: with 4 lines and IdxTop 0, row 5 is wiped and the loop ends.
            eraseBand(y);
            if (lineNo > l.NbrRec) break;
            CmpCtrShwRecord(lineNo, y);
        }
    }
}

void CmpCtrShwRecord(int RECx, int32_t YY) {
    ui::PictureBox* pic = openList();
    if (!pic) return;
    const QString line = LstCmpCtr.TxtRec[RECx];
    const auto& tab = LstCmpCtr.TabStp;
    printRightAligned(pic, tab[1], YY, LineField(line, 1));
    printAt(pic, tab[2], YY, LineField(line, 2));
    for (int f = 1; f <= 3; ++f) {
        const QString alt = LineField(line, 3 * f + 1);
        // The altitude decides the units of both columns: "850" and "3" become "850 m" and "3%",
        // while dashes and blanks are printed bare.
        const bool hasAltitude = Val(alt) > 0;
        printRightAligned(pic, tab[3 * f + 1], YY, hasAltitude ? alt + QStringLiteral(" m") : alt);
        const QString dev = LineField(line, 3 * f + 2);
        printRightAligned(pic, tab[3 * f + 2], YY, hasAltitude ? dev + QStringLiteral("%") : dev);
        printAt(pic, tab[3 * f + 3], YY, LineField(line, 3 * f + 3));
    }
    // Tested on the array, not the text, so ResCmp must be current before a row is drawn.
    if (ResCmp(RECx) == 0) return;
    const QString result = LineField(line, 13);
    if (!result.isEmpty()) printRightAligned(pic, tab[13], YY, result + QStringLiteral(" m"));
    const QString place = LineField(line, 14);
    if (!place.isEmpty()) printRightAligned(pic, tab[14], YY, place + QStringLiteral("."));
}

void CmpCtrDrwFrame(int RECx, int SETx) {
    ui::PictureBox* pic = openList();
    if (!pic) return;
    if (LstCmpCtr.IdxSel > 0) {
        // Same position as in visibleRow, with the row number written out.
        const int32_t y = MrgLst + (RECx - LstCmpCtr.IdxTop - 1) * HghRec;
        const ui::Color c = SETx == 0 ? ColLst : SETx == 1 ? ColFrm : SETx == 2 ? Red : Black;
        const double w = pic->Width();
        // An unfilled box leaves the row's text readable inside the frame.
        pic->SetFillStyle(ui::FillStyle::Transparent);
        pic->Box(90, y - 30, w - 120, y + HghFrm, c);
        // A second box, 15 units further in on each side, thickens the frame; erasing takes the
        // same path and so covers both.
        if (BldFrm == 1) pic->Box(105, y - 15, w - 135, y + HghFrm - 15, c);
    }
    pic->Refresh();
}

}  // namespace kvr
