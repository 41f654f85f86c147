// The window ASCENTS: start-up with its directories, icons and info line, demo mode, the
// screen-size message, the message panel's layout, loading models with damaged files, the
// fields of the model panel, and a launch drawn dot by dot.
#include "AscTesting.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Host.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

constexpr ui::Color kYellow = 0x00FFFF, kCyan = 0xFFFF00, kRed = 0x0000FF;

void PickFirstRow(ASCENTS& f, const QString& file) {
    f.TxtRow = {QString(), QStringLiteral("x\ty") + QChar(20) + file};
    f.SelRow = 1;
}

}  // namespace

TEST(AscStartUp, MakesItsDirectoriesAndShowsFourIconsAndTheWelcome) {
    wintest::FreshScreen();
    test::ProgramHome home{QStringList{QStringLiteral("ASC_PR.EXE")}};
    auto f = StartWindow();
    for (const char* d : {"MODELS", "ENGINES", "DIAGS"}) EXPECT_TRUE(QDir(home.file(QLatin1String(d))).exists()) << d;
    EXPECT_EQ(f->Width(), wintest::ScreenW);
    for (int n : {1, 2, 11, 12}) EXPECT_TRUE(f->CtrImg[n].Visible()) << n;
    for (int n : {3, 4, 13, 14, 15, 20}) EXPECT_FALSE(f->CtrImg[n].Visible()) << n;
    // Icons 900 above the bottom; 20 at the right edge; 4650 + 9 x 825 exceeds 15360 - 3900,
    // so the gaps are 300 (1.5 g before 15 and 4).
    EXPECT_EQ(f->CtrImg[20].Left() + f->CtrImg[20].Width(), wintest::ScreenW);
    EXPECT_EQ(f->CtrImg[15].Left() + f->CtrImg[15].Width(), f->CtrImg[20].Left() - 450);
    EXPECT_EQ(f->CtrImg[14].Left() + f->CtrImg[14].Width(), f->CtrImg[15].Left() - 300);
    EXPECT_EQ(f->CtrImg[4].Left() + f->CtrImg[4].Width(), f->CtrImg[11].Left() - 450);
    EXPECT_EQ(f->CtrImg[1].Left() + f->CtrImg[1].Width(), f->CtrImg[2].Left() - 300);
    EXPECT_EQ(f->CtrImg[1].Top(), wintest::ScreenH - 900);
    EXPECT_EQ(f->HdrImg.Left() + f->HdrImg.Width(), wintest::ScreenW - 600);
    EXPECT_EQ(f->IdxInf, 0);
    // The welcome in cyan on the info line.
    EXPECT_TRUE(wintest::HasColour(f->InfPnlPct.PersistentImage(), 0, 0, 6000, 250, kCyan));
    // A hover over icon 14's place shows nothing while it is hidden; over icon 11 its text.
    Move(f->CtrImg[11].Widget(), 100, 100);
    EXPECT_EQ(f->IdxInf, 1100);
    Move(f->HdrImg.Widget(), 100, 100);
    EXPECT_EQ(f->IdxInf, 1);  // the title line stays while the pointer is on the window
    Move(f->Widget(), 6000, 6000);
    EXPECT_EQ(f->IdxInf, 1);
}

TEST(AscStartUp, AWideScreenHasTheWideGaps) {
    wintest::FreshScreen();
    ui::Host::Get().SetScreenSize(1280, 1024);
    test::ProgramHome home{QStringList{QStringLiteral("ASC_PR.EXE")}};
    auto f = StartWindow();
    EXPECT_EQ(f->CtrImg[14].Left() + f->CtrImg[14].Width(), f->CtrImg[15].Left() - 450);
    EXPECT_EQ(f->CtrImg[15].Left() + f->CtrImg[15].Width(), f->CtrImg[20].Left() - 675);
}

TEST(AscStartUp, ASmallScreenIsToldAndTheProgramGoesOn) {
    wintest::FreshScreen();
    ui::Host::Get().SetScreenSize(800, 600);
    test::ProgramHome home{QStringList{QStringLiteral("ASC_PR.EXE")}};
    auto f = std::make_unique<ASCENTS>();
    MessageAnswers answers(*f);
    f->Load();
    f->AscLodForm();
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("- Die ScreenResolution is too small for this Program -¤")});
    EXPECT_EQ(f->CtrImg[1].Top(), 9000 - 900);
}

