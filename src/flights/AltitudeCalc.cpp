#include "AltitudeCalc.h"

#include "FlightReadings.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kvr {

namespace {
// The working arrays of the last flight computed.
struct WorkState {
    std::vector<double> HrzAngRad, VtcAngRad;
    std::vector<double> XxxDuo, ZzzDuo, HghDuo;
    std::vector<double> HrzDuo, VtcDuo;
    std::vector<QString> StsDuo;
    bool FlyStepwiseSearch = false;
};
WorkState g;
const StateReset kReset{[] { g = WorkState{}; }};
}  // namespace

std::vector<double> &HrzAngRad = g.HrzAngRad, &VtcAngRad = g.VtcAngRad;
std::vector<double> &XxxDuo = g.XxxDuo, &ZzzDuo = g.ZzzDuo, &HghDuo = g.HghDuo;
std::vector<double> &HrzDuo = g.HrzDuo, &VtcDuo = g.VtcDuo;
std::vector<QString>& StsDuo = g.StsDuo;
bool& FlyStepwiseSearch = g.FlyStepwiseSearch;

namespace {

const QString kOK = QStringLiteral("OK");
const QString kNC = QStringLiteral("NC");
const QString kTL = QStringLiteral("TL");
const QString kMX = QStringLiteral("MX");
const QString kMN = QStringLiteral("MN");

int StationCount() { return std::clamp(LstStcCtr.NbrRec, 0, MaxStc); }

// Brings an angle into 0 <= a < PiTwo. Readings of up to +-999.99 units can lie several turns
// away, so the reduction runs until it fits; a far-off value is cut down by fmod first so that
// nothing loops for long, and a value that is not a number stays as it is.
double ReduceTurn(double a) {
    if (!std::isfinite(a)) return a;
    if (std::fabs(a) > 64 * PiTwo) a = std::fmod(a, PiTwo);
    while (a < 0) a += PiTwo;
    while (a >= PiTwo) a -= PiTwo;
    return a;
}

// Bearing line of station s: direction and horizontal run per metre of height.
struct Bearing {
    double phi, ux, uz;
};
Bearing BearingOf(int s) {
    Bearing b;
    b.phi = AzmStc[s] + HrzAngRad[size_t(s)] + Pi;
    const double t = std::tan(VtcAngRad[size_t(s)]);
    b.ux = std::sin(b.phi) / t;
    b.uz = std::cos(b.phi) / t;
    return b;
}

// Horizontal and vertical error (radians) between the bearing of station t and the pair point.
void PairErrors(int t, double px, double ph, double pz, double& ht, double& vt) {
    const double dx = Fix(px - XxxStc[t]);
    const double dy = Fix(ph - YyyStc[t]);
    const double dz = Fix(pz - ZzzStc[t]);
    double a = AzmStc[t] + HrzAngRad[size_t(t)] + Pi;
    double f;
    if (dz != 0) {
        f = std::atan(dx / dz);
        if (dz < 0) f += Pi;
    } else if (dx != 0) {
        f = (dx > 0 ? 1 : -1) * Pi / 2;
    } else {
        f = a;
    }
    f = ReduceTurn(f);
    a = ReduceTurn(a);
    ht = std::fabs(a - f);
    if (ht > Pi) ht = PiTwo - ht;
    const double r = std::sqrt(dx * dx + dz * dz);
    const double e = r == 0 ? PiHalf : std::atan(dy / r);
    vt = std::fabs(VtcAngRad[size_t(t)] - e);
}

}  // namespace

namespace {

// The two bearing lines of a pair and the squared horizontal distance between them at a
// height, computed the one way every search uses, so that all of them see the same numbers.
struct PairLines {
    double yl, ym, xl0, zl0, xm0, zm0, uxl, uzl, uxm, uzm;
    double o;                    // start height: the higher station
    double xl, zl, xm, zm;       // the points of the last evaluation

