// The scanner: pictures made here with their axes and curves, found and traced by the scan;
// the refusals of pictures that cannot be read or scanned; the cancel by Escape.
#include "AscTesting.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

// GoogleTest finds this overload by the type of its argument, so a failed comparison of two
// QStrings prints readable text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

// Both corners are included, so Fill(img, 45, 370, 560, 371) paints 516 columns of two rows.
// Points outside the picture are skipped, which lets Stroke reach one column or row past an edge.
void Fill(QImage& img, int x1, int y1, int x2, int y2, QRgb c = qRgb(255, 255, 255)) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, c);
}

// A stroke two pixels wide from (x0, y0) to (x1, y1), every column filled between its rows.
void Stroke(QImage& img, int x0, int y0, int x1, int y1) {
    // x1 must be greater than x0, since both rows below are divided by their difference.
    for (int x = x0; x <= x1; ++x) {
        const double a = y0 + (y1 - y0) * double(x - x0) / (x1 - x0);
        // The row where the next column begins. A steep line such as (47, 368) to (100, 100)
        // climbs about five rows a column; filling from a to b keeps it unbroken. At the last
        // column x + 1 is held to x1, so the line does not overshoot y1.
        const double b = y0 + (y1 - y0) * double(std::min(x + 1, x1) - x0) / (x1 - x0);
        Fill(img, x, int(std::min(a, b)), x + 1, int(std::max(a, b)) + 1);
    }
}

// The own diagram: 600 x 400 pixels, time axis rows 370-371 from column 45 to 560, thrust axis
// columns 45-46 from row 20, a curve up to row 100 at column 100 and down to the axis at 400.
QImage OwnDiagram(int axisRows = 2, bool gap = false) {
    // The time axis grows upwards with axisRows while its lowest row stays 371: two rows are
    // 370-371, three are 369-371, ten are 362-371.
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::black);
    Fill(img, 45, 372 - axisRows, 560, 371);
    Fill(img, 45, 20, 46, 371);
    Stroke(img, 47, 368, 100, 100);
    Stroke(img, 100, 100, 400, 368);
    // Blackens columns 250 to 252 down to row 369. The curve is interrupted, but a time axis of
    // two rows stays whole.
    if (gap) Fill(img, 250, 0, 252, 369, qRgb(0, 0, 0));
    return img;
}

// The bytes follow format, whatever name they are later stored under; a test can thus put PNG data
// into a .BMP file.
QByteArray Bmp(const QImage& img, const char* format = "BMP") {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return b;
}

// The axes end at 10 N and 1 s. Under the curve of OwnDiagram lie only about 2.6 Ns (a triangle
// near 7.7 N high and 0.67 s long), so the nominal 100 Ns makes an otherwise good scan end with
// the "smaller" message.
const QByteArray kScales = "ENG_TYP = Own\r\nSCL_PWR = 10 N\r\nSCL_TIM = 1 s\r\nNOM_IMP = 100 Ns\r\n"
                           "TIM_DLY = 3 s\r\nENG_WGT = 20 g\r\nPRP_WGT = 10 g\r\nEMT_WGT = 8 g\r\n\r\n";

// Opens DIAGS/<name> from the diagram list.
std::unique_ptr<ASCENTS> Open(const QString& name) {
    // Rows count from 1. The row is looked up by the end of its text because its place depends on
    // the other files in the list; with no match the selection stays where loading left it.
    auto f = StartWindow();
    f->AscLstLodDiags();
    for (int r = 1; r <= f->NbrRow; ++r)
        if (f->TxtRow[r].endsWith(name)) f->SelRow = r;
    Key(*f, ui::key::Return);
    Settle();
    return f;
}

// Return is also the key that opens a row, so this works as a scan only once the list is closed
// and the picture stands in the engine panel.
void Scan(ASCENTS& f) {
    Key(f, ui::key::Return);
    Settle();
}

}  // namespace

