/*
 * Adds a competitor to the contest in IdxCnt or changes the selected one. ModEdt decides which way
 * the editor works, from the proposal and the header picture to the way of saving. Both ways of
 * saving first test number and name against kvr_cmp, then write in a transaction, and touch the
 * results list LstCmpCtr and the competitor arrays once the write has succeeded. List lines and
 * array elements share one index, so they are inserted and removed together. The reads go through
 * the shared recordset ObjRst, which has to be closed on success and on failure.
 */
#include "CmpEdt.h"

#include "CompetitorArrays.h"
#include "CompetitorList.h"
#include "ResultsSlots.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>
#include <utility>

namespace kvr {

namespace {

constexpr double kWidth = 6000, kHeight = 2910;
constexpr double kTitleHeight = 495;  // one title of the header picture
constexpr int kMaxLines = 999;         // the results list holds no more

const QString kNumberFormat = QStringLiteral("NBR_3_0");

// The order is fixed: the first entry is field 1, and saving reads the start number from Text(1),
// the name from Text(2) and the addition from Text(3).
const std::vector<FieldLayout>& CompetitorFields() {
    static const std::vector<FieldLayout> f{
        {"StartNumber", "StartNumber", "NBR_3_0", 1, 4, 5070, 900, 585, 240, true},
        {"Name", "Name of Competitor", "TXT_SRW", 1, 32, 750, 1350, 4905, 240, false},
        {"Country/Club/Licence", "Country/Club/Licence", "TXT_SRW", 0, 10, 3600, 1920, 1365, 240,
         true},
    };
    return f;
}

// The header: the word "Competitor" twice, with an edit sign above (a change) and a green plus
// sign below (a new competitor).
const QImage& HeaderPicture() {
    // Drawn at the first call and kept. Each title is 495 / 15 = 33 pixels high, so the picture
    // measures 160 by 66.
    static const QImage img = [] {
        const int w = 160, h = int(kTitleHeight / 15);
        QImage i = BlankPicture(w, 2 * h, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString title = QStringLiteral("Competitor");
        for (int k = 0; k < 2; ++k) {
            // The white copy lies one pixel to the right and below and is drawn first, so the dark
            // blue text covers all but its edge.
            const QRectF r(4, k * h, 120, h);
            p.setPen(QColor(255, 255, 255));
            p.drawText(r.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, title);
            p.setPen(QColor(0, 0, 128));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, title);
        }
        // A pencil leaning to the right.
        p.save();
        // With the origin in the middle of the sign and the axes turned, the pencil can be drawn
        // as if it lay flat. The restore at its end keeps the turn away from the plus sign.
        p.translate(140, h / 2.0);
        p.rotate(-45);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(QRectF(-9, -3, 15, 6));
        p.setBrush(QColor(255, 192, 160));
        QPainterPath tip;
        tip.moveTo(6, -3);
        tip.lineTo(11, 0);
        tip.lineTo(6, 3);
        tip.closeSubpath();
        p.drawPath(tip);
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(QRectF(-12, -3, 3, 6));
        p.restore();
        // A green plus sign.
        p.setPen(QPen(QColor(0, 64, 0), 1));
        p.setBrush(QColor(0, 176, 0));
        const double cx = 140, cy = h + h / 2.0;
        p.drawRect(QRectF(cx - 9, cy - 3, 18, 6));
        p.drawRect(QRectF(cx - 3, cy - 9, 6, 18));
        // Without a pen, this bar paints over the outlines of the upright where the two bars
        // cross. It is half a unit smaller on each side, so the outer outline stays.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(cx - 8.5, cy - 2.5, 17, 5));
        return i;
    }();
    return img;
}

// A field of a list line ends with the character whose code is the field's number: the start
// number with character 1, the name with 2, the addition with 3, and so on up to 14.
QChar closer(int k) { return QChar(char16_t(k)); }

// The closers of fields 3 to 14: a line without flights, result and place.
QString emptyFlightFields() {
    // Character 3 ends the addition the caller has just written; the eleven behind it each end an
    // empty field.
    QString t;
    for (int k = 3; k <= 14; ++k) t += closer(k);
    return t;
}

// The position of field k's closer, walking the fields from the start; -1 when missing.
qsizetype closerAt(const QString& line, int k) {
    // Each search begins behind the closer found before, so the closers must stand in rising
    // order. If an earlier one is missing the answer is -1, even when closer k itself is there.
    qsizetype from = 0;
    for (int j = 1; j <= k; ++j) {
        const qsizetype p = line.indexOf(closer(j), from);
        if (p < 0) return -1;
        if (j == k) return p;
        from = p + 1;
    }
    return -1;
}

db::Database& database() {
    // Throwing here lets a closed database take the same way as a failed statement: the callers'
    // catch blocks report it.
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    return *ObjDbs;
}

// Runs the writes all or nothing: a failure rolls every one back and goes on to the caller.
template <typename Work>
void inTransaction(Work&& work) {
    // The database is fetched and the transaction begun outside the try, so a failure in either of
    // them goes to the caller without a rollback.
    db::Database& d = database();
    d.BeginTrans();
    try {
        work(d);
        d.CommitTrans();
    } catch (...) {
        // An error during the rollback is swallowed, because the caller has to learn of the first
        // failure, which the throw below passes on.
        try {
            if (d.InTransaction()) d.Rollback();
        } catch (...) {
        }
        throw;
    }
}

// The name of the contest's competitor with start number n (a Null name as a null Value);
// nullopt when the number is free. A failing read throws.
std::optional<db::Value> competitorWithNumber(int n) {
    ObjRst = database().OpenRecordset(
        QStringLiteral("SELECT name FROM kvr_cmp WHERE cnt_index = %1 AND cmp_index = %2")
            .arg(IdxCnt)
            .arg(n),
        db::OpenMode::ReadOnly);
    // The value is taken before the recordset closes. When the read throws, the close below is
    // passed over, so the caller's catch has to close the recordset.
    std::optional<db::Value> name;
    if (!ObjRst->Eof()) name = ObjRst->Field(0);
    CloseSharedRecordset();
    return name;
}

// The start number under which the name with this addition (none: a Null addition) is
// registered in the contest, leaving out the row with start number leftOut (-1: none);
// nullopt when it is not. A failing read throws.
std::optional<int> numberOfName(const QString& name, const QString& addition, int leftOut) {
    // The integers go straight into the statement, while name and addition are typed text and go
    // in as parameters. That keeps a quote mark in a name from breaking the SQL.
    QString sql = QStringLiteral("SELECT cmp_index FROM kvr_cmp WHERE cnt_index = %1").arg(IdxCnt);
    if (leftOut >= 0) sql += QStringLiteral(" AND cmp_index <> %1").arg(leftOut);
    sql += QStringLiteral(" AND name = ?");
    db::Params params{name};
    // In SQL a comparison with = NULL is not true for any row, so a missing addition needs IS
    // NULL. Otherwise the addition becomes the second parameter, behind the name, in the order of
    // the question marks.
    if (addition.isEmpty()) {
        sql += QStringLiteral(" AND name_add IS NULL");
    } else {
        sql += QStringLiteral(" AND name_add = ?");
        params.push_back(addition);
    }
    ObjRst = database().OpenRecordset(sql, db::OpenMode::ReadOnly, params);
    std::optional<int> number;
    if (!ObjRst->Eof()) number = int(ObjRst->Field(0).toInt());
    CloseSharedRecordset();
    return number;
}

// Scrolls the results list so that a competitor just placed at IdxSel is in view.
void scrollToSelection(WrkLst& l) {
    if (l.IdxSel > l.IdxTop + l.NrwLst - 1) l.IdxTop = l.NbrRec - l.NrwLst + 1;
    if (l.IdxSel < l.IdxTop + 1) l.IdxTop = std::max(0, l.IdxSel - 1);
}

// The first of lines 1..count whose start number sorts after the text; count + 1 when none.
int placeByNumber(const WrkLst& l, int count, const QString& number) {
    // This compares text, not numbers, so it needs three digits with leading zeros on both sides.
    // Among 001, 003 and 007 the number 005 gets place 3; a count of 0 gives place 1.
    for (int i = 1; i <= count; ++i)
        if (l.TxtRec[i].left(3) > number) return i;
    return count + 1;
}

// Element i of the competitor arrays from the texts of its line.
void elementsFromLine(int i, const QString& line) {
    // Three fields belong to each f: 4 to 6 for f = 1, 7 to 9 for f = 2 and 10 to 12 for f = 3.
    // Result and place follow in 13 and 14.
    for (int f = 1; f <= 3; ++f) {
        HghCmp(f, i) = ToInt16(Val(LineField(line, 3 * f + 1)));
        ErrCmp(f, i) = ToInt16(Val(LineField(line, 3 * f + 2)));
        StsCmp(f, i) = LineField(line, 3 * f + 3);
    }
    ResCmp(i) = ToInt16(Val(LineField(line, 13)));
    PlcCmp(i) = ToInt16(Val(LineField(line, 14)));
}

}  // namespace

QString StartNumberTakenText(const QString& number, const QString& name, bool nameIsNull) {
    // The leading blank is part of the insert, so both places in the sentence close up when the
    // name is Null. The flag decides this, not an empty name.
    const QString named = nameIsNull ? QString() : QStringLiteral(" ") + name;
    return German() ? QStringLiteral("Die StartNummer ") + number +
                          QStringLiteral(" ist in diesem Wettbewerb bereits für") +
                          QStringLiteral(" den Wettkämpfer") + named +
                          QStringLiteral(" vergeben. Verwenden Sie eine") +
                          QStringLiteral(" freie StartNummer oder ändern Sie die StartNummer für") +
                          named + QStringLiteral(".")
                    : QStringLiteral("StartNumber ") + number +
                          QStringLiteral(" in this Contest is already given to") +
                          QStringLiteral(" the  Competitor") + named + QStringLiteral(".") +
                          QStringLiteral(" You must use another Number or change the Number for") +
                          named + QStringLiteral(".");
}

QString NameTakenText(const QString& named, int number) {
    // The number appears as the list shows it, 7 as 007.
    const QString n = FmtValue(QString::number(number), kNumberFormat);
    return German() ? QStringLiteral("Der Wettkämpfer ") + named +
                          QStringLiteral(" ist für diesen Wettkampf bereits unter der") +
                          QStringLiteral(" StartNummer ") + n + QStringLiteral(" registriert.")
                    : QStringLiteral("The  Competitor ") + named +
                          QStringLiteral(" in this Contest is already registered under") +
                          QStringLiteral(" StartNumber ") + n + QStringLiteral(".");
}

// Runs once for the single editor, so it holds what is the same for both modes. What depends on
// ModEdt is set in CmpEdtLodForm.
CmpEdt::CmpEdt() {
    SetCaption(QStringLiteral("Competitor"));
    TagFrm = QStringLiteral("0321");
    rules.keys = KeyRule::Competitor;
    rules.posLeft = &LftCmpEdt;
    rules.posTop = &TopCmpEdt;
    rules.firstField = 1;
    HdrPct()->Move(210, 120, 2400, kTitleHeight);
    HdrImg().SetPicture(HeaderPicture());
}

// Any value of ModEdt other than "UPDATE" counts as a new competitor.
bool CmpEdt::inUpdate() const { return ModEdt == QLatin1String("UPDATE"); }

// ---- layout and filling ---------------------------------------------------------------------

void CmpEdt::CmpEdtLodForm() {
    // The header picture holds both titles. At 0 the upper one with the pencil shows; moved up by
    // 495, one title height, the lower one with the plus sign comes into view.
    LayEditor(kWidth, kHeight, CompetitorFields());
    HdrImg().SetTop(inUpdate() ? 0 : -kTitleHeight);
}

bool CmpEdt::ReadProposal() {
    // Cleared first, so that a failed read leaves no number from an earlier opening.
    proposal_.clear();
    try {
        ObjRst = database().OpenRecordset(QStringLiteral(" SELECT max(cmp_index) FROM kvr_cmp") +
                                              QStringLiteral(" WHERE cnt_index = ") +
                                              QString::number(IdxCnt),
                                          db::OpenMode::ReadOnly);
        // max() over no rows still returns one row, with a Null in it, and that Null leads to
        // number 1 below. Gaps are not filled: with 1, 2 and 9 stored the proposal is 010.
        const db::Value largest = ObjRst->Eof() ? db::Value() : ObjRst->Field(0);
        CloseSharedRecordset();
        const int64_t next = largest.isNull() ? 1 : largest.toInt() + 1;
        proposal_ = FmtValue(QString::number(next), kNumberFormat);
        return true;
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
}

void CmpEdt::FillFields() {
    if (inUpdate()) {
        // The values come from the list line, not from the database; its first three fields have
        // the same numbers as the input fields.
        const QString line = LstCmpCtr.TxtRec[LstCmpCtr.IdxSel];
        for (int k = 1; k <= 3; ++k) InpTxt[k].SetText(LineField(line, k));
        return;
    }
    // A proposal serves one opening.
    InpTxt[1].SetText(std::exchange(proposal_, QString()));
}

// ---- texts ----------------------------------------------------------------------------------

QString CmpEdt::IdleText() {
    return inUpdate() ? QStringLiteral("Change Data of Competitor...")
                      : QStringLiteral("Writing Data for New Competitor ...");
}

std::optional<HoverText> CmpEdt::IconText(int n) {
    switch (n) {
    case 45: return HoverText{QStringLiteral("Save Data of Competitor")};
    case 48: return HoverText{QStringLiteral("Info about Editor")};
    default: return std::nullopt;
    }
}

QString CmpEdt::EmptyMessage(int i) {
    return German() ? QStringLiteral("Das Feld «") + NamInp[size_t(i)] +
                          QStringLiteral("» darf nicht leer sein.")
                    : QStringLiteral("Field «") + NamInp[size_t(i)] +
                          QStringLiteral("» must not be empty.");
}

// ---- saving ---------------------------------------------------------------------------------

bool CmpEdt::SaveWork(int& failField) {
    // The tests here and in the two saving methods report through TxtMsg; failField keeps the
    // value the caller gave it.
    if (IdxCnt <= 0) {
        // A row without its contest would count as free.
        TxtMsg = Lng("- No Contest Loaded -", "- Es ist kein Wettbewerb geladen -");
        return false;
    }
    return inUpdate() ? CmpEdtWrkUpdate() : CmpEdtWrkInsert();
}

bool CmpEdt::CmpEdtWrkInsert() {
    WrkLst& l = LstCmpCtr;
    // Tested before any write, so a competitor the list could not show is not stored either.
    if (l.NbrRec >= kMaxLines) {
        TxtMsg = Lng("The List of Competitors holds at most 999 Competitors.",
                     "Die Liste der Wettkämpfer kann höchstens 999 Wettkämpfer aufnehmen.");
        return false;
    }
    // The start number is used in two forms: as text for the list line and its place in the order,
    // as the integer n for the database.
    const QString number = Text(1), name = Text(2), addition = Text(3);
    const int n = int(Val(number));
    try {
        if (const auto taken = competitorWithNumber(n)) {
            TxtMsg = StartNumberTakenText(number, taken->toString(), taken->isNull());
            return false;
        }
        // The new competitor has no row yet, so -1 leaves none out. Two competitors may share a
        // name as long as their additions differ.
        if (const auto under = numberOfName(name, addition, -1)) {
            TxtMsg = NameTakenText(name, *under);
            return false;
        }
    } catch (...) {
        // A throwing read can leave the shared recordset open, so it is closed before the report.
        // The handler gets 1 for a failed read, 2 for a failed change and 3 for a failed insert.
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    try {
        inTransaction([&](db::Database& d) {
            // Result and place go in as Null, in step with the empty fields 13 and 14 of the new
            // line.
            db::InsertFreeRow(d, QStringLiteral("kvr_cmp"),
                              {{QStringLiteral("cnt_index"), IdxCnt},
                               {QStringLiteral("cmp_index"), n},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("name_add"), addition},
                               {QStringLiteral("result"), db::Value()},
                               {QStringLiteral("place"), db::Value()}});
        });
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(3);
        return false;
    }

    // The stored competitor's line at its place by start number, with empty elements.
    const int p = placeByNumber(l, l.NbrRec, number);
    // Lines and array elements open a gap at the same index. If one of them were left out, the
    // competitors behind p would show the flights of their neighbours.
    l.TxtRec.insertAt(p);
    InsertCompetitorAt(p);
    l.NbrRec += 1;
    l.IdxSel = p;
    // Scrolling needs the new NbrRec and IdxSel, so it comes after both. The bar is drawn anew
    // because the number of lines has grown.
    if (l.NrwLst < l.NbrRec) {
        scrollToSelection(l);
        ResultsCalls().drawScrollBar();
    }
    l.TxtRec[p] = number + closer(1) + name + closer(2) + addition + emptyFlightFields();
    ShowStored(true);
    return true;
}

bool CmpEdt::CmpEdtWrkUpdate() {
    WrkLst& l = LstCmpCtr;
    const int i = l.IdxSel;
    // An empty list has IdxSel 0 and ends here.
    if (i < 1 || i > l.NbrRec) {
        TxtMsg = Lng("No Competitor in current Contest wich Data You could Edit.",
                     "- Es sind keine Wettkämpfer für den aktuellen Wettbewerb registriert.");
        return false;
    }
    // A copy is kept because a changed start number removes the line from the list further down,
    // while its flights are still needed.
    const QString oldLine = l.TxtRec[i];
    const int o = int(Val(LineField(oldLine, 1)));
    const QString number = Text(1), name = Text(2), addition = Text(3);
    const int n = int(Val(number));
    // The values are compared, not the texts, so typing 7 for 007 is no change of number.
    const bool renumber = n != o;
    try {
        // With an unchanged number this test would find the competitor's own row and refuse the
        // save.
        if (renumber) {
            if (const auto taken = competitorWithNumber(n)) {
                TxtMsg = StartNumberTakenText(number, taken->toString(), taken->isNull());
                return false;
            }
        }
        // The competitor's own row does not count, under its old number.
        if (const auto under = numberOfName(name, addition, o)) {
            // The message names the addition too, since that is what tells competitors of the same
            // name apart.
            const QString named =
                addition.isEmpty() ? name : name + QStringLiteral(" - ") + addition;
            TxtMsg = NameTakenText(named, *under);
            return false;
        }
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    try {
        inTransaction([&](db::Database& d) {
            // The row is found by its old number o and gets the new one in the same statement.
            const int rows = d.Execute(
                QStringLiteral("UPDATE kvr_cmp SET cmp_index = %1, name = ?, name_add = ? WHERE "
                               "cnt_index = %2 AND cmp_index = %3")
                    .arg(n)
                    .arg(IdxCnt)
                    .arg(o),
                {name, addition});
            // No row changed means the competitor is gone from the database. The throw rolls back
            // and keeps the list from showing data that was not stored.
            if (rows == 0)
                throw db::DbError(
                    QStringLiteral("The Competitor %1 is no longer stored in this Contest.")
                        .arg(FmtValue(QString::number(o), kNumberFormat)));
            // This leaves the lambda normally, so the transaction is still committed.
            if (!renumber) return;
            // The competitor's readings, pair results and flights go with it.
            for (const char* table : {"kvr_msr", "kvr_clc", "kvr_fly"})
                d.Execute(QStringLiteral("UPDATE %1 SET cmp_index = %2 WHERE cnt_index = %3 AND "
                                         "cmp_index = %4")
                              .arg(QLatin1String(table))
                              .arg(n)
                              .arg(IdxCnt)
                              .arg(o));
        });
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(2);
        return false;
    }

    // The new head of the line before the old flights, result and place.
    const qsizetype rest = closerAt(oldLine, 3);
    // The kept part starts with closer 3 itself, which ends the new addition. An old line without
    // that closer gets empty fields instead.
    const QString line = number + closer(1) + name + closer(2) + addition +
                         (rest >= 0 ? oldLine.mid(rest) : emptyFlightFields());
    if (renumber) {
        // The old line goes first, and the place is then sought among one line fewer. When 002 of
        // 001 to 004 becomes 005, the lines left are 001, 003 and 004, and the place is 4; with
        // the old line still there it would come out as 5.
        l.TxtRec.removeAt(i);
        RemoveCompetitorAt(i);
        const int p = std::min(placeByNumber(l, l.NbrRec - 1, number), l.NbrRec);
        l.TxtRec.insertAt(p);
        InsertCompetitorAt(p);
        // Removing the competitor dropped its array elements, so they are filled again from the
        // texts of the line.
        elementsFromLine(p, line);
        l.IdxSel = p;
        // The number of lines is the same as before, so moving the scroll pointer is enough.
        if (l.NrwLst < l.NbrRec) {
            scrollToSelection(l);
            ResultsCalls().setScrollPointer();
        }
    }
    // After a change of number IdxSel is already the new place; otherwise the line is replaced
    // where it stands.
    l.TxtRec[l.IdxSel] = line;
    ShowStored(false);
    return true;
}

void CmpEdt::ShowStored(bool newLine) {
    CmpCtrShwRecList();
    // The list picture is disabled while there are no competitors, so the first new one has to
    // enable it. A change needs an existing line and leaves it alone.
    if (newLine)
        if (ui::PictureBox* pic = CmpCtrListPicture()) pic->SetEnabled(true);
    // The flights and calculations windows follow the current competitor.
    RefreshWorkWindow(wrk::Flights);
    RefreshWorkWindow(wrk::Calculations);
}

// ---- the one editor -------------------------------------------------------------------------

CmpEdt& CMP_EDT() {
    // Created at the first call and not deleted, so the reference stays valid until the program
    // ends.
    static CmpEdt* e = new CmpEdt;
    return *e;
}

void ShowCmpEdt() {
    CmpEdt& e = CMP_EDT();
    // Only a new competitor needs a proposal, and FillFields takes it while the editor opens, so
    // it must be read before.
    if (ModEdt != QLatin1String("UPDATE") && !e.ReadProposal()) return;
    e.ShowModal();
    // ShowModal returns once the editor has closed; the focus then goes back to the results window
    // if that is open.
    if (IsWorkWindowOpen(wrk::Results))
        if (ui::Form* f = WorkWindowForm(wrk::Results)) f->SetFocus();
}

}  // namespace kvr
