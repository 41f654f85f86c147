// The notice layout and the message and question windows: wrapping, size and place, the drawn
// frame and text, the sign, the answers, and every way of closing them by real keys and mouse.
#include "common/WindowTesting.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/NoticeLayout.h"
#include "platform/files/Numbers.h"

#include <gtest/gtest.h>

using namespace kvr;
using wintest::HasColour;
using wintest::WhileModal;

namespace {

// A surface with the notice windows' font.
class NoticeFont : public ui::Form {
public:
    // No test here shows this form; it only lends its font, so the expected widths come from the
    // same TextWidth measure that NoticeWrap is handed.
    NoticeFont() { SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true}); }
};

// The fixture, and with it the font, is built anew for each test, while the two windows and
// globals such as TxtMsg, LftStp and LngKvr outlive it. A test that depends on one of those sets
// it before the window opens.
class Notices : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
    NoticeFont font;
};

// Words until the text is wider than a line: "Ergebnis01 Ergebnis02 ...".
QString Words(const ui::Surface& s, int extraWords) {
    QString t;
    // The counter runs on through both loops, so the words keep their sequence: 1 gives
    // "Ergebnis01", 2 gives "Ergebnis02". The first loop measures the text with its trailing
    // blank, which the final trim removes, so a caller that needs more than 6000 must check the
    // width of the result itself.
    int n = 0;
    while (s.TextWidth(t) <= 6000) t += QStringLiteral("Ergebnis%1 ").arg(++n, 2, 10, QChar('0'));
    for (int i = 0; i < extraWords; ++i)
        t += QStringLiteral("Ergebnis%1 ").arg(++n, 2, 10, QChar('0'));
    return t.trimmed();
}

TEST_F(Notices, TheBoldTextStaysBoldWithTheInstalledFont) {
    NoticeFontCheck(font);
    EXPECT_TRUE(font.FontBold());
    // Bold alone is not enough: a substitute face could be bold and still too wide for the layout,
    // so a run of wide capitals also gets an upper limit.
    EXPECT_LT(font.TextWidth(QStringLiteral("OOOOOOOOOOOOOO0")), 3000);
}

TEST_F(Notices, WrapsAtTheLastBlankThatFitsAndTheBlankStaysOnTheLine) {
    const QString text = Words(font, 0);
    ASSERT_GT(font.TextWidth(text), 6000);
    // The break is worked out independently of NoticeWrap: p counts the characters up to and
    // including a blank, and the last prefix narrower than 6000 wins. The comparison is strict, so
    // a prefix of exactly 6000 does not fit.
    int expected = -1;
    for (int p = 1; p < text.size(); ++p)
        if (text[p - 1] == QLatin1Char(' ') && font.TextWidth(text.left(p)) < 6000) expected = p;
    const NoticeText t = NoticeWrap(font, text, 6000, false);
    ASSERT_EQ(t.lines.size(), 2);
    EXPECT_EQ(t.lines[0], text.left(expected));
    EXPECT_TRUE(t.lines[0].endsWith(QLatin1Char(' ')));
    EXPECT_EQ(t.widths[0], font.TextWidth(text.left(expected)));
    // Joining with nothing gives back the whole text, because the blank at the break stays on the
    // first line and is neither dropped nor doubled.
    EXPECT_EQ(t.lines.join(QString()), text);
    EXPECT_EQ(t.widest, std::max(t.widths[0], t.widths[1]));
}

TEST_F(Notices, AWordWiderThanTheLineIsBrokenAndTheLinesHaveNoLimit) {
    // A long path: no blank gives a prefix that fits.
    const QString path = QStringLiteral("/home/contest/") + QString(300, QLatin1Char('x'));
    const QString text = QStringLiteral("Pfad: ") + path + QStringLiteral(" Ende");
    NoticeText t = NoticeWrap(font, text, 6000, false);
    // The break at the blank comes first, even though part of the path would still fit beside
    // "Pfad: ". Only then is the path, which has no blank of its own, cut wherever the width runs
    // out.
    EXPECT_EQ(t.lines[0], QStringLiteral("Pfad: "));
    EXPECT_GE(t.lines.size(), 3);
    EXPECT_EQ(t.lines.join(QString()), text);
    for (double w : t.widths) EXPECT_LT(w, 6000);

    // Far more lines than the 22 of a fixed table.
    QString many;
    for (int i = 0; i < 400; ++i) many += QStringLiteral("Zeile ");
    t = NoticeWrap(font, many, 6000, false);
    EXPECT_GT(t.lines.size(), 22);
    EXPECT_LE(t.widest, 6000);
}