TEST(AscStartUp, DemoModeFliesTheFirstModelAtOnce) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("MODELS/DEMO.bmp"), "");
    h.put(QStringLiteral("MODELS/MDL00001.DAT"), OneStageModel("Zulu", "T5-2"));
    h.put(QStringLiteral("MODELS/MDL00002.DAT"), OneStageModel("Alpha", "T5-2"));
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine());
    test::SteppingClock(0.05);
    auto f = StartWindow();
    EXPECT_EQ(f->mdl.MdlNam, QStringLiteral("Alpha"));  // the first in the list's order
    EXPECT_EQ(f->mdl.HghEjc, 129);
    for (int n : {1, 2, 11, 12, 13, 14, 15, 20}) EXPECT_TRUE(f->CtrImg[n].Visible()) << n;
    EXPECT_FALSE(f->LstPct.Visible());

    // Without a model file demo mode is a normal start.
    wintest::FreshScreen();
    AscHome empty;
    empty.put(QStringLiteral("MODELS/DEMO.bmp"), "");
    auto g = StartWindow();
    EXPECT_FALSE(g->AscPct.Visible());
    EXPECT_EQ(g->IdxInf, 0);
}

TEST(AscMessage, LinesCentredBlankLinesKeptLongWordsCutAndThePanelOnScreen) {
    wintest::FreshScreen();
    test::ProgramHome home{QStringList{QStringLiteral("ASC_PR.EXE")}};
    auto f = StartWindow();
    QString t = QStringLiteral("¤ ¤");
    f->AscShwMassage(1200, 3000, t);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(f->MsgPct.Height(), 300 + 600);
    QString two = QStringLiteral("- Model can not launch -¤How to fly this car without an engine ?!¤ ¤");
    f->AscShwMassage(1200, 3000, two);
    EXPECT_EQ(f->MsgPct.Height(), 3 * 300 + 600);
    EXPECT_EQ(f->MsgPct.Left(), 1200);
    // A word wider than 0.6 of the screen is cut where it fits; over 22 lines are dropped; the
    // panel stays on the screen.
    QString longWord = QString(200, QLatin1Char('W'));
    f->AscShwMassage(14000, 10000, longWord);
    EXPECT_LE(f->MsgPct.Width(), RoundHalfEven(0.6 * wintest::ScreenW) + 600);
    EXPECT_GE(f->MsgPct.Height(), 2 * 300 + 600);
    EXPECT_LE(f->MsgPct.Left() + f->MsgPct.Width(), wintest::ScreenW);
    EXPECT_LE(f->MsgPct.Top() + f->MsgPct.Height(), wintest::ScreenH);
    QString many;
    for (int i = 0; i < 30; ++i) many += QStringLiteral("line¤");
    f->AscShwMassage(0, 0, many);
    EXPECT_EQ(f->MsgPct.Height(), 22 * 300 + 600);
    // The empty text has its own words; a key on the panel hides it.
    QString none;
    f->MsgTmr.SetInterval(0);
    f->AscShwMassage(600, 600, none);
    EXPECT_TRUE(f->MsgTxt.startsWith(QStringLiteral("Absolut total unvorhersehbarer Fehler")));
    EXPECT_TRUE(wintest::HasColour(f->MsgPct.PersistentImage(), 0, 0, f->MsgPct.Width(), 700, kYellow));
    Key(*f, ui::key::Escape);
    EXPECT_FALSE(f->MsgPct.Visible());
}

