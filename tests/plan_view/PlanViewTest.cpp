// The plan view of a measurement on station arrays laid out by hand and the flight's readings and
// pairs in real tables: the worked site at 1280 x 960 pixels read by its pixels, extent, scale and
// size, bearings without a reach or past the zenith, the place kept from one opening to the next,
// keys, header and close box, and tables that cannot be read.
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/WindowTesting.h"
#include "core/KvrDmy.h"
#include "flights/FlightReadings.h"
#include "flights/MsrShw.h"
#include "stations/StationArrays.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace kvr;
using namespace kvr::uitest;
using kvr::wintest::HasColour;
using kvr::wintest::WhileModal;
namespace key = kvr::ui::key;

namespace {

constexpr ui::Color Black = 0x000000, White = 0xFFFFFF, LightGrey = 0xC0C0C0, Grey = 0x808080,
                    Yellow = 0x00FFFF, Red = 0x0000FF, Green = 0x00FF00;

struct Spot {
    double x, z;
};

// Walks from a to b (twips) pixel by pixel along the longer axis and tells for each step
// whether the pixel on the line, or one beside it, has the colour.
std::vector<bool> AlongLine(const QImage& img, QPointF a, QPointF b, ui::Color c) {
    const double ax = a.x() / 15, ay = a.y() / 15, bx = b.x() / 15, by = b.y() / 15;
    const bool alongX = std::abs(bx - ax) >= std::abs(by - ay);
    const int steps = int(std::max(std::abs(bx - ax), std::abs(by - ay)));
    std::vector<bool> out;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        const int x = int(std::lround(ax + t * (bx - ax))), y = int(std::lround(ay + t * (by - ay)));
        bool hit = false;
        for (int d = -1; d <= 1; ++d) {
            const int px = alongX ? x : x + d, py = alongX ? y + d : y;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
                hit = hit || ui::FromQRgb(img.pixel(px, py)) == c;
        }
        out.push_back(hit);
    }
    return out;
}

// The share of the middle of a line (its first and last tenth left out) that has the colour.
double Share(const std::vector<bool>& line) {
    const size_t from = line.size() / 10, to = line.size() - line.size() / 10;
    size_t n = 0;
    for (size_t s = from; s < to; ++s) n += line[s];
    return double(n) / double(to - from);
}

int CountColour(const QImage& img, ui::Color c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += ui::FromQRgb(img.pixel(x, y)) == c;
    return n;
}

// A column value, Null when there is none.
template <typename T>
db::Value OrNull(std::optional<T> v) {
    if (!v) return db::Value();
    return db::Value(*v);
}

class PlanView : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        db_.emplace();
        IdxCnt = 1;
        IdxFly = 2;
        LstCmpCtr.NbrRec = 2;
        LstCmpCtr.TxtRec[1] = QStringLiteral("007") + QChar(1) + QStringLiteral("Other") + QChar(2);
        LstCmpCtr.TxtRec[2] = QStringLiteral("042") + QChar(1) + QStringLiteral("Name") + QChar(2);
        LstCmpCtr.IdxSel = 2;
    }

    // The stations at the places (m), with their azimuths around the launch point, in degrees.
    static void Site(const std::vector<Spot>& s) {
        ResetStationArrays();
        LstStcCtr.NbrRec = int(s.size());
        for (size_t i = 1; i <= s.size(); ++i) {
            XxxStc[i] = s[i - 1].x;
            ZzzStc[i] = s[i - 1].z;
            double a = std::atan2(s[i - 1].x, s[i - 1].z);
            if (a < 0) a += 2 * std::atan2(0.0, -1.0);
            AzmStc[i] = a;
            HrzRct[i] = VtcRct[i] = 90;
        }
    }
    // The readings (degrees) of station i whose bearing climbs to height h above `at`.
    static std::pair<float, float> Aim(int i, Spot at, double h) {
        const double dx = at.x - XxxStc[size_t(i)], dz = at.z - ZzzStc[size_t(i)];
        double hrz = std::atan2(dx, dz) - Pi - AzmStc[size_t(i)];
        while (hrz < 0) hrz += PiTwo;
        while (hrz >= PiTwo) hrz -= PiTwo;
        const double vtc = std::atan(h / std::hypot(dx, dz));
        return {float(hrz * 90 / PiHalf), float(vtc * 90 / PiHalf)};
    }
    static void Reading(int i, std::optional<float> hrz, std::optional<float> vtc, int cmp = 42,
                        int fly = 2, int cnt = 1) {
        test::TempDatabase::insert(
            QStringLiteral("kvr_msr"),
            {{"cnt_index", cnt}, {"cmp_index", cmp}, {"fly_index", fly}, {"stc_index", i},
             {"hrz_angle", OrNull(hrz)}, {"vtc_angle", OrNull(vtc)}});
    }
    static void Pair(int l, int m, std::optional<int> hgh, int cmp = 42, int fly = 2,
                     int cnt = 1) {
        const std::optional<int> err = hgh ? std::optional<int>(1) : std::nullopt;
        test::TempDatabase::insert(
            QStringLiteral("kvr_clc"),
            {{"cnt_index", cnt}, {"cmp_index", cmp}, {"fly_index", fly}, {"st1_index", l},
             {"st2_index", m}, {"hgh", OrNull(hgh)}, {"hrz_err", OrNull(err)},
             {"vtc_err", OrNull(err)}, {"sts", QString::fromLatin1(hgh ? "OK" : "TL")}});
    }

    // Shows the plan view through its entry point and runs `inside` while it is up; closes it
    // afterwards. False when it did not open.
    bool WhileShown(const std::function<void()>& inside) {
        MsrShw& w = MSR_SHW();
        bool opened = false;
        std::function<void()> act = [&] {
            if (!w.IsShownModal()) {
                QTimer::singleShot(0, act);
                return;
            }
            opened = true;
            Settle();
            inside();
            if (w.IsLoaded()) w.Unload();
        };
        WhileModal(w, ShowMsrShw, act);
        return opened;
    }

    std::optional<test::TempDatabase> db_;
    test::Recorder recorder_;
};

