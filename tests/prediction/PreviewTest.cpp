// The previews beside the picker list: shown by the right button on a row and on the rows it
// passes while held, hidden when it is released; models, engines, pictures and drawings.
#include "AscTesting.h"

#include "platform/files/Numbers.h"

#include <QBuffer>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

QByteArray Picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return b;
}

// The right button pressed on row r (from 1) of the list.
void RightOn(ASCENTS& f, int r) {
    Press(f.LstPct.Widget(), 600, (r - 1) * 330.0 + 150, ui::kRightButton);
    Settle();
}

void RightUp(ASCENTS& f) {
    Release(f.LstPct.Widget(), 600, 150, ui::kRightButton);
    Settle();
}

}  // namespace

TEST(AscPreview, AnEnginesCurveWithItsCutLabels) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"),
          EngineFile("A", Samples(185, 12300), "TIM_WRK = 1.85 s\r\nMAX_PWR = 12.3 N\r\n"));
    h.put(QStringLiteral("ENGINES/ENG00002.DAT"),
          EngineFile("B", Samples(10, 5000), "TIM_WRK = 1 s\r\nMAX_PWR = 5 N\r\n"));  // short PWR_DIA
    auto f = StartWindow();
    f->AscLstLodEngines();
    ASSERT_EQ(f->NbrRow, 2);
    RightOn(*f, 1);
    ASSERT_TRUE(f->DiaPct.Visible());
    EXPECT_EQ(f->DiaPct.Left(), f->LstPct.Left() + 4050 + 210);
    EXPECT_EQ(f->DiaPct.Top(), f->LstPct.Top() + 90);
    const double tw = f->DiaPct.TextWidth(QStringLiteral("1,8 s")), th = f->DiaPct.TextHeight(QStringLiteral("1,8 s"));
    EXPECT_EQ(f->DiaPct.Width(), RoundHalfEven(1.85 * 750 + tw + 90));
    const double d = f->DiaPct.Height();
    EXPECT_EQ(d, RoundHalfEven(12.3f * 450.0 + th + 30));
    QImage img = f->DiaPct.PersistentImage();
    const double y = RoundHalfEven(d - 12.3 * 450 - 30);
    EXPECT_EQ(PixelAt(img, 0, 300), 0xFFFFFFu);       // thrust axis
    EXPECT_EQ(PixelAt(img, 300, d - 15), 0xFFFFFFu);  // time axis
    EXPECT_EQ(PixelAt(img, 1380, y), 0x0000FFu);      // sample 183
    EXPECT_NE(PixelAt(img, 1440, y), 0x0000FFu);      // beyond sample 185 (x 1402)
    // The labels: cut to one decimal (1,85 shows 1,8).
    EXPECT_TRUE(wintest::HasColour(img, 60, 0, 600, 200, 0xFFFFFF));
    EXPECT_TRUE(wintest::HasColour(img, f->DiaPct.Width() - tw, d - 240, f->DiaPct.Width() - 15, d - 100, 0xFFFFFF));

    // Passing onto row 2 with the button held: ten samples, then the rest drawn as 0.
    Move(f->LstPct.Widget(), 600, 480, ui::kRightButton);
    Settle();
    EXPECT_EQ(f->SelRow, 2);
    EXPECT_EQ(f->DiaPct.Top(), f->LstPct.Top() + 330 + 90);
    img = f->DiaPct.PersistentImage();
    const double d2 = f->DiaPct.Height();
    EXPECT_EQ(PixelAt(img, 40, RoundHalfEven(d2 - 5 * 450.0 - 30)), 0x0000FFu);
    EXPECT_EQ(PixelAt(img, 400, RoundHalfEven(d2 - 30)), 0x0000FFu);
    RightUp(*f);
    EXPECT_FALSE(f->DiaPct.Visible());
}

