// Printing: pages printed to a PDF file through KVR_PRINT_PDF, checked with pdftotext and by
// pdftoppm pixels; orientation, pages, killed documents, and the failure state.
#include "common/TestUtil.h"
#include "platform/print/Printer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr;
using kvr::print::Printer;

namespace {

// Standard error and the exit code are ignored. A program that is missing or runs longer than 60 s
// gives an empty string, so the caller's check on the text fails and the test does not hang.
QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page rendered at 72 dpi (1 pixel = 20 twips).
QImage Render(const QString& pdf, int page = 1) {
    // With -singlefile pdftoppm adds no page number to the name, so the result is exactly base +
    // ".png". Later renders of the same PDF overwrite that picture, which does no harm because
    // QImage reads it into memory before returning.
    const QString base = pdf + QStringLiteral("-page");
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                     QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                     base});
    return QImage(base + QStringLiteral(".png"));
}

// The division by 20 undoes the 72 dpi scale and drops the fraction: y 4320 is pixel row 216. The
// point must lie on the page, on upright A4 below 595 x 842 pixels. 0 is black, 255 white paper.
int Gray(const QImage& img, double xTwips, double yTwips) {
    return qGray(img.pixel(int(xTwips / 20), int(yTwips / 20)));
}

// Printer::Get() hands the tests one shared printer, so its settings outlast a test. SetUp puts
// them back, which is why tests may change orientation or colour mode without restoring them. The
// PDF goes to a temporary directory that is removed together with the fixture.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        Printer& p = Printer::Get();
        // A test that stopped at a failed ASSERT can leave its document open; it is dropped before
        // the settings are made, so its pages do not get into this test's file.
        p.KillDoc();
        p.SetOrientation(1);
        p.SetColorMode(2);
        p.SetDrawWidth(1);
        p.SetDrawStyle(ui::DrawStyle::Solid);
        p.SetFontTransparent(true);
        p.SetFont(ui::Font{QStringLiteral("Arial"), 12});
    }
    void TearDown() override { qunsetenv("KVR_PRINT_PDF"); }
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(Printing, APageWithLinesAndTextGoesToThePdfFile) {
    Printer& p = Printer::Get();
    EXPECT_EQ(p.Width(), 11906);  // A4 in twips
    EXPECT_EQ(p.Height(), 16838);
    p.SetCurrentX(1440);
    p.SetCurrentY(1440);
    p.Print(QStringLiteral("Station 1"));
    p.SetDrawWidth(20);  // printer pixels: 20 at 600 dpi are 48 twips
    p.Line(1440, 4320, 7200, 4320, 0);
    p.SetDrawWidth(1);
    p.FilledBox(1440, 5760, 2880, 7200, 0);
    // Failure has to be looked at before EndDoc, which clears that state.
    EXPECT_FALSE(p.Failed());
    EXPECT_TRUE(p.InDocument());
    ASSERT_TRUE(p.EndDoc());
    EXPECT_FALSE(p.InDocument());
    ASSERT_TRUE(QFile::exists(pdf));
    // The .part file beside the target must be gone once the document is finished.
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
    // The "-" makes pdftotext write to standard output, which is what Tool returns.
    EXPECT_TRUE(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Station 1")));
    const QImage img = Render(pdf);
    ASSERT_FALSE(img.isNull());
    // 11906 twips / 20 = 595.3, so 595 whole pixels.
    EXPECT_EQ(img.width(), 595);
    // The 48 twips of the pen lie around y 4320, about 4296 to 4344. Row 216 covers 4320 to 4340
    // and is therefore fully inked, not a blurred edge.
    EXPECT_LT(Gray(img, 4000, 4320), 128);  // on the line
    EXPECT_GT(Gray(img, 4000, 4600), 200);  // beside it
    EXPECT_GT(Gray(img, 8000, 4320), 200);  // beyond its end
    EXPECT_LT(Gray(img, 2160, 6480), 64);   // in the filled box
    EXPECT_GT(Gray(img, 3200, 6480), 200);
    // The text stands below and right of its position.
    int ink = 0;
    // The window starts at pixel 72 (1440 twips) and is 60 x 14 pixels, room for one 12 point
    // line. Dark pixels are counted because the exact glyph shapes depend on the installed font.
    for (int y = 1440 / 20; y < 1440 / 20 + 14; ++y)
        for (int x = 1440 / 20; x < 1440 / 20 + 60; ++x) ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);
}

