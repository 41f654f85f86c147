#pragma once
// A placeholder start-up for the five programs until their real first windows exist: finds the
// home directory, shows one form with the program's caption and ends with exit code 0 on
// Alt+F4 (or a close request). It starts the test hooks every program has (TestHooks.h).
#include "Host.h"
#include "Types.h"

#include <QString>

namespace kvr::ui {

struct ProgramStubLook {
    QString program;       // file name of the program, e.g. "kvr_ad"
    QString caption;       // caption of the first form, e.g. "KVR-Altitude"
    QString homePattern;   // e.g. "KVR_??.EXE"
    HostKind host = HostKind::Screen;
    bool singleInstance = false;
    int width = 9000, height = 1200;  // twips; 0 = the whole screen
    Color backColor = Rgb(192, 192, 192);
    Color foreColor = 0;
};

// Runs the program's event loop; returns its exit code. A QApplication must exist.
int RunProgramStub(const ProgramStubLook& look);

}  // namespace kvr::ui
