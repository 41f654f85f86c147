#include "HrEngine.h"

#include "HrProtocol.h"
#include "HrState.h"
#include "platform/files/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvr::hr {

namespace {

// Integer part after rounding to a micrometre: a point found at a whole metre by a step of a
// tenth must show that metre, not one less.
double Cut6(double x) { return Fix(RoundHalfEven(x * 1e6) / 1e6); }

// Whole numbers shown and written are 16-bit: larger ones are held at the limit.
int Held16(double x) {
    if (!std::isfinite(x)) return 32767;
    if (x > 32767) return 32767;
    if (x < -32767) return -32767;
    return int(x);
}

// An angle brought into 0..2 pi.
double Circle(double a, double twoPi) {
    double r = std::fmod(a, twoPi);
    if (r < 0) r += twoPi;
    return r;
}

struct BearingLine {
    double x0, z0, y0, fx, fz;
    double X(double w) const { return x0 + (w - y0) * fx; }
    double Z(double w) const { return z0 + (w - y0) * fz; }
};

BearingLine LineOf(int s) {
    const HrState& h = Hr();
    const double t = std::tan(h.GmaRad[s]);
    const double phi = h.StcAzm[s] + h.AlpRad[s] + h.Pi;
    return {h.StcXxx[s], h.StcZzz[s], h.StcYyy[s], std::sin(phi) / t, std::cos(phi) / t};
}

double Dist2(const BearingLine& a, const BearingLine& b, double w) {
    const double dx = a.X(w) - b.X(w), dz = a.Z(w) - b.Z(w);
    return dx * dx + dz * dz;
}

// Searches pair k upwards from the higher station; the heights are counted steps from the
// start so that a grid point is met exactly.
void SearchPair(int k) {
    HrState& h = Hr();
    const int a = PairA(k), b = PairB(k);
    const BearingLine la = LineOf(a), lb = LineOf(b);
    const double step = h.build == Build::German ? 0.1 : 0.3;
    const double w0 = std::max(h.StcYyy[a], h.StcYyy[b]);
    double D = Dist2(la, lb, w0);
    long long n = 0;
    bool atTop = false;
    for (;;) {
        const double next = w0 + double(n + 1) * step;
        if (next > kTopHeight) {
            atTop = true;
            break;
        }
        const double D2 = Dist2(la, lb, next);
        if (!(D2 < D)) break;
        D = D2;
        ++n;
    }
    if (atTop) {
        // Lines that still approach at the top of the search are taken as not meeting.
        h.DuoHgh[k] = h.DuoXxx[k] = h.DuoZzz[k] = 0;
        h.LinXxx[k][a] = h.LinZzz[k][a] = h.LinXxx[k][b] = h.LinZzz[k][b] = 0;
        h.DuoHrzErr[k] = h.DuoVtcErr[k] = 0;
        h.DuoSts[k] = 0;
        return;
    }
    const double w = w0 + double(n) * step;
    const double wl = w0 + double(n + 1) * step;
    h.DuoHgh[k] = w;
    h.LinXxx[k][a] = la.X(wl);
    h.LinZzz[k][a] = la.Z(wl);
    h.LinXxx[k][b] = lb.X(wl);
    h.LinZzz[k][b] = lb.Z(wl);
    h.DuoXxx[k] = (h.LinXxx[k][a] + h.LinXxx[k][b]) / 2;
    h.DuoZzz[k] = (h.LinZzz[k][a] + h.LinZzz[k][b]) / 2;
    ClcDuoCheck(k);
}

}  // namespace

void SetAngleConstants() {
    HrState& h = Hr();
    h.PiHalf = 2 * std::atan(1.0);
    h.Pi = 3.14159265358979;
    h.PiTwo = 6.28318530717958;
}

void ClcStcGeometry() {
    HrState& h = Hr();
    if (h.PiHalf == 0) SetAngleConstants();
    for (int i = 1; i <= 3; ++i) {
        h.LftRad[i] = h.PiHalf * double(h.LftHrz[i]) / h.RctHrz[i];
        h.RgtRad[i] = h.PiHalf * double(h.RgtHrz[i]) / h.RctHrz[i];
        h.LncRad[i] = h.PiHalf * double(h.GmaLnc[i]) / h.RctVtc[i];
    }
    for (int i = 1; i <= 3; ++i) {
        h.HrzDst[i] = ToInt16(h.DstLnc[i] * std::cos(-h.LncRad[i]));
        h.StcYyy[i] = h.HrzDst[i] * std::sin(-h.LncRad[i]);
    }
    h.StcAzm[1] = 0;
    h.StcXxx[1] = 0;
    h.StcZzz[1] = h.HrzDst[1];
    for (int i = 2; i <= 3; ++i) {
        h.StcAzm[i] = h.StcAzm[i - 1] + h.Pi - h.LftRad[i] + h.RgtRad[i - 1];
        h.StcXxx[i] = h.HrzDst[i] * std::sin(h.StcAzm[i]);
        h.StcZzz[i] = h.HrzDst[i] * std::cos(h.StcAzm[i]);
    }
    const double raw = 200 - (h.StcAzm[3] - h.LftRad[1] + h.RgtRad[3]) * 100 / h.PiHalf;
    // Rounded, then by whole turns into -200 < d <= 200 (an angle sum off by more than a turn
    // must not leave the range).
    double d = RoundHalfEven(raw);
    if (!std::isfinite(d)) d = 0;
    d = std::fmod(d + 199, 400.0);
    if (d < 0) d += 400;
    h.DifCrc = int(d) - 199;
}

