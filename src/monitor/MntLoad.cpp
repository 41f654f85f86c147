/*
 * Reads the monitored contest from the database and turns it into the rows, station positions and
 * leader that the board shows. MntLodContest settles the contest index, from KVR.MNT or else the
 * highest one stored, and lets ReadContest gather everything in a local Loaded. Only when that
 * succeeds are the globals replaced and the layout callback run, so a load that stops halfway
 * leaves the old board intact. Failures are reported through TxtMsg, and database errors also
 * close the connection.
 */
#include "MntLoad.h"

#include "monitor/MntStart.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ValueFormats.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"

#include <cmath>

namespace kvr::mnt {

namespace {

QString Closer(int k) { return QString(QChar(k)); }

// A null becomes an empty text. Trailing blanks go, so that a status stored as "OK  " still equals
// "OK" in the comparisons below.
QString TextOf(const db::Value& v) {
    if (v.isNull()) return {};
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}
double NumberOf(const db::Value& v) { return v.isNull() ? 0 : v.toDouble(); }
std::optional<double> OptNumber(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}
QString Whole(double x) { return QString::number(int64_t(RoundHalfEven(x))); }

// A failed read: the database is closed so that the next load connects again.
void AccessDenied() {
    MntClsDataBase();
    TxtMsg = QStringLiteral("- Can not read ContestData - Access denied -");
}

// Everything a load reads before it commits.
struct Loaded {
    int index = 0;
    QString title;
    int nbrStc = 0;
    StationArrays stc;
    LineStore rows;
    int nbrRec = 0;
    LineContext ctx;
};

// Reads the contest `index`; false with TxtMsg set when it stops.
bool ReadContest(db::Database& dbs, Loaded& l) {
    // The four queries share this one key. Database errors leave here as exceptions and are turned
    // into a message by MntLodContest, while a missing contest or an empty field of competitors
    // returns false with its own message.
    const db::Params key{l.index};
    {
        auto rs = dbs.OpenRecordset(
            QStringLiteral("SELECT titel, category FROM kvr_cnt WHERE cnt_index = ?"),
            db::OpenMode::ReadOnly, key);
        if (rs->Eof()) {
            TxtMsg = QStringLiteral("- Contest ") + QString::number(l.index) +
                     QStringLiteral(" not found -");
            return false;
        }
        l.title = TextOf(rs->Field(QStringLiteral("titel")));
        const QString category = TextOf(rs->Field(QStringLiteral("category")));
        if (!category.isEmpty()) l.title += QStringLiteral(" - ") + category;
    }
    {
        auto rs = dbs.OpenRecordset(
            QStringLiteral("SELECT stc_index, hrz_rct, hrz_prc, vtc_rct, vtc_prc, lft_stc, "
                           "rgt_stc, vtc_lnc, dst_lnc FROM kvr_stc WHERE cnt_index = ?"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double i = NumberOf(rs->Field(0));
            if (i < 1 || i > MaxStc) continue;  // no station number of the arrays
            const auto k = size_t(i);
            StationArrays& s = l.stc;
            s.HrzRct[k] = NumberOf(rs->Field(1));
            s.HrzPrc[k] = NumberOf(rs->Field(2));
            s.VtcRct[k] = NumberOf(rs->Field(3));
            s.VtcPrc[k] = NumberOf(rs->Field(4));
            s.LftStc[k] = NumberOf(rs->Field(5));
            s.RgtStc[k] = NumberOf(rs->Field(6));
            s.VtcLnc[k] = NumberOf(rs->Field(7));
            s.DstLnc[k] = NumberOf(rs->Field(8));
            // The count serves as the highest station number from here on, so the stored numbers
            // are taken to run from 1 without gaps.
            ++l.nbrStc;
        }
        MntClcGeometry(l.stc, l.nbrStc);
    }
    // The flights of the whole contest in one reading, then matched to the competitors.
    std::map<int, CompetitorFlights> flights;
    {
        auto rs = dbs.OpenRecordset(
            QStringLiteral("SELECT cmp_index, fly_index, hgh, err, sts FROM kvr_fly "
                           "WHERE cnt_index = ? ORDER BY cmp_index, fly_index"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double f = NumberOf(rs->Field(1));
            if (f < 1 || f > 3) continue;
            FlightRow row;
            row.hgh = OptNumber(rs->Field(2));
            row.err = OptNumber(rs->Field(3));
            row.sts = TextOf(rs->Field(4));
            flights[int(NumberOf(rs->Field(0)))][size_t(f)] = row;
        }
    }
    {
        auto rs = dbs.OpenRecordset(
            QStringLiteral("SELECT cmp_index, name, name_add, result, place FROM kvr_cmp "
                           "WHERE cnt_index = ? ORDER BY cmp_index"),
            db::OpenMode::ReadOnly, key);
        if (rs->Eof()) {
            TxtMsg = QStringLiteral("- No Comptitors stored for requested contest -");
            return false;
        }
        // Stands in for competitors without a stored flight; their three flight blocks stay blank.
        static const CompetitorFlights none{};
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto it = flights.find(int(NumberOf(rs->Field(0))));
            // Rows are numbered from 1 in the order of cmp_index, the numbering MntShwRecList
            // relies on.
            l.rows[++l.nbrRec] = MntGetLine(l.index, *rs, it == flights.end() ? none : it->second,
                                            l.ctx);
        }
    }
    return true;
}

}  // namespace

std::optional<int> MntIndexOf(const QString& mntText) {
    const double v = Val(mntText);
    // The range is checked before the conversion to int: "40000" names no contest. Text without a
    // number reads as 0 and is refused below, while "12" gives 12.
    if (!FitsInt16(v)) return std::nullopt;
    const int i = int(RoundHalfEven(v));
    if (i == 0) return std::nullopt;
    return i;
}

QString MntGetLine(int idxCnt, const db::Recordset& cmp, const CompetitorFlights& flights,
                   LineContext& ctx) {
    (void)idxCnt;  // the flights were read for this contest
    const int start = int(NumberOf(cmp.Field(QStringLiteral("cmp_index"))));
    const QString name = TextOf(cmp.Field(QStringLiteral("name")));
    const QString add = TextOf(cmp.Field(QStringLiteral("name_add")));
    const double result = NumberOf(cmp.Field(QStringLiteral("result")));
    const double place = NumberOf(cmp.Field(QStringLiteral("place")));

    QString line = FmtValue(QString::number(start), QStringLiteral("NBR_3_0")) + Closer(1) +
                   name + Closer(2) + add + Closer(3);
    if (ctx.font) {
        // Eleven blanks keep a gap between the name and the addition, which the board prints
        // right-aligned to the same column. The widest such text becomes NamMax, from which
        // MntSetLayout derives the font size and the stops.
        const QString wide = name + QString(11, QLatin1Char(' ')) + add;
        const int w = int(RoundHalfEven(ctx.font->TextWidth(wide)));
        if (w > ctx.WdtMax) {
            ctx.WdtMax = w;
            ctx.NamMax = wide;
        }
    }

    int best = 0;
    double bestHgh = 0;
    for (int f = 1; f <= 3; ++f) {
        // Without a stored row all three stay empty, but their closers are still written, so the
        // later fields keep their numbers.
        QString alt, dev, sts;
        if (const auto& row = flights[size_t(f)]) {
            sts = row->sts;
            const double h = row->hgh.value_or(0);
            // A "DQ" flight shows its status alone, with altitude and deviation blank. "TL" or a
            // height that is null or not above 0 gives dashes; otherwise both numbers are shown
            // whole.
            if (sts == QLatin1String("DQ")) {
            } else if (sts != QLatin1String("TL") && h > 0) {
                alt = Whole(h);
                dev = Whole(row->err.value_or(0));
            } else {
                alt = dev = QStringLiteral("- - ");
            }
            // The best flight counts only valid ones, as the result does.
            if (sts == QLatin1String("OK") && h > bestHgh) {
                // A tie keeps the earlier flight: with 41 OK, 43 TL and 41 OK the best is flight
                // 1. With no valid flight, best stays 0.
                bestHgh = h;
                best = f;
            }
        }
        line += alt + Closer(3 * f + 1) + dev + Closer(3 * f + 2) + sts + Closer(3 * f + 3);
    }
    // Without a result above 0 both fields stay blank, even if a place is stored.
    const bool scored = result > 0;
    line += (scored ? Whole(result) : QString()) + Closer(13) +
            (scored ? Whole(place) : QString()) + Closer(14);

    // If two competitors share first place, the one read later becomes the leader. A flight number
    // of "0" makes MntGetTopFlight decline the show.
    if (scored && place == 1) {
        ctx.leader.IdxCmpWin = QString::number(start);
        ctx.leader.NamWin = name + QStringLiteral(" - ") + add;
        ctx.leader.IdxFlyWin = QString::number(best);
    }
    return line;
}

void MntClcGeometry(StationArrays& s, int n) {
    n = std::min(n, MaxStc);
    // HrzRct and VtcRct are the units of a quarter turn. With HrzRct 100, a reading of 50 becomes
    // a quarter of Pi, or 45 degrees. A divisor of 0 skips the division and leaves the angle
    // alone.
    for (int i = 1; i <= n; ++i) {
        if (s.HrzRct[i] != 0) {
            s.LftStcRad[i] = PiHalf * s.LftStc[i] / s.HrzRct[i];
            s.RgtStcRad[i] = PiHalf * s.RgtStc[i] / s.HrzRct[i];
        }
        if (s.VtcRct[i] != 0) s.VtcLncRad[i] = PiHalf * s.VtcLnc[i] / s.VtcRct[i];
        // The part of the measured distance that lies in the horizontal plane: at an angle of 0 it
        // is the whole distance, at 60 degrees half of it.
        s.HrzDst[i] = int(ToInt16(s.DstLnc[i] * std::cos(-s.VtcLncRad[i])));
    }
    if (n >= 1) {
        // Station 1 fixes the axes: it lies on the z axis, and the other azimuths are counted from
        // it.
        s.AzmStc[1] = 0;
        s.XxxStc[1] = 0;
        s.ZzzStc[1] = s.HrzDst[1];
    }
    for (int i = 2; i <= n; ++i) {
        // Each azimuth builds on the one before, so the loop must run upwards. With a left angle
        // of 2.0 and the previous station's right angle of 0.5, station 2 stands at 0 + 3.14 - 2.0
        // + 0.5, about 1.64 rad.
        s.AzmStc[i] = s.AzmStc[i - 1] + Pi - s.LftStcRad[i] + s.RgtStcRad[i - 1];
        s.XxxStc[i] = s.HrzDst[i] * std::sin(s.AzmStc[i]);
        s.ZzzStc[i] = s.HrzDst[i] * std::cos(s.AzmStc[i]);
    }
    for (int i = 1; i <= n; ++i) s.YyyStc[i] = s.HrzDst[i] * std::sin(-s.VtcLncRad[i]);
    const auto dist = [&s](int a, int b) {
        const double dx = s.XxxStc[a] - s.XxxStc[b], dy = s.YyyStc[a] - s.YyyStc[b],
                     dz = s.ZzzStc[a] - s.ZzzStc[b];
        return ToInt32(std::sqrt(dx * dx + dy * dy + dz * dz));
    };
    // The stations form a ring: DstNbr[1] is the distance to the previous one and DstNbr[2] to the
    // next, so station 1 looks back to n and station n on to 1. This needs all coordinates from
    // the loops above.
    for (int i = 1; i <= n; ++i) {
        s.DstNbr[1][i] = dist(i, i == 1 ? n : i - 1);
        s.DstNbr[2][i] = dist(i, i == n ? 1 : i + 1);
    }
}

void MntLodContest(const ui::Surface& font, const std::function<void()>& layout) {
    // Also the way back after a failed read, which has closed the database.
    if (OpnDbs == 0) {
        MntOpnDataBase();
        if (OpnDbs == 0) return;
    }
    Loaded l;
    const QString mnt = FindFile(HomKvr, QStringLiteral("KVR.MNT"));
    const bool haveMnt = !mnt.isEmpty() && FileExists(mnt);
    if (haveMnt) {
        const std::optional<QString> text = ReadTextFile(mnt);
        // An unreadable file and one without a usable index end alike. A file that is present but
        // names nothing doesn't lead to the demo.
        const std::optional<int> index = text ? MntIndexOf(*text) : std::nullopt;
        if (!index) {
            TxtMsg = QStringLiteral("- Current Index in KVR.MNT not found -");
            return;
        }
        l.index = *index;
    } else {
        ShowMessage(QStringLiteral(
            "No information about monitoring - will try a Demo of last stored contest"));
        // The notice let events run: the database may have been lost meanwhile.
        if (!ObjDbs) {
            AccessDenied();
            return;
        }
        try {
            auto rs = ObjDbs->OpenRecordset(
                QStringLiteral("SELECT MAX(cnt_index) FROM kvr_cnt"));
            // MAX over an empty table still returns one row, holding null. That reads as 0 and
            // ends in the message below.
            if (!rs->Eof()) l.index = int(NumberOf(rs->Field(0)));
        } catch (...) {
            AccessDenied();
            return;
        }
        if (l.index <= 0) {
            TxtMsg = QStringLiteral("- No Contests stored -");
            return;
        }
    }

    // A new contest starts from no leader; the same one keeps its leader when nobody is first.
    if (l.index == IdxCnt) l.ctx.leader = CurrentLeader();
    l.stc = Stc;  // a station whose units are 0 keeps its earlier angles
    l.ctx.font = &font;
    try {
        if (!ReadContest(*ObjDbs, l)) return;
    } catch (...) {
        AccessDenied();
        return;
    }

    // From here on nothing can stop the load, so title, rows, stations and leader change together
    // and belong to the same contest.
    IdxCnt = l.index;
    TtlMnt = l.title;
    NbrRec = l.nbrRec;
    TxtRec = std::move(l.rows);
    NbrStc = l.nbrStc;
    Stc = l.stc;
    SetLeader(l.ctx.leader);
    NamMax = l.ctx.NamMax;
    WdtMax = l.ctx.WdtMax;
    // Runs last, because the layout measures the NamMax just stored.
    if (layout) layout();
}

}  // namespace kvr::mnt