    PairLines(int l, int m) {
        const Bearing bl = BearingOf(l), bm = BearingOf(m);
        yl = YyyStc[l];
        ym = YyyStc[m];
        xl0 = XxxStc[l];
        zl0 = ZzzStc[l];
        xm0 = XxxStc[m];
        zm0 = ZzzStc[m];
        uxl = bl.ux;
        uzl = bl.uz;
        uxm = bm.ux;
        uzm = bm.uz;
        o = yl;
        if (ym > o) o = ym;
    }
    double At(double y) {
        xl = xl0 + uxl * (y - yl);
        zl = zl0 + uzl * (y - yl);
        xm = xm0 + uxm * (y - ym);
        zm = zm0 + uzm * (y - ym);
        return (xl - xm) * (xl - xm) + (zl - zm) * (zl - zm);
    }
};

// The stepwise search from height w with distance d there, until the distance stops
// shrinking or the next step would pass the highest storable height.
PairSearch StepFrom(PairLines& pl, double w, double d, long steps) {
    PairSearch res;
    res.steps = steps;
    for (;;) {
        const double y = w + 0.5;
        // Nearly parallel lines would climb for minutes and past what a column can hold.
        if (!(y <= MaxSearchHeight)) return res;
        const double dn = pl.At(y);
        ++res.steps;
        if (!(dn < d)) break;
        d = dn;
        w = y;
    }
    res.w = w;
    if (!(w > pl.o + 0.5)) return res;
    res.accepted = true;
    res.xxx = RoundHalfEven(0.5 * (pl.xl + pl.xm));
    res.zzz = RoundHalfEven(0.5 * (pl.zl + pl.zm));
    return res;
}

// Height after k steps of repeated addition of 0.5 from w, exactly as the additions one by
// one give it: within a binary order of magnitude every addition is exact, so the steps are
// taken in strides and only the additions that cross into a coarser one are made singly.
double GridAt(double w, long k) {
    while (k > 0) {
        long exact;
        if (w < 0) {
            exact = long(std::ceil(-2 * w)) - 1;  // results stay negative: finer, so exact
        } else if (w == 0) {
            exact = 0;
        } else {
            // The next power of two above w, from its exponent bits.
            const uint64_t bits = std::bit_cast<uint64_t>(w);
            const double top = std::bit_cast<double>(((bits >> 52) + 1) << 52);
            exact = long(std::ceil(2 * (top - w))) - 1;  // results stay below top
        }
        if (exact >= k) return w + 0.5 * double(k);
        if (exact > 0) {
            w = w + 0.5 * double(exact);
            k -= exact;
        }
        w = w + 0.5;
        --k;
    }
    return w;
}

constexpr double kUnit = 1.1102230246251565e-16;  // 2^-53, the rounding unit of a double

// A bound of the rounding error of PairLines::At over the heights y0..y1 (the terms grow
// toward the ends of the interval, so the ends bound them), with a generous factor.
double ErrorBound(PairLines& pl, double y0, double y1, double d0, double d1) {
    double ex = 0, ez = 0, dx = 0, dz = 0;
    for (double y : {y0, y1}) {
        pl.At(y);
        const double tl = std::fabs(y - pl.yl), tm = std::fabs(y - pl.ym);
        const double exl = std::fabs(pl.xl0) + std::fabs(pl.uxl) * tl;
        const double exm = std::fabs(pl.xm0) + std::fabs(pl.uxm) * tm;
        const double ezl = std::fabs(pl.zl0) + std::fabs(pl.uzl) * tl;
        const double ezm = std::fabs(pl.zm0) + std::fabs(pl.uzm) * tm;
        ex = std::max(ex, 4 * kUnit * (exl + exm) + 2 * kUnit * std::fabs(pl.xl - pl.xm));
        ez = std::max(ez, 4 * kUnit * (ezl + ezm) + 2 * kUnit * std::fabs(pl.zl - pl.zm));
        dx = std::max(dx, std::fabs(pl.xl - pl.xm));
        dz = std::max(dz, std::fabs(pl.zl - pl.zm));
    }
    const double e = (2 * dx + 3 * ex) * ex + (2 * dz + 3 * ez) * ez +
                     4 * kUnit * std::max(d0, d1);
    return 4 * e;
}

}  // namespace

PairSearch FlySrcPairStepwise(int l, int m) {
    PairLines pl(l, m);
    return StepFrom(pl, pl.o, pl.At(pl.o), 0);
}

