#include "Printer.h"

#include "platform/ui/Fonts.h"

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

namespace kvr::print {

namespace {

constexpr int kPdfResolution = 600;

// A device of the printer's resolution for measuring text while no document is open.
QPaintDevice* MeasureDevice(int dpi) {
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

struct Printer::Job {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    QString pdfTarget;  // the file the document becomes at EndDoc
    QString pdfPart;    // where it is written meanwhile
    bool pageHasInk = false;
};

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

bool Printer::InDocument() const { return job_ != nullptr || failed_; }

int Printer::Resolution() const {
    if (job_ && job_->printer) return job_->printer->resolution();
    return kPdfResolution;
}

double Printer::Dev(double twips) const { return twips * Resolution() / 1440.0; }

namespace {
// The sheet in twips (1440 per inch), from its exact size in millimetres.
QSizeF SheetTwips(const QPageSize& size) {
    return size.size(QPageSize::Millimeter) * (1440.0 / 25.4);
}
QSizeF SheetTwips() {
    if (PdfTarget().isEmpty()) {
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (!def.isNull()) return SheetTwips(def.defaultPageSize());
    }
    return SheetTwips(QPageSize(QPageSize::A4));
}
}  // namespace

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

void Printer::SetOrientation(int o) {
    orientation_ = o == 2 ? 2 : 1;
    if (job_ && job_->printer && !job_->pageHasInk) {
        job_->printer->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    }
}

void Printer::SetColorMode(int m) {
    colorMode_ = m == 1 ? 1 : 2;
    if (job_ && job_->printer)
        job_->printer->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
}

void Printer::Fail(const QString& why) {
    if (!failed_) reason_ = why;
    failed_ = true;
    if (job_) {
        if (job_->painter.isActive()) {
            if (job_->printer) job_->printer->abort();
            job_->painter.end();
        }
        if (!job_->pdfPart.isEmpty()) QFile::remove(job_->pdfPart);
        job_.reset();
    }
}

bool Printer::Begin() {
    if (failed_) return false;
    if (job_) return true;
    reason_.clear();
    auto job = std::make_unique<Job>();
    const QString pdf = PdfTarget();
    if (!pdf.isEmpty()) {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setResolution(kPdfResolution);
        job->printer->setPageSize(QPageSize(QPageSize::A4));
        job->pdfTarget = QFileInfo(pdf).absoluteFilePath();
        job->pdfPart = job->pdfTarget + QStringLiteral(".part");
        job->printer->setOutputFileName(job->pdfPart);
    } else {
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (def.isNull()) {
            job_.reset();
            Fail(QStringLiteral("no printer is installed"));
            return false;
        }
        job->printer = std::make_unique<QPrinter>(def, QPrinter::HighResolution);
        job->printer->setOutputFormat(QPrinter::NativeFormat);
    }
    job->printer->setFullPage(true);
    job->printer->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    job->printer->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
    job->printer->setDocName(QStringLiteral("KVR"));
    if (!job->printer->isValid() || !job->painter.begin(job->printer.get())) {
        job_ = std::move(job);
        Fail(pdf.isEmpty() ? QStringLiteral("the printer refused the document")
                           : QStringLiteral("cannot write ") + pdf);
        return false;
    }
    job->painter.setRenderHint(QPainter::Antialiasing, true);
    job_ = std::move(job);
    return true;
}

void Printer::BeforeDrawing() {
    if (Begin()) job_->pageHasInk = true;
}

void Printer::NewPage() {
    if (!Begin()) return;
    job_->printer->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
    if (!job_->printer->newPage()) {
        Fail(QStringLiteral("the printer refused a new page"));
        return;
    }
    job_->pageHasInk = false;
    currentX_ = currentY_ = 0;
}

bool Printer::EndDoc() {
    currentX_ = currentY_ = 0;
    if (failed_) {
        failed_ = false;
        return false;
    }
    if (!job_) return true;  // nothing was printed
    const bool ok = job_->painter.end();
    const QString target = job_->pdfTarget, part = job_->pdfPart;
    job_.reset();
    if (!ok) {
        if (!part.isEmpty()) QFile::remove(part);
        reason_ = QStringLiteral("the printer did not take the document");
        return false;
    }
    if (!target.isEmpty()) {
        QFile::remove(target);
        if (!QFile::rename(part, target)) {
            QFile::remove(part);
            reason_ = QStringLiteral("cannot write ") + target;
            return false;
        }
    }
    return true;
}

void Printer::KillDoc() {
    currentX_ = currentY_ = 0;
    if (job_) {
        if (job_->printer) job_->printer->abort();
        if (job_->painter.isActive()) job_->painter.end();
        if (!job_->pdfPart.isEmpty()) QFile::remove(job_->pdfPart);
        job_.reset();
    }
    failed_ = false;
}

// ---- drawing -------------------------------------------------------------------------------

namespace {

QPen MakePen(Color c, int width, ui::DrawStyle style) {
    QPen pen(Q(c));
    pen.setWidthF(std::max(1, width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (width <= 1) {
        // Dash patterns in pen widths, as the screen's pixel patterns.
        switch (style) {
        case ui::DrawStyle::Dash: pen.setDashPattern({18, 6}); break;
        case ui::DrawStyle::Dot: pen.setDashPattern({3, 3}); break;
        case ui::DrawStyle::DashDot: pen.setDashPattern({9, 6, 3, 6}); break;
        case ui::DrawStyle::DashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
        if (style != ui::DrawStyle::Solid && style != ui::DrawStyle::InsideSolid)
            pen.setCapStyle(Qt::FlatCap);
    }
    if (style == ui::DrawStyle::Invisible) pen.setStyle(Qt::NoPen);
    return pen;
}

}  // namespace

void Printer::DoLine(double x1, double y1, double x2, double y2, Color c) {
    if (!job_) return;
    QPainter& p = job_->painter;
    p.setPen(MakePen(c, drawWidth_, drawStyle_));
    p.drawLine(QPointF(Dev(x1), Dev(y1)), QPointF(Dev(x2), Dev(y2)));
}

void Printer::DoBox(double x1, double y1, double x2, double y2, Color outline, Color fill) {
    if (!job_) return;
    QPainter& p = job_->painter;
    QRectF r(QPointF(Dev(std::min(x1, x2)), Dev(std::min(y1, y2))),
             QPointF(Dev(std::max(x1, x2)), Dev(std::max(y1, y2))));
    if (fill != ui::kNoColor) p.fillRect(r, Q(fill));
    if (fill == outline && drawWidth_ <= 1) return;
    QPen pen = MakePen(outline, drawWidth_, drawStyle_);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (drawStyle_ == ui::DrawStyle::InsideSolid) {
        const double h = pen.widthF() / 2;
        r.adjust(h, h, -h, -h);
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Printer::DoPoint(double x, double y, Color c) {
    if (!job_) return;
    const double w = std::max(1, drawWidth_);
    job_->painter.fillRect(QRectF(Dev(x) - w / 2, Dev(y) - w / 2, w, w), Q(c));
}

void Printer::DoCircle(double x, double y, double r, Color outline, Color fill) {
    if (!job_) return;
    QPainter& p = job_->painter;
    double rr = Dev(std::abs(r));
    QPen pen = MakePen(outline, drawWidth_, drawStyle_);
    if (drawStyle_ == ui::DrawStyle::InsideSolid) rr -= pen.widthF() / 2;
    p.setPen(pen);
    p.setBrush(fill != ui::kNoColor ? QBrush(Q(fill)) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(Dev(x), Dev(y)), rr, rr);
}

void Printer::DoText(double x, double y, const QString& line, Color c) {
    if (!job_ || line.isEmpty()) return;
    QPainter& p = job_->painter;
    const QFont f = ui::PrinterFont(font_);
    p.setFont(f);
    const QFontMetricsF fm(f, job_->printer.get());
    const QPointF at(Dev(x), Dev(y));
    if (!fontTransparent_)
        p.fillRect(QRectF(at, QSizeF(fm.horizontalAdvance(line), fm.height())), Q(backColor_));
    p.setPen(Q(c));
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), line);
}

void Printer::DoPicture(const QImage& pic, double x, double y, double w, double h) {
    if (!job_) return;
    job_->painter.drawImage(QRectF(Dev(x), Dev(y), Dev(w), Dev(h)), pic);
}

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
    return fm.height() * 1440.0 / Resolution();
}

}  // namespace kvr::print
