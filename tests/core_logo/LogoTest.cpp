// The logo file and its printing: the file read into runs (marker, prefix, damaged files), and
// PrnLogo on real PDF pages checked by the pixels pdftoppm renders.
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/Logo.h"
#include "platform/print/Printer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;
using kvr::print::Printer;

namespace {

QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b) out.append(char(v));
    return out;
}

// Two rows: row 0 empty, row 1 one run from 10 to 20.
const QByteArray kTwoRows = Bytes({161, 161, 50, 50, 50, 54, 50, 60, 50, 70});

// A region of the page rendered by pdftoppm at the resolution (pixels per inch); pixel (0, 0)
// is the twip position (x0, y0).
QImage Render(const QString& pdf, int dpi, int x0 = 0, int y0 = 0, int w = 0, int h = 0) {
    const QString base = pdf + QStringLiteral("-r");
    QStringList args = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
                        QStringLiteral("-png"), QStringLiteral("-aa"), QStringLiteral("no"),
                        QStringLiteral("-aaVector"), QStringLiteral("no")};
    if (w > 0) {
        args << QStringLiteral("-x") << QString::number(x0 * dpi / 1440) << QStringLiteral("-y")
             << QString::number(y0 * dpi / 1440) << QStringLiteral("-W")
             << QString::number(w * dpi / 1440) << QStringLiteral("-H")
             << QString::number(h * dpi / 1440);
    }
    args << pdf << base;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args);
    p.waitForFinished(60000);
    return QImage(base + QStringLiteral(".png"));
}

bool Dark(const QImage& img, double xTw, double yTw, int dpi) {
    return qGray(img.pixel(int(xTw * dpi / 1440), int(yTw * dpi / 1440))) < 128;
}