// Runs the whole path in one window: open, a scan refused for its impulse, the two fields
// corrected, a scan accepted, the engine stored. Each part needs the state the one before it left.
TEST(AscScan, TheOwnDiagramIsFoundTracedAndAccepted) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("DIAGS/OWN.BMP"), Bmp(OwnDiagram(2, true)));
    h.put(QStringLiteral("DIAGS/OWN.INF"), kScales);
    auto f = Open(QStringLiteral("OWN.BMP"));
    ASSERT_EQ(f->eng.ModDia, QStringLiteral("DIA"));
    // 600 x 400 pixels beside the fields: a = 7680, b = 5120; the labels from the scales file.
    EXPECT_EQ(f->DiaPct.Width(), 7680 + 600);
    // 7680 x 5120 keeps the 3 : 2 shape of the picture. This is only the size shown; the scan
    // results below count 15 twips for each pixel of the unscaled picture.
    EXPECT_EQ(f->DiaPct.Height(), 5120 + 300);
    EXPECT_EQ(f->DiaImg.Left(), 600);
    EXPECT_EQ(f->DiaImg.Width(), 7680);
    EXPECT_TRUE(f->DiaImg.Visible());
    EXPECT_EQ(f->EngValLbl[1].Caption(), QStringLiteral("10 N"));
    EXPECT_EQ(f->EngValLbl[3].Caption(), QStringLiteral("Own"));
    EXPECT_EQ(f->EngValLbl[8].Left() + f->EngValLbl[8].Width(), 7680 + 540);
    EXPECT_TRUE(f->EngValTxt.HasFocus());

    // Must exist before the scan so that its message is collected in seen.
    MessageAnswers answers(*f);
    Scan(*f);
    const AscScanValues& v = f->scan;
    // The axis covers columns 45 to 560. Its columns 60, 80, ... 560, twenty apart, number 26 and
    // correspond to the indexes 3 to 28 below; each gives row 371, and 371 x 15 = 5565.
    EXPECT_EQ(v.n, 26);
    for (int k = 3; k <= 28; ++k) EXPECT_EQ(v.hits[k], 5565) << k;
    EXPECT_EQ(v.J, 0);
    EXPECT_EQ(v.L, 45);
    // The expected numbers are pixels times 15: column 45 is 675, column 560 is 8400, row 20 is
    // 300. 5520 is 5565 less 45, or row 368, and 5220 is 5520 less 300.
    EXPECT_EQ(v.D, 5520);
    EXPECT_EQ(v.xO, 675);
    EXPECT_EQ(v.yO, 5520);
    EXPECT_EQ(v.xE, 8400);
    EXPECT_EQ(v.yT, 300);
    EXPECT_EQ(v.A, 5220);
    // The curve rises from the axis foot and ends where it meets the axis again.
    EXPECT_GT(v.xS, 675);
    EXPECT_LT(v.xS, 800);
    // The curve comes down at column 400, which is 6000 twips; it meets the axis a little before
    // that.
    EXPECT_GT(v.xC, 5800);
    EXPECT_LT(v.xC, 6000);
    // Nominal 100 Ns: far too small; the suggestion stands on label 1.
    ASSERT_EQ(answers.seen.size(), 1);
    // The percentage between the two checked parts is left out of the comparison.
    EXPECT_TRUE(answers.seen[0].startsWith(QStringLiteral("- Impulse in this diagram is in")));
    EXPECT_TRUE(answers.seen[0].contains(QStringLiteral("than the NuminalImpulse -¤ ¤Maybe the value")));
    EXPECT_TRUE(f->EngValLbl[1].Caption().endsWith(QStringLiteral(" N")));
    EXPECT_NE(f->EngValLbl[1].Caption(), QStringLiteral("10 N"));
    EXPECT_EQ(f->IdxVal, 1);
    EXPECT_FALSE(f->VerPct.Visible());
    // One sample is 0.01 s. With 1 s along the axis, 8400 - 675 = 7725 twips, a sample takes 77.25
    // twips, and a curve of about 5200 twips gives some 67 samples.
    const int n = static_cast<int>(RoundHalfEven((v.xC - v.xS) / (0.01 * (v.xE - v.xO))));
    EXPECT_EQ(f->eng.NbrPwr, n);
    // The gap in the curve is filled: no zero sample before the last.
    for (int j = 1; j < n; ++j) EXPECT_GT(f->eng.PwrDia[j], 0) << j;
    // Kept before the next scan writes DiaImp again; it serves both as the nominal value typed in
    // and as the result expected.
    const float imp = f->eng.DiaImp;
    EXPECT_GT(imp, 1.0f);

    // With the axis end back at 10 N and the nominal impulse as found it is accepted.
    Click(f->EngValLbl[4].Widget(), 60, 60);
    Settle();
    Type(*f, QStringLiteral(" ") + AscShownNumber(imp));
    Click(f->EngValLbl[1].Widget(), 60, 60);
    Settle();
    Type(*f, QStringLiteral(" 10"));
    Scan(*f);
    // Still one: the second scan raised no further refusal, and its success text is read from
    // MsgTxt instead.
    EXPECT_EQ(answers.seen.size(), 1);
    EXPECT_TRUE(f->MsgTxt.startsWith(QStringLiteral("- Diagram was digitized -¤ ¤")));
    EXPECT_FLOAT_EQ(f->eng.DiaImp, imp);
    // The peak at row 100 is 1500 twips, so it stands 5520 - 1500 = 4020 above the foot, and 4020
    // / 5220 x 10 N is about 7.7 N.
    EXPECT_GT(f->eng.MaxPwr, 7.3f);  // the peak 268 of 5220 twips above the axis: 7,6 N
    EXPECT_LT(f->eng.MaxPwr, 7.9f);
    EXPECT_FLOAT_EQ(f->eng.TimWrk, 0.01f * n);
    EXPECT_FALSE(f->DiaImg.Visible());
    EXPECT_TRUE(f->CtrImg[4].Visible());
    EXPECT_FALSE(f->CtrImg[3].Visible());
    // The result: 900 twips a newton and 2700 a second, at least 3600 x 4800.
    EXPECT_EQ(f->DiaPct.Left(), 600);
    // One second takes 2700 twips, so the least width of 3600 applies. The height is 10 x 900 +
    // 300 = 9300, which puts the time axis at 9000.
    EXPECT_EQ(f->DiaPct.Width(), 3600);
    EXPECT_EQ(f->DiaPct.Height(), 9300);
    const QImage img = f->DiaPct.PersistentImage();
    EXPECT_EQ(PixelAt(img, 600, 5000), 0xFFFFFFu);   // thrust axis
    EXPECT_EQ(PixelAt(img, 2000, 9000), 0xFFFFFFu);  // time axis
    // Heights are measured up from the time axis at 9000, so a peak between 7.3 and 7.9 N shows as
    // blue between 1890 and 2430.
    EXPECT_TRUE(wintest::HasColour(img, 600, 9000 - 7.9 * 900, 3000, 9000 - 7.3 * 900, 0x0000FF));

    // Storing names the scales file after the picture.
    f->HideMessage();
    Click(f->CtrImg[4].Widget(), 100, 100);
    Settle();
    EXPECT_TRUE(ReadBytes(h.file(QStringLiteral("ENGINES/ENG00001.DAT"))).contains("ENG_TYP = Own\r\n"));
    EXPECT_TRUE(ReadBytes(h.file(QStringLiteral("DIAGS/OWN.INF"))).contains("NOM_IMP = " ));
    // The diagram came from a picture, so no drawing file is written for the new engine.
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("DIAGS/ENG00001.DRW"))));
}

