/*
 * Edits the head data of a contest in a modal window and writes it to kvr_cnt, changing the
 * current row when ModEdt is "UPDATE" and adding a contest otherwise. For a change, ShowCntEdt
 * reads the row into stored_ before the window opens, and FillFields later moves the six texts
 * into the input boxes. SaveWork first looks for another contest with the same key, then runs the
 * update or the insert, and last renews the title in the bar. The queries go through the shared
 * recordset ObjRst, so each path closes it before it reports an error or returns.
 */
#include "CntEdt.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"

#include "stations/StationArrays.h"
#include "stations/StcCtr.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

namespace kvr {

namespace {

// Sizes here are in twips, 15 to the pixel.
constexpr double kWidth = 6750, kHeight = 3840;
constexpr double kTitleHeight = 495;  // one title of the header picture

// The order of the rows is a contract: FillFields, KeyHolders and both writers address the fields
// by position (1 title, 2 location, 3 date, 4 category, 5 director, 6 jury), and the SELECT in
// CntEdtReadContest names its columns in the same order. A moved row must be moved in those places
// too.
const std::vector<FieldLayout>& ContestFields() {
    static const std::vector<FieldLayout> f{
        {"Title of Contest", "Titel of Contest", "TXT_SRW", 1, 64, 600, 1050, 6000},
        {"Location", "Location of Contest", "TXT_SRW", 0, 64, 1500, 1650, 5100},
        {"Date", "Date of Contest", "DTM_NBR", 1, 11, 1020, 2250, 1200},
        {"Category", "Category of Contest", "TXT_SRW", 1, 32, 2550, 2250, 4050},
        {"Director of Contest", "Director of Contest", "NAM_FNM", 0, 32, 1800, 3000, 2235},
        {"Jury President", "Jury President", "NAM_FNM", 0, 32, 4365, 3000, 2235},
    };
    return f;
}

// The header: the change of a contest at top 0, a new contest at top -495.
const QImage& HeaderPicture() {
    // Drawn on the first call and kept. One title of 495 twips is 33 pixel rows, so the two titles
    // stack to 66, and 160 pixels fill the 2400 twips of the header box.
    static const QImage img = [] {
        const int w = 160, h = int(kTitleHeight / 15);
        QImage i = BlankPicture(w, 2 * h, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString titles[2] = {QStringLiteral("Contest Data"), QStringLiteral("New Contest")};
        for (int k = 0; k < 2; ++k) {
            const QRectF r(4, k * h, w - 4, h);
            // The white copy lies one pixel right and down of the blue one and must be drawn
            // first, or it would cover the letters.
            p.setPen(QColor(255, 255, 255));
            p.drawText(r.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, titles[k]);
            p.setPen(QColor(0, 0, 128));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, titles[k]);
        }
        return i;
    }();
    return img;
}

// Throws instead of returning null, so that a closed database takes the same catch branch as a
// failing query; callers therefore call it inside their try block.
db::Database& database() {
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    return *ObjDbs;
}

// A field's text as the table keeps it: an empty text is Null.
db::Value textValue(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }

const char* const kKeyMessage = "In the connected DataBase is already stored Contest with the same KeyData.";

}  // namespace

CntEdt::CntEdt() {
    SetCaption(QStringLiteral("ContestData"));
    TagFrm = QStringLiteral("0121");
    rules.keys = KeyRule::Contest;
    rules.cycleIcons = {45, 48};
    rules.iconHotSpotY = 360;
    // The addresses of the two globals are handed over, not their values, so the base works on the
    // position itself rather than on a copy made at construction.
    rules.posLeft = &LftCntEdt;
    rules.posTop = &TopCntEdt;
    // The box is one title high while the picture holds two; the top of the image decides which
    // one shows through.
    HdrPct()->Move(210, 120, 2400, kTitleHeight);
    HdrImg().SetPicture(HeaderPicture());
}

// Any text other than "UPDATE" counts as a new contest.
bool CntEdt::inUpdate() const { return ModEdt == QLatin1String("UPDATE"); }

// ---- layout and filling ---------------------------------------------------------------------

bool CntEdt::CntEdtReadContest() {
    // Cleared first, so that after a failure part-way stored_ may hold a mixture of old and new
    // values but FillFields will not take them.
    read_ = false;
    bool found = false;
    try {
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT titel, location, date, category, director, jury FROM kvr_cnt") +
                QStringLiteral(" WHERE cnt_index =") + QString::number(IdxCnt),
            db::OpenMode::ReadOnly);
        if (!ObjRst->Eof()) {
            found = true;
            for (int i = 0; i < 6; ++i) {
                const db::Value v = ObjRst->Field(i);
                // Column 2 is the date and goes into its field as day.month.year, for example
                // 01.05.2001; a Null date skips the conversion.
                stored_[size_t(i)] = i == 2 && !v.isNull()
                                         ? v.toDate().toString(u"dd.MM.yyyy")
                                         : v.toString();
            }
        }
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    if (!found) {
        // An index that names no stored contest: there is nothing to change.
        ShowMessage(Lng("- Access Failed -", "- Die DatenErmittlung ist fehlgeschlagen -"));
        return false;
    }
    read_ = true;
    return true;
}

void CntEdt::CntEdtLodForm() {
    HdrImg().SetTop(0);
    LayEditor(kWidth, kHeight, ContestFields());
    // Save at 0 and info at 600 in a strip of 1050.
    icons.WrkCtrImg[45].Move(0, 0);
    icons.WrkCtrImg[48].Move(600, 0);
    icons.Place(WinCtrPct().Left(), 300, BackColor());
    TagFrm = QStringLiteral("0121");
}

// ShowCntEdt has normally read the row already, so no second query runs; the read here serves an
// editor opened another way. Clearing read_ at the end uses the values up once, and the next
// filling reads the table afresh. InpTxt counts from 1, stored_ from 0.
void CntEdt::FillFields() {
    if (!inUpdate()) return;
    if (!read_) CntEdtReadContest();
    if (!read_) return;
    for (int i = 1; i <= 6; ++i) InpTxt[i].SetText(stored_[size_t(i - 1)]);
    read_ = false;
}

QString CntEdt::IdleText() {
    return inUpdate() ? QStringLiteral("Change Contest Data ...")
                      : QStringLiteral("Writing Data for New Contest ...");
}

std::optional<HoverText> CntEdt::IconText(int n) {
    if (n == 45) return HoverText{QStringLiteral("Save Contest Data  [ Enter ]")};
    if (n == 48) return HoverText{QStringLiteral("Info about Editor")};
    return std::nullopt;
}

void CntEdt::OnKeyDown(int& keyCode, int shift) {
    // F1 belongs to the fields only (their own key event asks for their help).
    if (keyCode == ui::key::F1 && shift == 0) {
        // The range of CurInp is tested before it is used as an index, since it need not name a
        // field.
        if (!(CurInp > 0 && CurInp <= NbrInp && InpTxt[CurInp].HasFocus())) keyCode = 0;
        return;
    }
    FieldEditor::OnKeyDown(keyCode, shift);
}

// ---- saving ---------------------------------------------------------------------------------

int CntEdt::KeyHolders(int except) {
    QDate date;
    TextToDate(Text(3), &date);
    // The values must be pushed in the order in which their question marks appear in the
    // statement. With an empty location the condition becomes IS NULL and takes no parameter,
    // which leaves title, date and category: three values for three marks. A comparison "= NULL"
    // would match no row in SQL.
    db::Params params;
    // An empty text is stored as Null, so it is as Null that it meets its equal.
    const auto equal = [&](const char* column, const QString& text) {
        if (text.isEmpty()) return QStringLiteral(" AND ") + QLatin1String(column) +
                                   QStringLiteral(" IS NULL");
        params.push_back(text);
        return QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" = ?");
    };
    QString sql = QStringLiteral("SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0");
    sql += equal("titel", Text(1));
    sql += equal("location", Text(2));
    sql += QStringLiteral(" AND date = ?");
    params.push_back(date);
    sql += equal("category", Text(4));
    // For a new contest `except` is 0, and since the query asks for indexes above 0 no row is
    // skipped; for a change the contest's own row must not count as its rival.
    int holders = 0;
    try {
        ObjRst = database().OpenRecordset(sql, db::OpenMode::ReadOnly, params);
        for (; !ObjRst->Eof(); ObjRst->MoveNext())
            if (ObjRst->Field(0).toInt() != except) ++holders;
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        // Kept apart from 0, which would tell SaveWork that the key is free.
        return -1;
    }
    return holders;
}

