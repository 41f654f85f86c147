// The altitude calculator, English build: its first window until the main window takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubSpec spec;
    spec.program = QStringLiteral("kvrhr_en");
    spec.caption = QStringLiteral("HeightReckoner");
    spec.homePattern = QStringLiteral("KVRHR_EN.EXE");
    spec.host = kvr::ui::HostKind::Desktop;
    spec.width = 8160;
    spec.height = 5850;
    return kvr::ui::RunProgramStub(spec);
}