TEST(AscScan, PicturesThatCannotBeScannedSayWhy) {
    const auto blank = [] {
        QImage img(600, 400, QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    };
    QImage white = OwnDiagram();
    // A single white point near the top right corner is enough for the refusal; the diagram is
    // otherwise the one that scans well.
    white.setPixel(598, 2, qRgb(255, 255, 255));
    QImage high = blank();
    Fill(high, 45, 338, 560, 339);  // 60 pixels above the bottom
    QImage four = blank();
    // The marks stand on columns 60 to 120, twenty apart, where the full axis gave its first four
    // hits.
    for (int c : {60, 80, 100, 120}) Fill(four, c, 370, c + 1, 371);
    QImage corrupt = four;
    // The fifth mark gets the picture past the refusal for too few hits, so that the uneven height
    // is what stops it.
    Fill(corrupt, 140, 352, 141, 353);  // a fifth hit 18 pixels above the others
    QImage diagonal = blank();
    // Rises 6 rows in 100 columns, 6% against the limit of 5%. Over the whole line this makes 515
    // x 6 / 100 = 30 rows.
    for (int x = 45; x <= 560; ++x) Fill(diagonal, x, 370 - (x - 45) * 6 / 100, x, 371 - (x - 45) * 6 / 100);
    const struct {
        const char* what;
        QImage img;
        QString message;
    } cases[] = {
        {"white corner", white,
         QStringLiteral("- Image can not be scanned -¤The background color of the diagram must be black. ASCENTS means, "
                        "that on the right top of the diagram the pixels have the backgound color - just another color was founed.")},
        {"nothing", blank(),
         QStringLiteral("- Image can not be scanned -¤TimeCo-ordinate of the diagram was not found.¤ ¤")},
        {"axis too high", high, QStringLiteral("- Image can not be scanned -¤TimeCo-ordinate of the diagram was not found.")},
        {"four hits", four,
         QStringLiteral("- Image can not be scanned -¤TimeCo-ordinate of the diagram could not identified exactly.¤ ¤Maybe")},
        {"corrupt", corrupt, QStringLiteral("- ScanResult for the TimeCo-ordinate is corrupt.¤ ¤Maybe the line")},
        {"diagonal", diagonal, QStringLiteral("- Diagram is diagonal at more than 5% -¤This image can not be scanned.")},
        {"ten pixels wide", OwnDiagram(10),
         QStringLiteral("- Image can not be scanned -¤The width of the TimeCo-ordinate is too large.¤This image")},
        {"no thrust axis", [] {
             QImage img(600, 400, QImage::Format_RGB32);
             img.fill(Qt::black);
             // The axis runs from edge to edge with nothing standing on it: it passes the time
             // axis checks, and only the search for the foot fails.
             Fill(img, 0, 370, 599, 371);
             return img;
         }(),
         QStringLiteral("- Image can not be scanned -¤The foot of the ThrustCo-ordinate was not found.")},
    };
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("DIAGS/D.BMP"), Bmp(c.img));
        // Only the white corner has "background" in its message. It gets an empty scales file,
        // which shows that the colour is checked before missing values are reported.
        h.put(QStringLiteral("DIAGS/D.INF"), c.message.contains(QLatin1String("background")) ? QByteArray() : kScales);
        auto f = Open(QStringLiteral("D.BMP"));
        MessageAnswers answers(*f);
        Scan(*f);
        ASSERT_EQ(answers.seen.size(), 1) << c.what;
        // The table holds only the beginnings of the longer messages; the text found is printed
        // when they differ.
        EXPECT_TRUE(answers.seen[0].startsWith(c.message)) << c.what << ": " << answers.seen[0].toStdString();
        EXPECT_FALSE(f->VerPct.Visible());
        EXPECT_TRUE(f->EngValTxt.Visible());
        // After a refusal the panel stays open for another try: icon 3 still offers the scan and
        // icon 4 does not yet offer to store.
        EXPECT_TRUE(f->CtrImg[3].Visible()) << c.what;
        EXPECT_FALSE(f->CtrImg[4].Visible());
    }
}