bool CntEdt::SaveWork(int& failField) {
    // failField is the field that held the highlight: every failure from here returns there.
    const int holders = KeyHolders(inUpdate() ? IdxCnt : 0);
    // The error has been reported by KeyHolders, so TxtMsg gets no text here.
    if (holders < 0) return false;
    if (holders > 0) {
        TxtMsg = QString::fromLatin1(kKeyMessage) +
                 (inUpdate() ? QStringLiteral(" Please set different Definitions for Titel, "
                                              "Location, Category ore Date") +
                                   QStringLiteral(" - or Remove that Contest in this DataBase.")
                             : QStringLiteral(" Please define other Definitions for Titel, "
                                              "Location, Category ore Date."));
        return false;
    }
    // The title in memory and in the bar changes after this line, so a refused or failed save
    // leaves the former title standing.
    if (!(inUpdate() ? CntEdtWrkUpdate() : CntEdtWrkInsert())) return false;

    // With title "Cup" and category "Open" the bar reads "KVR - Cup - Open".
    TtlCnt = Text(1) + QStringLiteral(" - ") + Text(4);
    SetBarInfoInk(colour::Blue);
    WriteBarInfo(QStringLiteral("KVR - ") + TtlCnt);
    return true;
}

// Changes the six head values of the row and leaves its other columns, such as the tolerances and
// the camera, as they are. Opening and writing have separate try blocks because they report
// different kinds to DbsErrHandler: 1 for reading, 2 for the update; the insert uses 3.
bool CntEdt::CntEdtWrkUpdate() {
    QDate date;
    TextToDate(Text(3), &date);
    try {
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT * FROM kvr_cnt WHERE cnt_index =") + QString::number(IdxCnt),
            db::OpenMode::Updatable);
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    if (ObjRst->Eof()) {
        // The contest is gone from the table meanwhile.
        CloseSharedRecordset();
        TxtMsg = Lng("- Update Failed -", "- Die Daten konnten nicht aktualisiert werden -");
        return false;
    }
    try {
        // The fields are set between Edit and Update; the row is written by Update, so a failure
        // before it stores none of them.
        ObjRst->Edit();
        ObjRst->SetField(QStringLiteral("titel"), textValue(Text(1)));
        ObjRst->SetField(QStringLiteral("location"), textValue(Text(2)));
        ObjRst->SetField(QStringLiteral("date"), date);
        ObjRst->SetField(QStringLiteral("category"), textValue(Text(4)));
        ObjRst->SetField(QStringLiteral("director"), textValue(Text(5)));
        ObjRst->SetField(QStringLiteral("jury"), textValue(Text(6)));
        ObjRst->Update();
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(2);
        return false;
    }
    return true;
}

