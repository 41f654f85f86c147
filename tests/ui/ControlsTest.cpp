// Controls and the environment: picture strips and stretched images, labels, timers, design
// values at every load, pictures from files with their point colours, the pointer position
// and its mouse move, the clock, random numbers and the single-instance endpoint.
#include "common/UiTesting.h"
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kvr;
using namespace kvr::ui;
using namespace kvr::uitest;

namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// 20 x 60 pixels: red, green and blue bands of 20 rows each.
QImage Strip() {
    QImage img(20, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, y < 20 ? qRgb(255, 0, 0) : y < 40 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    return img;
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Get().SetScreenSize(1024, 768);
        f.Move(0, 0, 6000, 4500);
        f.SetBackColor(kWhite);
        f.SetAutoRedraw(true);
    }
    QImage Img() {
        Settle();
        return f.Grab();
    }
    Form f;
};

TEST_F(Controls, APictureStripShowsTheFrameChosenByItsTop) {
    PictureBox box(f);
    box.Move(1500, 1500, 300, 300);  // a 20 x 20 pixel window onto the strip
    Image strip(box);
    strip.SetPicture(Strip());
    EXPECT_EQ(strip.Width(), 300);
    EXPECT_EQ(strip.Height(), 900);
    f.Show();
    EXPECT_EQ(PixelAt(Img(), 1650, 1650), kRed);
    strip.SetTop(-300);
    EXPECT_EQ(PixelAt(Img(), 1650, 1650), kGreen);
    strip.SetTop(-600);
    QImage img = Img();
    EXPECT_EQ(PixelAt(img, 1650, 1650), kBlue);
    EXPECT_EQ(PixelAt(img, 1650, 1800), kWhite);  // below the box: the form
}

TEST_F(Controls, AStretchedImageFillsItsControl) {
    Image img(f);
    img.SetStretch(true);
    img.Move(0, 0, 1200, 600);  // 80 x 40 pixels
    img.SetPicture(Strip());    // 20 x 60 stretched: the red band is the top 13 rows
    f.Show();
    const QImage shot = Img();
    EXPECT_EQ(PixelAt(shot, 1185, 0), kRed);
    EXPECT_EQ(PixelAt(shot, 600, 300), kGreen);
    EXPECT_EQ(PixelAt(shot, 0, 585), kBlue);
    EXPECT_EQ(PixelAt(shot, 1200, 300), kWhite);
    EXPECT_EQ(img.Width(), 1200);
}

TEST_F(Controls, AnImageWithoutPictureIsTransparentButTakesTheMouse) {
    f.FilledBox(0, 0, 1500, 1500, kRed);
    Image hot(f);
    hot.Move(0, 0, 600, 600);
    int downs = 0;
    hot.onMouseDown = [&](int, int, double, double) { ++downs; };
    f.Show();
    EXPECT_EQ(PixelAt(Img(), 300, 300), kRed);
    Click(hot.Widget(), 150, 150);
    EXPECT_EQ(downs, 1);
}

TEST_F(Controls, LabelsAlignTheirTextAndSizeToIt) {
    Label left(f), right(f);
    for (Label* l : {&left, &right}) {
        l->SetFont(Font{QStringLiteral("Arial"), 12});
        l->SetForeColor(kRed);
        l->SetCaption(QStringLiteral("I"));
    }
    left.Move(0, 0, 3000, 450);
    right.Move(0, 600, 3000, 450);
    right.SetAlignment(Alignment::Right);
    Label fit(f);
    fit.SetFont(Font{QStringLiteral("Arial"), 12});
    fit.SetAutoSize(true);
    fit.SetCaption(QStringLiteral("Altitude"));
    f.Show();
    const QImage img = Img();
    auto inkIn = [&](int y0, int x0, int x1) {
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x1; ++x)
                if (FromQRgb(img.pixel(x, y)) == kRed) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0, 0, 10));
    EXPECT_FALSE(inkIn(0, 100, 200));
    EXPECT_TRUE(inkIn(40, 190, 200));
    EXPECT_FALSE(inkIn(40, 0, 100));
    EXPECT_EQ(PixelAt(img, 1500, 225), kWhite);  // transparent: the form shows through
    f.SetFont(Font{QStringLiteral("Arial"), 12});
    EXPECT_EQ(fit.Width(), f.TextWidth(QStringLiteral("Altitude")));
    EXPECT_EQ(fit.Height(), f.TextHeight(QStringLiteral("Altitude")));
}

