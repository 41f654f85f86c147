// The info window: the layout of a help text beside the logo (widths, wrapping, "¤" breaks,
// over-long words), its place on the screen, what it draws, its keys, its logo drag, the
// missing-file texts and the played info picture.
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "platform/files/Cp1252.h"
#include "common/UiTesting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

// Widths of a fixed-pitch font: 100 twips a character, 120 in bold.
double plain(const QString& s) { return 100.0 * s.size(); }
double bold(const QString& s) { return 120.0 * s.size(); }

QString words(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QStringLiteral("word ");
    return s.trimmed();
}

TEST(InfoLayout, LineWidthsFollowTheTextLengthAndTheTitle) {
    const struct {
        QString title, text;
        double b;
    } cases[] = {
        {"T", QString(99, 'x'), 6000},
        {"T", QString(100, 'x'), 6600},
        {"T", QString(250, 'x'), 7200},
        {QString(60, 'T'), "short", 750 + 7200 + 1350},
    };
    for (const auto& c : cases) {
        const InfoLayout L = KvrInfLayText(c.title, c.text, plain, bold);
        EXPECT_EQ(L.b, c.b) << c.text.size();
        EXPECT_EQ(L.d, c.b - 1350 - 600);
        EXPECT_EQ(L.W, int(c.b) + 1350);
        EXPECT_EQ(L.H, 720 + 270 * int(L.lines.size()));
    }
}

TEST(InfoLayout, WrapsBesideTheLogoThenAtFullWidth) {
    const QString text = words(150);  // 749 characters
    const InfoLayout L = KvrInfLayText("T", text, plain, bold);
    ASSERT_GE(L.lines.size(), 4u);
    int y = 690;
    QString joined;
    for (size_t i = 0; i + 1 < L.lines.size(); ++i) {
        const InfoTextLine& l = L.lines[i];
        EXPECT_EQ(l.y, y);
        EXPECT_LT(l.width, l.y < 1200 ? L.d : L.b) << i;
        EXPECT_FALSE(l.text.startsWith(' ') || l.text.endsWith(' '));
        joined += (joined.isEmpty() ? "" : " ") + l.text;
        y += 270;
    }
    EXPECT_EQ(joined, text);
    // The first two lines stand beside the logo (narrower), the third one not.
    EXPECT_GT(L.lines[2].width, L.d);
    // The closing empty line.
    EXPECT_TRUE(L.lines.back().empty);
}

TEST(InfoLayout, BreaksEmptyLinesAndOverlongWords) {
    // "¤" breaks the line, two give an empty line of half the pitch; the height counts it whole.
    const InfoLayout L = KvrInfLayText("T", QString::fromUtf8("One¤Two¤¤Three"), plain, bold);
    ASSERT_EQ(L.lines.size(), 5u);
    EXPECT_EQ(L.lines[0].text, QString("One"));
    EXPECT_EQ(L.lines[1].y, 960);
    EXPECT_TRUE(L.lines[2].empty);
    EXPECT_EQ(L.lines[3].text, QString("Three"));
    EXPECT_EQ(L.lines[3].y, 960 + 270 + 135);
    EXPECT_EQ(L.H, 720 + 270 * 5);
    // Last lines beside the logo count with b - d for the centring width.
    EXPECT_EQ(L.f, 300 + (L.b - L.d));

    // A word wider than any line is cut between characters and never leaves its line.
    const QString word(130, 'x');
    const InfoLayout W = KvrInfLayText("T", word + " end.", plain, bold);
    QString all;
    for (const InfoTextLine& l : W.lines) {
        if (l.empty) continue;
        EXPECT_LT(l.width, l.y < 1200 ? W.d : W.b);
        all += l.text;
    }
    EXPECT_EQ(all, word + " end.");
    EXPECT_EQ(W.lines[0].text, QString(46, 'x'));  // 4600 < d = 6600 - 1950
}