TEST_F(Printing, LandscapePagesAndNewPages) {
    Printer& p = Printer::Get();
    p.SetOrientation(2);
    // The new orientation swaps the measures at once, before a document is open.
    EXPECT_EQ(p.Width(), 16838);
    EXPECT_EQ(p.Height(), 11906);
    p.SetCurrentX(1000);
    p.SetCurrentY(1000);
    p.Print(QStringLiteral("first"));
    p.NewPage();
    // The position set for the first page does not carry over; "second" starts at the top.
    EXPECT_EQ(p.CurrentY(), 0);
    p.Print(QStringLiteral("second"));
    ASSERT_TRUE(p.EndDoc());
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << qPrintable(info);
    const QString text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("first")));
    EXPECT_TRUE(text.contains(QStringLiteral("second")));
}

TEST_F(Printing, TextMeasuresInPrinterTwips) {
    Printer& p = Printer::Get();
    p.SetFont(ui::Font{QStringLiteral("Arial"), 10});
    const double h10 = p.TextHeight(QStringLiteral("Ä"));
    EXPECT_GT(h10, 200);  // about 1.15 times 10 points of 20 twips
    EXPECT_LT(h10, 260);
    const double w10 = p.TextWidth(QStringLiteral("Launching Position"));
    p.SetFontSize(20);
    // Twice the font size should give twice the width; 5 % of w10 is left for rounding of the
    // glyph widths.
    EXPECT_NEAR(p.TextWidth(QStringLiteral("Launching Position")), 2 * w10, w10 * 0.05);
    EXPECT_FALSE(p.InDocument());  // measuring starts no document
}