// The same grid point as the stepwise search, found by starting it a few steps below the
// lines' closest approach: the steps skipped are those where the distance provably shrinks
// by more than the rounding of its computation, so each of them would have gone on.
PairSearch FlySrcPair(int l, int m) {
    PairLines pl(l, m);
    const double o = pl.o;
    const double d0 = pl.At(o);
    const double bx = pl.uxl - pl.uxm, bz = pl.uzl - pl.uzm;
    const double ax = pl.xl0 - pl.uxl * pl.yl - (pl.xm0 - pl.uxm * pl.ym);
    const double az = pl.zl0 - pl.uzl * pl.yl - (pl.zm0 - pl.uzm * pl.ym);
    const double bb = bx * bx + bz * bz;
    const double top = -(ax * bx + az * bz) / bb;  // height of the closest approach
    long k = 0;
    if (std::isfinite(d0) && std::isfinite(top) && bb > 0 && top > o) {
        const double reach = std::min(top, MaxSearchHeight);
        k = long((reach - o) * 2) - 3;
    }
    while (k > 8) {
        double yp = GridAt(o, k - 1);
        double yk = yp + 0.5;
        while (k > 8 && yk > MaxSearchHeight) {
            yp = GridAt(o, --k - 1);
            yk = yp + 0.5;
        }
        const double dp = pl.At(yp);
        const double dk = pl.At(yk);
        const double bound = ErrorBound(pl, o, yk, d0, dk);
        if (dp - dk > 2 * bound + 4 * kUnit * dp) return StepFrom(pl, yk, pl.At(yk), 0);
        k /= 2;
    }
    return StepFrom(pl, o, d0, 0);
}

FlightOutcome FlyClcCompute() {
    const int n = StationCount();
    const int nbrDuo = n * (n - 1) / 2;

    HrzAngRad.assign(size_t(n) + 1, 0.0);
    VtcAngRad.assign(size_t(n) + 1, 0.0);
    XxxDuo.assign(size_t(nbrDuo) + 1, 0.0);
    ZzzDuo.assign(size_t(nbrDuo) + 1, 0.0);
    HghDuo.assign(size_t(nbrDuo) + 1, 0.0);
    HrzDuo.assign(size_t(nbrDuo) + 1, 0.0);
    VtcDuo.assign(size_t(nbrDuo) + 1, 0.0);
    StsDuo.assign(size_t(nbrDuo) + 1, QString());

    for (int k = 1; k <= n; ++k) {
        // Units per right angle of 0 cannot be entered; a station that holds one has no
        // usable reading rather than an infinite one.
        if (HrzRct[k] == 0 || VtcRct[k] == 0) continue;
        double h = PiHalf * double(HrzAng[k]) / HrzRct[k];
        double v = PiHalf * double(VtcAng[k]) / VtcRct[k];
        if (v > PiHalf) {
            v = PiHalf - (v - PiHalf);
            h = h - Pi;
            if (h < 0) h += PiTwo;
        }
        HrzAngRad[size_t(k)] = h;
        VtcAngRad[size_t(k)] = v;
    }

    int p = 0, valid = 0;
    bool anyNC = false;
    for (int l = 1; l <= n - 1; ++l) {
        for (int m = l + 1; m <= n; ++m) {
            ++p;
            const size_t pi = size_t(p);
            if (VtcAngRad[size_t(l)] == 0 || VtcAngRad[size_t(m)] == 0) {
                StsDuo[pi] = kTL;
                continue;
            }
            const PairSearch s = FlyStepwiseSearch ? FlySrcPairStepwise(l, m) : FlySrcPair(l, m);
            if (!s.accepted) {
                StsDuo[pi] = kNC;
                anyNC = true;
                continue;
            }
            HghDuo[pi] = Fix(s.w);
            XxxDuo[pi] = s.xxx;
            ZzzDuo[pi] = s.zzz;
            double hl, vl, hm, vm;
            PairErrors(l, XxxDuo[pi], HghDuo[pi], ZzzDuo[pi], hl, vl);
            PairErrors(m, XxxDuo[pi], HghDuo[pi], ZzzDuo[pi], hm, vm);
            HrzDuo[pi] = Fix(0.5 * HrzRct[m] * (hl + hm) / PiHalf);
            VtcDuo[pi] = Fix(0.5 * VtcRct[m] * (vl + vm) / PiHalf);
            // An error that is not a number never passes as within the tolerance.
            if (!(HrzDuo[pi] <= HrzErr) || !(VtcDuo[pi] <= VtcErr)) {
                StsDuo[pi] = kNC;
                anyNC = true;
            } else {
                StsDuo[pi] = kOK;
                ++valid;
            }
        }
    }

    // Highest: first pair of the greatest height; lowest: first other pair of the least.
    int hi = 0, lo = 0;
    for (int q = 1; q <= nbrDuo; ++q)
        if (StsDuo[size_t(q)] == kOK && (hi == 0 || HghDuo[size_t(q)] > HghDuo[size_t(hi)])) hi = q;
    for (int q = 1; q <= nbrDuo; ++q)
        if (q != hi && StsDuo[size_t(q)] == kOK &&
            (lo == 0 || HghDuo[size_t(q)] < HghDuo[size_t(lo)]))
            lo = q;

    FlightOutcome out;
    out.nbrValid = valid;
    if (valid == 0) {
        out.sts = anyNC ? kNC : kTL;
        return out;
    }
    if (valid < MinDuo) {
        out.sts = kTL;
        return out;
    }
    // Leaving out the highest and the lowest pair needs at least one pair left for the mean.
    int q = valid;
    if (valid >= std::max(NbrIgn, 3)) {
        StsDuo[size_t(hi)] = kMX;
        StsDuo[size_t(lo)] = kMN;
        q = valid - 2;
    }
    double sx = 0, sz = 0, sh = 0;
    for (int i = 1; i <= nbrDuo; ++i) {
        if (StsDuo[size_t(i)] != kOK) continue;
        sx += XxxDuo[size_t(i)];
        sz += ZzzDuo[size_t(i)];
        sh += HghDuo[size_t(i)];
    }
    out.xxx = Fix(sx / q);
    out.zzz = Fix(sz / q);
    out.hgh = Fix(sh / q);
    double sd = 0;
    for (int i = 1; i <= nbrDuo; ++i)
        if (StsDuo[size_t(i)] == kOK) sd += std::fabs(out.hgh - HghDuo[size_t(i)]);
    // A mean of 0 has no deviation in per cent; beyond 16 bits the deviation is held at the edge.
    double err = out.hgh == 0 ? 0.0 : Fix(100 * (sd / q) / out.hgh);
    if (!(err == err)) err = 0;
    out.err = std::clamp(err, -32768.0, 32767.0);
    out.sts = out.err > HghErr ? kNC : kOK;
    return out;
}

