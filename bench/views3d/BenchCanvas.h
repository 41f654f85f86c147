#pragma once
// What both view benchmarks stand on: a full-screen form that counts the drawing calls reaching
// it, the best of the timed runs, and the yardstick of as many plain short lines as a frame
// makes drawing calls.
#include "platform/ui/Form.h"

#include <chrono>
#include <random>

namespace kvr::viewbench {

class CountingForm : public ui::Form {
public:
    long calls = 0;

protected:
    void DoLine(double x1, double y1, double x2, double y2, ui::Color c) override {
        ++calls;
        Form::DoLine(x1, y1, x2, y2, c);
    }
    void DoPoint(double x, double y, ui::Color c) override {
        ++calls;
        Form::DoPoint(x, y, c);
    }
    void DoBox(double x1, double y1, double x2, double y2, ui::Color o, ui::Color f) override {
        ++calls;
        Form::DoBox(x1, y1, x2, y2, o, f);
    }
    void DoCircle(double x, double y, double r, ui::Color o, ui::Color f) override {
        ++calls;
        Form::DoCircle(x, y, r, o, f);
    }
};

// Keeps the shortest time seen.
inline void Keep(double& best, double v) {
    if (best == 0 || v < best) best = v;
}

inline double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds the layer takes to draw `count` plain lines of a dash's length into the persistent
// picture (cleared first, not timed).
inline double PlainLines(ui::Form& form, long count, std::mt19937& rnd) {
    std::uniform_real_distribution<double> x(600, 14000), y(600, 10000);
    form.SetAutoRedraw(true);
    form.Cls();
    const auto t0 = std::chrono::steady_clock::now();
    for (long k = 0; k < count; ++k) {
        const double a = x(rnd), b = y(rnd);
        form.Line(a, b, a + 90, b - 45, 0x00FFFF);
    }
    return SecondsSince(t0);
}

}  // namespace kvr::viewbench