// The worked site: four stations, each bearing climbing to its greatest pair height right above
// the computed point (40, 35). z spreads wider than x: 580 m over half the screen width.
TEST_F(PlanView, TheWorkedSiteAt1280x960) {
    ui::Host::Get().SetScreenSize(1280, 960);
    Site({{0, 320}, {210, 0}, {0, -260}, {-170, 0}});
    const Spot apogee{40, 35};
    // Greatest pair heights: station 1 and 3 300 m, station 2 280 m, station 4 260 m.
    Pair(1, 2, 250);
    Pair(1, 3, 300);
    Pair(1, 4, 200);
    Pair(2, 3, 280);
    Pair(2, 4, 260);
    Pair(3, 4, std::nullopt);
    const double H[] = {0, 300, 280, 300, 260};
    std::pair<float, float> readings[5];
    for (int i = 1; i <= 4; ++i) {
        readings[i] = Aim(i, apogee, H[i]);
        Reading(i, readings[i].first, readings[i].second);
    }
    // Rows of another flight, competitor and contest, a pair the wrong way round and one with a
    // station beyond the site have no say.
    Pair(1, 2, 900, 42, 1);
    Pair(1, 2, 900, 7, 2);
    Pair(1, 2, 900, 42, 2, 2);
    Pair(2, 1, 900);
    Pair(1, 5, 900);
    Reading(1, 10.0f, 80.0f, 42, 3);
    Reading(2, 10.0f, 80.0f, 7, 2);
    XxxFly = apogee.x;
    ZzzFly = apogee.z;
    HghFly = 300;

    const bool opened = WhileShown([&] {
        MsrShw& w = MSR_SHW();
        EXPECT_EQ(w.Caption(), QStringLiteral("KVR - MeasureShow"));
        EXPECT_DOUBLE_EQ(w.Scale(), 9600.0 / 580);
        EXPECT_EQ(w.ExtentX(), 380);
        EXPECT_EQ(w.ExtentZ(), 580);
        EXPECT_EQ(w.Left(), 3900);
        EXPECT_EQ(w.Top(), 3058);
        EXPECT_EQ(w.Width(), 11400);
        EXPECT_EQ(w.Height(), 8285);
        EXPECT_EQ(w.LaunchPoint(), QPointF(6197, 4359));
        EXPECT_EQ(w.Place(210, 0), QPointF(6197, 7835));
        EXPECT_EQ(w.Place(apogee.x, apogee.z), QPointF(5618, 5021));
        EXPECT_EQ(w.BackColor(), Grey);
        EXPECT_EQ(w.WinCtrPct().Left(), 11400 - 450);
        EXPECT_EQ(w.WinCtrPct().Top(), 210);
        EXPECT_EQ(w.WinCtrPct().Width(), 255);
        EXPECT_EQ(w.HdrImg().Left(), 240);
        EXPECT_EQ(w.HdrImg().Top(), 210);
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w.PairHeight(i), H[i]);
            EXPECT_TRUE(w.HasReach(i));
            EXPECT_NEAR(w.BearingEnd(i).x(), apogee.x, 1e-3);
            EXPECT_NEAR(w.BearingEnd(i).y(), apogee.z, 1e-3);
            // The stored readings of the flight are the current readings now.
            EXPECT_EQ(HrzAng[size_t(i)], readings[i].first);
            EXPECT_EQ(VtcAng[size_t(i)], readings[i].second);
        }

        const QImage img = w.PersistentImage();
        // Frame: light grey top and left, black bottom and right.
        EXPECT_EQ(PixelAt(img, 3000, 15), LightGrey);
        EXPECT_EQ(PixelAt(img, 15, 3000), LightGrey);
        EXPECT_EQ(PixelAt(img, 3000, 8285 - 30), Black);
        EXPECT_EQ(PixelAt(img, 11400 - 30, 3000), Black);

        // The launch point red in its white outline, on top of everything.
        EXPECT_EQ(PixelAt(img, 6197, 4359), Red);
        EXPECT_EQ(PixelAt(img, 6197 + 15, 4359 - 15), Red);
        EXPECT_EQ(PixelAt(img, 6197, 4359 - 45), White);
        EXPECT_EQ(PixelAt(img, 6197 + 45, 4359), White);
        // The stations black in their white outlines.
        for (Spot s : {Spot{0, 320}, Spot{210, 0}, Spot{0, -260}, Spot{-170, 0}}) {
            const QPointF p = w.Place(s.x, s.z);
            SCOPED_TRACE(::testing::Message() << p.x() << "," << p.y());
            EXPECT_EQ(PixelAt(img, p.x(), p.y()), Black);
            EXPECT_EQ(PixelAt(img, p.x() + 15, p.y() + 15), Black);
            EXPECT_EQ(PixelAt(img, p.x() + 45, p.y()), White);
            EXPECT_EQ(PixelAt(img, p.x(), p.y() + 45), White);
            // Its bearing in yellow dashes and dots up to the point above the apogee.
            const double lit = Share(AlongLine(img, p, QPointF(5618, 5021), Yellow));
            EXPECT_GT(lit, 0.4);
            EXPECT_LT(lit, 0.95);
        }
        // Station 2 (azimuth 90 degrees) has its number below, station 1 (0) to its left, black
        // on a light grey shadow.
        EXPECT_TRUE(HasColour(img, 6107, 7955, 6407, 8155, Black));
        EXPECT_TRUE(HasColour(img, 6122, 7970, 6422, 8170, LightGrey));
        EXPECT_TRUE(HasColour(img, 600, 4269, 840, 4469, Black));
        EXPECT_FALSE(HasColour(img, 6107, 7400, 6407, 7700, Black));

        // The cross at (5618, 5021): its four arms, a ring of 90 twips that is not filled, and
        // a red dotted line from the launch point.
        EXPECT_EQ(PixelAt(img, 5618, 5021 - 165), Green);
        EXPECT_EQ(PixelAt(img, 5618, 5021 + 180), Green);
        EXPECT_EQ(PixelAt(img, 5618 - 165, 5021), Green);
        EXPECT_EQ(PixelAt(img, 5618 + 180, 5021), Green);
        EXPECT_NE(PixelAt(img, 5618, 5021 + 225), Green);
        EXPECT_TRUE(HasColour(img, 5618 - 74, 5021 + 54, 5618 - 54, 5021 + 74, Green));
        EXPECT_EQ(PixelAt(img, 5618 - 30, 5021 + 30), Grey);
        const double red = Share(AlongLine(img, QPointF(6197, 4359), QPointF(5618, 5021), Red));
        EXPECT_GT(red, 0.2);
        EXPECT_LT(red, 0.8);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(recorder_.messages.isEmpty());
    EXPECT_FALSE(ObjRst);
    // Closed, it keeps its place for the next opening.
    EXPECT_EQ(LftMsrShw, 3900);
    EXPECT_EQ(TopMsrShw, 3058);
}