TEST(AscModels, LoadingMendsDamagedFilesAndFindsTheEngines) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine());
    h.put(QStringLiteral("MODELS/MDL00001.DAT"),
          "[ASCENTS-MODELS]\r\nMDL_NAM = Bad\x01Name\r\nPCT_FNM = ../x\r\nNBR_STG = 7\r\n\r\n"
          "WGT_ST1 = 40 g\r\nENG_ST1 = T5-2\r\nWGT_ST2 = 5 g\r\nENG_ST2 = t5-2\r\nENG_ST3 = T5-2\r\n");
    QFile::copy(h.file(QStringLiteral("ENGINES/ENG00001.DAT")), h.file(QStringLiteral("x.BMP")));
    auto f = StartWindow();
    PickFirstRow(*f, QStringLiteral("MDL00001.DAT"));
    f->AscLodModels();
    EXPECT_EQ(f->mdl.stg.NbrStg, 3);
    EXPECT_EQ(f->mdl.PctFnm, QStringLiteral("SYMBOL"));  // a name reaching outside MODELS
    EXPECT_EQ(f->AscValLbl[1].Caption(), QStringLiteral("Bad Name"));
    EXPECT_EQ(f->mdl.stg.EngStg[1], QStringLiteral("T5-2"));
    EXPECT_EQ(f->mdl.stg.TimDlyStg[1], 2.0f);
    EXPECT_EQ(f->mdl.stg.EngStg[2], QString());  // names compare exactly
    EXPECT_EQ(f->AscValLbl[6].Caption(), QStringLiteral("40 g"));
    EXPECT_EQ(f->AscPct.Height(), 5310 + 300);
    EXPECT_TRUE(f->AscStgLbl[3].Visible());
    EXPECT_TRUE(f->AscPct.Visible());
    EXPECT_EQ(f->IdxVal, 1);
    EXPECT_TRUE(f->AscValTxt.HasFocus());

    // An unreadable file: a red message and the model stays.
    MessageAnswers answers(*f);
    PickFirstRow(*f, QStringLiteral("MDL00009.DAT"));
    f->AscLodModels();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- The Model file could not be read -¤ ¤"));
    EXPECT_EQ(f->mdl.stg.NbrStg, 3);
}

TEST(AscModels, TypedFieldsTakeDefaultsAbsoluteValuesAndTabGoesRound) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine());
    auto f = StartWindow();
    f->AscLodNewModel();
    EXPECT_EQ(f->AscValLbl[4].Caption(), QStringLiteral("- - "));
    struct Case {
        int field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {6, "0", "8 g"}, {6, "-7,5", "7,5 g"}, {7, "0,004", "0,004"}, {7, "", "0,06"},
        {4, "-3", "- - "}, {4, "312 m", "312 m"}, {4, "9999999999", "- - "}, {3, "7", "3"},
        {12, "0", "0,01 s"}, {11, "NONE", ""}, {8, "T5-2", "T5-2"},
    };
    for (const Case& c : cases) {
        f->GoToModelField(c.field);
        f->AscValTxt.SetText(QString::fromUtf8(c.typed));
        f->AscSetMdlValue(c.field);
        EXPECT_EQ(f->AscValLbl[c.field].Caption(), QString::fromUtf8(c.shown)) << c.field << " " << c.typed;
    }
    EXPECT_EQ(f->mdl.stg.WgtStg[1], 7.5f);
    EXPECT_EQ(f->mdl.stg.DiaImpStg[1], 2.5f);
    EXPECT_EQ(f->AscValLbl[5].Caption(), QStringLiteral("- - "));
    // Tab from the last field of a one-stage model goes to field 1; field 5 is skipped.
    f->GoToModelField(3);
    f->AscValTxt.SetText(QStringLiteral("1"));
    f->AscValTxt.SetFocus();
    Key(*f, ui::key::Tab);
    EXPECT_EQ(f->IdxVal, 4);
    Key(*f, ui::key::Tab);
    EXPECT_EQ(f->IdxVal, 6);
    Key(*f, ui::key::Tab);
    Key(*f, ui::key::Tab);
    EXPECT_EQ(f->IdxVal, 8);
    Key(*f, ui::key::Tab);
    EXPECT_EQ(f->IdxVal, 1);
    Key(*f, ui::key::Tab, ui::kShiftMask);
    EXPECT_EQ(f->IdxVal, 8);
    // A blank in a number field empties the box.
    f->GoToModelField(6);
    Type(*f, QStringLiteral("12 "));
    EXPECT_EQ(f->AscValTxt.Text(), QString());
}