// Cut to one decimal from the value's own digits: 4.1 s stays "4,1 s" (4.1 x 10 in binary is
// 40.99...), and 0.7 s "0,7 s".
TEST(AscPreview, CutLabelsKeepTheDigitsTheValueHas) {
    const struct {
        const char* timWrk;
        const char* label;
    } cases[] = {{"4.1", "4,1 s"}, {".7", "0,7 s"}, {"2.39", "2,3 s"}};
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("ENGINES/ENG00001.DAT"),
              EngineFile("A", Samples(10, 5000), QByteArray("TIM_WRK = ") + c.timWrk + " s\r\nMAX_PWR = 5 N\r\n"));
        auto f = StartWindow();
        f->AscLstLodEngines();
        RightOn(*f, 1);
        const float T = QByteArray(c.timWrk).toFloat();
        EXPECT_EQ(f->DiaPct.Width(), RoundHalfEven(T * 750.0 + f->DiaPct.TextWidth(QString::fromUtf8(c.label)) + 90))
            << c.label;
        RightUp(*f);
    }
}

TEST(AscPreview, ModelsShowTheirPictureAndHeight) {
    const struct {
        const char* what;
        QByteArray extra;  // keys put into the model file
        QSize picture;     // pixels of MODELS\P.BMP; empty: none
        QString label;
        int w, h;  // the picture shown, twips
    } cases[] = {
        {"wide", "PCT_FNM = P\r\nHGH_EJC = 850 m\r\n", QSize(400, 100), QStringLiteral(" 850 m"), 1500, 375},
        {"tall", "PCT_FNM = P\r\n", QSize(100, 400), QStringLiteral("AscentX"), 600, 2400},
        {"missing", "PCT_FNM = Q\r\nNBR_STG = 7\r\n", QSize(), QStringLiteral("AscentX"), -1, -1},
    };
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("MODELS/MDL00001.DAT"), "[ASCENTS-MODELS]\r\nMDL_NAM = M\r\n" + c.extra);
        if (c.picture.isValid()) h.put(QStringLiteral("MODELS/P.BMP"), Picture(c.picture.width(), c.picture.height()));
        auto f = StartWindow();
        f->AscLstLodModels();
        ASSERT_EQ(f->NbrRow, 1) << c.what;
        RightOn(*f, 1);
        EXPECT_TRUE(f->DiaPct.Visible()) << c.what;
        EXPECT_TRUE(f->DiaImg.Visible()) << c.what;
        EXPECT_EQ(f->EngValLbl[1].Caption(), c.label) << c.what;
        EXPECT_TRUE(f->EngValLbl[1].Visible()) << c.what;
        EXPECT_EQ(f->EngValLbl[1].Left() + f->EngValLbl[1].Width(), f->DiaPct.Width()) << c.what;
        EXPECT_EQ(f->DiaImg.Top(), 300);
        int w = c.w, hh = c.h;
        if (w < 0) {
            // The built-in picture of three stages (NBR_STG kept within 1..3), 80 x 232 pixels:
            // too narrow at 1500 high, so 600 wide.
            EXPECT_EQ(f->DiaImg.Picture(), f->AscStdImg[3]);
            const QImage& p = f->AscStdImg[3];
            ASSERT_LT(p.width() * 1500.0 / p.height(), 600);
            w = 600;
            hh = static_cast<int>(RoundHalfEven(p.height() * 600.0 / p.width()));
        }
        EXPECT_EQ(f->DiaImg.Width(), w) << c.what;
        EXPECT_EQ(f->DiaImg.Height(), hh) << c.what;
        EXPECT_EQ(f->DiaPct.Height(), hh + 300) << c.what;
        RightUp(*f);
        EXPECT_FALSE(f->DiaPct.Visible());
    }
}

