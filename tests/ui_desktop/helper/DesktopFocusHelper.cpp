// On an X server without a window manager: a main window, a modal window over another part of
// the screen closed while the pointer rests on it, and then the question whether the window
// system's focus came back to the main window (exit code 0), or went nowhere (1). Keys typed
// then would reach no window.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace kvr::ui;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Host::Configure(HostKind::Desktop);
    if (Host::Get().Kind() != HostKind::Desktop) {
        std::fprintf(stderr, "no desktop host on this platform\n");
        return 2;
    }
    const auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    Form main;
    main.Move(300, 300, 4500, 3000);
    main.Show();
    wait(500);
    Form modal;
    modal.Move(7500, 6000, 4500, 3000);
    QTimer::singleShot(500, [&] {
        QCursor::setPos(650, 500);  // over the modal window, away from the main one
        QTimer::singleShot(300, [&] { modal.Hide(); });
    });
    modal.ShowModal();
    wait(700);
    QWindow* focused = QGuiApplication::focusWindow();
    const bool back = focused && focused == main.Widget()->windowHandle();
    std::printf("focus %s\n", back ? "on the main window" : focused ? "elsewhere" : "nowhere");
    return back ? 0 : 1;
}