namespace {

// The own case as a model of the home, loaded into the panel.
std::unique_ptr<ASCENTS> OwnModel(AscHome& h, const QByteArray& engine = OwnEngine()) {
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), engine);
    h.put(QStringLiteral("MODELS/MDL00001.DAT"), OneStageModel("Own", "T5-2"));
    auto f = StartWindow();
    PickFirstRow(*f, QStringLiteral("MDL00001.DAT"));
    f->AscLodModels();
    return f;
}

}  // namespace

TEST(AscLaunch, TheOwnCaseIsDrawnDotByDotWithItsHeightAtEjection) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnModel(h);
    int reads = 0;
    test::SteppingClock(0.02, [&] { ++reads; });
    ui::Randomize(1);
    f->AscMdlShwFlight();
    EXPECT_EQ(f->mdl.HghEjc, 129);
    EXPECT_EQ(f->AscValLbl[5].Caption(), QStringLiteral("129 m"));
    EXPECT_EQ(f->flight.NbrCst, 454);
    EXPECT_GT(reads, 60);  // the dots waited on the clock
    const QImage img = f->PersistentImage();
    const double y0 = wintest::ScreenH - 600, k = y0 / 700;
    const auto yOf = [&](double hgh) { return RoundHalfEven(y0 - k * hgh); };
    EXPECT_EQ(PixelAt(img, 1200, y0), kRed);
    // Burn dots in yellow, one each 0.1 s, 15 twips apart; delay dots in cyan.
    EXPECT_EQ(PixelAt(img, 1215, yOf(f->flight.HghFly(10, 1))), kYellow);
    EXPECT_EQ(PixelAt(img, 1275, yOf(f->flight.HghFly(50, 1))), kYellow);
    EXPECT_EQ(PixelAt(img, 1290, yOf(f->flight.HghFly(60, 1))), kCyan);
    EXPECT_EQ(PixelAt(img, 1275 + 15 * 20, yOf(f->flight.HghFly(250, 1))), kCyan);
    // The coast in green from its row 20 on, 45 twips right of the ejection.
    EXPECT_EQ(PixelAt(img, 1575 + 45, yOf(f->flight.HghCst[20])), 0x00FF00);
    // White labels beside the burn's end and the ejection.
    EXPECT_TRUE(wintest::HasColour(img, 1275 - 990, yOf(f->flight.HghFly(50, 1)) - 60, 1275 - 200,
                                   yOf(f->flight.HghFly(50, 1)) + 600, 0xFFFFFF));
    for (int n : {1, 2, 11, 12, 13, 14, 15, 20}) EXPECT_TRUE(f->CtrImg[n].Visible()) << n;
    EXPECT_TRUE(f->AscValTxt.HasFocus());
}

TEST(AscLaunch, EscapeLetsTheRestRunAtOnce) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnModel(h);
    int reads = 0;
    bool pressed = false;
    test::SteppingClock(0.001, [&] {
        if (++reads == 200 && !pressed) {
            pressed = true;
            QTimer::singleShot(0, [&] { Key(*f, ui::key::Escape); });
        }
    });
    f->AscMdlShwFlight();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(f->FlgRun, 0);
    EXPECT_LT(reads, 2000);  // at 1 ms a look the flight alone would take thousands
    EXPECT_EQ(f->mdl.HghEjc, 129);
}

TEST(AscLaunch, AModelThatCannotFlyIsToldWithTheFocusOnItsEngine) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnModel(h, EngineFile("T5-2", Samples(10, 5000),
                                    "DIA_IMP = 2.5 Ns\r\nTIM_WRK = .5 s\r\nENG_WGT = 20 g\r\nPRP_WGT = 10 g\r\n"));
    MessageAnswers answers(*f);
    f->AscMdlShwFlight();
    f->GoToModelField(8);
    f->AscValTxt.SetText(QString());
    f->AscMdlShwFlight();
    EXPECT_EQ(answers.seen, (QStringList{QStringLiteral("- Model can not launch -¤The engine of this stage can not be flown."),
                                         QStringLiteral("- Model can not launch -¤How to fly this car without an engine ?!")}));
    EXPECT_EQ(f->IdxVal, 8);
    EXPECT_EQ(f->AscValTxt.Left(), f->AscValLbl[8].Left());
    EXPECT_FALSE(f->CtrImg[20].Visible());
    EXPECT_TRUE(f->CtrImg[14].Visible());
}