TEST(AscScan, ATimeAxisThreePixelsWideIsSixtyTwipsAndMissingDataComeAfterTheBackground) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("DIAGS/T.BMP"), Bmp(OwnDiagram(3)));
    h.put(QStringLiteral("DIAGS/T.INF"), kScales);
    auto f = Open(QStringLiteral("T.BMP"));
    MessageAnswers answers(*f);
    Scan(*f);
    // One row more than in the diagram of two rows, which gives 45, adds 15 twips.
    EXPECT_EQ(f->scan.L, 60);
    // A picture without its scales: the data check names the first field.
    h.put(QStringLiteral("DIAGS/U.BMP"), Bmp(OwnDiagram()));
    // U.BMP was added after the list was last loaded, so it has to be loaded again before the row
    // can be found.
    f->AscLstLodDiags();
    for (int r = 1; r <= f->NbrRow; ++r)
        if (f->TxtRow[r].endsWith(QStringLiteral("U.BMP"))) f->SelRow = r;
    Key(*f, ui::key::Return);
    Settle();
    // The scan of T.BMP left its own message here; without this the comparison below would see
    // both.
    answers.seen.clear();
    Scan(*f);
    EXPECT_EQ(answers.seen,
              QStringList{QStringLiteral("- Drawing could not scanned -¤Missing value for the end of the ThrustCo-ordinate.")});
    EXPECT_EQ(f->scan.n, 0);  // ended before the probes
}