int CmpIndexOfRow(int row) {
    const QString line = LstCmpCtr.TxtRec[row];
    const int end = line.indexOf(QChar(1));
    return int(std::clamp(Val(end < 0 ? line : line.left(end)), -32768.0, 32767.0));
}

namespace {

// The flight a value belongs to. A refused value undoes a whole recalculation, so the message
// has to name the flight for the director to find it afterwards.
struct FlightKey {
    int cmp, flight;
};

[[noreturn]] [[gnu::noinline]] void ThrowOverflow(double v, const char* table, const char* column,
                                                 const FlightKey* key) {
    QString text = QStringLiteral("Overflow: the value %1 does not fit the column %2 of %3")
                       .arg(DblText(v), QString::fromLatin1(column), QString::fromLatin1(table));
    if (key)
        text += QStringLiteral(" (competitor %1, flight %2)")
                    .arg(key->cmp, 3, 10, QChar(u'0'))
                    .arg(key->flight);
    throw db::DbError(text + u'.');
}

// A whole number of an Integer column; one that does not fit makes the write fail.
int IntegerOf(double v, const char* table, const char* column, const FlightKey* key = nullptr) {
    if (!(v >= -32768.0 && v <= 32767.0)) ThrowOverflow(v, table, column, key);
    return int(v);
}


// The rows of one flight; the key goes in as parameters, so that the texts stay the same.
const QString kFlySql = QStringLiteral(
    "SELECT * FROM kvr_fly WHERE cnt_index = ? AND cmp_index = ? AND fly_index = ?");
const QString kClcSql = QStringLiteral(
    "SELECT * FROM kvr_clc WHERE cnt_index = ? AND cmp_index = ? AND fly_index = ?");

// The places of the named columns in the shared recordset, kept from the last recordset while
// its names are where they were; a missing column makes the write fail.
void FindColumns(const char* const* names, int n, int* col, const char* table) {
    const int count = ObjRst->FieldCount();
    bool known = true;
    for (int c = 0; c < n && known; ++c)
        known = col[c] >= 0 && col[c] < count &&
                ObjRst->FieldName(col[c]).compare(QLatin1String(names[c]), Qt::CaseInsensitive) ==
                    0;
    if (known) return;
    for (int c = 0; c < n; ++c) {
        col[c] = -1;
        for (int i = 0; i < count; ++i)
            if (ObjRst->FieldName(i).compare(QLatin1String(names[c]), Qt::CaseInsensitive) == 0)
                col[c] = i;
        if (col[c] < 0)
            throw db::DbError(QStringLiteral("The column %1 of %2 is missing.")
                                  .arg(QLatin1String(names[c]), QLatin1String(table)));
    }
}

// Writes the flight row and its pair rows; `kind` follows the operation under way so that a
// failure is reported as the operation it interrupted.
void StoreFlight(int cnt, int cmp, int flight, const FlightOutcome& out, int& kind) {
    db::Database& dbs = *ObjDbs;
    const db::Params key = {cnt, cmp, flight};
    const FlightKey who{cmp, flight};
    auto fit = [&who](double v, const char* table, const char* column) {
        return IntegerOf(v, table, column, &who);
    };

    // The flight row's columns and values (a lost track keeps no point, height or deviation),
    // checked once the operation that writes them is known.
    static const char* const flyNames[] = {"cnt_index", "cmp_index", "fly_index", "xxx",
                                           "zzz",       "hgh",       "err",       "sts"};
    auto flyValues = [&](db::Value (&v)[8]) {
        v[0] = cnt;
        v[1] = cmp;
        v[2] = flight;
        v[7] = out.sts;
        if (out.sts == kTL) return;
        v[3] = fit(out.xxx, "kvr_fly", "xxx");
        v[4] = fit(out.zzz, "kvr_fly", "zzz");
        v[5] = fit(out.hgh, "kvr_fly", "hgh");
        v[6] = fit(out.err, "kvr_fly", "err");
    };
    db::Value v[8];

    // The flight row: by key, else a free row, else appended.
    kind = 1;
    ObjRst = dbs.OpenRecordset(kFlySql, db::OpenMode::Updatable, key);
    if (!ObjRst->Eof()) {
        // The flight's own row, written where it does not hold the outcome already.
        static int col[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        FindColumns(flyNames, 8, col, "kvr_fly");
        kind = 2;
        flyValues(v);
        ObjRst->StoreFields(col, v);
    } else {
        ObjRst->Close();
        ObjRst = dbs.OpenRecordset(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = 0"),
                                   db::OpenMode::Updatable);
        if (!ObjRst->Eof()) {
            kind = 2;
            ObjRst->Edit();
            for (const char* c : {"xxx_obs", "zzz_obs", "yyy_obs", "wdt_foc", "lft_scc", "top_scc"})
                ObjRst->SetField(QString::fromLatin1(c), db::Value::Null());
        } else {
            ObjRst->Close();
            ObjRst = dbs.OpenRecordset(QStringLiteral("kvr_fly"), db::OpenMode::AppendOnly);
            kind = 3;
            ObjRst->AddNew();
        }
        flyValues(v);
        for (int c = 0; c < 8; ++c) ObjRst->SetField(QString::fromLatin1(flyNames[c]), v[c]);
        ObjRst->Update();
    }
    ObjRst->Close();
    ObjRst.reset();

    // The pair rows. The flight's own rows take its pairs first (a row that already holds its
    // pair as computed is left alone), rows it no longer needs are freed; further pairs go into
    // free rows while any are left, the rest is appended. The rows hold what freeing all and
    // writing them anew would leave, with a write only where something changed.
    enum { Cnt, Cmp, Fly, St1, St2, Hgh, Hrz, Vtc, Sts, NbrCol };
    static const char* const names[NbrCol] = {"cnt_index", "cmp_index", "fly_index",
                                              "st1_index", "st2_index", "hgh",
                                              "hrz_err",   "vtc_err",   "sts"};
    static int col[NbrCol] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    auto findColumns = [&] { FindColumns(names, NbrCol, col, "kvr_clc"); };
    enum class Phase { Own, Free, Append } phase = Phase::Own;
    kind = 1;
    ObjRst = dbs.OpenRecordset(kClcSql, db::OpenMode::Updatable, key);
    findColumns();

    const int n = StationCount();
    int p = 0;
    int fields[NbrCol - St1];
    db::Value values[NbrCol - St1];  // the pair's values St1 ... Sts
    for (int l = 1; l <= n - 1; ++l) {
        for (int m = l + 1; m <= n; ++m) {
            ++p;
            const size_t pi = size_t(p);
            const bool tl = StsDuo[pi] == kTL;
            if (phase == Phase::Own && ObjRst->Eof()) {
                phase = Phase::Free;
                ObjRst->Close();
                kind = 1;
                ObjRst = dbs.OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc WHERE "
                                                          "cnt_index = 0"),
                                           db::OpenMode::Updatable);
                findColumns();
            }
            if (phase == Phase::Free && ObjRst->Eof()) {
                phase = Phase::Append;
                ObjRst->Close();
                kind = 1;
                ObjRst = dbs.OpenRecordset(QStringLiteral("kvr_clc"), db::OpenMode::AppendOnly);
                findColumns();
            }
            // A value the row cannot hold fails the write of this row, the first one too.
            kind = phase == Phase::Append ? 3 : 2;
            int hgh = 0, hrz = 0, vtc = 0;
            if (!tl) {
                hgh = fit(HghDuo[pi], "kvr_clc", "hgh");
                hrz = fit(HrzDuo[pi], "kvr_clc", "hrz_err");
                vtc = fit(VtcDuo[pi], "kvr_clc", "vtc_err");
            }
            // The row's values: Null for the heights and errors of a track lost.
            auto value = [&](int c) -> db::Value {
                switch (c) {
                case Cnt: return db::Value(cnt);
                case Cmp: return db::Value(cmp);
                case Fly: return db::Value(flight);
                case St1: return db::Value(l);
                case St2: return db::Value(m);
                case Hgh: return tl ? db::Value() : db::Value(hgh);
                case Hrz: return tl ? db::Value() : db::Value(hrz);
                case Vtc: return tl ? db::Value() : db::Value(vtc);
                default: return db::Value(StsDuo[pi]);
                }
            };
            if (phase == Phase::Own) {
                // The row is written only where it does not hold the pair as computed.
                for (int c = St1; c < NbrCol; ++c) fields[c - St1] = col[c];
                values[0] = l;
                values[1] = m;
                if (tl) {
                    values[2] = values[3] = values[4] = db::Value();
                } else {
                    values[2] = hgh;
                    values[3] = hrz;
                    values[4] = vtc;
                }
                values[5] = StsDuo[pi];
                ObjRst->StoreFields(fields, values);
                ObjRst->MoveNext();
                continue;
            }
            if (phase == Phase::Free)
                ObjRst->Edit();
            else
                ObjRst->AddNew();
            for (int c = 0; c < NbrCol; ++c) ObjRst->SetField(col[c], value(c));
            ObjRst->Update();
            if (phase == Phase::Free) ObjRst->MoveNext();
        }
    }
    // Rows of pairs the flight no longer has (fewer stations than before) are freed.
    if (phase == Phase::Own) {
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            kind = 2;
            ObjRst->Edit();
            ObjRst->SetField(col[Cnt], db::Value(0));
            ObjRst->Update();
        }
    }
    ObjRst->Close();
    ObjRst.reset();
}

