// Errors that handlers let escape: the layer catches them where Qt calls in, reports their text
// through its slot and goes on; the end of the program still passes up to a test's handler.
#include "common/UiTesting.h"
#include "platform/base/ProgramState.h"

#include <QCloseEvent>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace kvr;
using namespace kvr::ui;
using namespace kvr::uitest;

namespace {

// A handler that fails at its first call only, so that the second event shows the program on.
struct FailOnce {
    std::string what;
    int calls = 0;
    void operator()() {
        if (++calls == 1) throw std::runtime_error(what);
    }
};

struct Hooked : Form {
    std::function<void()> load, activate, paint, close, unload;
    std::function<void(int&, int)> keyDown;
    void OnLoad() override {
        if (load) load();
    }
    void OnActivate() override {
        if (activate) activate();
    }
    void OnPaint() override {
        if (paint) paint();
    }
    void OnCloseRequest() override {
        if (close) close();
    }
    void OnUnload(bool&) override {
        if (unload) unload();
    }
    void OnKeyDown(int& k, int s) override {
        if (keyDown) keyDown(k, s);
    }
};

// Two forms side by side; the first holds a picture box, a text box and a timer.
struct Scene {
    Hooked f, g;
    PictureBox pic{f};
    TextBox box{f};
    Timer timer{f};
    Scene() {
        f.SetKeyPreview(true);
        f.Move(0, 0, 4500, 3000);
        g.Move(4500, 0, 3000, 3000);
        pic.Move(300, 300, 1500, 1500);
        box.Move(300, 2100, 3000, 300);
    }
};

struct ProgramEnded {
    int code;
};

class HandlerErrors : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        Host::Get().SetScreenSize(1024, 768);
        UiCalls().reportError = [this](const QString& t) { reports << t; };
    }
    void TearDown() override {
        UiCalls() = UiSlots{};
        SetEndHandler({});
    }
    QStringList reports;
};

TEST_F(HandlerErrors, AnErrorOfAnyHandlerIsReportedAndTheNextEventIsHandled) {
    struct Case {
        const char* name;
        std::function<void(Scene&, FailOnce&)> arm;   // puts the failing handler in place
        std::function<void(Scene&)> event;             // one event that reaches it
    };
    const Case cases[] = {
        {"key", [](Scene& s, FailOnce& h) { s.f.keyDown = [&h](int&, int) { h(); }; },
         [](Scene& s) { Key(s.f, key::F2); }},
        {"mouse",
         [](Scene& s, FailOnce& h) {
             s.pic.onMouseDown = [&h](int, int, double, double) { h(); };
         },
         [](Scene& s) { Click(s.pic.Widget(), 150, 150); }},
        {"click", [](Scene& s, FailOnce& h) { s.pic.onClick = std::ref(h); },
         [](Scene& s) { Click(s.pic.Widget(), 150, 150); }},
        {"timer",
         [](Scene& s, FailOnce& h) {
             s.timer.onTimer = std::ref(h);
             s.timer.SetInterval(1);
         },
         [](Scene&) {}},
        {"paint",
         [](Scene& s, FailOnce& h) {
             s.f.SetAutoRedraw(false);
             s.f.paint = std::ref(h);
         },
         [](Scene& s) {
             s.f.Widget()->update();
             Settle();
         }},
        {"focus",
         [](Scene& s, FailOnce& h) { s.box.onGotFocus = std::ref(h); },
         [](Scene& s) {
             Click(s.pic.Widget(), 150, 150);
             Click(s.box.Widget(), 150, 150);
         }},
        {"activation", [](Scene& s, FailOnce& h) { s.g.activate = std::ref(h); },
         [](Scene& s) {
             Click(s.f.Widget(), 3000, 2700);
             Click(s.g.Widget(), 150, 150);
         }},
        {"load",
         [](Scene& s, FailOnce& h) {
             s.g.load = std::ref(h);
             s.pic.onClick = [&s] { s.g.Show(); };
         },
         [](Scene& s) {
             s.g.Unload();
             Click(s.pic.Widget(), 150, 150);
         }},
        {"unload", [](Scene& s, FailOnce& h) { s.f.unload = std::ref(h); },
         [](Scene& s) { Key(s.f, key::F4, kAltMask); }},
        {"close request", [](Scene& s, FailOnce& h) { s.f.close = std::ref(h); },
         [](Scene&) {
             QCloseEvent close;
             QApplication::sendEvent(Host::Get().Widget(), &close);
         }},
        {"change", [](Scene& s, FailOnce& h) { s.box.onChange = std::ref(h); },
         [](Scene& s) {
             s.box.SetFocus();
             Type(s.f, QStringLiteral("x"));
         }},
    };
    for (const Case& c : cases) {
        reports.clear();
        auto s = std::make_unique<Scene>();
        s->g.Show();
        s->f.Show();
        Settle();
        FailOnce handler{std::string(c.name) + " failed"};
        c.arm(*s, handler);
        for (int round = 1; round <= 2; ++round) {
            const int before = handler.calls;
            c.event(*s);
            // A timer's turn comes when events run; the other events arrive at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return handler.calls > before; }))
                << c.name << " round " << round;
        }
        Settle();
        EXPECT_EQ(reports, QStringList{QString::fromStdString(handler.what)}) << c.name;
    }
}