TEST(AscPreview, DiagramsShowThePictureOrTheScaledDrawingAboveTheScreensBottom) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("DIAGS/A.BMP"), Picture(100, 400));
    h.put(QStringLiteral("DIAGS/A.INF"), "ENG_TYP = Pic\r\n\r\n");
    h.put(QStringLiteral("DIAGS/B.BMP"), "no picture");
    QByteArray line;
    for (int k = 0; k <= 10; ++k) line += " " + QByteArray::number(384 * k) + "  " + QByteArray::number(60) + " ";
    h.put(QStringLiteral("DIAGS/ENG00001.DRW"), line + "\r\n");
    h.put(QStringLiteral("DIAGS/ENG00001.INF"), "ENG_TYP = Drw\r\nSCL_PWR = 24 N\r\nSCL_TIM = 4 s\r\n\r\n");
    auto f = StartWindow();
    f->AscLstLodDiags();
    ASSERT_EQ(f->NbrRow, 3);  // "A", "B" (pictures by name), "Drw"
    // The tall picture: 3000 high, at least 1500 wide.
    RightOn(*f, 1);
    EXPECT_TRUE(f->DiaPct.Visible());
    EXPECT_EQ(f->DiaPct.Width(), 1500);
    EXPECT_EQ(f->DiaPct.Height(), 6000);
    EXPECT_EQ(f->DiaImg.Width(), 1500);
    EXPECT_EQ(f->EngValLbl[3].Caption(), QStringLiteral("Pic"));
    EXPECT_EQ(f->EngValLbl[3].Left() + f->EngValLbl[3].Width(), 1500);
    RightUp(*f);
    // The drawing: 3300 x 11100 twips, moved up to end at the screen's bottom.
    RightOn(*f, 3);
    EXPECT_EQ(f->DiaPct.Width(), 3300);
    EXPECT_EQ(f->DiaPct.Height(), 11100);
    EXPECT_EQ(f->DiaPct.Top(), 11520 - 11100);
    EXPECT_EQ(f->EngValLbl[3].Caption(), QStringLiteral("Drw"));
    EXPECT_TRUE(f->PntImg[10].Visible());
    EXPECT_EQ(f->PntImg[10].Left(), RoundHalfEven(3840 * 3300 / 7680.0));
    EXPECT_EQ(f->PntImg[10].Top(), RoundHalfEven(11100 - 60 * 11100 / 5760.0 - 45));
    EXPECT_EQ(f->PwrLin[9].X2(), f->PntImg[10].Left() + 30);
    const QImage img = f->DiaPct.PersistentImage();
    EXPECT_EQ(PixelAt(img, 1000, 11100 - 45), 0xFFFFFFu);
    RightUp(*f);
    // The unreadable picture shows nothing.
    RightOn(*f, 2);
    EXPECT_FALSE(f->DiaPct.Visible());
    RightUp(*f);
}

