// View Flight: the nine flight-view globals filled from the flight's kvr_fly row (a Null column
// keeps its global) with the camera's fall-backs, seen by a recording flight view; the messages
// of a flight without altitude or row; a table that cannot be read; F4, the icon and Ctrl+Enter
// over it; the hot spots.
#include "CalcFixture.h"

using namespace kvr;
using namespace kvr::clctest;

namespace {

struct Camera {
    double xo, yo, zo;
    int32_t wdt, lft, top;
    double x, z, h;
    bool operator==(const Camera&) const = default;
};
Camera CameraNow() {
    return {XxxObsFly, YyyObsFly, ZzzObsFly, WdtFocFly, LftSccFly, TopSccFly,
            XxxFly,    ZzzFly,    HghFly};
}
void SetCamera(const Camera& c) {
    XxxObsFly = c.xo;
    YyyObsFly = c.yo;
    ZzzObsFly = c.zo;
    WdtFocFly = c.wdt;
    LftSccFly = c.lft;
    TopSccFly = c.top;
    XxxFly = c.x;
    ZzzFly = c.z;
    HghFly = c.h;
}
void PrintTo(const Camera& c, std::ostream* os) {
    *os << "obs (" << c.xo << ", " << c.yo << ", " << c.zo << ") foc " << c.wdt << " scc ("
        << c.lft << ", " << c.top << ") point (" << c.x << ", " << c.z << ", " << c.h << ")";
}

class CalcView : public CalcWindow {
protected:
    void SetUp() override {
        CalcWindow::SetUp();
        Stations(4);
        ResultsCalls().flightView = [this] {
            seen_.push_back(CameraNow());
            // The icon is lit while the view opens.
            lit_.push_back(w().icons.WrkCtrImg[40].Top() == -300);
        };
    }
    std::vector<Camera> seen_;
    std::vector<bool> lit_;
};

TEST_F(CalcView, TheFlightViewFindsItsGlobals) {
    const Camera before{2000, 900, 1800, 20000, 8000, 6000, 1, 2, 3};
    const struct {
        const char* what;
        Columns camera;
        Camera seen;
    } cases[] = {
        {"no saved camera", {}, {2000, 900, 1800, 20000, 8000, 6000, 12, -7, 400}},
        {"a saved camera",
         {{"xxx_obs", 2500}, {"zzz_obs", -1800}, {"yyy_obs", 700}, {"wdt_foc", 0.75f},
          {"lft_scc", 0.5f}, {"top_scc", 0.25f}},
         {2500, 700, -1800, 11520, 7680, 2880, 12, -7, 400}},
        {"an observer too near and zeros",
         {{"xxx_obs", 1000}, {"zzz_obs", 500}, {"yyy_obs", 300}, {"wdt_foc", 0.0f},
          {"lft_scc", 0.0f}, {"top_scc", 0.0f}},
         {1500, 1077, 1400, 23040, 9216, 6912, 12, -7, 400}},
    };
    int start = 0;
    for (const auto& c : cases) {
        Competitor(++start);
        StoredFlight(start, 1, "OK", 400, {}, c.camera);
    }
    Open();
    start = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (++start > 1) Press(ui::key::PageDown);
        SetCamera(before);
        seen_.clear();
        Press(ui::key::F4);
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0], c.seen);
        EXPECT_TRUE(lit_.back());
        EXPECT_EQ(w().icons.WrkCtrImg[40].Top(), 0);
        EXPECT_FALSE(ObjRst);
    }
    // The icon opens it too.
    Move(w().icons.WrkCtrImg[40].Widget(), 60, 60);
    Down(w().icons.WrkCtrImg[40]);
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_TRUE(rec_.messages.isEmpty());
}

TEST_F(CalcView, WithoutAltitudeOrRowNothingOpens) {
    Competitor(1);
    StoredFlight(1, 1, "DQ", 0);
    StoredFlight(1, 2, "NC", 0);
    StoredFlight(1, 3, "OK", 350);
    Open();
    // The row of flight 3 went after the list was loaded.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_fly SET cnt_index = 0 WHERE fly_index = 3"));
    for (const char* lang : {"ENG", "GER"}) {
        LngKvr = QString::fromLatin1(lang);
        for (int f : {1, 2, 3}) {
            Press('0' + f);
            Press(ui::key::F4);
        }
    }
    EXPECT_EQ(rec_.messages,
              QStringList({"- Flight was disqualified -", "- No AltitudeData -",
                           "- No FlightData -", "- Der Flug wurde disqualifiziert -",
                           "- Es gibt keine HöhenWerte für diesen Flug -",
                           "- Keine FlugDaten im Speicher -"}));
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(w().icons.WrkCtrImg[40].Top(), 0);
}

TEST_F(CalcView, AFlightTableThatCannotBeReadOpensNothing) {
    Competitor(1);
    StoredFlight(1, 1, "OK", 350);
    Open();
    const Camera before = CameraNow();
    Damage("KVR_FLY.DBF");
    Press(ui::key::F4);
    EXPECT_EQ(rec_.messages.size(), 1);
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(CameraNow(), before);
    EXPECT_FALSE(ObjRst);
    EXPECT_TRUE(w().IsLoaded());
}

TEST_F(CalcView, HotSpotsAndCtrlEnter) {
    Competitor(1);
    StoredFlight(1, 1, "OK", 350);
    Open();
    w().SetFocus();
    Settle();
    const double strip = w().icons.WrkCtrPct.Left();
    // From nowhere to the view icon, the info icon, the close box and round again.
    const struct {
        int code;
        double x, y;
    } cycle[] = {{240, strip + 150, 450},
                 {248, strip + 870 + 150, 450},
                 {300, double(w().WinCtrPct().Left()) + 90, 270},
                 {240, strip + 150, 450}};
    for (const auto& c : cycle) {
        Press(ui::key::Tab, ui::kCtrlMask);
        EXPECT_EQ(w().IdxHov, c.code);
        const QPoint at = ui::GetCursorPos();
        EXPECT_EQ(at, QPoint(int(std::lround((w().Left() + c.x) / 15)),
                             int(std::lround((w().Top() + c.y) / 15))));
    }
    Press(ui::key::Return, ui::kCtrlMask);
    EXPECT_EQ(seen_.size(), 1u);
    // On the close box Ctrl+Enter closes the window.
    Press(ui::key::Tab, ui::kCtrlMask);
    Press(ui::key::Tab, ui::kCtrlMask);
    ASSERT_EQ(w().IdxHov, 300);
    Press(ui::key::Return, ui::kCtrlMask);
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(OpnWrk.mid(3, 1), QStringLiteral(" "));
}

}  // namespace