// Works in three steps: find the next index, write the row, then make the new contest the current
// one in memory. A failure in either of the first two returns with IdxCnt and the station list
// untouched.
bool CntEdt::CntEdtWrkInsert() {
    int index = 1;
    try {
        ObjRst = database().OpenRecordset(QStringLiteral("SELECT max(cnt_index) FROM kvr_cnt"),
                                          db::OpenMode::ReadOnly);
        // An aggregate query returns one row even for an empty table, with Null in it, so the end
        // test alone is not enough. Null leaves the index at 1; a maximum of 7 gives 8.
        if (!ObjRst->Eof() && !ObjRst->Field(0).isNull())
            index = int(ObjRst->Field(0).toInt()) + 1;
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    QDate date;
    TextToDate(Text(3), &date);
    // The camera's widths and positions are stored as fractions of the screen: 3000 on a screen
    // 12000 wide is kept as 0.25, so the value does not depend on the screen it was set on.
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    try {
        // A reused row gets every column: nothing of the contest that had it stays.
        db::InsertFreeRow(database(), QStringLiteral("kvr_cnt"),
                          {{QStringLiteral("cnt_index"), index},
                           {QStringLiteral("titel"), textValue(Text(1))},
                           {QStringLiteral("location"), textValue(Text(2))},
                           {QStringLiteral("date"), date},
                           {QStringLiteral("category"), textValue(Text(4))},
                           {QStringLiteral("director"), textValue(Text(5))},
                           {QStringLiteral("jury"), textValue(Text(6))},
                           {QStringLiteral("hrz_err"), HrzErr},
                           {QStringLiteral("vtc_err"), VtcErr},
                           {QStringLiteral("min_duo"), MinDuo},
                           {QStringLiteral("nbr_ign"), NbrIgn},
                           {QStringLiteral("hgh_err"), HghErr},
                           {QStringLiteral("xxx_obs"), int64_t(Fix(XxxObsCnt))},
                           {QStringLiteral("zzz_obs"), int64_t(Fix(ZzzObsCnt))},
                           {QStringLiteral("yyy_obs"), int64_t(Fix(YyyObsCnt))},
                           {QStringLiteral("wdt_foc"), float(WdtFocCnt / sw)},
                           {QStringLiteral("lft_scc"), float(LftSccCnt / sw)},
                           {QStringLiteral("top_scc"), float(TopSccCnt / sh)},
                           {QStringLiteral("div_001"), db::Value()}});
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(3);
        return false;
    }

    // From here the new contest is current. The station list still belongs to the previous one, so
    // its count, selection and scroll position go back to zero before an open stations window is
    // redrawn.
    IdxCnt = index;
    LstStcCtr.NbrRec = 0;
    LstStcCtr.IdxSel = 0;
    LstStcCtr.IdxTop = 0;
    ErrCls = 0;
    // An open stations window shows no station of the new contest.
    if (IsWorkWindowOpen(wrk::Stations)) {
        StcCtrShwEmptyList();
        StcCtrShwHrzError();
    }
    // Set after a stored insert, as the contest import does after a stored file; the update path
    // does not touch it.
    StsDbs = 2;
    return true;
}

// ---- the one editor -------------------------------------------------------------------------

CntEdt& CNT_EDT() {
    // Created on first use and not deleted, so references to the editor stay valid until the
    // program ends and no destructor runs during shutdown.
    static CntEdt* e = new CntEdt;
    return *e;
}

void ShowCntEdt() {
    CntEdt& e = CNT_EDT();
    // A second call while the editor is open does nothing. The row is read before ShowModal, so a
    // failed read is reported without a window appearing.
    if (e.IsLoaded()) return;
    if (ModEdt == QLatin1String("UPDATE") && !e.CntEdtReadContest()) return;
    e.ShowModal();
}

}  // namespace kvr
