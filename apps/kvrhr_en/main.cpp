// The altitude calculator, English build: its first window until the main window takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubLook look;
    look.program = QStringLiteral("kvrhr_en");
    look.caption = QStringLiteral("HeightReckoner");
    look.homePattern = QStringLiteral("KVR_HR.INI");
    look.host = kvr::ui::HostKind::Desktop;
    look.width = 8160;
    look.height = 5850;
    return kvr::ui::RunProgramStub(look);
}
