/*
 * Finds the home directory, starts the test hooks, claims the single instance if asked, then sets
 * up the host and shows one centred form. All drawing happens once, in OnLoad; unloading the form
 * ends the program with code 0.
 */
#include "ProgramStub.h"

#include "Env.h"
#include "Form.h"
#include "SingleInstance.h"
#include "TestHooks.h"
#include "platform/files/Home.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace kvr::ui {

namespace {

// The one form of a placeholder program: its caption in a raised frame.
class StubForm : public Form {
public:
    StubForm(const ProgramStubLook& look, const QString& home) : look_(look), home_(home) {
        SetCaption(look.caption);
        SetBackColor(look.backColor);
        SetForeColor(look.foreColor);
        SetKeyPreview(true);
        SetAutoRedraw(true);
        SetFont(Font{QStringLiteral("MS Sans Serif"), 12, true});
    }

protected:
    void OnLoad() override {
        // A size of 0 or less takes the screen's, so the centring offset in Move becomes 0.
        const int w = look_.width > 0 ? look_.width : ScreenWidth();
        const int h = look_.height > 0 ? look_.height : ScreenHeight();
        Move((ScreenWidth() - w) / 2, (ScreenHeight() - h) / 2, w, h);
        SetDrawWidth(1);
        // With 9000 x 1200 the black box ends at 8985, 1185, inside the form.
        Box(0, 0, w - 15, h - 15, Rgb(0, 0, 0));
        Line(15, 15, w - 30, 15, Rgb(255, 255, 255));
        Line(15, 15, 15, h - 30, Rgb(255, 255, 255));
        Line(15, h - 30, w - 15, h - 30, Rgb(128, 128, 128));
        Line(w - 30, 15, w - 30, h - 15, Rgb(128, 128, 128));
        SetCurrentX((w - TextWidth(look_.caption)) / 2);
        // The caption ends at mid-height, leaving the lower half for the path.
        SetCurrentY(h / 2 - TextHeight(look_.caption));
        Print(look_.caption);
        // The font changes before TextWidth measures the path, or centring would use the caption's
        // bold 12.
        SetFontBold(false);
        SetFontSize(8.25);
        const QString where = QDir::toNativeSeparators(home_);
        // Only X is set; the row is where printing the caption left it.
        SetCurrentX((w - TextWidth(where)) / 2);
        Print(where);
    }
    void OnUnload(bool&) override { EndProgram(0); }

private:
    ProgramStubLook look_;
    QString home_;
};

}  // namespace

int RunProgramStub(const ProgramStubLook& look) {
    QString home = kvr::FindHomeDir(look.homePattern);
    if (home.isEmpty()) home = kvr::ProgramDir();
    StartTestHooks(home);
    if (look.singleInstance) {
        // The name includes the home directory, so that must be settled first. Any result but
        // First returns 0 before a host is configured.
        const InstanceClaim c = ClaimInstance(InstanceName(look.program, home),
                                              [] { Host::Get().BringToFront(); });
        if (c != InstanceClaim::First) return 0;
    }
    Host::Configure(look.host);
    Host::Get().SetTitle(look.caption);
    Host::Get().SetBackColor(look.width > 0 ? Rgb(0, 0, 16) : look.backColor);
    static StubForm* form = nullptr;
    form = new StubForm(look, home);
    form->Show();
    return QApplication::exec();
}

}  // namespace kvr::ui