TEST(AscLaunch, TheModelOfTheInstalledHomeFliesBothStages) {
    wintest::FreshScreen();
    AscHome h;
    const QString res = QDir(test::sourceDir()).filePath(QStringLiteral("resources/home/"));
    for (const char* f : {"MODELS/MDL00001.DAT", "ENGINES/ENG00001.DAT", "ENGINES/ENG00002.DAT"})
        ASSERT_TRUE(QFile::copy(res + QLatin1String(f), h.file(QLatin1String(f)))) << f;
    auto f = StartWindow();
    f->AscLstLodModels();
    ASSERT_EQ(f->NbrRow, 1);
    Key(*f, ui::key::Return);
    EXPECT_EQ(f->mdl.stg.NbrStg, 2);
    EXPECT_FALSE(f->mdl.stg.PwrDiaStg[2].isEmpty());
    test::SteppingClock(0.05);
    Key(*f, ui::key::Return);  // Enter in the edit box launches
    EXPECT_EQ(f->flight.NbrStg, 2);
    EXPECT_FALSE(f->flight.BelowGround);
    EXPECT_GT(f->mdl.HghEjc, 100);
    EXPECT_TRUE(f->CtrImg[20].Visible());
}

namespace {

QStringList LabelTexts(const ASCENTS& f) {
    QStringList out;
    for (const auto& l : f.FlightLabels) out << l.text;
    return out;
}

}  // namespace

TEST(AscLaunch, LabelsOfTheOwnCaseCutFromWholeSteps) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnModel(h);
    test::SteppingClock(0.05);
    f->AscMdlShwFlight();
    EXPECT_EQ(LabelTexts(*f), (QStringList{"T= .5 s", "H= 21 m", "V= 64 m/s", "T= 2.5 s", "H= 129 m",
                                           "V= 44 m/s", "H= 230 m", "T= 7 s"}));
    // Ejection labels left of the last dot when the coast is drawn; the top's beside its dot.
    const double x = 1275 + 15 * 20;
    EXPECT_EQ(f->FlightLabels[3].x, x - 1200);
    EXPECT_EQ(f->FlightLabels[4].y - f->FlightLabels[3].y, 240);
    EXPECT_EQ(f->FlightLabels[6].x, x + 30 + 15 * 44 + 150);
    // The landed model on the ground line, drawn over the kept picture.
    const QImage shown = f->ShownImage();
    const double y0 = wintest::ScreenH - 600;
    EXPECT_TRUE(wintest::HasColour(shown, x + 60, y0 - 45, x + 110, y0 + 15, 0xC0C0C0));
    EXPECT_TRUE(wintest::HasColour(shown, x + 60, y0 - 45, x + 160, y0 + 60, kCyan));
}