// The state a failed handler leaves behind lets the program go on: the unload that failed
// keeps the form and the next one closes it; a form shown modally whose activation fails stops
// blocking the others.
TEST_F(HandlerErrors, AFailedUnloadOrModalShowLeavesTheFormsUsable) {
    Scene s;
    FailOnce unload{"unload failed"};
    s.f.unload = std::ref(unload);
    s.f.Show();
    Key(s.f, key::F4, kAltMask);
    EXPECT_TRUE(s.f.IsLoaded());
    Key(s.f, key::F4, kAltMask);
    EXPECT_FALSE(s.f.IsLoaded());

    FailOnce activate{"activation failed"};
    s.g.activate = std::ref(activate);
    s.pic.onClick = [&] { s.g.ShowModal(); };
    s.f.Show();
    Click(s.pic.Widget(), 150, 150);
    EXPECT_TRUE(Host::Get().ModalForms().empty());
    int downs = 0;
    s.pic.onMouseDown = [&](int, int, double, double) { ++downs; };
    s.pic.onClick = nullptr;
    Click(s.pic.Widget(), 150, 150);
    EXPECT_EQ(downs, 1) << "the first form takes input again";
    EXPECT_EQ(reports, (QStringList{"unload failed", "activation failed"}));
}

// The pixels of the screen as painted (not rendered anew).
QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(Host::Get().Widget()->winId()).toImage();
}

// A failed Paint handler still leaves the persistent image on the screen; its report comes
// once the paint is over.
TEST_F(HandlerErrors, AFailedPaintStillShowsThePersistentImage) {
    constexpr Color kRed = Rgb(255, 0, 0), kWhite = Rgb(255, 255, 255);
    Scene s;
    s.pic.SetVisible(false);
    s.box.SetVisible(false);
    s.f.SetBackColor(kWhite);
    s.f.Show();
    Settle();
    // A box drawn and not yet on the screen, then a repaint whose Paint handler fails.
    s.f.SetAutoRedraw(true);
    s.f.FilledBox(1500, 1500, 3000, 2250, kRed);
    s.f.SetAutoRedraw(false);
    s.f.paint = [] { throw std::runtime_error("paint failed"); };
    s.f.Widget()->repaint();
    EXPECT_TRUE(reports.isEmpty()) << "reported during the paint";
    const QImage screen = Screen();
    EXPECT_EQ(PixelAt(screen, 2250, 1800), kRed);
    EXPECT_EQ(PixelAt(screen, 600, 600), kWhite);
    s.f.paint = nullptr;
    Settle();
    EXPECT_EQ(reports, QStringList{"paint failed"});
}

// A paint that fails every time is reported once, not at every repaint (the message window's
// closing repaints the window beneath it); once it has painted well, a new failure counts again.
TEST_F(HandlerErrors, APaintThatKeepsFailingIsReportedOnceUntilItPaintsWell) {
    Scene s;
    s.f.Show();
    Settle();
    s.f.paint = [] { throw std::runtime_error("paint failed"); };
    for (int i = 0; i < 5; ++i) {
        s.f.Widget()->repaint();
        Settle();
    }
    EXPECT_EQ(reports, QStringList{"paint failed"});
    s.f.paint = nullptr;
    s.f.Widget()->repaint();
    Settle();
    s.f.paint = [] { throw std::runtime_error("paint failed again"); };
    s.f.Widget()->repaint();
    s.f.Widget()->repaint();
    Settle();
    EXPECT_EQ(reports, QStringList({"paint failed", "paint failed again"}));
}

struct OwnError {
    QString text() const { return QStringLiteral("own text"); }
};

// The reported text: what() of a standard error, the program's own text where it gives one,
// and a plain text for anything else.
TEST_F(HandlerErrors, TheReportedTextComesFromTheErrorOrTheProgram) {
    struct Case {
        std::function<void()> thrower;
        bool programText;
        QString want;
    };
    const Case cases[] = {
        {[] { throw std::out_of_range("index 7"); }, false, "index 7"},
        {[] { throw 42; }, false, "Unknown error"},
        {[] { throw OwnError{}; }, false, "Unknown error"},
        {[] { throw OwnError{}; }, true, "own text"},
        // The program's text is only for its own errors; the others keep theirs.
        {[] { throw std::logic_error("plain"); }, true, "plain"},
    };
    for (const Case& c : cases) {
        reports.clear();
        UiCalls().errorText.Empty();
        if (c.programText)
            UiCalls().errorText = [](const std::exception_ptr& e) {
                try {
                    std::rethrow_exception(e);
                } catch (const OwnError& own) {
                    return own.text();
                } catch (...) {
                }
                return QString();
            };
        Hooked f;
        f.keyDown = [&](int&, int) { c.thrower(); };
        f.Show();
        Key(f, key::F2);
        EXPECT_EQ(reports, QStringList{c.want});
    }
}

// The end of the program is no error: a test's end handler that throws gets its code back
// through the events, and nothing is reported.
TEST_F(HandlerErrors, TheEndOfTheProgramPassesThroughToTheEndHandlersCaller) {
    SetEndHandler([](int code) { throw ProgramEnded{code}; });
    Scene s;
    s.f.keyDown = [](int&, int) { EndProgram(3); };
    s.f.Show();
    int code = -1;
    try {
        Key(s.f, key::F2);
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 3);
    Settle();
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join(", "));
}

}  // namespace