std::optional<DbFailure> CalcAndStore(int row, int flight, FlightOutcome& out) {
    out = FlyClcCompute();
    if (!ObjDbs) return DbFailure{1, QStringLiteral("- The DataBase is not open -")};
    int kind = 1;
    try {
        StoreFlight(IdxCnt, CmpIndexOfRow(row), flight, out, kind);
    } catch (const db::DbError& e) {
        CloseSharedRecordset();
        return DbFailure{kind, e.text()};
    } catch (const std::exception& e) {
        CloseSharedRecordset();
        return DbFailure{kind, QString::fromLocal8Bit(e.what())};
    }
    return std::nullopt;
}

void SetFlightArrays(int row, int flight, const FlightOutcome& out) {
    if (out.sts == kTL) {
        HghCmp(flight, row) = 0;
        ErrCmp(flight, row) = 0;
    } else {
        HghCmp(flight, row) = int16_t(out.hgh);
        ErrCmp(flight, row) = int16_t(out.err);
    }
    StsCmp(flight, row) = out.sts;
}

}  // namespace

std::optional<DbFailure> FlyClcAltitudeStore(int row, int flight) {
    FlightOutcome out;
    auto fail = CalcAndStore(row, flight, out);
    if (!fail) SetFlightArrays(row, flight, out);
    return fail;
}

void FlyClcAltitude(int row, int flight) {
    std::optional<DbFailure> fail;
    FlightOutcome out;
    bool own = false;
    if (ObjDbs && !ObjDbs->InTransaction()) {
        try {
            ObjDbs->BeginTrans();
            own = true;
        } catch (const db::DbError& e) {
            fail = DbFailure{2, e.text()};
        }
    }
    if (!fail) fail = CalcAndStore(row, flight, out);
    if (own) {
        try {
            if (fail)
                ObjDbs->Rollback();
            else
                ObjDbs->CommitTrans();
        } catch (const db::DbError& e) {
            if (!fail) fail = DbFailure{2, e.text()};
            try {
                if (ObjDbs->InTransaction()) ObjDbs->Rollback();
            } catch (...) {
            }
        }
    }
    if (fail) {
        DbsErrHandler(fail->kind, fail->text);
        return;
    }
    SetFlightArrays(row, flight, out);
}

}  // namespace kvr
