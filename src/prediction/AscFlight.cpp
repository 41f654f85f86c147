/*
 * Calculates the climb of a model with one to three stages in steps of dt seconds, using grams,
 * millinewtons and meters. ReadPwrDia turns the stored thrust text into samples, Derive sums up
 * masses and burning rates, and Steps turns times into row counts. AscLaunchRefusal belongs before
 * a flight: it names a stage whose times, samples or masses cannot be flown, whereas
 * AscMdlClcFlight sets such times to 0 and runs on. Each stage passes through burning, delay and
 * the wait for the next stage, handing mass, speed and height onward. If the top was not reached
 * by then, a coast with its own tables follows.
 */
#include "AscFlight.h"

#include "platform/files/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvr {

namespace {

constexpr double kG = 9.81;
constexpr int kMaxSteps = 32767;  // the counts are 16-bit

// Steps of a phase of t seconds, rounded half to even; -1 beyond the 16-bit counts.
int Steps(double t, double dt) {
    // At dt = 0.01 a time of 0.8 s gives 80 steps, and 0.125 s gives 12.5 and so 12.
    const double n = RoundHalfEven(t / dt);
    // The test for finite is needed for NaN, which would pass the comparison with kMaxSteps.
    if (!std::isfinite(n) || n > kMaxSteps) return -1;
    return n < 0 ? 0 : static_cast<int>(n);
}

struct Derived {
    double M[10] = {}, C[10] = {}, w[10] = {}, q[10] = {};
};

Derived Derive(const AscStages& m, int n) {
    Derived d;
    for (int s = n; s >= 1; --s) {
        // Runs from the top stage down, so M[s] is the mass of stage s with everything above it.
        // Stages of 50 + 20 g and 30 + 10 g give M[2] = 40 and M[1] = 110.
        d.M[s] = d.M[s + 1] + double(m.WgtStg[s]) + double(m.EngWgtStg[s]);
        d.C[s] = d.C[s + 1] + double(m.CwwStg[s]);
        // Grams of fuel per mNs: 10 g for 5 Ns gives 0.002, so 5000 mNs burn the 10 g. An impulse
        // of 0 would divide by zero and gets rate 0.
        d.w[s] = m.DiaImpStg[s] != 0 ? 0.001 * double(m.PrpWgtStg[s]) / double(m.DiaImpStg[s]) : 0;
        // What is neither fuel nor empty weight is the delay charge: 20 - 8 - 10 leaves 2 g.
        d.q[s] = double(m.EngWgtStg[s]) - double(m.PrpWgtStg[s]) - double(m.EmtWgtStg[s]);
    }
    return d;
}

int StageCount(const AscStages& m) { return std::clamp(m.NbrStg, 1, 3); }

}  // namespace

