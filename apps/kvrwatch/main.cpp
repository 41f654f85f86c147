// The result monitor: its first window until the monitor screen takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubLook look;
    look.program = QStringLiteral("kvrwatch");
    look.caption = QStringLiteral("KVR-Monotor");
    look.homePattern = QStringLiteral("KVR?????.EXE");
    look.width = 0;  // the whole screen
    look.backColor = 0;
    look.foreColor = kvr::ui::Rgb(0, 255, 255);
    return kvr::ui::RunProgramStub(look);
}
