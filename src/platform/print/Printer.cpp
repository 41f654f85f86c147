/*
 * Draws documents measured in twips on the default system printer, or into the PDF file named by
 * KVR_PRINT_PDF. Begin opens a Job; the Do functions draw nothing without one, so BeforeDrawing
 * has to come first. They convert positions and colours at once and hand a closure to Emit, which
 * runs it on the system printer's painter or stores it with the current PDF page. EndDoc finishes
 * the document, for a PDF by replaying the stored pages into a file. After a failure failed_
 * blocks further drawing until EndDoc or KillDoc clears it.
 */
#include "Printer.h"

#include "platform/ui/Fonts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr::print {

namespace {

// Also the resolution assumed while no document is open.
constexpr int kPdfResolution = 600;

// A device of the printer's resolution for measuring text while no document is open.
QPaintDevice* MeasureDevice(int dpi) {
    // One shared image serves all calls and is rebuilt only when dpi changes. Qt wants dots per
    // metre, so 600 dpi becomes 600 / 0.0254, rounded to 23622.
    static QImage img;
    static int imgDpi = 0;
    if (imgDpi != dpi) {
        img = QImage(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        imgDpi = dpi;
    }
    return &img;
}

QColor Q(Color c) { return ui::ToQColor(c); }

QString PdfTarget() { return qEnvironmentVariable("KVR_PRINT_PDF"); }

}  // namespace

// A page of a PDF document: its drawing, kept until the file is written at EndDoc.
struct PdfPage {
    // 2 is landscape, anything else portrait.
    int orientation = 1;
    // An op must own copies of all it uses and be repeatable: it runs after the printer's settings
    // may have changed, and again each time a later document rewrites the file.
    std::vector<std::function<void(QPainter&)>> ops;
};

// One open document. For a PDF the painter is never begun, and by that Emit and NewPage tell the
// two kinds apart. printer is declared before painter, so the painter is destroyed first, while
// its device still exists.
struct Printer::Job {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;    // the system printer's document (a PDF document is kept as pages)
    QString pdfTarget;   // the PDF file the document goes to
    std::vector<PdfPage> pages;
    // Once this is set, SetOrientation no longer turns the current page.
    bool pageHasInk = false;
};

// The PDF file of this program run: its pages so far, and the file as it was written, so that a
// file removed or replaced by someone else in between is started anew.
struct Printer::Run {
    QString target;
    std::vector<PdfPage> pages;
    qint64 size = -1;
    QDateTime written;
};

// Made on first use and never deleted, so the destructor does not run at program exit.
Printer& Printer::Get() {
    static Printer* p = new Printer();
    return *p;
}

Printer::Printer() {
    backColor_ = ui::Rgb(255, 255, 255);
    foreColor_ = 0;
    font_ = ui::Font{QStringLiteral("Arial"), 10};
}

Printer::~Printer() = default;

// A failed document still counts as open, so drawing after the failure is dropped and does not
// start a new document halfway.
bool Printer::InDocument() const { return job_ != nullptr || failed_; }

int Printer::Resolution() const {
    if (job_ && job_->printer) return job_->printer->resolution();
    return kPdfResolution;
}

// There are 1440 twips to the inch: at 600 dpi, 720 twips are 300 device units.
double Printer::Dev(double twips) const { return twips * Resolution() / 1440.0; }

QColor Printer::Ink(Color c) const {
    if (colorMode_ != 1) return Q(c);
    // Mode 1 is greyscale. A PDF depends on this conversion, because WritePdf replays the drawing
    // on a new printer whose colour mode it does not set.
    const int g = qGray(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c));
    return QColor(g, g, g);
}

void Printer::Emit(std::function<void(QPainter&)> op) {
    if (!job_) return;
    if (job_->painter.isActive())
        op(job_->painter);
    else if (!job_->pages.empty())
        job_->pages.back().ops.push_back(std::move(op));
}

namespace {
// The sheet in twips (1440 per inch), from its exact size in millimetres.
QSizeF SheetTwips(const QPageSize& size) {
    // A4, 210 by 297 mm, comes to about 11906 by 16838 twips.
    return size.size(QPageSize::Millimeter) * (1440.0 / 25.4);
}
// The sheet a new document would get: A4 for a PDF or when no printer is installed, else the
// default printer's own size.
QSizeF SheetTwips() {
    if (PdfTarget().isEmpty()) {
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (!def.isNull()) return SheetTwips(def.defaultPageSize());
    }
    return SheetTwips(QPageSize(QPageSize::A4));
}

QPageLayout::Orientation QtOrientation(int o) {
    return o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& file, int orientation) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Full page puts the origin at the corner of the sheet and not at the printable margin, so
    // positions count from the paper's edge.
    printer->setFullPage(true);
    printer->setPageOrientation(QtOrientation(orientation));
    printer->setDocName(QStringLiteral("KVR"));
    printer->setOutputFileName(file);
    return printer;
}