TEST(InfoLayout, PlaceOnTheScreen) {
    const int SW = 15360, SH = 11520, W = 7350, H = 2610;
    const struct {
        int lft, top;
        int expLft, expTop;
    } cases[] = {
        {2460, 3945, 2460, 3945},
        {0, 3945, 4005, 4455},                  // 0 centres both
        {2460, 0, 4005, 4455},
        {-500, 3945, 0, 3945},                  // a negative left becomes 0
        {9000, 3945, SW - W - 300, 3945},       // beyond the right edge
        {2460, 10000, 2460, 10000 - H - 300},   // beyond the bottom: above its old top
        {2460, 1500 + 9000, 2460, 10500 - H - 300},
    };
    for (const auto& c : cases) {
        LftInf = c.lft;
        TopInf = c.top;
        KvrInfPlace(W, H, SW, SH);
        EXPECT_EQ(LftInf, c.expLft) << c.lft << " " << c.top;
        EXPECT_EQ(TopInf, c.expTop) << c.lft << " " << c.top;
    }
    // A window taller than the room above its top would leave the screen: it stops at 0.
    LftInf = 2460;
    TopInf = 3000;
    KvrInfPlace(W, 9000, SW, SH);
    EXPECT_EQ(TopInf, 0);
}

class InfoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ui::Host::Get().SetScreenSize(1024, 768);
        ASSERT_TRUE(home.isValid());
        HomKvr = home.path();
        LngKvr = QStringLiteral("ENG");
        QFile f(home.filePath("kvr_info.eng"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1252(QString::fromUtf8(
            "[01010248]\r\nThe Main Bar\r\nEvery work starts here.¤¤Point at an icon to see "
            "what it does; press F1 in any window for its help.\r\n")));
    }
    void TearDown() override {
        if (KVR_INF().IsLoaded()) KVR_INF().Unload();
    }
    KvrInfForm& open(const QString& tag) {
        TagInf = tag;
        KVR_INF().Show();
        Settle();
        return KVR_INF();
    }
    QTemporaryDir home;
};

TEST_F(InfoWindow, ShowsTheEntryBesideTheLogoAtItsPlace) {
    LftInf = 1500;
    TopInf = 1200;
    KvrInfForm& w = open("01010248");
    EXPECT_EQ(w.Title(), QString("The Main Bar"));
    EXPECT_TRUE(w.Text().startsWith("Every work starts here."));
    EXPECT_EQ(w.Width(), w.Layout().W);
    EXPECT_EQ(w.Height(), w.Layout().H);
    EXPECT_EQ(w.Left(), 1500);
    EXPECT_EQ(w.Top(), 1200);
    EXPECT_EQ(w.HdrImg().Left(), w.Width() - 1350 - 300);
    EXPECT_EQ(w.HdrImg().Top(), 120);
    EXPECT_EQ(w.InfPct.Left(), 270);
    EXPECT_EQ(w.InfPct.Top(), w.Height() - w.InfImg.Height() - 180);
    EXPECT_EQ(w.InfPct.Width(), 330);
    EXPECT_EQ(w.InfImg.Width(), 2655);

    // The title in white with its black shadow; the text lines likewise.
    const QImage img = w.Grab();
    auto count = [&](double x0, double y0, double x1, double y1, ui::Color c) {
        int n = 0;
        for (double x = x0; x < x1; x += 15)
            for (double y = y0; y < y1; y += 15) n += ui::ColorAt(img, x, y) == c;
        return n;
    };
    EXPECT_GT(count(210, 120, 2400, 360, 0xFFFFFF), 20);
    EXPECT_GT(count(210, 120, 2400, 375, 0), 20);
    const InfoTextLine& first = w.Layout().lines[0];
    EXPECT_GT(count(750, first.y, 750 + w.Layout().f, first.y + 240, 0xFFFFFF), 20);
    // The grey face and the notice frame's black right edge.
    EXPECT_EQ(ui::ColorAt(img, 1200, w.Height() - 200), 0x808080);
    EXPECT_EQ(ui::ColorAt(img, w.Width() - 15, w.Height() / 2), 0);
}