TEST(AscLaunch, TwoStagesLabelTheIgnitionAndAnApogeeInsideTheDelay) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("T5-2"));
    QByteArray upper = OwnEngine("U5-30");
    upper.replace("TIM_DLY = 2 s", "TIM_DLY = 30 s");
    h.put(QStringLiteral("ENGINES/ENG00002.DAT"), upper);
    h.put(QStringLiteral("MODELS/MDL00001.DAT"),
          "[ASCENTS-MODELS]\r\nMDL_NAM = Two\r\nNBR_STG = 2\r\n\r\nWGT_ST1 = 40 g\r\nENG_ST1 = T5-2\r\n"
          "DLY_ST1 = 0\r\n\r\nWGT_ST2 = 20 g\r\nCWW_ST2 = .001\r\nENG_ST2 = U5-30\r\nDLY_ST2 = .3\r\n\r\n");
    auto f = StartWindow();
    PickFirstRow(*f, QStringLiteral("MDL00001.DAT"));
    f->AscLodModels();
    test::SteppingClock(0.05);
    f->AscMdlShwFlight();
    ASSERT_EQ(f->flight.NbrStg, 2);
    EXPECT_EQ(f->flight.NbrFir[1], 30);
    EXPECT_EQ(f->flight.StgApg, 2);
    EXPECT_EQ(f->flight.NbrCst, 0);
    const QStringList t = LabelTexts(*f);
    ASSERT_EQ(t.size(), 3 + 3 + 3 + 3 + 2);
    EXPECT_EQ(t[3], QStringLiteral("T= 2.8 s"));  // ignition of stage 2 after 50 + 200 + 30 steps
    EXPECT_EQ(t[6], QStringLiteral("T= 3.3 s"));  // stage 2 burnt out
    EXPECT_EQ(t[9], QStringLiteral("T= 33.3 s"));  // its ejection
    EXPECT_TRUE(t[12].startsWith(QStringLiteral("H= ")));
    const int64_t apg = 280 + f->flight.RowApg;
    EXPECT_EQ(t[13], QStringLiteral("T=") + StrDbl(static_cast<double>(apg / 10) / 10.0) + QStringLiteral(" s"));
    // Fire-delay dots in light grey after the delay's cyan ones.
    const QImage img = f->PersistentImage();
    const double y0 = wintest::ScreenH - 600;
    double k = y0 / 700;
    const double top = RoundHalfEven(f->flight.HghFly(f->flight.RowApg, 2));
    if (top >= 500) k = y0 / (top + 100);
    EXPECT_EQ(PixelAt(img, 1275 + 15 * 20, RoundHalfEven(y0 - k * f->flight.HghFly(260, 1))), 0xC0C0C0);
    EXPECT_EQ(PixelAt(img, 1275 + 15 * 20, RoundHalfEven(y0 - k * f->flight.HghFly(250, 1))), kCyan);
}

TEST(AscLaunch, AFlightThatEndsBelowGroundInTheFirstStageLabelsItWhereItEnded) {
    wintest::FreshScreen();
    AscHome h;
    QByteArray lower = OwnEngine("L5-20");
    lower.replace("TIM_DLY = 2 s", "TIM_DLY = 20 s");  // back on the ground long before the ejection
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), lower);
    h.put(QStringLiteral("ENGINES/ENG00002.DAT"), OwnEngine("T5-2"));
    h.put(QStringLiteral("MODELS/MDL00001.DAT"),
          "[ASCENTS-MODELS]\r\nMDL_NAM = Two\r\nNBR_STG = 2\r\n\r\nWGT_ST1 = 40 g\r\nENG_ST1 = L5-20\r\n"
          "DLY_ST1 = 0\r\n\r\nWGT_ST2 = 20 g\r\nENG_ST2 = T5-2\r\nDLY_ST2 = 0\r\n\r\n");
    auto f = StartWindow();
    PickFirstRow(*f, QStringLiteral("MDL00001.DAT"));
    f->AscLodModels();
    test::SteppingClock(0.05);
    f->AscMdlShwFlight();
    const AscFlight& fl = f->flight;
    ASSERT_TRUE(fl.BelowGround);
    ASSERT_EQ(fl.EndStg, 1);
    EXPECT_EQ(f->mdl.HghEjc, 0);
    // The x of stage 1's last dot: burn dots advance above 1 m, delay dots always.
    double x = 1200;
    for (int r = 10; fl.Stored(r, 1); r += 10)
        if (r > fl.NbrWrk[1] || fl.HghFly(r, 1) > 1) x += 15;
    // The ejection labels stand right of where the flight ended, on the ground line.
    ASSERT_EQ(f->FlightLabels.size(), 3u + 3u + 2u);
    const double y0 = wintest::ScreenH - 600;
    EXPECT_EQ(f->FlightLabels[3].x, x + 210);
    EXPECT_EQ(f->FlightLabels[3].y, y0 - 60);
    EXPECT_EQ(f->FlightLabels[6].x, x - 1050);  // the apogee inside the long delay
}

