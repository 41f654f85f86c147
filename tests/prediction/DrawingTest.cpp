// The digitizer: the new drawing's panel, points dragged by the mouse within their bounds, the
// sampling of the curve with its impulse tests, the drawing file and stored drawings.
#include "AscTesting.h"

#include "platform/files/TextFile.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

// Drags point k by the mouse so that its image's left and top become (left, top).
void Drag(ASCENTS& f, int k, double left, double top) {
    QWidget* w = f.PntImg[k].Widget();
    Press(w, 30, 30);
    Move(w, 30 + left - f.PntImg[k].Left(), 30 + top - f.PntImg[k].Top(), ui::kLeftButton);
    Release(f.PntImg[k].Widget(), 30, 30);
    Settle();
}

// Types a value into field n: a click on its label, a blank to empty the box, the text.
void Field(ASCENTS& f, int n, const QString& text) {
    Click(f.EngValLbl[n].Widget(), 60, 60);
    Settle();
    Type(f, n == 3 ? text : QStringLiteral(" ") + text);
}

const QByteArray kOwnLine = "-30  60  1386  2790  1386  2790  1386  2790  1386  2790  1386  2790  1386  2790 "
                           " 1386  2790  1386  2790  1386  2790  2094  60 ";

// The own curve, opened as a stored drawing without scales: point 0 at (570, 5400), points 1
// to 9 at (1986, 2670), point 10 at (2694, 5400); axis ends 10 N and 5 s typed.
std::unique_ptr<ASCENTS> OwnCurve(const AscHome& h) {
    h.put(QStringLiteral("DIAGS/OWN.DRW"), kOwnLine + "\r\n");
    auto f = StartWindow();
    f->AscLstLodDiags();
    Key(*f, ui::key::Return);
    Settle();
    Field(*f, 2, QStringLiteral("5"));
    Field(*f, 3, QStringLiteral("Own"));
    return f;
}

void OwnEngineData(ASCENTS& f, const QString& nominal) {
    Field(f, 4, nominal);
    Field(f, 6, QStringLiteral("20"));
    Field(f, 7, QStringLiteral("10"));
    Field(f, 8, QStringLiteral("8"));
}

std::unique_ptr<ASCENTS> NewDrawing() {
    auto f = StartWindow();
    Click(f->CtrImg[1].Widget(), 100, 100);
    Settle();
    return f;
}

}  // namespace

TEST(AscDrawing, ANewDrawingShowsItsAxesLabelsAndDefaultCurve) {
    wintest::FreshScreen();
    AscHome h;
    auto f = NewDrawing();
    EXPECT_TRUE(f->DiaPct.Visible());
    EXPECT_EQ(f->DiaPct.Left(), 300);
    EXPECT_EQ(f->DiaPct.Top(), 300);
    EXPECT_EQ(f->DiaPct.Width(), 7680);
    EXPECT_EQ(f->DiaPct.Height(), 5760);
    EXPECT_EQ(f->eng.ModDia, QStringLiteral("DRW"));
    EXPECT_EQ(f->EngValLbl[1].Caption(), QStringLiteral("10 N"));
    EXPECT_EQ(f->EngValLbl[2].Caption(), QStringLiteral("5 s"));
    EXPECT_EQ(f->EngValLbl[3].Caption(), QStringLiteral("NewEngine"));
    EXPECT_EQ(f->EngValLbl[4].Caption(), QStringLiteral(" Ns"));
    EXPECT_EQ(f->EngValTxt.Text(), QStringLiteral("10 N"));
    EXPECT_TRUE(f->EngValTxt.HasFocus());
    // Axes white: the thrust axis at x 600, the time axis at y H - 300.
    const QImage img = f->DiaPct.PersistentImage();
    EXPECT_EQ(PixelAt(img, 600, 3000), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(img, 5000, 5460), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(img, 5000, 5000), 0u);
    // Default curve: point 3 at (nearest of 600 + 0.1 W, (H - 300) - 0.85 H) less 30.
    EXPECT_EQ(f->PntImg[0].Left(), 600);
    EXPECT_EQ(f->PntImg[0].Top(), 5400);
    EXPECT_EQ(f->PntImg[3].Left(), 1338);
    EXPECT_EQ(f->PntImg[3].Top(), 5460 - 4896 - 30);
    EXPECT_EQ(f->PntImg[10].Left(), 7098);
    EXPECT_EQ(f->PwrLin[2].X2(), f->PntImg[3].Left() + 30);
    EXPECT_EQ(f->PwrLin[2].BorderColor(), 0x00FFFFu);
    for (int n : {2, 3, 11, 12}) EXPECT_TRUE(f->CtrImg[n].Visible()) << n;
    for (int n : {1, 4, 13, 14, 15}) EXPECT_FALSE(f->CtrImg[n].Visible()) << n;
}

