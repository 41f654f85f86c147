// The contest program: its first window until the main bar takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubSpec spec;
    spec.program = QStringLiteral("kvr_ad");
    spec.caption = QStringLiteral("KVR-Altitude");
    spec.homePattern = QStringLiteral("KVR_??.EXE");
    spec.singleInstance = true;
    spec.width = 9000;
    spec.height = 1200;
    return kvr::ui::RunProgramStub(spec);
}
