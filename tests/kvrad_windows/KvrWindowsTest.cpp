// Kvr_ad's plain windows: the backdrop behind everything and the load message, rendered.
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Both windows are process-wide forms, so each test unloads what it showed.
class KvrWindows : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
};

TEST_F(KvrWindows, TheBackdropShowsItsPictureAtTheTopLeftAndItsColourElsewhere) {
    // Larger than the 1024 x 768 picture, so there is an area beyond it to look at.
    ui::Host::Get().SetScreenSize(1280, 1024);
    KvrScr& scr = KVR_SCR();
    scr.Move(0, 0, 1280 * 15, 1024 * 15);
    scr.Show();
    uitest::Settle();
    const QImage img = scr.Grab();
    // The first two points lie outside the picture. The point in its sky has the same colour as
    // the backdrop, so only the ground shows that the picture is drawn at all.
    EXPECT_EQ(uitest::PixelAt(img, 1100 * 15, 900 * 15), 0x100000);
    EXPECT_EQ(uitest::PixelAt(img, 500 * 15, 900 * 15), 0x100000);
    EXPECT_EQ(uitest::PixelAt(img, 10 * 15, 10 * 15), 0x100000) << "the picture's sky";
    EXPECT_NE(uitest::PixelAt(img, 500 * 15, 740 * 15), 0x100000) << "the picture's ground";
    EXPECT_FALSE(scr.Enabled());
    EXPECT_FALSE(scr.ShowInTaskbar());
    EXPECT_EQ(scr.Caption(), QStringLiteral("Screen"));
    scr.Unload();
}

TEST_F(KvrWindows, TheLoadMessageCentresByItsDesignedSizeAndDrawsItsFrame) {
    for (const char* lng : {"ENG", "GER"}) {
        LngKvr = QString::fromLatin1(lng);
        KvrLod& lod = KVR_LOD();
        lod.Show();
        uitest::Settle();
        const QString text = KvrLod::Text(LngKvr);
        EXPECT_TRUE(lod.FontBold());
        // 450 twips of margin on either side of the text, so the width follows the language.
        const double W = 900 + lod.TextWidth(text);
        EXPECT_EQ(lod.Width(), W);
        EXPECT_EQ(lod.Height(), 600);
        // Centred as if it were 6450 by 1020 in either language. At its real height of 600 the
        // window therefore sits 210 twips above the middle.
        EXPECT_EQ(lod.Left(), (wintest::ScreenW - 6450) / 2);
        EXPECT_EQ(lod.Top(), (wintest::ScreenH - 1020) / 2);
        EXPECT_EQ(lod.Caption(), QStringLiteral("LoadMassage"));
        const QImage img = lod.Grab();
        // The frame is one grey pixel at the left and black over the last two pixels at the right
        // and bottom, 585 being the last row of 600.
        EXPECT_EQ(uitest::PixelAt(img, 0, 300), 0x808080);
        EXPECT_EQ(uitest::PixelAt(img, 15, 300), 0xC0C0C0);
        EXPECT_EQ(uitest::PixelAt(img, 300, 15), 0xC0C0C0);
        EXPECT_EQ(uitest::PixelAt(img, W - 30, 300), 0);
        EXPECT_EQ(uitest::PixelAt(img, W - 15, 300), 0);
        EXPECT_EQ(uitest::PixelAt(img, 300, 570), 0);
        EXPECT_EQ(uitest::PixelAt(img, 300, 585), 0);
        EXPECT_EQ(uitest::PixelAt(img, 300, 90), 0x808080);
        // Cyan text over its teal shadow.
        const double tw = lod.TextWidth(text), th = lod.TextHeight(text);
        // The shadow lies one pixel, 15 twips, to the right and below. Colours hold blue in the
        // high byte and red in the low one, so 0xFFFF00 is cyan.
        EXPECT_TRUE(wintest::HasColour(img, 450, 150, 450 + tw, 150 + th, 0xFFFF00));
        EXPECT_TRUE(wintest::HasColour(img, 465, 165, 465 + tw, 165 + th, 0x808000));
        EXPECT_FALSE(lod.AutoRedraw());
        lod.Unload();
    }
    EXPECT_EQ(KvrLod::Text(QStringLiteral("ENG")),
              QStringLiteral("Please wait - loading ContestData ... "));
    EXPECT_EQ(KvrLod::Text(QStringLiteral("GER")),
              QStringLiteral("WettbewerbsDaten werden geladen ..."));
}

}  // namespace