// The last argument of NoticeWrap selects the trimming: false strips the leading blanks only, true
// strips both ends. A text of blanks alone then yields no lines at all, not one empty line.
TEST_F(Notices, TheMessageTrimsLeadingBlanksTheQuestionBothEnds) {
    EXPECT_EQ(NoticeWrap(font, QStringLiteral("  Frage?  "), 6000, false).lines,
              QStringList{QStringLiteral("Frage?  ")});
    EXPECT_EQ(NoticeWrap(font, QStringLiteral("  Frage?  "), 6000, true).lines,
              QStringList{QStringLiteral("Frage?")});
    EXPECT_TRUE(NoticeWrap(font, QStringLiteral("   "), 6000, true).lines.isEmpty());
}

// ---- the message window -----------------------------------------------------------------------

struct Shown {
    // A copy of the window's state taken while it is open. It can't be read afterwards, since
    // closing shrinks the window and empties the text.
    int left = 0, top = 0, width = 0, height = 0;
    QImage image;
    QString txtMsg;
    QStringList lines;
};

// Shows the text modally, takes the snapshot and then runs act inside the modal loop. Each act
// passed in this file ends by closing the window, which lets the modal call return.
Shown ShowMessageWith(const QString& text, const std::function<void(KvrStp&)>& act) {
    KvrStp& stp = KVR_STP();
    Shown s;
    TxtMsg = text;
    WhileModal(stp, ShowKvrStp, [&] {
        s.left = stp.Left();
        s.top = stp.Top();
        s.width = stp.Width();
        s.height = stp.Height();
        s.image = stp.Grab();
        s.txtMsg = TxtMsg;
        s.lines = stp.Lines().lines;
        act(stp);
    });
    return s;
}

TEST_F(Notices, AOneLineMessageIsCentredFramedAndPrintedWithItsShadows) {
    // With a stored left of 0 the window is expected in the middle of the screen and not at a
    // remembered place.
    LftStp = 0;
    const QString text = QStringLiteral("- Access Failed -");
    const double A = font.TextWidth(text);
    const Shown s = ShowMessageWith(text, [](KvrStp& stp) {
        EXPECT_TRUE(stp.StpImg[0].Visible());
        EXPECT_FALSE(stp.StpImg[1].Visible());
        EXPECT_FALSE(stp.StpImg[2].Visible());
        EXPECT_EQ(stp.StpImg[0].Left(), 420);
        EXPECT_EQ(stp.StpImg[0].Top(), 330);
        EXPECT_EQ(stp.HdrImg().Left(), stp.Width() - 1350 - 90);
        EXPECT_EQ(stp.HdrImg().Top(), 120);
        uitest::Key(stp, ui::key::Return);
    });
    EXPECT_EQ(s.txtMsg, QString()) << "the text is consumed by the layout";
    // The text starts at 1200 and ends at 1200 + A. The width comes to 2850 + A, which puts the
    // logo at 1410 + A, so 210 twips stay free between text and logo.
    EXPECT_EQ(s.width, 1200 + A + 1350 + 300);
    EXPECT_EQ(s.height, 1200);
    // An odd difference leaves half a twip, and the expected value must round it as the window
    // does: half-even turns 2.5 into 2 but 3.5 into 4.
    EXPECT_EQ(s.left, RoundHalfEven((wintest::ScreenW - s.width) / 2.0));
    EXPECT_EQ(s.top, RoundHalfEven((wintest::ScreenH - s.height) / 2.0));
    const double W = s.width, H = s.height;
    // The notice frame: black at 15 and 30 inside the right and bottom edges, light grey 15
    // inside the top and left edges.
    EXPECT_EQ(uitest::PixelAt(s.image, W - 15, 300), 0);
    EXPECT_EQ(uitest::PixelAt(s.image, W - 30, 300), 0);
    EXPECT_EQ(uitest::PixelAt(s.image, 300, H - 15), 0);
    EXPECT_EQ(uitest::PixelAt(s.image, 300, H - 30), 0);
    EXPECT_EQ(uitest::PixelAt(s.image, 300, 15), 0xC0C0C0);
    EXPECT_EQ(uitest::PixelAt(s.image, 15, 300), 0xC0C0C0);
    EXPECT_EQ(uitest::PixelAt(s.image, 300, 300), 0x808080);
    // White text with its black shadows on the line, nothing above it.
    EXPECT_TRUE(HasColour(s.image, 1200, 600, 1200 + A, 900, 0xFFFFFF));
    // The search box for the shadow is the text box moved by 60 and 45. It ends at 945, well above
    // the frame lines at 1170 and 1185, so the black found here can't come from the frame.
    EXPECT_TRUE(HasColour(s.image, 1260, 645, 1260 + A, 945, 0));
    EXPECT_FALSE(HasColour(s.image, 1200, 300, 1200 + A, 540, 0xFFFFFF));
    // Closing stores the place, empties the text and shrinks the window.
    EXPECT_EQ(LftStp, s.left);
    EXPECT_EQ(TopStp, s.top);
    EXPECT_EQ(TxtMsg, QString());
    EXPECT_LE(KVR_STP().Height(), 60);
    EXPECT_FALSE(KVR_STP().IsLoaded());
}

