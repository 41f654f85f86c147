// The result monitor: its first window until the monitor screen takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubSpec spec;
    spec.program = QStringLiteral("kvrwatch");
    spec.caption = QStringLiteral("KVR-Monotor");
    spec.homePattern = QStringLiteral("KVR?????.EXE");
    spec.width = 0;  // the whole screen
    spec.backColor = 0;
    spec.foreColor = kvr::ui::Rgb(0, 255, 255);
    return kvr::ui::RunProgramStub(spec);
}