// Writes the pages into a new PDF file; false when it cannot be written.
bool WritePdf(const QString& file, const std::vector<const PdfPage*>& pages) {
    if (pages.empty()) return false;
    std::unique_ptr<QPrinter> printer = PdfPrinter(file, pages.front()->orientation);
    QPainter p;
    if (!printer->isValid() || !p.begin(printer.get())) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Set before newPage, so that the new page is laid out with it.
            printer->setPageOrientation(QtOrientation(pages[i]->orientation));
            if (!printer->newPage()) {
                p.end();
                return false;
            }
        }
        // Keeps the pen, brush and font that one page leaves behind from reaching the next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const auto& op : pages[i]->ops) op(p);
        p.restore();
    }
    return p.end();
}
}  // namespace

// The longer or shorter side is picked by orientation_, so it does not matter which way round the
// sheet size comes: A4 is 11906 wide upright and 16838 in landscape.
int Printer::Width() const {
    const QSizeF t = job_ && job_->printer ? SheetTwips(job_->printer->pageLayout().pageSize())
                                           : SheetTwips();
    const double w = orientation_ == 2 ? std::max(t.width(), t.height())
                                       : std::min(t.width(), t.height());
    return static_cast<int>(std::lround(w));
}

int Printer::Height() const {
    const QSizeF t = job_ && job_->printer ? SheetTwips(job_->printer->pageLayout().pageSize())
                                           : SheetTwips();
    const double h = orientation_ == 2 ? std::min(t.width(), t.height())
                                       : std::max(t.width(), t.height());
    return static_cast<int>(std::lround(h));
}

// The open page is turned only while nothing is drawn on it. Otherwise the setting waits for
// NewPage, which reads orientation_.
void Printer::SetOrientation(int o) {
    orientation_ = o == 2 ? 2 : 1;
    if (job_ && job_->printer && !job_->pageHasInk) {
        job_->printer->setPageOrientation(QtOrientation(orientation_));
        if (!job_->pages.empty()) job_->pages.back().orientation = orientation_;
    }
}

// 1 is greyscale, any other value colour. Drawing already recorded for a PDF keeps the colours it
// was given.
void Printer::SetColorMode(int m) {
    colorMode_ = m == 1 ? 1 : 2;
    if (job_ && job_->printer)
        job_->printer->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
}

// Only the first reason is kept. The job is dropped, but failed_ stays set so that EndDoc can
// report the failure.
void Printer::Fail(const QString& why) {
    if (!failed_) reason_ = why;
    failed_ = true;
    if (job_) {
        if (job_->painter.isActive()) {
            // Aborted before the painter ends, because ending it would complete the document.
            if (job_->printer) job_->printer->abort();
            job_->painter.end();
        }
        job_.reset();
    }
}

// Opens a document when none is open and otherwise leaves the current one alone, so it can be
// called before every drawing. After false there is no job to draw on.
bool Printer::Begin() {
    if (failed_) return false;
    if (job_) return true;
    reason_.clear();
    auto job = std::make_unique<Job>();
    const QString pdf = PdfTarget();
    if (!pdf.isEmpty()) {
        // The file is written at EndDoc; a target that cannot be written fails the document now.
        job->pdfTarget = QFileInfo(pdf).absoluteFilePath();
        // Tries out the temporary name that EndPdf will write to, then removes it. The target is
        // not touched here, so an earlier PDF outlives a cancelled document.
        QFile probe(job->pdfTarget + QStringLiteral(".part"));
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.close();
        probe.remove();
        // For a PDF this printer serves for text metrics, resolution and page size only; WritePdf
        // makes another one for the output.
        job->printer = PdfPrinter(probe.fileName(), orientation_);
        job->printer->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
        job->pages.push_back(PdfPage{orientation_, {}});
        if (!writable || !job->printer->isValid()) {
            job_ = std::move(job);
            Fail(QStringLiteral("cannot write ") + pdf);
            return false;
        }
        job_ = std::move(job);
        return true;
    }
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) {
        Fail(QStringLiteral("no printer is installed"));
        return false;
    }
    job->printer = std::make_unique<QPrinter>(def, QPrinter::HighResolution);
    job->printer->setOutputFormat(QPrinter::NativeFormat);
    job->printer->setFullPage(true);
    job->printer->setPageOrientation(QtOrientation(orientation_));
    job->printer->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
    job->printer->setDocName(QStringLiteral("KVR"));
    if (!job->printer->isValid() || !job->painter.begin(job->printer.get())) {
        job_ = std::move(job);
        Fail(QStringLiteral("the printer refused the document"));
        return false;
    }
    job->painter.setRenderHint(QPainter::Antialiasing, true);
    job_ = std::move(job);
    return true;
}