TEST_F(Notices, AnEmptyMessageShowsTheGermanFallbackInEveryLanguage) {
    LngKvr = QStringLiteral("ENG");
    const Shown s =
        ShowMessageWith(QString(), [](KvrStp& stp) { uitest::Key(stp, ui::key::Escape); });
    // The fallback may wrap over several lines; since blanks stay at the line ends, joining
    // without a separator restores it for the comparison.
    EXPECT_EQ(s.lines.join(QString()), NoticeEmptyText());
    EXPECT_TRUE(NoticeEmptyText().startsWith(QStringLiteral("Absolut total unvorhersehbarer")));
    EXPECT_TRUE(
        NoticeEmptyText().endsWith(QStringLiteral(" für alle verantwortlich Beteiligten")));
}

TEST_F(Notices, AStoredPlaceBeyondTheEdgesIsPulledBackAndStored) {
    LftStp = wintest::ScreenW - 2000;
    TopStp = wintest::ScreenH - 600;
    // Closing writes the corrected place back into LftStp and TopStp, so the values set above are
    // kept for the comparison.
    const int storedLeft = LftStp, storedTop = TopStp;
    const Shown s = ShowMessageWith(QStringLiteral("Kurz"), [](KvrStp& stp) {
        uitest::Key(stp, ui::key::Return);
    });
    // The window is not simply pushed against the edge: it steps back by its own size from the
    // stored point. Its right edge lands at storedLeft + 300, which is 1700 inside the screen, and
    // its bottom at storedTop - 300, which is 900 inside.
    EXPECT_EQ(s.left, storedLeft - s.width + 300);
    EXPECT_EQ(s.top, storedTop - s.height - 300);
    EXPECT_EQ(LftStp, s.left);
    EXPECT_EQ(TopStp, s.top);
}

TEST_F(Notices, AMessageOfManyLinesStaysOnTheScreen) {
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("Eine Zeile Text mit Wörtern, ");
    const Shown s = ShowMessageWith(text, [](KvrStp& stp) { uitest::Key(stp, ui::key::Return); });
    // The window holds 22 lines; the last tells that the text goes on.
    ASSERT_EQ(s.lines.size(), 22);
    // The ellipsis takes the whole last line, so 21 lines of the text itself are shown.
    EXPECT_EQ(s.lines.last(), QString(QChar(0x2026)));
    // The same formula gives 1200 for a single line; for 22 lines it gives 600 + 6600 + 300 =
    // 7500.
    EXPECT_EQ(s.height, 600 + 300 * 22 + 300);
    EXPECT_GE(s.left, 0);
    EXPECT_GE(s.top, 0);
    EXPECT_LE(s.left + s.width, wintest::ScreenW);
    EXPECT_LE(s.top + s.height, wintest::ScreenH);
}