void ClcDuoCheck(int k) {
    HrState& h = Hr();
    double sumH = 0, sumV = 0;
    for (int s : {PairA(k), PairB(k)}) {
        double dx = h.DuoXxx[k] - h.StcXxx[s];
        double dy = h.DuoHgh[k] - h.StcYyy[s];
        double dz = h.DuoZzz[k] - h.StcZzz[s];
        if (h.build == Build::English) {
            dx = Fix(dx);
            dy = Fix(dy);
            dz = Fix(dz);
        }
        // Both directions fully into one turn and their difference the shorter way round: a
        // point behind a station is no error of half a circle.
        const double b = Circle(h.StcAzm[s] + h.AlpRad[s] + h.Pi, h.PiTwo);
        double d;
        if (dz != 0) {
            d = std::atan(dx / dz);
            if (dz < 0) d += h.Pi;
        } else if (dx != 0) {
            d = (dx > 0 ? 1 : -1) * h.Pi / 2;
        } else {
            d = b;
        }
        d = Circle(d, h.PiTwo);
        double diff = std::fabs(b - d);
        if (diff > h.Pi) diff = h.PiTwo - diff;
        const double e = (dx == 0 && dz == 0) ? h.PiHalf
                                               : std::atan(dy / std::sqrt(dx * dx + dz * dz));
        sumH += diff;
        sumV += std::fabs(h.GmaRad[s] - e);
    }
    h.DuoHrzErr[k] = Held16(Fix(50 * sumH / h.PiHalf));
    h.DuoVtcErr[k] = Held16(Fix(50 * sumV / h.PiHalf));
    h.DuoSts[k] = (h.DuoHrzErr[k] > 5 || h.DuoVtcErr[k] > 5) ? 0 : 1;
}

void RateFlight() {
    HrState& h = Hr();
    int n = 0;
    for (int k = 1; k <= 3; ++k) n += h.DuoSts[k] == 1;
    if (n == 0) {
        h.ResSts = 0;
        return;
    }
    double sx = 0, sh = 0, sz = 0;
    for (int k = 1; k <= 3; ++k)
        if (h.DuoSts[k] == 1) {
            sx += h.DuoXxx[k];
            sh += h.DuoHgh[k];
            sz += h.DuoZzz[k];
        }
    h.ResXxx = Cut6(sx / n);
    h.ResHgh = Cut6(sh / n);
    h.ResZzz = Cut6(sz / n);
    double sd = 0, sv = 0;
    for (int k = 1; k <= 3; ++k)
        if (h.DuoSts[k] == 1) {
            sd += std::hypot(h.DuoXxx[k] - h.ResXxx, h.DuoZzz[k] - h.ResZzz);
            sv += std::fabs(h.ResHgh - h.DuoHgh[k]);
        }
    h.ResHrzDev = Held16(Cut6(sd / n));
    h.ResVtcDev = Held16(Cut6(sv / n));
    // A rated height of 0 gives no percentage: 0.
    h.ResHrzPct = h.ResHgh == 0 ? 0 : Held16(Fix(100.0 * h.ResHrzDev / h.ResHgh));
    h.ResVtcPct = h.ResHgh == 0 ? 0 : Held16(Fix(100.0 * h.ResVtcDev / h.ResHgh));
    h.ResSts = h.ResVtcPct > 10 ? 0 : 1;
}

QString ClcDuoAltitudes() {
    HrState& h = Hr();
    if (h.PiHalf == 0) SetAngleConstants();
    for (int i = 1; i <= 3; ++i) {
        h.AlpRad[i] = h.PiHalf * h.AlpApg[i] / h.RctHrz[i];
        h.GmaRad[i] = h.PiHalf * h.GmaApg[i] / h.RctVtc[i];
        if (!std::isfinite(h.AlpRad[i])) h.AlpRad[i] = 0;
        if (!std::isfinite(h.GmaRad[i])) h.GmaRad[i] = 0;
        if (h.build == Build::English && h.GmaRad[i] > h.PiHalf) {
            h.GmaRad[i] = h.Pi - h.GmaRad[i];
            h.AlpRad[i] = h.AlpRad[i] - h.Pi;
            if (h.AlpRad[i] < 0) h.AlpRad[i] += h.PiTwo;
        }
    }
    int ok = 0;
    for (int k = 1; k <= 3; ++k) {
        const int a = PairA(k), b = PairB(k);
        h.DuoHgh[k] = 0;
        h.DuoSts[k] = 0;
        h.DuoCalc[k] = h.GmaRad[a] * h.GmaRad[b] != 0;
        if (!h.DuoCalc[k]) {
            h.DuoHrzErr[k] = h.DuoVtcErr[k] = 0;
            continue;
        }
        SearchPair(k);
        if (h.DuoSts[k] == 1) ++ok;
    }
    if (ok == 0) {
        for (int k = 1; k <= 3; ++k) h.DuoHgh[k] = Cut6(h.DuoHgh[k]);
        h.ResSts = 0;
        return {};
    }
    RateFlight();
    for (int k = 1; k <= 3; ++k) h.DuoHgh[k] = Cut6(h.DuoHgh[k]);
    return AppendProtocolLine();
}