void Printer::BeforeDrawing() {
    if (Begin()) job_->pageHasInk = true;
}

// When no document is open, Begin makes the first page and this call adds a second, so the
// document starts with an empty page.
void Printer::NewPage() {
    if (!Begin()) return;
    job_->printer->setPageOrientation(QtOrientation(orientation_));
    // An inactive painter means a PDF, where a new page is just another list of ops.
    if (!job_->painter.isActive()) {
        job_->pages.push_back(PdfPage{orientation_, {}});
    } else if (!job_->printer->newPage()) {
        Fail(QStringLiteral("the printer refused a new page"));
        return;
    }
    job_->pageHasInk = false;
    currentX_ = currentY_ = 0;
}

// The file is written anew from recorded pages each time: after a document of 2 pages, one of 3
// pages replays all 5.
bool Printer::EndPdf() {
    const QString target = job_->pdfTarget;
    std::vector<PdfPage> pages = std::move(job_->pages);
    job_.reset();
    // Later documents of the run add their pages to the file as long as it is the one written.
    if (!run_) run_ = std::make_unique<Run>();
    const QFileInfo now(target);
    // A fresh run_ has an empty target and size -1, so the first document never appends; it
    // replaces a file that is already there.
    const bool append = run_->target == target && now.exists() && now.size() == run_->size &&
                        now.lastModified() == run_->written;
    // These pointers lead into run_->pages and pages, so neither vector may change before WritePdf
    // returns.
    std::vector<const PdfPage*> all;
    if (append)
        for (const PdfPage& page : run_->pages) all.push_back(&page);
    for (const PdfPage& page : pages) all.push_back(&page);
    const QString part = target + QStringLiteral(".part");
    // If this fails, the old PDF and the pages in run_ are still as they were, and a later
    // document can append to them.
    if (!WritePdf(part, all)) {
        QFile::remove(part);
        reason_ = QStringLiteral("cannot write ") + target;
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first. If the rename fails, run_
    // is dropped and the next document starts without the earlier pages.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        reason_ = QStringLiteral("cannot write ") + target;
        run_.reset();
        return false;
    }
    if (!append) {
        run_->pages.clear();
        run_->target = target;
    }
    for (PdfPage& page : pages) run_->pages.push_back(std::move(page));
    // Read back from the finished file, as the next EndPdf compares against these values.
    const QFileInfo written(target);
    run_->size = written.size();
    run_->written = written.lastModified();
    return true;
}

// An earlier failure is reported here: it returns false once and clears failed_, while reason_
// stays readable until the next document begins.
bool Printer::EndDoc() {
    currentX_ = currentY_ = 0;
    if (failed_) {
        failed_ = false;
        return false;
    }
    if (!job_) return true;  // nothing was printed
    if (!job_->pdfTarget.isEmpty()) return EndPdf();
    const bool ok = job_->painter.end();
    job_.reset();
    if (!ok) {
        reason_ = QStringLiteral("the printer did not take the document");
        return false;
    }
    return true;
}

// Discards the open document. For a PDF only its recorded pages are lost, since its file is not
// yet written; pages of earlier documents stay in run_.
void Printer::KillDoc() {
    currentX_ = currentY_ = 0;
    if (job_) {
        if (job_->painter.isActive()) {
            if (job_->printer) job_->printer->abort();
            job_->painter.end();
        }
        job_.reset();
    }
    failed_ = false;
}

// ---- drawing -------------------------------------------------------------------------------