// Words wrap at the label's width, except on an auto-sized label without WordWrap: that one is
// one line as wide as its text, every word of it shown.
TEST_F(Controls, LabelsWrapWordsUnlessAutoSizedWithoutWordWrap) {
    const Font arial{QStringLiteral("Arial"), 12};
    const Font bold{QStringLiteral("MS Sans Serif"), 9.75, true};
    struct Case {
        const char* what;
        bool autoSize, wordWrap;
        const char* caption;
        Font font;
        int lines;  // text lines drawn
    };
    const char* const seven = "one two three four five six seven";
    const Case cases[] = {
        {"auto size", true, false, "Start Number 007 of the competitors", arial, 1},
        {"auto size, short", true, false, "a b", arial, 1},
        {"auto size, bold", true, false, "Bold Off", bold, 1},
        {"auto size with word wrap", true, true, seven, arial, 3},
        {"fixed size", false, false, seven, arial, 3},
        {"fixed size with word wrap", false, true, seven, arial, 3},
    };
    for (const Case& c : cases) {
        const Font& font = c.font;
        f.SetFont(font);
        const double lineHeight = f.TextHeight(QStringLiteral("A"));
        Label l(f);
        l.SetFont(font);
        l.SetForeColor(kRed);
        l.Move(0, 0, 1500, 3000);
        l.SetWordWrap(c.wordWrap);
        l.SetAutoSize(c.autoSize);
        l.SetCaption(QString::fromLatin1(c.caption));
        f.Show();
        const QImage img = Img();
        // The text lines: bands of rows with ink; and the rightmost ink of all.
        int lines = 0, right = -1;
        bool inBand = false;
        for (int y = 0; y < 300; ++y) {
            bool ink = false;
            for (int x = 0; x < 400; ++x)
                if (FromQRgb(img.pixel(x, y)) == kRed) {
                    ink = true;
                    right = std::max(right, x);
                }
            lines += ink && !inBand;
            inBand = ink;
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        if (c.autoSize && !c.wordWrap) {
            EXPECT_EQ(l.Width(), f.TextWidth(QString::fromLatin1(c.caption))) << c.what;
            EXPECT_EQ(l.Height(), lineHeight) << c.what;
            // The last character is drawn near the right edge.
            EXPECT_GT(right * 15, l.Width() - 200) << c.what;
        } else if (c.autoSize) {
            EXPECT_EQ(l.Width(), 1500) << c.what;  // and high enough for every line (above)
        } else {
            EXPECT_EQ(l.Height(), 3000) << c.what;
        }
        f.Hide();
    }
}

TEST_F(Controls, TimersRunByIntervalAndStopAtZeroDisabledOrUnloaded) {
    Timer t(f);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.SetInterval(20);
    f.Show();
    QTest::qWait(200);
    EXPECT_GE(ticks, 2);
    t.SetInterval(0);
    int at = ticks;
    QTest::qWait(100);
    EXPECT_EQ(ticks, at);
    t.SetInterval(20);
    t.SetEnabled(false);
    QTest::qWait(100);
    EXPECT_EQ(ticks, at);
    t.SetEnabled(true);
    f.Unload();
    QTest::qWait(100);
    EXPECT_EQ(ticks, at);
    // A handler that lets events run is not entered again by its own timer.
    int depth = 0, deepest = 0, runs = 0;
    t.onTimer = [&] {
        ++runs;
        deepest = std::max(deepest, ++depth);
        QTest::qWait(60);
        --depth;
    };
    f.Show();
    t.SetInterval(10);
    t.SetEnabled(true);
    QTest::qWait(250);
    EXPECT_GE(runs, 2);
    EXPECT_EQ(deepest, 1);
}

TEST_F(Controls, EveryLoadStartsFromTheDesignValues) {
    struct Counting : Form {
        int loads = 0;
        void OnLoad() override { ++loads; }
    } g;
    Label cap(g);
    cap.SetCaption(QStringLiteral("design"));
    Image strip(g);
    strip.SetPicture(Strip());
    Timer t(g);
    t.SetInterval(100);
    t.SetEnabled(false);
    g.SetBackColor(kRed);
    g.Show();
    EXPECT_EQ(g.loads, 1);
    cap.SetCaption(QStringLiteral("changed"));
    strip.SetTop(-600);
    t.SetEnabled(true);
    g.SetBackColor(kBlue);
    g.PSet(15, 15, kGreen);
    g.Unload();
    g.Show();
    EXPECT_EQ(g.loads, 2);
    EXPECT_EQ(cap.Caption(), "design");
    EXPECT_EQ(strip.Top(), 0);
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(g.BackColor(), kRed);
    EXPECT_EQ(g.Point(15, 15), kRed);  // a fresh image
    // A property set on an unloaded form loads it again.
    g.Unload();
    cap.SetCaption(QStringLiteral("again"));
    EXPECT_TRUE(g.IsLoaded());
    EXPECT_EQ(g.loads, 3);
    EXPECT_EQ(cap.Caption(), "again");
}

TEST_F(Controls, PicturesLoadFromBmpFilesAndAnswerThePointColour) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("C6.BMP"));
    ASSERT_TRUE(Strip().save(path, "BMP"));
    const QImage pic = LoadPicture(path);
    ASSERT_FALSE(pic.isNull());
    EXPECT_TRUE(LoadPicture(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
    PictureBox scan(f);
    scan.SetAutoRedraw(true);
    scan.SetVisible(false);  // a hidden holder answers as well
    scan.SetAutoSize(true);
    scan.SetPicture(pic);
    EXPECT_EQ(scan.Width(), 300);
    EXPECT_EQ(scan.Height(), 900);
    f.Show();
    EXPECT_EQ(scan.Point(150, 150), kRed);
    EXPECT_EQ(scan.Point(150, 450), kGreen);
    EXPECT_EQ(scan.Point(285, 885), kBlue);
    EXPECT_EQ(scan.Point(300, 450), kNoColor);
    EXPECT_EQ(scan.Point(150, 900), kNoColor);
    // Cls keeps the picture: it is the background.
    scan.PSet(0, 0, kWhite);
    scan.Cls();
    EXPECT_EQ(scan.Point(0, 0), kRed);
}

TEST_F(Controls, SettingThePointerSendsAMouseMoveToTheControlUnderIt) {
    PictureBox target(f);
    target.Move(1500, 1500, 1500, 1500);
    std::vector<std::string> moves;
    target.onMouseMove = [&](int b, int, double x, double y) {
        moves.push_back(std::to_string(b) + " " + std::to_string(int(x)) + " " +
                        std::to_string(int(y)));
    };
    f.Show();
    Settle();
    SetCursorPos(110, 120);  // 1650, 1800 on the form: 150, 300 in the box
    EXPECT_EQ(GetCursorPos(), QPoint(110, 120));
    EXPECT_TRUE(moves.empty());  // it arrives when events run
    Settle();
    EXPECT_EQ(moves, std::vector<std::string>{"0 150 300"});
    SetCursorPos(110, 120);  // set onto the same place: the control there hears it again
    Settle();
    EXPECT_EQ(moves, (std::vector<std::string>{"0 150 300", "0 150 300"}));
    // While a button is held the control that has the mouse gets the move.
    Press(target.Widget(), 150, 150);
    SetCursorPos(10, 10);
    Settle();
    EXPECT_EQ(moves.back(), "1 -1350 -1350");
    Release(target.Widget(), 150, 150);
}

TEST_F(Controls, TheClockCanBeReplacedAndRandomNumbersRepeated) {
    double now = 100;
    SetClockSource([&] { return now += 0.01; });
    const double start = Clock();
    WaitYielding(0.1);
    EXPECT_GT(Clock() - start, 0.1);
    EXPECT_LT(Clock() - start, 0.2);
    ResetClockSource();
    const double a = Clock();
    QTest::qWait(20);
    EXPECT_GT(Clock() - a, 0.015);

    Randomize(7);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(Rnd());
    Randomize(7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Rnd(), first[i]);
        EXPECT_GE(first[i], 0.0);
        EXPECT_LT(first[i], 1.0);
    }
    const int beeps = BeepCount();
    Beep();
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(Controls, ShapesLinesAndFramesDrawThemselves) {
    Shape round(f);
    round.SetKind(Shape::Kind::RoundedRectangle);
    round.SetBorderColor(Rgb(255, 255, 0));
    round.Move(150, 150, 1500, 600);  // (10,10) 100 x 40 pixels
    LineShape line(f);
    line.SetBorderColor(kRed);
    line.SetPoints(150, 1500, 1650, 1500);  // row 100, pixels 10..109
    Frame group(f);
    group.Move(3000, 150, 2400, 1500);
    group.SetCaption(QStringLiteral(" Station 1 "));
    group.SetForeColor(kBlue);
    Label inside(group);
    inside.Move(150, 450, 600, 300);
    f.Show();
    const QImage img = Img();
    EXPECT_EQ(PixelAt(img, 150 + 750, 150), Rgb(255, 255, 0));  // top edge, middle
    EXPECT_NE(PixelAt(img, 150, 150), Rgb(255, 255, 0));        // the corner is rounded off
    EXPECT_EQ(PixelAt(img, 150 + 750, 450), kWhite);            // not filled
    EXPECT_EQ(PixelAt(img, 150, 1500), kRed);
    EXPECT_EQ(PixelAt(img, 1635, 1500), kRed);
    EXPECT_EQ(PixelAt(img, 1650, 1500), kWhite);  // the end point is not drawn
    int ink = 0;
    for (int x = 200; x < 300; ++x)
        for (int y = 10; y < 25; ++y) ink += FromQRgb(img.pixel(x, y)) == kBlue;
    EXPECT_GT(ink, 10);  // the frame's caption
    EXPECT_EQ(inside.Widget()->mapTo(f.Widget(), QPoint(0, 0)), QPoint(210, 40));
}

TEST_F(Controls, MousePointerShapesAndACustomPictureWithItsHotSpot) {
    PictureBox box(f);
    box.Move(0, 0, 1500, 1500);
    f.Show();
    box.SetMousePointer(MousePointer::Hourglass);
    EXPECT_EQ(box.Widget()->cursor().shape(), Qt::WaitCursor);
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    box.SetMouseIcon(icon, 5, 7);
    box.SetMousePointer(MousePointer::Custom);
    EXPECT_EQ(box.Widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(box.Widget()->cursor().hotSpot(), QPoint(5, 7));
    f.SetMousePointer(MousePointer::SizeAll);
    EXPECT_EQ(f.Widget()->cursor().shape(), Qt::SizeAllCursor);
    box.SetMousePointer(MousePointer::Default);  // the form's pointer shows over the box
    EXPECT_FALSE(box.Widget()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(Controls, ScreenSizeInTwips) {
    EXPECT_EQ(ScreenWidth(), 1024 * 15);
    EXPECT_EQ(ScreenHeight(), 768 * 15);
}

TEST(SingleInstance, ALeftoverEndpointIsRemovedAndASilentOneEndsTheStart) {
    QTemporaryDir dir;
    // A socket file nobody listens on, as a crashed instance leaves it.
    const QString stale = dir.filePath(QStringLiteral("stale"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", qPrintable(stale));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(stale));
    EXPECT_EQ(ClaimInstance(stale, nullptr), InstanceClaim::First);
    // A live endpoint that never answers.
    const QString mute = dir.filePath(QStringLiteral("mute"));
    QLocalServer server;
    ASSERT_TRUE(server.listen(mute));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ClaimInstance(mute, nullptr, 300), InstanceClaim::Silent);
    EXPECT_LT(t.elapsed(), 5000);
    // Names differ by user, program and home.
    EXPECT_NE(InstanceName("kvr_ad", "/a"), InstanceName("kvr_ad", "/b"));
    EXPECT_EQ(InstanceName("kvr_ad", "/a/"), InstanceName("kvr_ad", "/a"));
}

// A later start, here from another thread while this one runs its event loop, is answered and
// makes the running instance call the handler it installed.
TEST(SingleInstance, ASecondClaimIsAnsweredAndRunsTheFirstOnesHandler) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kvr_ad"));
    auto activations = std::make_shared<int>(0);
    ASSERT_EQ(ClaimInstance(name, [activations] { ++*activations; }), InstanceClaim::First);
    std::atomic<int> second{-1};
    std::thread later([&] { second = int(ClaimInstance(name, nullptr)); });
    const bool done = QTest::qWaitFor([&] { return second != -1 && *activations == 1; }, 10000);
    later.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(InstanceClaim(second.load()), InstanceClaim::Activated);
    EXPECT_EQ(*activations, 1);
}

}  // namespace
