// The altitude prediction program: its first window until the prediction screen takes its place.
#include "platform/ui/ProgramStub.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvr::ui::ProgramStubLook look;
    look.program = QStringLiteral("asc_pr");
    look.caption = QStringLiteral("Ascents");
    look.homePattern = QStringLiteral("ASC_PR.EXE");
    look.width = 0;  // the whole screen
    look.backColor = 0;
    look.foreColor = kvr::ui::Rgb(255, 255, 255);
    return kvr::ui::RunProgramStub(look);
}