TEST(AscScan, EscapeDuringTheTraceEndsWithoutAMessageAndOtherKeysBeep) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("DIAGS/OWN.BMP"), Bmp(OwnDiagram()));
    h.put(QStringLiteral("DIAGS/OWN.INF"), kScales);
    auto f = Open(QStringLiteral("OWN.BMP"));
    // A field other than the first, so that the checks at the end can tell a restored field from
    // one set back to the start.
    f->GoToEngineField(5);
    // The count runs on through the whole program, so only the difference is compared.
    const int beeps = ui::BeepCount();
    int step = 0;
    bool sawPanel = false;
    QTimer t;
    // Scan does not return until the trace has ended, so the keys must come from a timer that
    // fires while the trace lets events through. Ticks before the panel appears are ignored: a key
    // sent then would not reach the trace.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (!f->VerPct.Visible()) return;
        sawPanel = true;
        // The first tick with the panel visible sends A, which must beep and let the trace go on;
        // later ticks send Escape, which ends it without a beep.
        Key(*f, step++ == 0 ? 'A' : ui::key::Escape);
    });
    t.start(0);
    Scan(*f);
    t.stop();
    EXPECT_TRUE(sawPanel);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    EXPECT_FALSE(f->MsgPct.Visible());
    EXPECT_FALSE(f->VerPct.Visible());
    EXPECT_TRUE(f->EngValTxt.Visible());
    EXPECT_EQ(f->IdxVal, 5);
    EXPECT_EQ(f->EngValTxt.Top(), f->EngValLbl[5].Top());
    EXPECT_TRUE(f->CtrImg[3].Visible());
    EXPECT_FALSE(f->CtrImg[4].Visible());
}

TEST(AscScan, PicturesTheLayerCannotReadOpenNothing) {
    QByteArray cut = Bmp(OwnDiagram());
    // 200 bytes keep the header and a few pixels, so the file starts like a real picture but its
    // data run out.
    cut.truncate(200);
    QImage alpha(600, 400, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    {
        // The block ends the painter before alpha is encoded in the table below.
        QPainter p(&alpha);
        p.drawImage(0, 0, OwnDiagram().createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor).convertToFormat(QImage::Format_ARGB32));
    }
    // Complete as a file, yet refused for its size.
    const QImage wide(5000, 10, QImage::Format_RGB32);
    const struct {
        const char* what;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"text", "This is no picture\r\n", false},
        {"cut", cut, false},
        {"png", Bmp(OwnDiagram(), "PNG"), true},
        {"5000 x 10", Bmp(wide), false},
        {"alpha", Bmp(alpha, "PNG"), true},
    };
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("DIAGS/P.BMP"), c.bytes);
        h.put(QStringLiteral("DIAGS/P.INF"), kScales);
        auto f = StartWindow();
        // Open is not used here because the message about loading comes while the row is opened,
        // and the answers must be in place before that.
        MessageAnswers seen(*f);
        f->AscLstLodDiags();
        Key(*f, ui::key::Return);
        Settle();
        if (!c.loads) {
            EXPECT_EQ(seen.seen, QStringList{QStringLiteral("- Image can not be loaded -¤P.BMP")}) << c.what;
            EXPECT_FALSE(f->DiaPct.Visible()) << c.what;
            EXPECT_TRUE(f->CtrImg[2].Visible()) << c.what;
            continue;
        }
        EXPECT_TRUE(seen.seen.isEmpty()) << c.what;
        EXPECT_TRUE(f->DiaImg.Visible()) << c.what;
        Scan(*f);
        // PNG data under the name P.BMP must give the same measures as the BMP in the first test.
        EXPECT_EQ(f->scan.L, 45) << c.what;  // transparent points read as black
        EXPECT_EQ(f->scan.A, 5220) << c.what;
    }
}

