// The altitude prediction program: its first window until the prediction screen takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubSpec spec;
    spec.program = QStringLiteral("asc_pr");
    spec.caption = QStringLiteral("Ascents");
    spec.homePattern = QStringLiteral("ASC_PR.EXE");
    spec.width = 0;  // the whole screen
    spec.backColor = 0;
    spec.foreColor = kvr::ui::Rgb(255, 255, 255);
    return kvr::ui::RunProgramStub(spec);
}