TEST(AscDrawing, PointsMoveWithinTheirBoundsAndTheirSegmentsRedenWhileHeld) {
    wintest::FreshScreen();
    AscHome h;
    auto f = NewDrawing();
    QWidget* w = f->PntImg[3].Widget();
    Press(w, 30, 30);
    Settle();
    EXPECT_EQ(f->PwrLin[2].BorderColor(), 0x0000FFu);
    EXPECT_EQ(f->PwrLin[3].BorderColor(), 0x0000FFu);
    EXPECT_EQ(f->PwrLin[4].BorderColor(), 0x00FFFFu);
    // Past point 4 to the right and above the panel: stops at point 4's left and top 60.
    Move(w, 30 + 5000, 30 - 5000, ui::kLeftButton);
    Settle();
    EXPECT_EQ(f->PntImg[3].Left(), f->PntImg[4].Left());
    EXPECT_EQ(f->PntImg[3].Top(), 60);
    EXPECT_EQ(f->PwrLin[3].X1(), f->PntImg[3].Left() + 30);
    EXPECT_EQ(f->PwrLin[3].Y1(), 90);
    Release(f->PntImg[3].Widget(), 30, 30);
    Settle();
    EXPECT_EQ(f->PwrLin[2].BorderColor(), 0x00FFFFu);
    // Below the zero line and left past point 2.
    Drag(*f, 3, 100, 9000);
    EXPECT_EQ(f->PntImg[3].Left(), f->PntImg[2].Left());
    EXPECT_EQ(f->PntImg[3].Top(), 5400);
    // Points 0 and 10 move only sideways, 0 not left of 570, 10 not within 90 of the edge.
    Drag(*f, 0, 0, 100);
    EXPECT_EQ(f->PntImg[0].Left(), 570);
    EXPECT_EQ(f->PntImg[0].Top(), 5400);
    Drag(*f, 10, 9000, 100);
    EXPECT_EQ(f->PntImg[10].Left(), 7680 - 90);
    EXPECT_EQ(f->PntImg[10].Top(), 5400);
    // Without a button the pointer tells what the point is for.
    Move(f->PntImg[5].Widget(), 30, 30);
    Settle();
    EXPECT_EQ(f->IdxInf, 103);
}

