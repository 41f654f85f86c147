#include "ProgramStub.h"

#include "Env.h"
#include "Form.h"
#include "SingleInstance.h"
#include "platform/files/Home.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace kvr::ui {

namespace {

// The one form of a placeholder program: its caption in a raised frame.
class StubForm : public Form {
public:
    StubForm(const ProgramStubSpec& spec, const QString& home) : spec_(spec), home_(home) {
        SetCaption(spec.caption);
        SetBackColor(spec.backColor);
        SetForeColor(spec.foreColor);
        SetKeyPreview(true);
        SetAutoRedraw(true);
        SetFont(Font{QStringLiteral("MS Sans Serif"), 12, true});
    }

protected:
    void OnLoad() override {
        const int w = spec_.width > 0 ? spec_.width : ScreenWidth();
        const int h = spec_.height > 0 ? spec_.height : ScreenHeight();
        Move((ScreenWidth() - w) / 2, (ScreenHeight() - h) / 2, w, h);
        SetDrawWidth(1);
        Box(0, 0, w - 15, h - 15, Rgb(0, 0, 0));
        Line(15, 15, w - 30, 15, Rgb(255, 255, 255));
        Line(15, 15, 15, h - 30, Rgb(255, 255, 255));
        Line(15, h - 30, w - 15, h - 30, Rgb(128, 128, 128));
        Line(w - 30, 15, w - 30, h - 15, Rgb(128, 128, 128));
        SetCurrentX((w - TextWidth(spec_.caption)) / 2);
        SetCurrentY(h / 2 - TextHeight(spec_.caption));
        Print(spec_.caption);
        SetFontBold(false);
        SetFontSize(8.25);
        const QString where = QDir::toNativeSeparators(home_);
        SetCurrentX((w - TextWidth(where)) / 2);
        Print(where);
    }
    void OnUnload(bool&) override { EndProgram(0); }

private:
    ProgramStubSpec spec_;
    QString home_;
};

}  // namespace

int RunProgramStub(const ProgramStubSpec& spec) {
    QString home = kvr::FindHomeDir(spec.homePattern);
    if (home.isEmpty()) home = kvr::ProgramDir();
    if (!qEnvironmentVariableIsEmpty("KVR_TEST_AUTOQUIT")) {
        std::printf("home=%s\n", qPrintable(QDir::toNativeSeparators(home)));
        std::fflush(stdout);
    }
    if (spec.singleInstance) {
        const InstanceClaim c = ClaimInstance(InstanceName(spec.program, home),
                                              [] { Host::Get().BringToFront(); });
        if (c != InstanceClaim::First) return 0;
    }
    Host::Configure(spec.host);
    Host::Get().SetTitle(spec.caption);
    Host::Get().SetBackColor(spec.width > 0 ? Rgb(0, 0, 16) : spec.backColor);
    static StubForm* form = nullptr;
    form = new StubForm(spec, home);
    form->Show();
    return QApplication::exec();
}

}  // namespace kvr::ui