// The engine panel lends DiaPct to the previews: once a release on the list has hidden it and
// the list is closed (by Escape, by a picture that cannot be loaded, by deleting its last row),
// icon 3 must not digitize what the preview left in the panel.
TEST(AscPreview, APreviewOverAnOpenDrawingLeavesNothingToDigitize) {
    enum Close { kEscape, kUnloadable, kDeleted };
    for (const Close close : {kEscape, kUnloadable, kDeleted}) {
        wintest::FreshScreen();
        AscHome h;
        QByteArray line;
        for (int k = 0; k <= 10; ++k)
            line += " " + QByteArray::number(384 * k) + "  " + QByteArray::number(k % 10 ? 3000 : 60) + " ";
        h.put(QStringLiteral("DIAGS/ENG00001.DRW"), line + "\r\n");
        h.put(QStringLiteral("DIAGS/ENG00001.INF"),
              "ENG_TYP = Drw\r\nSCL_PWR = 10 N\r\nSCL_TIM = 5 s\r\nNOM_IMP = 1 Ns\r\nENG_WGT = 20 g\r\n"
              "PRP_WGT = 10 g\r\nEMT_WGT = 8 g\r\n\r\n");
        h.put(QStringLiteral("DIAGS/ZZ.BMP"), "no picture");
        auto f = StartWindow();
        MessageAnswers answers(*f);
        f->AscLstLodDiags();
        ASSERT_EQ(f->NbrRow, 2);  // "Drw", "ZZ"
        Key(*f, ui::key::Return);  // the drawing opens in the engine panel
        Settle();
        ASSERT_TRUE(f->CtrImg[3].Visible());
        Click(f->CtrImg[2].Widget(), 100, 100);  // the diagram list over the open panel
        Settle();
        ASSERT_TRUE(f->LstPct.Visible());
        RightOn(*f, 1);
        ASSERT_NE(f->DiaPct.Width(), RoundHalfEven(7680 / 2.0));  // the panel now holds the preview
        RightUp(*f);
        if (close == kEscape) {
            Key(*f, ui::key::Escape);
        } else if (close == kUnloadable) {
            Key(*f, ui::key::Down);
            Key(*f, ui::key::Return);
        } else {
            Key(*f, ui::key::Delete);
            Key(*f, ui::key::Delete);
        }
        Settle();
        EXPECT_FALSE(f->LstPct.Visible()) << close;
        EXPECT_EQ(answers.seen.size(), close == kUnloadable ? 1 : 0) << close;
        EXPECT_FALSE(f->DiaPct.Visible()) << close;
        EXPECT_FALSE(f->CtrImg[3].Visible()) << close;
        EXPECT_TRUE(f->CtrImg[2].Visible()) << close;
    }
}

// The previews size labels 1 and 3 to their texts; an engine panel opened afterwards lays them
// out as it does in a fresh window (label 2 placed by label 1's width, no name cut short).
TEST(AscPreview, TheEnginePanelAfterAPreviewIsLaidOutAsWithout) {
    struct Layout {
        int w1, w3, left1, left2, left3;
        bool operator==(const Layout&) const = default;
    };
    const auto layout = [](ASCENTS& f) {
        return Layout{f.EngValLbl[1].Width(), f.EngValLbl[3].Width(), f.EngValLbl[1].Left(), f.EngValLbl[2].Left(),
                      f.EngValLbl[3].Left()};
    };
    Layout fresh{}, freshPicture{};
    for (const bool previewed : {false, true}) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("MODELS/MDL00001.DAT"), "[ASCENTS-MODELS]\r\nMDL_NAM = M\r\nHGH_EJC = 7 m\r\n");
        h.put(QStringLiteral("DIAGS/A.BMP"), Picture(100, 400));
        h.put(QStringLiteral("DIAGS/A.INF"), "ENG_TYP = P\r\n\r\n");
        auto f = StartWindow();
        if (previewed) {
            f->AscLstLodModels();
            RightOn(*f, 1);
            RightUp(*f);
            Key(*f, ui::key::Escape);
            f->AscLstLodDiags();
            RightOn(*f, 1);
            RightUp(*f);
            Key(*f, ui::key::Escape);
            Settle();
        }
        Click(f->CtrImg[1].Widget(), 100, 100);
        Settle();
        ASSERT_TRUE(f->DiaPct.Visible());
        if (!previewed) fresh = layout(*f);
        else EXPECT_TRUE(layout(*f) == fresh) << layout(*f).w1 << " " << fresh.w1 << " " << layout(*f).w3 << " " << fresh.w3;
        // The picture's panel alike, after one more preview.
        Click(f->CtrImg[2].Widget(), 100, 100);
        Settle();
        if (previewed) {
            RightOn(*f, 1);
            RightUp(*f);
        }
        Key(*f, ui::key::Return);
        Settle();
        ASSERT_TRUE(f->DiaImg.Visible());
        if (!previewed) freshPicture = layout(*f);
        else EXPECT_TRUE(layout(*f) == freshPicture) << layout(*f).w3 << " " << freshPicture.w3;
    }
}