TEST(AscDrawing, TheOwnCurveIsSampledJudgedAndStoredWithItsDrawing) {
    wintest::FreshScreen();
    AscHome h;
    auto f = OwnCurve(h);
    EXPECT_EQ(f->PntImg[0].Left(), 570);
    EXPECT_EQ(f->PntImg[5].Left(), 1986);
    EXPECT_EQ(f->PntImg[5].Top(), 2670);
    EXPECT_EQ(f->PntImg[10].Left(), 2694);
    // 4,5 Ns: 17 % smaller, the suggestion on label 1; 3,7 Ns: greater, label 1 unchanged.
    const struct {
        const char* nominal;
        QString message;
        QString label1;
    } refused[] = {
        {"4,5",
         QStringLiteral("- Impulse in this diagram is in 17% smaller than the NominalImpulse -¤ ¤A value of 12 N for the "
                        "end of the ThrustCo-ordinate would be corresponent to the NominalImpulse."),
         QStringLiteral("12 N")},
        {"3,7",
         QStringLiteral("- Impulse in the Diagram is greater than the NominalImpulse -¤ ¤Drawing Diagram represents an "
                        "Impuls of 3,75 Ns. A value of 9,86 N would be corresponent to the NominalImpulse."),
         QStringLiteral("10 N")},
    };
    for (const auto& c : refused) {
        MessageAnswers answers(*f);
        Field(*f, 1, QStringLiteral("10"));
        OwnEngineData(*f, QLatin1String(c.nominal));
        Key(*f, ui::key::Return);
        Settle();
        EXPECT_EQ(answers.seen, QStringList{c.message}) << c.nominal;
        EXPECT_EQ(f->EngValLbl[1].Caption(), c.label1);
        EXPECT_EQ(f->IdxVal, 1);
        EXPECT_TRUE(f->EngValTxt.Visible());
        EXPECT_EQ(f->EngValTxt.Text(), c.label1);
        EXPECT_FALSE(f->CtrImg[4].Visible());
        EXPECT_TRUE(f->CtrImg[3].Visible());
    }
    Field(*f, 1, QStringLiteral("10"));
    OwnEngineData(*f, QStringLiteral("4"));
    Key(*f, ui::key::Return);
    Settle();
    ASSERT_EQ(f->eng.NbrPwr, 150);
    std::vector<int32_t> want{0};
    for (int i = 1; i <= 100; ++i) want.push_back(50 * i);
    for (int i = 49; i >= 0; --i) want.push_back(100 * i);
    EXPECT_EQ(f->eng.PwrDia, want);
    EXPECT_FLOAT_EQ(f->eng.DiaImp, 3.75f);
    EXPECT_FLOAT_EQ(f->eng.MaxPwr, 5.0f);
    EXPECT_FLOAT_EQ(f->eng.TimWrk, 1.5f);
    EXPECT_TRUE(f->MsgPct.Visible());
    EXPECT_TRUE(f->MsgTxt.startsWith(QStringLiteral("- Drawing is digitized -¤ ¤")));
    EXPECT_EQ(f->MsgTmr.Interval(), 30000);
    EXPECT_FALSE(f->EngValTxt.Visible());
    EXPECT_FALSE(f->DiaPct.Enabled());
    EXPECT_FALSE(f->EngValLbl[4].Visible());
    EXPECT_FALSE(f->PntImg[5].Visible());
    EXPECT_EQ(f->PwrLin[0].BorderColor(), 0x0000FFu);
    for (int n : {1, 2, 4, 11, 12}) EXPECT_TRUE(f->CtrImg[n].Visible()) << n;
    EXPECT_FALSE(f->CtrImg[3].Visible());
    // The result texts are printed where the labels were: white in the value column.
    const QImage img = f->DiaPct.PersistentImage();
    EXPECT_TRUE(wintest::HasColour(img, 7680 - 1890, 780, 7680 - 1200, 980, 0xFFFFFF));
    EXPECT_TRUE(wintest::HasColour(img, 7680 - 600, 780, 7680 - 15, 980, 0xFFFFFF));

    // Storing writes the engine, the drawing and its scales.
    f->HideMessage();
    Click(f->CtrImg[4].Widget(), 100, 100);
    Settle();
    const QByteArray drw = ReadBytes(h.file(QStringLiteral("DIAGS/ENG00001.DRW")));
    EXPECT_EQ(drw, kOwnLine + "\r\n");
    const QByteArray dat = ReadBytes(h.file(QStringLiteral("ENGINES/ENG00001.DAT")));
    EXPECT_TRUE(dat.contains("PWR_DIA = 50  100  150 ")) << dat.constData();
    EXPECT_TRUE(dat.contains("DIA_IMP = 3.75 Ns\r\nMAX_PWR = 5 N\r\nTIM_WRK = 1.5 s\r\n"));
    EXPECT_TRUE(ReadBytes(h.file(QStringLiteral("DIAGS/ENG00001.INF"))).contains("SCL_PWR = 10 N\r\n"));
}

TEST(AscDrawing, ImpulseTestsAtTheirEdges) {
    // Axis ends scale the own curve's 3,75 Ns; the percentage is rounded half to even from
    // whole hundredths.
    const struct {
        const char* axis;
        const char* nominal;
        bool accepted;
        const char* start;
        const char* label1;
    } cases[] = {
        {"10", "4,6875", false, "- Impulse in this diagram is in 20% smaller", "12,5 N"},  // 3,75 of 4,6875
        {"10", "3,74", false, "- Impulse in the Diagram is greater", "10 N"},              // 0.01 above
        {"10", "3,409", false, "- Impulse in the Diagram is greater", "10 N"},             // 11 of 10

        {"10", "3,75", true, "- Drawing is digitized", ""},
        {"4,8", "2", true, "- Drawing is digitized", ""},  // 1,79 of 2: 10,5 % rounds to 10
        {"10", "4,21", false, "- Impulse in this diagram is in 11% smaller", "11,22 N"},
        {"1000000", "3", false, "- Drawing could not scanned -¤The value for the end of the ThrustCo", "1000000 N"},
    };
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        auto f = OwnCurve(h);
        MessageAnswers answers(*f);
        Field(*f, 1, QLatin1String(c.axis));
        OwnEngineData(*f, QLatin1String(c.nominal));
        Key(*f, ui::key::Return);
        Settle();
        const QString seen = c.accepted ? f->MsgTxt : answers.seen.value(0);
        EXPECT_TRUE(seen.startsWith(QString::fromUtf8(c.start))) << c.nominal << " " << seen.toStdString();
        EXPECT_EQ(f->CtrImg[4].Visible(), c.accepted) << c.nominal;
        if (QByteArray(c.nominal) == "3,409") {
            EXPECT_TRUE(seen.contains(QStringLiteral("A value of 9,09 N would"))) << seen.toStdString();
        }
        if (!c.accepted) {
            EXPECT_EQ(f->EngValLbl[1].Caption(), QString::fromUtf8(c.label1)) << c.nominal;
        }
    }
}