TEST_F(Printing, KillDocDropsTheDocument) {
    Printer& p = Printer::Get();
    // Drawing alone opens the document, so KillDoc has something to drop here.
    p.Line(0, 0, 1000, 1000);
    p.KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
    EXPECT_TRUE(p.EndDoc());  // nothing open: nothing to print
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(Printing, MonochromePrintsColoursAsGreys) {
    Printer& p = Printer::Get();
    p.SetColorMode(1);
    p.FilledBox(1440, 1440, 4320, 4320, ui::Rgb(255, 0, 0));
    ASSERT_TRUE(p.EndDoc());
    const QImage img = Render(pdf);
    const QRgb c = img.pixel(2880 / 20, 2880 / 20);
    EXPECT_EQ(qRed(c), qGreen(c));
    EXPECT_EQ(qGreen(c), qBlue(c));
    // White paper has equal channels too; the limit of 200 shows that the box was really printed.
    EXPECT_LT(qGray(c), 200);
}

TEST_F(Printing, AnUnwritableTargetIsTheFailureStateUntilTheNextDocument) {
    Printer& p = Printer::Get();
    qputenv("KVR_PRINT_PDF", QByteArray("/nonexistent-dir/x/out.pdf"));
    // The target is opened by the first output, so the failure shows here and not when the
    // variable is set.
    p.Print(QStringLiteral("lost"));
    EXPECT_TRUE(p.Failed());
    p.Line(0, 0, 100, 100);  // the rest of the document draws nothing
    EXPECT_FALSE(p.EndDoc());
    // EndDoc reports the failure once and clears it, which lets the next document try again with
    // the variable's new value.
    EXPECT_FALSE(p.Failed());
    qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
    p.Print(QStringLiteral("found"));
    EXPECT_FALSE(p.Failed());
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(Printing, WithoutAPrinterTheDocumentFails) {
    // With a default printer present the test would send a real page to it.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    qunsetenv("KVR_PRINT_PDF");
    Printer& p = Printer::Get();
    p.Print(QStringLiteral("nowhere"));
    EXPECT_TRUE(p.Failed());
    EXPECT_FALSE(p.EndDoc());
}

}  // namespace

namespace {

int Pages(const QString& pdf) {
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 stands for a missing or unreadable file, so it cannot be mistaken for a page count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// simplified() removes the form feed pdftotext puts after a page and joins line breaks to single
// blanks, so the text can be compared exactly.
QString PageText(const QString& pdf, int page) {
    return Tool(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), pdf, QStringLiteral("-")})
        .simplified();
}

// Given -f and -l, pdfinfo prints a numbered size line per page, which the pattern expects. Sizes
// with decimals do not match and give an empty string.
QString PageSize(const QString& pdf, int page) {
    const QString info = Tool(QStringLiteral("pdfinfo"),
                              {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page), pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+(\\d+ x \\d+)")).match(info);
    return m.captured(1);
}

}  // namespace

// Printing all (station sheet, then result list) is two documents: both end up in the file.
TEST_F(Printing, LaterDocumentsOfARunAddTheirPagesToThePdfFile) {
    Printer& p = Printer::Get();
    p.Print(QStringLiteral("Stations"));
    p.NewPage();
    p.Print(QStringLiteral("Sheet2"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(Pages(pdf), 2);

    p.SetOrientation(2);
    p.Print(QStringLiteral("Results"));
    ASSERT_TRUE(p.EndDoc());
    // Set back after EndDoc, so the fourth page further down is upright again.
    p.SetOrientation(1);
    ASSERT_EQ(Pages(pdf), 3);
    EXPECT_EQ(PageText(pdf, 1), QStringLiteral("Stations"));
    EXPECT_EQ(PageText(pdf, 2), QStringLiteral("Sheet2"));
    EXPECT_EQ(PageText(pdf, 3), QStringLiteral("Results"));
    EXPECT_EQ(PageSize(pdf, 1), QStringLiteral("595 x 842"));
    EXPECT_EQ(PageSize(pdf, 3), QStringLiteral("842 x 595"));

    // A killed and a failed document leave the file as it was.
    p.Print(QStringLiteral("dropped"));
    p.KillDoc();
    EXPECT_EQ(Pages(pdf), 3);
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));

    // Drawn pages keep their ink when later documents rewrite the file.
    p.FilledBox(1440, 1440, 2880, 2880, 0);
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(Pages(pdf), 4);
    EXPECT_LT(Gray(Render(pdf, 4), 2160, 2160), 64);
    // The same spot on page 1 is still blank: the box went to its own page and not over an earlier
    // one.
    EXPECT_GT(Gray(Render(pdf, 1), 2160, 2160), 200);
}

TEST_F(Printing, AFileNotWrittenByThisRunIsReplaced) {
    Printer& p = Printer::Get();
    // A file left from before (another run, another program) is no part of this run.
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left over");
    old.close();
    p.Print(QStringLiteral("one"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(Pages(pdf), 1);
    // Removed in between: the next document starts the file anew.
    ASSERT_TRUE(QFile::remove(pdf));
    p.Print(QStringLiteral("two"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(Pages(pdf), 1);
    EXPECT_EQ(PageText(pdf, 1), QStringLiteral("two"));
    // Another target: a run of its own.
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    qputenv("KVR_PRINT_PDF", other.toLocal8Bit());
    p.Print(QStringLiteral("three"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(Pages(other), 1);
    qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
    p.Print(QStringLiteral("four"));
    ASSERT_TRUE(p.EndDoc());
    // Coming back to the first target counts as a new run as well: "one" page, not two, although
    // this test wrote the file itself earlier.
    EXPECT_EQ(Pages(pdf), 1);
    EXPECT_EQ(PageText(pdf, 1), QStringLiteral("four"));
}