TEST(AscScan, ACurveTooLongOrTooStrongToKeepIsRefusedOnItsField) {
    const struct {
        QByteArray scales;
        const char* message;
        int field;
    } cases[] = {
        {"SCL_PWR = 10 N\r\nSCL_TIM = 1000 s\r\n", "- Image can not be scanned -¤The curve is too long", 2},
        {"SCL_PWR = 1000000000 N\r\nSCL_TIM = 1 s\r\n", "- Image can not be scanned -¤The thrust of the curve is too large", 1},
        {"SCL_PWR = 10 N\r\nSCL_TIM = 1 s\r\n", "- Calculated Impulse of the Diagram exceeds NominalImpulse -¤ ¤", 1},
    };
    for (const auto& c : cases) {
        wintest::FreshScreen();
        AscHome h;
        h.put(QStringLiteral("DIAGS/OWN.BMP"), Bmp(OwnDiagram()));
        h.put(QStringLiteral("DIAGS/OWN.INF"), "ENG_TYP = Own\r\nNOM_IMP = 0.1 Ns\r\nENG_WGT = 20 g\r\nPRP_WGT = 10 g\r\n"
                                               "EMT_WGT = 8 g\r\n" + c.scales + "\r\n");
        auto f = Open(QStringLiteral("OWN.BMP"));
        // None of the cases expects field 6, so a refusal that left the field alone would be
        // noticed.
        f->GoToEngineField(6);
        MessageAnswers answers(*f);
        Scan(*f);
        ASSERT_EQ(answers.seen.size(), 1) << c.message;
        EXPECT_TRUE(answers.seen[0].startsWith(QString::fromUtf8(c.message))) << answers.seen[0].toStdString();
        EXPECT_EQ(f->IdxVal, c.field) << c.message;
        // Picks the last case alone: the first expects field 2, and the second starts with
        // 1000000000 N.
        if (c.field == 1 && c.scales.startsWith("SCL_PWR = 10 N")) {
            // After "greater" the scanner shows the suggestion on label 1.
            EXPECT_NE(f->EngValLbl[1].Caption(), QStringLiteral("10 N"));
            // Bringing 2.6 Ns down to 0.1 Ns takes an axis end of about 10 x 0.1 / 2.6 = 0.4 N,
            // hence a number below 1, shown with a decimal comma.
            EXPECT_TRUE(f->EngValLbl[1].Caption().startsWith(QStringLiteral("0,")));
        }
    }
}

// A trace just above the time axis: its samples sum to less than 0.01 Ns. The "smaller"
// message loses only its suggestion, not the advice before it, and label 1 stays as it was.
TEST(AscScan, AScanOfNoImpulseKeepsItsAdviceButSuggestsNothing) {
    wintest::FreshScreen();
    AscHome h;
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::black);
    Fill(img, 45, 370, 560, 371);
    Fill(img, 45, 20, 46, 371);
    // The line lies five to six rows above row 368, and 348 rows make 1 N: less than 0.02 N, for
    // about 0.7 s.
    Fill(img, 48, 362, 400, 363);
    h.put(QStringLiteral("DIAGS/LOW.BMP"), Bmp(img));
    h.put(QStringLiteral("DIAGS/LOW.INF"), "ENG_TYP = Low\r\nSCL_PWR = 1 N\r\nSCL_TIM = 1 s\r\nNOM_IMP = 0.1 Ns\r\n"
                                           "ENG_WGT = 20 g\r\nPRP_WGT = 10 g\r\nEMT_WGT = 8 g\r\n\r\n");
    auto f = Open(QStringLiteral("LOW.BMP"));
    MessageAnswers answers(*f);
    Scan(*f);
    ASSERT_EQ(answers.seen.size(), 1);
    // Samples were taken, so the impulse of zero comes from their small values and not from a
    // curve that was never found.
    EXPECT_GT(f->eng.NbrPwr, 0);
    EXPECT_EQ(f->eng.DiaImp, 0.0f);
    // The whole text is compared, not just its beginning, because the test is about nothing
    // following the advice. Zero against 0.1 Ns is 100% smaller.
    EXPECT_EQ(answers.seen[0], QStringLiteral("- Impulse in this diagram is in 100% smaller than the NuminalImpulse -¤ ¤") +
                                   QStringLiteral("Maybe the value of the NominalImpulse must be corrected or one of the ") +
                                   QStringLiteral("values for the end of co-ordinates is wrong. "));
    EXPECT_EQ(f->EngValLbl[1].Caption(), QStringLiteral("1 N"));
    EXPECT_EQ(f->IdxVal, 1);
}
