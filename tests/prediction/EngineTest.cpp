// The engine panel's fields and keys and the check of the engine data, driven directly (the
// diagrams that open the panel come later).
#include "AscTesting.h"

#include <gtest/gtest.h>

// Drives the engine panel without a diagram behind it, then the check that decides whether an
// engine record may be stored. A typed text goes into the shared text box, AscSetEngValue turns it
// into a value in f->eng and a caption in EngValLbl, and the key tests move IdxVal between the
// fields. The check works on f->eng alone and answers with a field number, 0 for a sound record,
// plus the message text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

// The controls are shown by hand because no diagram has been opened. The text box takes the focus
// last, after the field is chosen, since the key tests expect their keys to arrive there.
std::unique_ptr<ASCENTS> OpenPanel() {
    auto f = StartWindow();
    f->DiaPct.SetVisible(true);
    f->EngValTxt.SetVisible(true);
    f->EngValShp.SetVisible(true);
    f->GoToEngineField(1);
    f->EngValTxt.SetFocus();
    return f;
}

}  // namespace

TEST(AscEnginePanel, FieldsTakeAbsoluteNumbersAndShowThemWithTheirUnits) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OpenPanel();
    struct Case {
        int field;
        const char* typed;
        const char* shown;
    };
    // Comma and point both count as the decimal sign, a minus is dropped, and text without a
    // number gives 0. Field 3 is text: it loses its outer blanks but keeps the inner one. The
    // largest Single is about 3.4E38, so 1E39 falls back to 0.
    const Case cases[] = {
        {4, "12,5", "12,5 Ns"}, {6, "-3", "3 g"}, {6, "abc", "0 g"}, {1, "0,5 N", "0,5 N"},
        {5, ".25", "0,25 s"},   {3, "  C6 3 ", "C6 3"}, {8, "1E3", "1000 g"},
        {7, "1E39", "0 g"},  // beyond a Single
    };
    for (const Case& c : cases) {
        f->GoToEngineField(c.field);
        f->EngValTxt.SetText(QString::fromUtf8(c.typed));
        f->AscSetEngValue(c.field);
        EXPECT_EQ(f->EngValLbl[c.field].Caption(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // The rows ran on one panel, so each value here is the last one entered for its field: field 6
    // took 3 first and then 0 from "abc".
    EXPECT_EQ(f->eng.NomImp, 12.5f);
    EXPECT_EQ(f->eng.EngWgt, 0.0f);
    EXPECT_EQ(f->eng.PrpWgt, 0.0f);
    EXPECT_EQ(f->eng.SclPwr, 0.5);
    EXPECT_EQ(f->eng.EngTyp, QStringLiteral("C6 3"));
    f->AscSetEngValue(9);  // no such field: nothing
    // Tab goes round 8 -> 1, Shift+Tab 1 -> 8; a blank types only into the name.
    f->GoToEngineField(8);
    Key(*f, ui::key::Tab);
    EXPECT_EQ(f->IdxVal, 1);
    Key(*f, ui::key::Tab, ui::kShiftMask);
    EXPECT_EQ(f->IdxVal, 8);
    // After the blank the box is empty, digits included, whereas field 3 below keeps "A 1" whole.
    Type(*f, QStringLiteral("12 "));
    EXPECT_EQ(f->EngValTxt.Text(), QString());
    f->GoToEngineField(3);
    f->EngValTxt.SetText(QString());
    Type(*f, QStringLiteral("A 1"));
    EXPECT_EQ(f->EngValTxt.Text(), QStringLiteral("A 1"));
    Key(*f, ui::key::Escape);
    EXPECT_FALSE(f->DiaPct.Visible());
    EXPECT_TRUE(f->CtrImg[1].Visible());
    EXPECT_FALSE(f->CtrImg[13].Visible());
}

TEST(AscEnginePanel, TheCheckNamesTheFirstFieldToCorrect) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OpenPanel();
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get the record by
        // reference.
        void (*change)(AscEngine&);
        int field;
        const char* text;
    };
    // Each change spoils the sound record in one place. A zero is reported as missing before any
    // range or sum is tested: without a net weight, 12 + 8 also exceeds 0, yet the "Missing value"
    // text wins. In the sound record 12 + 8 just equals the net weight of 20, which passes; 12 + 9
    // = 21 does not, and points to field 6.
    const Case cases[] = {
        {"sound", [](AscEngine&) {}, 0, ""},
        {"no thrust end", [](AscEngine& e) { e.SclPwr = 0; }, 1, "Missing value for the end of the ThrustCo-ordinate."},
        {"thrust end 0,5", [](AscEngine& e) { e.SclPwr = 0.5; }, 1,
         "Value for the end of the ThrustCo-ordinate must be at least 1 Newton."},
        {"no time end", [](AscEngine& e) { e.SclTim = 0; }, 2, "Missing value for the end of the TimeCo-ordinate.."},
        {"time end .5", [](AscEngine& e) { e.SclTim = 0.5; }, 2,
         "Value for the end of the TimeCo-ordinate must be at least 1 Newton 1 second."},
        {"no name", [](AscEngine& e) { e.EngTyp.clear(); }, 3, "Name of the EngineType must be unique."},
        {"no impulse", [](AscEngine& e) { e.NomImp = 0; }, 4, "Missing value for the nominal impulse."},
        {"no net weight", [](AscEngine& e) { e.EngWgt = 0; }, 6,
         "Missing value for the NetWeight. The NetWeight ist the total weight of the complete engine."},
        {"no fuel", [](AscEngine& e) { e.PrpWgt = 0; }, 7, "Missing value for the weight of the engine."},
        {"no empty weight", [](AscEngine& e) { e.EmtWgt = 0; }, 8,
         "Missing value for the empty weight of the engine. The empty weight is the weight of the "
         "completely burning out engine in gram."},
        {"20 < 12 + 9", [](AscEngine& e) { e.EmtWgt = 9; }, 6,
         "Values for the empty weight and the weight of the fuel exceed in summary the value of the "
         "NetWeight of the engine."},
        {"no delay is allowed", [](AscEngine& e) { e.TimDly = 0; }, 0, ""},
    };
    for (const Case& c : cases) {
        AscEngine& e = f->eng;
        // Starting from an empty record keeps the change of one case out of the next.
        e = AscEngine{};
        e.SclPwr = 10;
        e.SclTim = 2;
        e.EngTyp = QStringLiteral("C6-3");
        e.NomImp = 10;
        e.TimDly = 3;
        e.EngWgt = 20;
        e.PrpWgt = 12;
        e.EmtWgt = 8;
        c.change(e);
        QString msg;
        EXPECT_EQ(f->AscVerEngData(msg), c.field) << c.what;
        EXPECT_EQ(msg, c.field == 0 ? QString() : QStringLiteral("- Drawing could not scanned -¤") + QString::fromUtf8(c.text))
            << c.what;
    }
    // The last case passes the check, so the red colour asserted here was left by an earlier
    // refusal.
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x0000FF);
    EXPECT_EQ(f->MsgTmr.Interval(), 0);
}