// Extent, scale and size on the screen of 1024 x 768 pixels (15360 x 11520 twips).
TEST_F(PlanView, ExtentScaleAndSize) {
    struct Case {
        const char* what;
        std::vector<Spot> site;
        Spot computed;
        double extX, extZ, scale, width, height;
    };
    const Case cases[] = {
        // x over half the screen height; the width held at 5100.
        {"wider along x", {{0, 100}, {300, 0}, {0, -100}, {-300, 0}}, {0, 0},
         600, 200, 5760.0 / 600, 5100, 7755},
        // z over half the screen width.
        {"wider along z", {{0, 300}, {100, 0}, {0, -300}, {-100, 0}}, {0, 0},
         200, 600, 7680.0 / 600, 9480, 4555},
        // All on the z axis: the x extent counts as 1 m; the height held at 4500.
        {"on one line", {{0, 300}, {0, -300}}, {0, 0}, 1, 600, 12.8, 9480, 4500},
        // All at the launch point: 1 m each way.
        {"at the launch point", {{0, 0}, {0, 0}}, {0, 0}, 1, 1, 5760, 7560, 7755},
        // The computed point widens the plan; whole metres.
        {"computed point outside", {{0, 100}, {0, -100}}, {-200.4, 99.6}, 200, 200, 28.8,
         7560, 7755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site(c.site);
        XxxFly = c.computed.x;
        ZzzFly = c.computed.z;
        HghFly = 100;
        LftMsrShw = TopMsrShw = 0;
        EXPECT_TRUE(WhileShown([&] {
            MsrShw& w = MSR_SHW();
            EXPECT_EQ(w.ExtentX(), c.extX);
            EXPECT_EQ(w.ExtentZ(), c.extZ);
            EXPECT_DOUBLE_EQ(w.Scale(), c.scale);
            EXPECT_EQ(w.Width(), c.width);
            EXPECT_EQ(w.Height(), c.height);
            // Centred.
            EXPECT_EQ(w.Left(), std::nearbyint((15360 - c.width) / 2));
            EXPECT_EQ(w.Top(), std::nearbyint((11520 - c.height) / 2));
            const QImage img = w.PersistentImage();
            const QPointF L = w.LaunchPoint();
            EXPECT_EQ(PixelAt(img, L.x(), L.y()), Red);
            // No pair height: no bearing line.
            EXPECT_EQ(CountColour(img, Yellow), 0);
        }));
    }
}

// A bearing past the zenith points to the far side; a flat one (a vertical reading of 0 or of
// two right angles) has no reach and neither a line nor a say in the extent; a track-lost
// station is drawn with its number and without a line.
TEST_F(PlanView, BearingsPastTheZenithFlatOrWithoutHeight) {
    Site({{0, 100}, {100, 0}, {0, -100}, {-100, 0}});
    // Station 1 looks at the launch point (0) but past the zenith (135 degrees): at 50 m up it
    // reaches 50 m beyond itself, away from the launch point.
    Reading(1, 0.0f, 135.0f);
    Reading(2, 30.0f, 180.0f);
    Reading(3, 30.0f, 40.0f);
    Reading(4, 30.0f, std::nullopt);
    Pair(1, 2, 50);
    Pair(2, 4, 80);
    Pair(1, 3, std::nullopt);
    Pair(2, 3, std::nullopt);
    Pair(3, 4, std::nullopt);
    XxxFly = ZzzFly = HghFly = 0;
    EXPECT_TRUE(WhileShown([&] {
        MsrShw& w = MSR_SHW();
        EXPECT_TRUE(w.HasReach(1));
        EXPECT_NEAR(w.BearingEnd(1).x(), 0, 1e-9);
        EXPECT_NEAR(w.BearingEnd(1).y(), 150, 1e-9);
        EXPECT_EQ(w.PairHeight(2), 80);
        EXPECT_EQ(w.PairHeight(4), 80);
        EXPECT_FALSE(w.HasReach(2));
        EXPECT_FALSE(w.HasReach(4));
        EXPECT_EQ(w.PairHeight(3), 0);
        EXPECT_FALSE(w.HasReach(3));
        // z from -100 to 150, x from -100 to 100.
        EXPECT_EQ(w.ExtentZ(), 250);
        EXPECT_EQ(w.ExtentX(), 200);
        EXPECT_DOUBLE_EQ(w.Scale(), 7680.0 / 250);

        const QImage img = w.PersistentImage();
        const QPointF a = w.Place(0, 100), b = w.Place(0, 150);
        EXPECT_LT(b.x(), a.x());  // outward: to the left
        const double lit = Share(AlongLine(img, a, b, Yellow));
        EXPECT_GT(lit, 0.4);
        EXPECT_LT(lit, 0.95);
        // Yellow nowhere else.
        int elsewhere = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (ui::FromQRgb(img.pixel(x, y)) == Yellow &&
                    !QRectF(b.x() - 60, a.y() - 60, a.x() - b.x() + 120, 120)
                         .contains(x * 15.0, y * 15.0))
                    ++elsewhere;
        EXPECT_EQ(elsewhere, 0);
        // Station 3 (azimuth 180 degrees) with its number to its right.
        const QPointF s3 = w.Place(0, -100);
        EXPECT_EQ(PixelAt(img, s3.x(), s3.y()), Black);
        EXPECT_TRUE(HasColour(img, s3.x() + 120, s3.y() - 90, s3.x() + 420, s3.y() + 110, Black));
    }));
}

// Opened, moved and closed, it comes back at the moved place for the next flight, with the size
// of that flight; the first opening of a run is centred.
TEST_F(PlanView, ThePlaceIsKeptFromOneOpeningToTheNext) {
    Site({{0, 300}, {100, 0}, {0, -300}, {-100, 0}});
    XxxFly = ZzzFly = 0;
    HghFly = 100;
    EXPECT_EQ(LftMsrShw, 0);
    double left = 0, top = 0;
    WhileShown([&] {
        MsrShw& w = MSR_SHW();
        EXPECT_EQ(w.Left(), (15360 - 9480) / 2);
        EXPECT_EQ(w.Top(), std::nearbyint((11520 - 4555) / 2.0));
        Key(w, key::Right, ui::kAltMask);
        Key(w, key::Up, ui::kAltMask | ui::kShiftMask);
        Settle();
        left = w.Left();
        top = w.Top();
        Key(w, key::Escape);
        Settle();
    });
    EXPECT_EQ(left, (15360 - 9480) / 2 + 60);
    EXPECT_EQ(top, std::nearbyint((11520 - 4555) / 2.0) - 240);
    EXPECT_EQ(LftMsrShw, left);
    EXPECT_EQ(TopMsrShw, top);

    // Flight 3 with its computed point 400 m out along x.
    IdxFly = 3;
    XxxFly = 400;
    WhileShown([&] {
        MsrShw& w = MSR_SHW();
        EXPECT_EQ(w.Left(), left);
        EXPECT_EQ(w.Top(), top);
        EXPECT_EQ(w.ExtentX(), 500);
        EXPECT_EQ(w.Width(), 1800 + std::nearbyint(7680.0 / 600 * 600));
        EXPECT_EQ(w.Height(), std::nearbyint(1995 + 7680.0 / 600 * 500));
    });
}

TEST_F(PlanView, PlainKeysCloseAltKeysMoveTheRestDoNothing) {
    constexpr int Alt = ui::kAltMask, Shift = ui::kShiftMask, Ctrl = ui::kCtrlMask;
    struct Case {
        std::vector<std::pair<int, int>> keys;  // key code, shift
        bool closes;
        double dx, dy;  // how far it moved when it stays open
    };
    const Case cases[] = {
        {{{key::Escape, 0}}, true, 0, 0},
        {{{key::Return, 0}}, true, 0, 0},
        {{{key::A + 'q' - 'a', 0}}, true, 0, 0},
        {{{key::F4, 0}}, true, 0, 0},
        {{{key::Space, 0}}, true, 0, 0},
        {{{key::F4, Alt}}, true, 0, 0},
        {{{key::F4, Alt | Shift}}, true, 0, 0},
        {{{key::Left, Alt}}, false, -60, 0},
        {{{key::Down, Alt}, {key::Right, Alt}}, false, 60, 60},
        {{{key::Up, Alt | Shift}}, false, 0, -240},
        {{{key::A, Alt}, {key::Home, Alt | Shift}, {key::Alt, Alt}}, false, 0, 0},
        {{{key::Shift, Shift}, {key::A, Shift}, {key::Escape, Shift}}, false, 0, 0},
        {{{key::Control, Ctrl}, {'Q', Ctrl}, {key::F4, Ctrl}}, false, 0, 0},
        {{{key::Left, Alt | Ctrl}, {key::F4, Alt | Ctrl}, {key::F4, Alt | Ctrl | Shift}}, false,
         0, 0},
    };
    Site({{0, 300}, {100, 0}, {0, -300}, {-100, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys[0].first << "/" << c.keys[0].second);
        LftMsrShw = TopMsrShw = 0;
        bool open = true;
        double left0 = 0, top0 = 0, left = 0, top = 0;
        WhileShown([&] {
            MsrShw& w = MSR_SHW();
            left0 = w.Left();
            top0 = w.Top();
            for (auto [k, s] : c.keys) {
                if (!w.IsLoaded()) break;
                Key(w, k, s);
                Settle();
            }
            open = w.IsLoaded();
            left = w.Left();
            top = w.Top();
        });
        EXPECT_EQ(open, !c.closes);
        if (!c.closes) {
            EXPECT_EQ(left - left0, c.dx);
            EXPECT_EQ(top - top0, c.dy);
        }
    }
}

TEST_F(PlanView, HeaderDragsAndTheCloseBoxCloses) {
    Site({{0, 300}, {100, 0}, {0, -300}, {-100, 0}});
    bool openAfterRelease = true;
    double left = 0, top = 0;
    WhileShown([&] {
        MsrShw& w = MSR_SHW();
        const double l0 = w.Left(), t0 = w.Top();
        // The grey cover another window left shows is hidden by the press.
        KVR_DMY().Move(0, 0, 1500, 1500);
        KVR_DMY().Show();
        QWidget* hdr = w.HdrImg().Widget();
        Press(hdr, 300, 300);
        Settle();
        EXPECT_FALSE(KVR_DMY().Visible());
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::SizeAll);
        Move(hdr, 600, 450, ui::kLeftButton);
        Settle();
        EXPECT_EQ(w.Left(), l0 + 300);
        EXPECT_EQ(w.Top(), t0 + 150);
        Release(hdr, 600, 450);
        Settle();
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::Custom);
        // The right button shows the arrows too, but does not drag.
        KVR_DMY().Show();
        Press(hdr, 300, 300, ui::kRightButton);
        Settle();
        EXPECT_FALSE(KVR_DMY().Visible());
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::SizeAll);
        Move(hdr, 900, 900, ui::kRightButton);
        Release(hdr, 900, 900, ui::kRightButton);
        Settle();
        EXPECT_EQ(w.Left(), l0 + 300);
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::Custom);

        // The close box: lit under the pointer, normal again over the window, pressed on button
        // down, closing on button up.
        QWidget* box = w.WinCtrImg().Widget();
        Move(box, 90, 90);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Top(), -240);
        Move(w.Widget(), 3000, 3000);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Top(), 0);
        Move(box, 90, 90);
        Press(box, 90, 90);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Left(), -255);
        EXPECT_EQ(w.WinCtrImg().Top(), -240);
        left = w.Left();
        top = w.Top();
        Release(w.WinCtrImg().Widget(), 345, 330);
        Settle();
        openAfterRelease = w.IsLoaded();
    });
    EXPECT_FALSE(openAfterRelease);
    EXPECT_EQ(LftMsrShw, left);
    EXPECT_EQ(TopMsrShw, top);
}

// Readings or pairs that cannot be read: the database's report once, nothing opens, the current
// readings stay as they were.
TEST_F(PlanView, TablesThatCannotBeReadOpenNothing) {
    Site({{0, 300}, {100, 0}});
    Reading(1, 10.0f, 40.0f);
    Pair(1, 2, 100);
    for (const char* table : {"KVR_CLC.DBF", "KVR_MSR.DBF"}) {
        SCOPED_TRACE(table);
        QFile f(db_->path() + QStringLiteral("/") + QLatin1String(table));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
        f.close();
        recorder_.messages.clear();
        HrzAng[1] = 12.5f;
        VtcAng[1] = 33.0f;
        EXPECT_FALSE(WhileShown([] {}));
        EXPECT_EQ(recorder_.messages.size(), 1);
        EXPECT_FALSE(MSR_SHW().IsLoaded());
        EXPECT_FALSE(ObjRst);
        EXPECT_EQ(HrzAng[1], 12.5f);
        EXPECT_EQ(VtcAng[1], 33.0f);
    }
    // No database at all.
    ObjDbs.reset();
    recorder_.messages.clear();
    EXPECT_FALSE(WhileShown([] {}));
    EXPECT_EQ(recorder_.messages.size(), 1);
}

}  // namespace