class Logo : public ::testing::Test {
protected:
    void SetUp() override {
        HomKvr = home.path();
        TxtPct.clear();
        pdf = home.filePath(QStringLiteral("page.pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        Printer& p = Printer::Get();
        p.KillDoc();
        p.SetOrientation(1);
        p.SetForeColor(0);
        p.SetDrawWidth(1);
    }
    void TearDown() override {
        Printer::Get().KillDoc();
        qunsetenv("KVR_PRINT_PDF");
        TxtPct.clear();
    }
    void WriteLogo(const QByteArray& bytes, const QString& name = QStringLiteral("KVR.PCT")) {
        test::writeBytes(home.filePath(name), bytes);
    }
    QTemporaryDir home;
    QString pdf;
};

TEST_F(Logo, FilesReadIntoRuns) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        std::vector<LogoRun> runs;
    };
    const std::vector<Case> cases = {
        {"two rows", kTwoRows, true, {{1, 10, 20}}},
        {"prefix before the marker", Bytes({1, 0, 13, 10, 200, 161, 7}) + kTwoRows, true,
         {{1, 10, 20}}},
        {"a single byte left at the end", kTwoRows + Bytes({60}), true, {{1, 10, 20}}},
        {"two runs, largest value", Bytes({161, 161, 50, 58, 50, 50, 50, 51, 249, 249, 249, 249}),
         true, {{0, 0, 1}, {0, 39999, 39999}}},
        {"no marker", Bytes({160, 161, 50, 50}), false, {}},
        {"a row running past the end", Bytes({161, 161, 50, 50, 50, 58, 50, 60, 50, 70}), false,
         {}},
        // A CR LF appended by an editor is no number: it would step the reader backwards.
        {"line end after the rows", kTwoRows + Bytes({13, 10}), false, {}},
    };
    for (const Case& c : cases) {
        std::vector<LogoRun> runs{{9, 9, 9}};
        EXPECT_EQ(ParseLogo(QString::fromLatin1(c.bytes), &runs), c.ok) << c.what;
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].row, c.runs[i].row) << c.what;
            EXPECT_EQ(runs[i].x1, c.runs[i].x1) << c.what;
            EXPECT_EQ(runs[i].x2, c.runs[i].x2) << c.what;
        }
    }
    // The encoder writes what the reader reads.
    std::vector<LogoRun> back;
    ASSERT_TRUE(ParseLogo(QString::fromLatin1(EncodeLogo({{1, 10, 20}})), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(EncodeLogo({{1, 10, 20}}), kTwoRows);
}

TEST_F(Logo, OneRunAtScaleOneLiesOneRowBelowTheOrigin) {
    WriteLogo(Bytes({7, 7, 7}) + kTwoRows);
    const int X = 3000, Y = 3000;
    PrnLogo(X, Y, 1);
    EXPECT_EQ(Printer::Get().DrawWidth(), 3);
    ASSERT_TRUE(Printer::Get().EndDoc());
    // 600 dpi: 2.4 twips a pixel; the pen is 3 pixels wide.
    const QImage img = Render(pdf, 600, X - 60, Y - 60, 120, 120);
    ASSERT_FALSE(img.isNull());
    auto dark = [&](double x, double y) { return Dark(img, x - (X - 60), y - (Y - 60), 600); };
    EXPECT_TRUE(dark(X + 15, Y + 15));
    EXPECT_FALSE(dark(X + 15, Y));       // row 0 is empty
    EXPECT_FALSE(dark(X + 15, Y + 30));
    EXPECT_FALSE(dark(X - 10, Y + 15));  // nothing left of the run's start
    EXPECT_FALSE(dark(X + 40, Y + 15));  // nor right of its end
}

TEST_F(Logo, RowsMergeIntoASolidPictureAtTheViewsScale) {
    // Two blocks: rows 0-299 from x 0 to 5999, rows 300-579 from x 10000 to 17399.
    std::vector<LogoRun> runs;
    for (int k = 0; k < 580; ++k)
        runs.push_back(k < 300 ? LogoRun{k, 0, 5999} : LogoRun{k, 10000, 17399});
    WriteLogo(EncodeLogo(runs, "logo\r\n"));
    Printer& p = Printer::Get();
    const int left = p.Width() - 2400, top = 450;
    PrnLogo(left, top, 0.115);
    EXPECT_EQ(p.DrawWidth(), 1);
    ASSERT_TRUE(p.EndDoc());
    const int dpi = 144;  // 10 twips a pixel
    const QImage img = Render(pdf, dpi);
    ASSERT_FALSE(img.isNull());
    // Block 1 spans x 0-690 and y 0-517 twips from the origin, block 2 x 1150-2001, y 517-1000.
    int holes = 0;
    for (double y = 20; y < 500; y += 10)
        for (double x = 20; x < 670; x += 10) holes += !Dark(img, left + x, top + y, dpi);
    for (double y = 540; y < 980; y += 10)
        for (double x = 1170; x < 1980; x += 10) holes += !Dark(img, left + x, top + y, dpi);
    EXPECT_EQ(holes, 0);
    EXPECT_FALSE(Dark(img, left + 900, top + 250, dpi));   // between the blocks
    EXPECT_FALSE(Dark(img, left + 300, top + 800, dpi));   // under block 1
    EXPECT_FALSE(Dark(img, left + 1500, top + 250, dpi));  // over block 2
    EXPECT_FALSE(Dark(img, left + 1500, top + 1050, dpi)); // below the last row
    EXPECT_FALSE(Dark(img, left - 30, top + 250, dpi));
    EXPECT_FALSE(Dark(img, left + 300, top - 30, dpi));
}

TEST_F(Logo, TheFileIsReadOnceAndAMissingOrDamagedFileDrawsNothing) {
    Printer& p = Printer::Get();
    PrnLogo(1000, 1000, 1);  // no file
    EXPECT_FALSE(p.InDocument());
    EXPECT_TRUE(TxtPct.isEmpty());

    WriteLogo(Bytes({161, 161, 50, 50, 50, 58, 50, 60}));  // row past the end
    PrnLogo(1000, 1000, 1);
    EXPECT_FALSE(p.InDocument());
    TxtPct.clear();

    // Found without regard to case; kept after the file is gone.
    QFile::remove(home.filePath(QStringLiteral("KVR.PCT")));
    WriteLogo(EncodeLogo({{0, 0, 30000}}), QStringLiteral("kvr.pct"));
    PrnLogo(1440, 2000, 0.115);
    ASSERT_TRUE(p.EndDoc());
    QFile::remove(home.filePath(QStringLiteral("kvr.pct")));
    QFile::remove(pdf);
    PrnLogo(1440, 2000, 0.115);
    ASSERT_TRUE(p.EndDoc());
    const QImage img = Render(pdf, 144);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(Dark(img, 1440 + 1700, 2000, 144));  // 30000 x 0.115 = 3450 twips long
    EXPECT_FALSE(Dark(img, 1440 + 3600, 2000, 144));
}

TEST_F(Logo, TheShippedLogoFitsTheCornerOfThePage) {
    QFile f(QDir(test::sourceDir()).filePath(QStringLiteral("resources/home/KVR.PCT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<LogoRun> runs;
    ASSERT_TRUE(ParseLogo(QString::fromLatin1(f.readAll()), &runs));
    ASSERT_GT(runs.size(), 1000u);
    int maxX = 0;
    for (const LogoRun& r : runs) {
        EXPECT_LE(r.x1, r.x2);
        maxX = std::max(maxX, r.x2);
    }
    // The views print it at the page's width - 2400 with scale 0.115: it stays on the page.
    EXPECT_LT(maxX * 0.115, 2300);
    EXPECT_LT(runs.back().row * 15 * 0.115, 1500);
}

}  // namespace