std::vector<int32_t> ReadPwrDia(const QString& text) {
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(text.size() / 4));
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end) {
        while (p < end && *p == QLatin1Char(' ')) ++p;
        if (p == end) break;
        // One token: an optional sign and digits up to the next blank, within 32 bits.
        bool negative = false;
        if (*p == QLatin1Char('-') || *p == QLatin1Char('+')) negative = *p++ == QLatin1Char('-');
        int64_t v = 0;
        int digits = 0;
        // The limit on v ends the loop long before 64 bits could overflow; the range test below
        // then refuses the number.
        while (p < end && p->unicode() >= '0' && p->unicode() <= '9' && v <= INT64_C(1) << 32) {
            v = v * 10 + (p->unicode() - '0');
            ++p;
            ++digits;
        }
        if (negative) v = -v;
        // The first unfit token ends the reading, and the values before it are kept: "120 340 [mN"
        // gives 120 and 340.
        if (digits == 0 || (p < end && *p != QLatin1Char(' ')) || v > INT32_MAX || v < INT32_MIN) break;
        out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

int AscLaunchRefusal(const AscStages& m, double dt) {
    const int n = StageCount(m);
    const Derived d = Derive(m, n);
    for (int s = 1; s <= n; ++s) {
        const int wrk = Steps(m.TimWrkStg[s], dt);
        const int dly = m.TimDlyStg[s] > 0 ? Steps(m.TimDlyStg[s], dt) : 0;
        // The wait before stage s + 1 is counted as the last phase of stage s, which still carries
        // the upper stages.
        const int fir = s < n && m.DlyStg[s + 1] > 0 ? Steps(m.DlyStg[s + 1], dt) : 0;
        // Written as "not greater" so that NaN is refused too.
        if (!(m.DiaImpStg[s] > 0) || wrk < 0 || dly < 0 || fir < 0) return s;
        const std::vector<int32_t> p = ReadPwrDia(m.PwrDiaStg[s]);
        if (static_cast<int>(p.size()) < wrk) return s;
        if (s == 1) {
            double impulse = 0;
            size_t k = 0;
            while (impulse < 100 && k < p.size()) impulse += p[k++] * dt;
            // The flight starts only after 100 mNs of impulse, so stage 1 must supply them. At dt
            // = 0.01, samples of 2000 mN reach this after 5 steps.
            if (impulse < 100) return s;
        }
        // The mass after burning and the mass after the delay must stay above 0, since each step
        // divides by the mass.
        const double burnt = d.M[s] - double(m.PrpWgtStg[s]);
        const double empty = d.M[s] - (double(m.EngWgtStg[s]) - double(m.EmtWgtStg[s]));
        if (!(burnt > 0) || !(empty > 0) || !(d.M[s] > 0)) return s;
    }
    return 0;
}

void AscFlight::AscMdlClcFlight(const AscStages& m, double dt) {
    const int n = StageCount(m);
    NbrStg = n;
    const Derived d = Derive(m, n);
    std::fill(std::begin(NbrWrk), std::end(NbrWrk), 0);
    std::fill(std::begin(NbrDly), std::end(NbrDly), 0);
    std::fill(std::begin(NbrFir), std::end(NbrFir), 0);
    double tmax = 0;
    for (int s = 1; s <= n; ++s) {
        // Steps reports an unusable time as -1; here it becomes a phase without rows.
        NbrWrk[s] = std::max(0, Steps(m.TimWrkStg[s], dt));
        NbrDly[s] = m.TimDlyStg[s] > 0 ? std::max(0, Steps(m.TimDlyStg[s], dt)) : 0;
        NbrFir[s] = s < n && m.DlyStg[s + 1] > 0 ? std::max(0, Steps(m.DlyStg[s + 1], dt)) : 0;
        double t = double(m.TimWrkStg[s]) + double(m.TimDlyStg[s]);
        if (s < n) t += double(m.DlyStg[s + 1]);
        if (std::isfinite(t)) tmax = std::max(tmax, t);
    }
    // Every phase fits in R rows even when a time was out of range.
    int longest = 0;
    for (int s = 1; s <= n; ++s) longest = std::max(longest, NbrWrk[s] + NbrDly[s] + NbrFir[s]);
    rows_ = std::max(99 + std::max(0, Steps(tmax, dt)), longest + 1);
    // The tables keep their memory from one run to the next.
    hgh_.resize(n + 1);
    vel_.resize(n + 1);
    for (int s = 0; s <= n; ++s) {
        hgh_[s].assign(rows_ + 1, 0.0);
        // Rows count from 1 and start as 0, so rows the flight does not reach stay 0.
        vel_[s].assign(rows_ + 1, 0.0);
    }
    StgApg = RowApg = NbrCst = 0;
    HghCst.assign(1, 0.0);
    VelCst.assign(1, 0.0);
    PreRoll = 0;
    BelowGround = false;
    EndStg = EndRow = 0;

    double mass = d.M[1], v = 0, h = 0;
    // One step; false when the flight ends here (below ground, or a value no longer finite).
    auto EndAt = [&](int s, int r) {
        EndStg = s;
        EndRow = r;
    };
    auto step = [&](double P, double C, double& hOut, double& vOut) {
        const double W = kG * mass;
        // v times its absolute value keeps the sign, so drag also acts against the motion when the
        // model falls.
        const double D = C * v * std::fabs(v);
        const double a = (P - W - D) / mass;
        // The height needs the speed from before the step: v = 25, a = 100 and dt = 0.01 give
        // 0.255 m, and only then is v 26.
        const double hn = h + (v + a * dt / 2) * dt;
        const double vn = v + a * dt;
        // h and v are still untouched here, so a failed step leaves the last good values standing.
        if (!std::isfinite(hn) || !std::isfinite(vn) || hn < 0) {
            BelowGround = true;
            return false;
        }
        h = hn;
        v = vn;
        hOut = h;
        vOut = v;
        return true;
    };

    for (int s = 1; s <= n; ++s) {
        const std::vector<int32_t> p = ReadPwrDia(m.PwrDiaStg[s]);
        auto sample = [&](int k) { return k >= 1 && k <= static_cast<int>(p.size()) ? double(p[k - 1]) : 0.0; };
        int first = 1;
        if (s == 1) {
            double impulse = 0;
            int k = 0;
            while (impulse < 100 && k < static_cast<int>(p.size())) {
                ++k;
                const double P = sample(k);
                impulse += P * dt;
                mass -= d.w[1] * P * dt;
            }
            // These samples burn fuel but make no flight step. Rows 1 to k of stage 1 stay 0, and
            // the flight begins in row k + 1 at height 0 with speed 25.
            PreRoll = k;
            first = k + 1;
            v = 25;
            h = 0;
        }
        for (int r = first; r <= NbrWrk[s]; ++r) {
            const double P = sample(r);
            if (!step(P, d.C[s], hgh_[s][r], vel_[s][r])) return EndAt(s, r);
            // The fuel of a step is taken off after the step, which therefore flies with the mass
            // at its start.
            mass -= d.w[s] * P * dt;
        }
        // Sets the mass to its exact value after burning, since the sum of the samples need not
        // match DiaImpStg.
        mass = d.M[s] - double(m.PrpWgtStg[s]);
        if (m.TimDlyStg[s] > 0) {
            for (int i = 1; i <= NbrDly[s]; ++i) {
                const int r = NbrWrk[s] + i;
                if (!step(0, d.C[s], hgh_[s][r], vel_[s][r])) return EndAt(s, r);
                // Only the first row without upward speed is kept as the top. The calculation goes
                // on, because later phases may still follow.
                if (v <= 0 && StgApg == 0) {
                    StgApg = s;
                    RowApg = r;
                }
                // The delay charge burns evenly: 2 g over 4 s take 0.005 g per step of 0.01 s.
                mass -= d.q[s] / double(m.TimDlyStg[s]) * dt;
            }
            mass = d.M[s] - (double(m.EngWgtStg[s]) - double(m.EmtWgtStg[s]));
        }
        for (int i = 1; i <= NbrFir[s]; ++i) {
            const int r = NbrWrk[s] + NbrDly[s] + i;
            if (!step(0, d.C[s], hgh_[s][r], vel_[s][r])) return EndAt(s, r);
            if (v <= 0 && StgApg == 0) {
                StgApg = s;
                RowApg = r;
            }
        }
        // M[s + 1] no longer holds stage s, so the burnt-out stage drops off here.
        if (s < n) mass = d.M[s + 1];
    }

    if (StgApg != 0) return;
    const double C = d.C[n];
    double vc = v;
    // This loop only counts the steps until the speed is no longer positive, with the formula of
    // step without thrust. The tables can then be sized once before the second loop fills them.
    while (vc > 0 && NbrCst < kMaxSteps) {
        ++NbrCst;
        vc = vc - dt * (kG * mass + C * vc * vc) / mass;
        if (!std::isfinite(vc)) break;
    }
    HghCst.assign(NbrCst + 1, 0.0);
    VelCst.assign(NbrCst + 1, 0.0);
    for (int k = 1; k <= NbrCst; ++k) {
        if (!step(0, C, HghCst[k], VelCst[k])) {
            // The stored rows end here; the last one stands for the top.
            EndAt(n + 1, 0);
            NbrCst = k - 1;
            // Row k failed and is dropped; size k keeps rows 0 to k - 1.
            HghCst.resize(k);
            VelCst.resize(k);
            return;
        }
    }
}

}  // namespace kvr