namespace {

QPen MakePen(const QColor& c, int width, ui::DrawStyle style) {
    QPen pen(c);
    // The width is in device units, not twips, and at least 1.
    pen.setWidthF(std::max(1, width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Patterns apply to thin pens only: a wider pen is drawn solid in any style but Invisible.
    if (width <= 1) {
        // Dash patterns in pen widths, as the screen's pixel patterns.
        switch (style) {
        case ui::DrawStyle::Dash: pen.setDashPattern({18, 6}); break;
        case ui::DrawStyle::Dot: pen.setDashPattern({3, 3}); break;
        case ui::DrawStyle::DashDot: pen.setDashPattern({9, 6, 3, 6}); break;
        case ui::DrawStyle::DashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
        // Round caps would lengthen each dash and narrow the gaps.
        if (style != ui::DrawStyle::Solid && style != ui::DrawStyle::InsideSolid)
            pen.setCapStyle(Qt::FlatCap);
    }
    if (style == ui::DrawStyle::Invisible) pen.setStyle(Qt::NoPen);
    return pen;
}

}  // namespace

void Printer::DoLine(double x1, double y1, double x2, double y2, Color c) {
    if (!job_) return;
    Emit([pen = MakePen(Ink(c), drawWidth_, drawStyle_), a = QPointF(Dev(x1), Dev(y1)),
          b = QPointF(Dev(x2), Dev(y2))](QPainter& p) {
        p.setPen(pen);
        p.drawLine(a, b);
    });
}

void Printer::DoBox(double x1, double y1, double x2, double y2, Color outline, Color fill) {
    if (!job_) return;
    // The corners may come in any order; sorting them gives a rectangle of positive size.
    QRectF r(QPointF(Dev(std::min(x1, x2)), Dev(std::min(y1, y2))),
             QPointF(Dev(std::max(x1, x2)), Dev(std::max(y1, y2))));
    if (fill != ui::kNoColor)
        Emit([r, brush = Ink(fill)](QPainter& p) { p.fillRect(r, brush); });
    // A thin outline in the fill's own colour is left out. The same test ends the call when both
    // colours are kNoColor.
    if (fill == outline && drawWidth_ <= 1) return;
    QPen pen = MakePen(Ink(outline), drawWidth_, drawStyle_);
    // MakePen's round joins would round off the corners of the box.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (drawStyle_ == ui::DrawStyle::InsideSolid) {
        // The pen is centred on the edge, so a pen of width 4 needs the rectangle moved in by 2 on
        // each side to stay within the box.
        const double h = pen.widthF() / 2;
        r.adjust(h, h, -h, -h);
    }
    Emit([r, pen](QPainter& p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    });
}

void Printer::DoPoint(double x, double y, Color c) {
    if (!job_) return;
    // A point is a square as wide as the pen, centred on the position.
    const double w = std::max(1, drawWidth_);
    Emit([r = QRectF(Dev(x) - w / 2, Dev(y) - w / 2, w, w), ink = Ink(c)](QPainter& p) {
        p.fillRect(r, ink);
    });
}

void Printer::DoCircle(double x, double y, double r, Color outline, Color fill) {
    if (!job_) return;
    double rr = Dev(std::abs(r));
    QPen pen = MakePen(Ink(outline), drawWidth_, drawStyle_);
    // Keeps the stroke inside the circle: with rr 100 and a pen of width 4, radius 98 puts the
    // outer edge at 100.
    if (drawStyle_ == ui::DrawStyle::InsideSolid) rr -= pen.widthF() / 2;
    const QBrush brush = fill != ui::kNoColor ? QBrush(Ink(fill)) : QBrush(Qt::NoBrush);
    Emit([pen, brush, c = QPointF(Dev(x), Dev(y)), rr](QPainter& p) {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawEllipse(c, rr, rr);
    });
}

void Printer::DoText(double x, double y, const QString& line, Color c) {
    if (!job_ || line.isEmpty()) return;
    const QFont f = ui::PrinterFont(font_);
    // Metrics of the job's own printer give the background cell the size the text has on that
    // device.
    const QFontMetricsF fm(f, job_->printer.get());
    const QPointF at(Dev(x), Dev(y));
    QRectF cell;
    if (!fontTransparent_) cell = QRectF(at, QSizeF(fm.horizontalAdvance(line), fm.height()));
    // y is the top of the line, but drawText wants the baseline, so the ascent is added.
    Emit([f, cell, back = Ink(backColor_), ink = Ink(c), base = at + QPointF(0, fm.ascent()),
          line](QPainter& p) {
        p.setFont(f);
        // The cell is null for a transparent font, and then no background is painted.
        if (!cell.isNull()) p.fillRect(cell, back);
        p.setPen(ink);
        p.drawText(base, line);
    });
}

void Printer::DoPicture(const QImage& pic, double x, double y, double w, double h) {
    if (!job_) return;
    // The picture is stretched to w by h, whatever its own proportions.
    Emit([r = QRectF(Dev(x), Dev(y), Dev(w), Dev(h)),
          img = colorMode_ == 1 ? pic.convertToFormat(QImage::Format_Grayscale8) : pic](
             QPainter& p) { p.drawImage(r, img); });
}

// Measures in device units and goes back to twips, the reverse of Dev: 300 units at 600 dpi are
// 720 twips. It needs no open document.
double Printer::MeasureWidth(const QString& line) const {
    QPaintDevice* dev = job_ && job_->printer ? static_cast<QPaintDevice*>(job_->printer.get())
                                              : MeasureDevice(Resolution());
    const QFontMetricsF fm(ui::PrinterFont(font_), dev);
    return fm.horizontalAdvance(line) * 1440.0 / Resolution();
}

double Printer::LineHeight() const {
    QPaintDevice* dev = job_ && job_->printer ? static_cast<QPaintDevice*>(job_->printer.get())
                                              : MeasureDevice(Resolution());
    const QFontMetricsF fm(ui::PrinterFont(font_), dev);
    // Ascent plus descent, without the font's extra leading between lines.
    return fm.height() * 1440.0 / Resolution();
}

}  // namespace kvr::print