int StationDistance(int i, int j) {
    const HrState& h = Hr();
    const double dx = h.StcXxx[i] - h.StcXxx[j], dz = h.StcZzz[i] - h.StcZzz[j],
                 dy = h.StcYyy[i] - h.StcYyy[j];
    return ToInt32(std::sqrt(dx * dx + dy * dy + dz * dz));
}

StationZone ZoneOf(int s) {
    const HrState& h = Hr();
    const int p = s == 1 ? 3 : s - 1;  // its left side: that station's right neighbour is s
    const int q = s == 3 ? 1 : s + 1;  // its right side: that station's left neighbour is s
    const double t1 = h.StcAzm[p] + h.RgtRad[p] + h.Pi;
    const double t2 = h.StcAzm[q] + h.LftRad[q] + h.Pi;
    StationZone z;
    z.tolerance = ToInt32(0.5 * (StationDistance(s, p) + StationDistance(s, q)));
    // The lines meet by their direction vectors (sin t, cos t): exact also near a right angle.
    const double c = std::sin(t1) * std::cos(t2) - std::cos(t1) * std::sin(t2);
    if (c == 0 || !std::isfinite(c)) return z;
    const double u = ((h.StcXxx[q] - h.StcXxx[p]) * std::cos(t2) -
                      (h.StcZzz[q] - h.StcZzz[p]) * std::sin(t2)) / c;
    z.parallel = false;
    z.x = h.StcXxx[p] + u * std::sin(t1);
    z.z = h.StcZzz[p] + u * std::cos(t1);
    return z;
}

QString CheckStations() {
    const HrState& h = Hr();
    const QString again = Txt(" Bitte prüfen Sie die Werte und lassen Sie ggf. die"
                              " Messungen wiederholen.",
                              " Please verify data and repeat measures if nessesary.");
    if (std::abs(h.DifCrc) > 5)
        return Txt("Die Werte der PositionsWinkel der MeßStationen"
                   " weichen um mehr 5 Grad vom VollKreis ab.",
                   "HorizontalAngels to the left/right Stations"
                   " are in summary different from full circle at more then 5°.") +
               again;
    for (int s : {3, 1, 2}) {
        const StationZone z = ZoneOf(s);
        if (z.parallel) continue;
        const double off = std::hypot(z.x - h.StcXxx[s], z.z - h.StcZzz[s]);
        // Stations on one spot leave no tolerance: the position cannot be confirmed.
        if (z.tolerance <= 0 || !(off / z.tolerance <= 0.1)) {
            if (German())
                return QStringLiteral("Die Peilungen für die MeßStation") + StrInt(s) +
                       QStringLiteral(" ergeben eine unzulässige PositionsDifferenz.") + again;
            return QStringLiteral("Data for Station") + StrInt(s) +
                   QStringLiteral(" are critical.") + again;
        }
    }
    return {};
}

QString FmtDecComma(const QString& text) {
    QString t = text;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    double v = Val(t);
    if (!std::isfinite(v)) v = 0;
    QString out = DblText(v);
    // Only a leading point gets its "0": "-,5" stays as the system prints it.
    if (out.startsWith(QLatin1Char('.'))) out.prepend(QLatin1Char('0'));
    const int point = out.indexOf(QLatin1Char('.'));
    if (point >= 0) out[point] = QLatin1Char(',');
    return out;
}

double ReadTyped(const QString& text) {
    QString t = text;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    const double v = Val(t);
    return std::isfinite(v) ? v : 0;
}

double ReadTypedCell(const QString& text) {
    const double v = ReadTyped(text);
    if (v != 0) return v;
    // The number reader gives 0 also for a number that overflows: tell it by the decimal
    // order of its leading digit, which is positive then (and far below 0 for one too small).
    QString t;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) t += c;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long long order = 0;
    bool point = false, nonzero = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            if (c != QLatin1Char('0')) nonzero = true;
            if (!point && nonzero) ++order;
            else if (point && !nonzero) --order;
        } else {
            break;
        }
    }
    if (!nonzero) return 0;
    if (i < t.size() && QStringLiteral("EeDd").contains(t[i])) {
        int j = i + 1;
        bool minus = false;
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            minus = t[j++] == QLatin1Char('-');
        long long e = 0;
        for (; j < t.size() && t[j].isDigit() && t[j].unicode() < 128; ++j)
            e = std::min<long long>(e * 10 + (t[j].unicode() - '0'), 1000000);
        order += minus ? -e : e;
    }
    if (order <= 0) return 0;
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

}  // namespace kvr::hr
