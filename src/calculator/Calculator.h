#pragma once
// The standalone altitude calculator Kvrhr_de / kvrhr_en: one program, built German or English.
#include "HrState.h"

namespace kvr::hr {

// Runs the program in the given build; returns its exit code. A QApplication must exist.
// The home is the current directory when it holds KVR_HR.INI, else the program's own.
int RunCalculator(Build build);

// Makes the windows of the program known to each other (also for tests).
void InstallCalculatorServices();

}  // namespace kvr::hr