TEST_F(InfoWindow, KeysMoveOrCloseIt) {
    LftInf = 3000;
    TopInf = 3000;
    KvrInfForm& w = open("01010248");
    const struct {
        int code;
        int left, top;
    } moves[] = {
        {key::Left, 2950, 3000}, {key::Down, 2950, 3050}, {key::Right, 3000, 3050},
        {key::Up, 3000, 3000},   {key::Home, 90, 90},     {ui::key::A, 90, 90},
        {key::Alt, 90, 90},
    };
    for (const auto& m : moves) {
        Key(w, m.code, ui::kAltMask);
        EXPECT_TRUE(w.IsLoaded()) << m.code;
        EXPECT_EQ(w.Left(), m.left) << m.code;
        EXPECT_EQ(w.Top(), m.top) << m.code;
    }
    Key(w, key::End, ui::kAltMask);
    EXPECT_EQ(w.Left(), 15360 - w.Width() - 90);
    EXPECT_EQ(w.Top(), 11520 - w.Height() - 90);
    const int left = w.Left(), top = w.Top();
    // Any key without Alt alone closes it; the place is kept.
    Key(w, key::Shift, ui::kShiftMask);
    Settle();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(LftInf, left);
    EXPECT_EQ(TopInf, top);
    EXPECT_FALSE(w.InfTmr.Enabled());

    // Alt+F4 and a click on the face close it too.
    open("01010248");
    Key(w, key::F4, ui::kAltMask);
    EXPECT_FALSE(w.IsLoaded());
    open("01010248");
    Click(w.Widget(), 600, w.Height() - 100);
    Settle();
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(InfoWindow, LogoDragMovesOnlyBeyondThirtyTwips) {
    LftInf = 3000;
    TopInf = 3000;
    KvrInfForm& w = open("01010248");
    QWidget* logo = w.HdrImg().Widget();
    Press(logo, 300, 300);
    EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::SizeAll);
    Move(logo, 330, 315, ui::kLeftButton);
    EXPECT_EQ(w.Left(), 3000);
    Move(logo, 600, 300, ui::kLeftButton);
    EXPECT_EQ(w.Left(), 3300);
    Release(logo, 300, 300);
    Settle();
    EXPECT_TRUE(w.IsLoaded());  // a drag is no click on the face
    EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::Custom);
}

TEST_F(InfoWindow, MissingFileAndMissingTag) {
    KvrInfForm& w = open("01020248");
    EXPECT_EQ(w.Title(), QString("TAG  01020248  in  KVR_INF.ENG  not found"));
    w.Unload();
    LngKvr = QStringLiteral("GER");
    open("01010248");
    EXPECT_EQ(w.Title(), KvrInfFilePath());
    EXPECT_TRUE(w.Title().endsWith("KVR_INFO.GER"));
    EXPECT_EQ(w.Text(), QString::fromUtf8("Die InfoDatei ist weg! Weiß der Geier, was Sie da "
                                          "angestellt haben, aber unter diesen Umständen kann "
                                          "ich keine Informationen mehr liefern."));
    w.Unload();
    QFile::remove(home.filePath("kvr_info.eng"));
    LngKvr = QStringLiteral("ENG");
    open("01010248");
    EXPECT_EQ(w.Text(), QString("InfoFile hides away! Don't know what You've done with it, but "
                                "in this case I can not give You any Information."));
}

TEST_F(InfoWindow, InfoPictureFrames) {
    KvrInfForm& w = open("01010248");
    std::vector<int> offsets;
    ui::SetClockSource([&, t = 0.0]() mutable {
        const int left = w.InfImg.Left();
        if (offsets.empty() || offsets.back() != left) offsets.push_back(left);
        return t += 0.02;
    });
    w.PlayPicture(true);
    offsets.push_back(w.InfImg.Left());
    EXPECT_EQ(offsets, (std::vector<int>{-330, -660, -990, -1320, -1650, -1980, -2310, 0}));
    offsets.clear();
    w.PlayPicture(false);
    ui::ResetClockSource();
    EXPECT_EQ(offsets, (std::vector<int>{-2325, -1995, -1665, -1335, -1005, -675, -345, -15}));
    EXPECT_EQ(w.InfImg.Left(), -15);
}

}  // namespace