TEST(AscDrawing, ACurveOfNoImpulseAndMissingDataAreRefused) {
    wintest::FreshScreen();
    AscHome h;
    auto f = NewDrawing();
    MessageAnswers answers(*f);
    Key(*f, ui::key::Return);  // no nominal impulse yet
    Settle();
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("- Drawing could not scanned -¤Missing value for the nominal impulse.")});
    EXPECT_EQ(f->IdxVal, 4);
    EXPECT_TRUE(f->EngValTxt.HasFocus());
    // All points on the zero line: impulse 0, no suggestion, label 1 unchanged.
    for (int k = 1; k <= 9; ++k) Drag(*f, k, f->PntImg[k].Left(), 9000);
    OwnEngineData(*f, QStringLiteral("5"));
    Key(*f, ui::key::Return);
    Settle();
    EXPECT_EQ(answers.seen.value(1), QStringLiteral("- Impulse in this diagram is in 100% smaller than the NominalImpulse -¤ ¤"));
    EXPECT_EQ(f->EngValLbl[1].Caption(), QStringLiteral("10 N"));
}

TEST(AscDrawing, AStoredDrawingOpensWithItsScalesAndADamagedOneWithTheDefaultCurve) {
    wintest::FreshScreen();
    AscHome h;
    QByteArray line;
    for (int k = 0; k <= 10; ++k) line += " " + QByteArray::number(100 * k) + "  " + QByteArray::number(60 + 10 * k) + " ";
    h.put(QStringLiteral("DIAGS/ENG00001.DRW"), "-30 " + line.mid(3) + "\r\n");
    h.put(QStringLiteral("DIAGS/ENG00001.INF"),
          "ENG_TYP = B4-4\r\nSCL_PWR = 12 N\r\nSCL_TIM = 3 s\r\nNOM_IMP = 4.5 Ns\r\nTIM_DLY =\r\n"
          "ENG_WGT = 20 g\r\n\r\n");
    h.put(QStringLiteral("DIAGS/ENG00002.DRW"), "1  2  3  x\r\n");
    auto f = StartWindow();
    f->AscLstLodDiags();
    ASSERT_EQ(f->NbrRow, 2);
    f->SelRow = 2;  // "B4-4" sorts after the empty name of ENG00002
    Key(*f, ui::key::Return);
    Settle();
    EXPECT_TRUE(f->DiaPct.Visible());
    EXPECT_EQ(f->eng.EngTyp, QStringLiteral("B4-4"));
    EXPECT_EQ(f->eng.SclPwr, 12);
    EXPECT_EQ(f->EngValLbl[2].Caption(), QStringLiteral("3 s"));
    EXPECT_EQ(f->EngValLbl[4].Caption(), QStringLiteral("4,5 Ns"));
    EXPECT_EQ(f->EngValLbl[5].Caption(), QStringLiteral(" s"));  // an empty key
    EXPECT_EQ(f->EngValLbl[7].Caption(), QStringLiteral(" g"));  // a missing key
    EXPECT_EQ(f->PntImg[0].Left(), 570);
    EXPECT_EQ(f->PntImg[0].Top(), 5400);
    EXPECT_EQ(f->PntImg[4].Left(), 1000);
    EXPECT_EQ(f->PntImg[4].Top(), 5460 - 100);
    EXPECT_FALSE(f->CtrImg[4].Visible());
    EXPECT_TRUE(f->CtrImg[3].Visible());

    MessageAnswers answers(*f);
    f->AscLstLodDiags();
    f->SelRow = 1;
    Key(*f, ui::key::Return);
    Settle();
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_TRUE(answers.seen[0].startsWith(QStringLiteral("- The drawing ENG00002.DRW could not be read -")));
    EXPECT_EQ(f->PntImg[3].Left(), 1338);
    EXPECT_EQ(f->eng.EngTyp, QString());
    EXPECT_EQ(f->EngValLbl[1].Caption(), QStringLiteral(" N"));
}
