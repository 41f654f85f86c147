#pragma once
// The vertical flight of a model of one to three stages in steps of 0.01 s: the stage data it
// is computed from, the launch check that keeps it inside what it can compute, and the flight
// tables the display draws from. No widgets: the window owns one AscFlight.
#include <QString>

#include <cstdint>
#include <vector>

namespace kvr {

// The stage arrays of the model in memory, 0 To 9 with elements 1..3 used.
struct AscStages {
    int NbrStg = 1;
    float WgtStg[10] = {};     // g, stage ready for start without engine
    float CwwStg[10] = {};     // drag constant, mN per (m/s)^2
    float DlyStg[10] = {};     // s, fire delay before stage s ignites (s >= 2)
    QString EngStg[10];        // ENG_TYP of the stage's engine, empty = none
    float TimWrkStg[10] = {};  // the engine copies of each stage
    float DiaImpStg[10] = {};
    float TimDlyStg[10] = {};
    float EngWgtStg[10] = {};
    float PrpWgtStg[10] = {};
    float EmtWgtStg[10] = {};
    QString PwrDiaStg[10];     // thrust samples as stored in the engine file
};

// The thrust samples of a PWR_DIA text: its whole numbers token by token (each with its sign,
// 32 bits), up to the first token that is not one.
std::vector<int32_t> ReadPwrDia(const QString& text);

// The first stage 1..NbrStg whose engine the simulation cannot fly, 0 when all can: no
// impulse, fewer samples than its burn reads, a first stage that never reaches the 100 mN s of
// the pre-roll, no mass left after burnout, or a phase longer than 32767 steps.
int AscLaunchRefusal(const AscStages& m, double StpTim);

class AscFlight {
public:
    // Rebuilds every table from the stages. The caller has passed the model check and
    // AscLaunchRefusal; the computation still stays in bounds without them.
    void AscMdlClcFlight(const AscStages& m, double StpTim);

    // Height and speed at the end of row r (0..R) of stage s (0..NbrStg); 0 outside.
    double HghFly(int r, int s) const { return At(hgh_, r, s); }
    double VelFly(int r, int s) const { return At(vel_, r, s); }
    int Rows() const { return rows_; }  // R

    int NbrStg = 0;
    int NbrWrk[10] = {}, NbrDly[10] = {}, NbrFir[10] = {};
    int StgApg = 0, RowApg = 0;
    int NbrCst = 0;
    std::vector<double> HghCst, VelCst;  // 0..NbrCst
    int PreRoll = 0;                      // samples the pre-roll consumed
    bool BelowGround = false;             // the flight ended below height 0
    // Whether row r of stage s holds a computed step (rows after an early end do not).
    bool Stored(int r, int s) const {
        return !BelowGround || s < EndStg || (s == EndStg && r < EndRow);
    }
    int EndStg = 0, EndRow = 0;           // the first step not stored (stage 0: the coast)

private:
    double At(const std::vector<std::vector<double>>& t, int r, int s) const {
        if (s < 0 || s >= static_cast<int>(t.size()) || r < 0 || r > rows_) return 0;
        return t[s][r];
    }
    std::vector<std::vector<double>> hgh_, vel_;  // [stage][row]
    int rows_ = 0;
};

}  // namespace kvr