TEST(AscLaunch, ACancelBeforeTheCalculationDrawsNothingAndTellsNothing) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnModel(h);
    f->mdl.HghEjc = 55;
    // The click comes during the turn after the drawing was cleared, the first one after the
    // check (FlgRun is 1 from then on).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f->FlgRun == 1 && !f->AscPct.Enabled()) {
            watch.stop();
            Click(f->Widget(), 3000, 3000);
        }
    });
    watch.start(0);
    MessageAnswers answers(*f);
    f->AscMdlShwFlight();
    EXPECT_TRUE(answers.seen.isEmpty());
    EXPECT_EQ(f->mdl.HghEjc, 55);
    EXPECT_TRUE(f->FlightLabels.empty());
    EXPECT_TRUE(f->CtrImg[14].Visible());
    EXPECT_FALSE(f->CtrImg[20].Visible());
}

TEST(AscIcons, APressStartsTheCommandAndOneDuringAWaitComesAfterIt) {
    wintest::FreshScreen();
    AscHome h;
    auto f = StartWindow();
    Click(f->CtrImg[11].Widget(), 100, 100);
    Settle();
    EXPECT_TRUE(f->AscPct.Visible());
    EXPECT_EQ(f->mdl.MdlNam, QStringLiteral("NewModell"));
    EXPECT_FALSE(f->CtrImg[11].Visible());
    EXPECT_TRUE(f->CtrImg[14].Visible());
    // A new drawing digitized without its data: while the message waits, a press on icon 12
    // waits too.
    Click(f->CtrImg[1].Widget(), 100, 100);
    Settle();
    EXPECT_TRUE(f->DiaPct.Visible());
    QStringList seen;
    int step = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (!f->MsgPct.Visible()) return;
        if (step++ == 0) {
            seen << f->MsgTxt;
            Click(f->CtrImg[12].Widget(), 100, 100);
            EXPECT_TRUE(f->MsgPct.Visible());  // the list did not open over the message
            Key(*f, ui::key::Return);
        } else {
            seen << f->MsgTxt;
            f->HideMessage();
        }
    });
    t.start(5);
    Click(f->CtrImg[3].Widget(), 100, 100);
    // Icon 12's message does not hold the press: it comes up once icon 3's is gone, and the
    // timer above may see it only a few turns of the event loop later.
    QElapsedTimer waited;
    waited.start();
    while (seen.size() < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Settle();
    t.stop();
    // The list's message does not wait: it may still stand when the timer had no turn since.
    if (seen.size() == 1 && f->MsgPct.Visible()) seen << f->MsgTxt;
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("- Drawing could not scanned -¤Missing value for the nominal impulse."),
                        QStringLiteral("- No date stored about Models -¤ ¤")}));
    EXPECT_TRUE(f->CtrImg[3].Visible());
}

TEST(AscPicker, AtMost999RowsAndANoticeOfTheRest) {
    wintest::FreshScreen();
    AscHome h;
    for (int i = 1; i <= 1001; ++i)
        h.put(QStringLiteral("MODELS/MDL%1.DAT").arg(i, 5, 10, QLatin1Char('0')),
              OneStageModel(QByteArray("M") + QByteArray::number(i), "X"));
    auto f = StartWindow();
    f->AscLstLodModels();
    EXPECT_EQ(f->NbrRow, 999);
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- Only the first 999 files are listed -¤ ¤"));
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x00FFFF);
    EXPECT_TRUE(f->LstPct.Visible());
    // A key dismisses the notice and the list has the keys again.
    Key(*f, ui::key::Escape);
    EXPECT_FALSE(f->MsgPct.Visible());
    Key(*f, 40);
    EXPECT_EQ(f->SelRow, 2);
    // Diagrams likewise: pictures first, then the drawings that no longer fit.
    for (int i = 1; i <= 998; ++i) h.put(QStringLiteral("DIAGS/P%1.BMP").arg(i, 4, 10, QLatin1Char('0')), "");
    for (int i = 1; i <= 3; ++i) h.put(QStringLiteral("DIAGS/ENG%1.DRW").arg(i, 5, 10, QLatin1Char('0')), "");
    Key(*f, ui::key::Escape);
    f->MsgTxt.clear();
    f->AscLstLodDiags();
    EXPECT_EQ(f->NbrRow, 999);
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- Only the first 999 files are listed -¤ ¤"));
    EXPECT_TRUE(f->MsgPct.Visible());
    EXPECT_TRUE(f->LstPct.Visible());
}