TEST_F(Notices, KeysCloseTheMessageAndAltKeysMoveIt) {
    struct Case {
        int key, shift;
        bool closes;
        int dx, dy;  // expected move; 9999: to the corner given below
    };
    // Without Alt any key closes the message, even Shift pressed alone. With Alt, F4 closes it, an
    // arrow moves it by 50 twips, and an unassigned key such as X does nothing.
    const Case cases[] = {
        {ui::key::Return, 0, true, 0, 0},
        {ui::key::Escape, 0, true, 0, 0},
        {ui::key::A, 0, true, 0, 0},
        {ui::key::Shift, ui::kShiftMask, true, 0, 0},
        {ui::key::Return, ui::kCtrlMask, true, 0, 0},
        {ui::key::F4, ui::kAltMask, true, 0, 0},
        {ui::key::Left, ui::kAltMask, false, -50, 0},
        {ui::key::Right, ui::kAltMask, false, 50, 0},
        {ui::key::Up, ui::kAltMask, false, 0, -50},
        {ui::key::Down, ui::kAltMask, false, 0, 50},
        {int('X'), ui::kAltMask, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The place is set again for every case because closing stores it; otherwise the moves of
        // earlier cases would add up.
        LftStp = 3000;
        TopStp = 3000;
        bool openAfter = false;
        int left = 0, top = 0;
        ShowMessageWith(QStringLiteral("Taste"), [&](KvrStp& stp) {
            uitest::Key(stp, c.key, c.shift);
            openAfter = stp.IsLoaded();
            left = stp.Left();
            top = stp.Top();
            // A key that left the window open has to be followed by one that closes it, or the
            // modal call would not end.
            if (openAfter) uitest::Key(stp, ui::key::Return);
        });
        EXPECT_EQ(openAfter, !c.closes) << c.key << " " << c.shift;
        // The place is compared only for keys that keep the window open, because closing shrinks
        // it and so changes what Left and Top report.
        if (!c.closes) {
            EXPECT_EQ(left, 3000 + c.dx) << c.key;
            EXPECT_EQ(top, 3000 + c.dy) << c.key;
        }
        EXPECT_EQ(TxtMsg, QString());
    }
    // Alt+Home and Alt+End: the corners.
    int left = 0, top = 0, w = 0, h = 0;
    ShowMessageWith(QStringLiteral("Ecke"), [&](KvrStp& stp) {
        uitest::Key(stp, ui::key::Home, ui::kAltMask);
        EXPECT_EQ(stp.Left(), 90);
        EXPECT_EQ(stp.Top(), 90);
        uitest::Key(stp, ui::key::End, ui::kAltMask);
        // Place and size are read before Return, as the shrinking on close would spoil the sum for
        // the far corner.
        left = stp.Left();
        top = stp.Top();
        w = stp.Width();
        h = stp.Height();
        uitest::Key(stp, ui::key::Return);
    });
    EXPECT_EQ(left, wintest::ScreenW - w - 90);
    EXPECT_EQ(top, wintest::ScreenH - h - 90);
    EXPECT_EQ(LftStp, left);
}

TEST_F(Notices, TheSignRocksAndAClickClosesTheMessage) {
    ShowMessageWith(QStringLiteral("Blinken"), [](KvrStp& stp) {
        std::vector<int> poses;
        // Samples about every 10 ms and records a pose only when it differs from the last one, so
        // the result does not depend on how long a pose stands. The limit of 400 rounds ends the
        // loop if the sign stops moving.
        for (int i = 0; i < 400 && poses.size() < 5; ++i) {
            ui::WaitYielding(0.01);
            int shown = -1, count = 0;
            for (int k = 0; k < 3; ++k)
                if (stp.StpImg[k].Visible()) shown = k, ++count;
            EXPECT_EQ(count, 1);
            if (poses.empty() || poses.back() != shown) poses.push_back(shown);
        }
        // The sign swings out and back through the middle pose instead of jumping from 2 to 0. The
        // loop stops once pose 0 is back, so StpImg[0] is the visible picture for the press that
        // follows.
        EXPECT_EQ(poses, (std::vector<int>{0, 1, 2, 1, 0}));
        // A press on the sign stops the blinking while the button is held.
        uitest::Press(stp.StpImg[0].Widget(), 100, 100);
        EXPECT_FALSE(stp.StpTmr.Enabled());
        uitest::Release(stp.StpImg[0].Widget(), 100, 100);
        EXPECT_FALSE(stp.IsLoaded()) << "a click on the sign closes the message";
    });
    ShowMessageWith(QStringLiteral("Klick"), [](KvrStp& stp) {
        uitest::Click(stp.Widget(), 300, 300);
        EXPECT_FALSE(stp.IsLoaded());
    });
}

TEST_F(Notices, TheLogoDragsTheMessageOnlyBeyondThirtyTwips) {
    LftStp = 3000;
    TopStp = 3000;
    ShowMessageWith(QStringLiteral("Ziehen"), [](KvrStp& stp) {
        QWidget* logo = stp.HdrImg().Widget();
        uitest::Press(logo, 300, 300);
        EXPECT_EQ(stp.HdrImg().GetMousePointer(), ui::MousePointer::SizeAll);
        // Thirty twips from the press point in both directions is still within the tolerance, so
        // the window stays where it is.
        uitest::Move(logo, 330, 330, ui::kLeftButton);
        EXPECT_EQ(stp.Left(), 3000);
        // The move counts in full from the press point at 300, 300, without taking off the
        // tolerance: 600 - 300 gives 300 to the right, 450 - 300 gives 150 down.
        uitest::Move(logo, 600, 450, ui::kLeftButton);
        EXPECT_EQ(stp.Left(), 3300);
        EXPECT_EQ(stp.Top(), 3150);
        // The logo has travelled with the window, so the pointer is again over the point of the
        // logo where it was pressed.
        uitest::Release(logo, 300, 300);
        EXPECT_EQ(stp.HdrImg().GetMousePointer(), ui::MousePointer::Custom);
        // Unlike a click on the face or the sign, releasing the logo does not close the message.
        EXPECT_TRUE(stp.IsLoaded());
        uitest::Key(stp, ui::key::Return);
    });
    EXPECT_EQ(LftStp, 3300);
    EXPECT_EQ(TopStp, 3150);
}

// ---- the question window ----------------------------------------------------------------------

struct Asked {
    QString answer;
    bool openAfter = false;
};

TEST_F(Notices, AShortQuestionKeepsItsButtonsInsideTheWindowAndPreselectsNo) {
    LngKvr = QStringLiteral("ENG");
    LftAsk = 0;
    TxtAsk = QStringLiteral("Delete?");
    KvrAsk& ask = KVR_ASK();
    WhileModal(ask, ShowKvrAsk, [&] {
        const double W = ask.Width(), H = ask.Height();
        EXPECT_EQ(W, AskMinWidth);
        // One line by the height formula of the long question would give 450 + 270 + 900 = 1620,
        // so a short question is held at 1800.
        EXPECT_EQ(H, 1800);
        // TxtAsk carries the question in and the answer out, so it can't be emptied on loading as
        // TxtMsg is.
        EXPECT_EQ(TxtAsk, QStringLiteral("Delete?")) << "the question stays until answered";
        const double logoLeft = W - 1350 - 300;
        EXPECT_EQ(ask.HdrImg().Left(), logoLeft);
        EXPECT_EQ(ask.HdrImg().Top(), 180);
        EXPECT_EQ(ask.InfPct.Left(), 270);
        EXPECT_EQ(ask.InfPct.Top(), H - 555 - 180);
        EXPECT_EQ(ask.InfPct.Width(), 315);
        EXPECT_EQ(ask.AnsPct[0].Left(), logoLeft - 1200);
        EXPECT_EQ(ask.AnsPct[0].Top(), H - 600);
        EXPECT_EQ(ask.AnsPct[1].Left(), ask.AnsPct[0].Left() - 2700);
        // The yes button starts at W - 1650 - 1200 - 2700 = W - 5550 and the info picture ends at
        // 585, so the two stay apart only if AskMinWidth is at least 6135.
        EXPECT_GE(ask.AnsPct[1].Left(), ask.InfPct.Left() + ask.InfPct.Width());
        // The picture of an answer is larger than the box it shows through and is shifted behind
        // it: Left selects the language column, Top the row, with -420 for the highlighted look
        // and 0 for the plain one.
        EXPECT_EQ(ask.AnsImg(0).Left(), -2100) << "English column";
        EXPECT_EQ(ask.AnsImg(0).Top(), -420) << "no is highlighted";
        EXPECT_EQ(ask.AnsImg(1).Top(), 0);
        const QImage img = ask.Grab();
        // The highlighted answer stands on a raised light grey button, the other on the face.
        EXPECT_EQ(uitest::PixelAt(img, ask.AnsPct[0].Left() + 60, H - 600 + 210), 0xC0C0C0);
        EXPECT_EQ(uitest::PixelAt(img, ask.AnsPct[1].Left() + 60, H - 600 + 210), 0x808080);
        EXPECT_TRUE(HasColour(img, 600, 450, W - 1650, 720, 0xFFFFFF));
        EXPECT_EQ(uitest::PixelAt(img, W - 15, 300), 0);
        uitest::Key(ask, ui::key::Return);
    });
    EXPECT_EQ(TxtAsk, QStringLiteral("-"));
    EXPECT_FALSE(ask.IsLoaded());
}

TEST_F(Notices, QuestionsAreAnsweredByKeys) {
    struct Case {
        std::vector<std::pair<int, int>> keys;
        const char* answer;
        int beeps;
    };
    const int alt = ui::kAltMask;
    // Each case starts with no highlighted. Tab switches between the answers, Left goes to yes and
    // Right to no, and an arrow that would go past the end beeps and changes nothing. Escape and
    // Alt+F4 answer no even while yes is highlighted, and the Alt keys tried here make no beep.
    const Case cases[] = {
        {{{ui::key::Return, 0}}, "-", 0},
        {{{ui::key::Tab, 0}, {ui::key::Return, 0}}, "+", 0},
        {{{ui::key::Tab, 0}, {ui::key::Tab, 0}, {ui::key::Return, 0}}, "-", 0},
        {{{ui::key::Left, 0}, {ui::key::Return, 0}}, "+", 0},
        {{{ui::key::Left, 0}, {ui::key::Left, 0}, {ui::key::Return, 0}}, "+", 1},
        {{{ui::key::Right, 0}, {ui::key::Return, 0}}, "-", 1},
        {{{ui::key::Left, 0}, {ui::key::Right, 0}, {ui::key::Return, 0}}, "-", 0},
        {{{ui::key::Tab, 0}, {ui::key::Escape, 0}}, "-", 0},
        {{{ui::key::Tab, 0}, {ui::key::F4, alt}}, "-", 0},
        // The Shift key itself is a key of its own: it beeps before Shift+Enter answers.
        {{{ui::key::A, 0}, {ui::key::Tab, 0}, {ui::key::Return, ui::kShiftMask}}, "+", 2},
        {{{int('X'), alt}, {ui::key::Home, alt}, {ui::key::Escape, 0}}, "-", 0},
    };
    for (const Case& c : cases) {
        TxtAsk = QStringLiteral("Wirklich löschen?");
        KvrAsk& ask = KVR_ASK();
        // The beep counter is not reset between cases, so only the difference over one question
        // counts.
        const int beeps = ui::BeepCount();
        WhileModal(ask, ShowKvrAsk, [&] {
            for (auto [k, s] : c.keys) uitest::Key(ask, k, s);
        });
        EXPECT_EQ(TxtAsk, QString::fromLatin1(c.answer)) << c.keys.size() << " keys";
        EXPECT_EQ(ui::BeepCount() - beeps, c.beeps) << c.keys.size() << " keys";
        EXPECT_FALSE(ask.IsLoaded());
    }
}

TEST_F(Notices, TheMouseAnswersOnReleaseAndAClickOnTheFaceBeeps) {
    LngKvr = QStringLiteral("GER");
    TxtAsk = QString();
    KvrAsk& ask = KVR_ASK();
    WhileModal(ask, ShowKvrAsk, [&] {
        EXPECT_EQ(ask.Lines().lines.join(QString()), NoticeEmptyText());
        EXPECT_EQ(ask.AnsImg(0).Left(), 0) << "German column";
        const int beeps = ui::BeepCount();
        // A question needs a definite answer, so a click on its face beeps and leaves it open,
        // where the same click would close a message.
        uitest::Click(ask.Widget(), 300, 300);
        EXPECT_EQ(ui::BeepCount(), beeps + 1);
        EXPECT_TRUE(ask.IsLoaded());
        // The pointer over yes highlights it while the info timer runs.
        uitest::Move(ask.AnsImg(1).Widget(), 300, 200);
        EXPECT_EQ(ask.Highlighted(), 1);
        EXPECT_EQ(ask.AnsImg(1).Top(), -420);
        // The press only prepares the answer: it hides the no button, stops the info timer and
        // puts yes back to its plain look. TxtAsk is settled by the release.
        uitest::Press(ask.AnsImg(1).Widget(), 300, 200);
        EXPECT_FALSE(ask.AnsPct[0].Visible());
        EXPECT_FALSE(ask.InfTmr.Enabled());
        EXPECT_EQ(ask.AnsImg(1).Top(), 0);
        EXPECT_TRUE(ask.IsLoaded());
        uitest::Release(ask.AnsImg(1).Widget(), 300, 200);
    });
    EXPECT_EQ(TxtAsk, QStringLiteral("+"));
    EXPECT_FALSE(ask.IsLoaded());
}

TEST_F(Notices, APressOnTheInfoPictureSpinsItAndTheTimerGoesOn) {
    TxtAsk = QStringLiteral("Drehen?");
    KvrAsk& ask = KVR_ASK();
    WhileModal(ask, ShowKvrAsk, [&] {
        // The picture is 2640 wide but shows through a box 315 wide, so its Left decides which
        // frame is seen and 0 is the first.
        EXPECT_EQ(ask.InfImg.Left(), 0);
        EXPECT_EQ(ask.InfImg.Width(), 2640);
        EXPECT_EQ(ask.InfImg.Height(), 555);
        EXPECT_TRUE(ask.InfTmr.Enabled());
        EXPECT_EQ(ask.InfTmr.Interval(), 5000);
        uitest::Press(ask.InfPct.Widget(), 150, 200);
        EXPECT_EQ(ask.InfImg.Left(), 0) << "back on its first frame";
        EXPECT_TRUE(ask.InfTmr.Enabled());
        EXPECT_TRUE(ask.IsLoaded());
        uitest::Release(ask.InfPct.Widget(), 150, 200);
        uitest::Key(ask, ui::key::Escape);
    });
    EXPECT_EQ(TxtAsk, QStringLiteral("-"));
}

TEST_F(Notices, ALongQuestionTakesItsWidthAndAPlaceBeyondTheRightEdgeIsPulledBack) {
    LftAsk = wintest::ScreenW - 1000;
    TopAsk = 2000;
    TxtAsk = Words(font, 3);
    KvrAsk& ask = KVR_ASK();
    double A = 0;
    int width = 0, left = 0;
    WhileModal(ask, ShowKvrAsk, [&] {
        A = ask.Lines().widest;
        width = ask.Width();
        left = ask.Left();
        EXPECT_EQ(ask.Lines().lines.size(), 2);
        // Two lines give 450 + 540 + 900 = 1890, already above the 1800 of a short question.
        EXPECT_EQ(ask.Height(), 450 + 270 * 2 + 900);
        uitest::Key(ask, ui::key::Escape);
    });
    EXPECT_EQ(width, 600 + A + 1350 + 300);
    // Here the window is set 300 inside the right edge whatever the stored left was, unlike the
    // message, which steps back from its stored point. The stored top of 2000 leaves enough room
    // below and is kept.
    EXPECT_EQ(left, wintest::ScreenW - width - 300);
    EXPECT_EQ(LftAsk, left);
    EXPECT_EQ(TopAsk, 2000);
}

}  // namespace
