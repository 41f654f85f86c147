#pragma once
// The printer: the drawing calls of a surface in twips of the page, plus page size,
// orientation, colour mode, pages and the end or kill of a document. A document starts with
// the first drawing call. Output goes to the system's default printer, or to the PDF file named
// by KVR_PRINT_PDF: the first document of a program run replaces that file, every later one adds
// its pages to it (as a printer's tray collects them). Any failure (no printer, file not
// writable, device refused) puts the printer in its failure state: the rest of the document
// draws nothing and EndDoc reports it.
#include "platform/ui/Surface.h"

#include <QString>
#include <functional>
#include <memory>

class QColor;
class QPainter;

namespace kvr::print {

using ui::Color;

class Printer : public ui::Surface {
public:
    // The one printer of the program.
    static Printer& Get();
    ~Printer() override;

    // Page size in twips for the current orientation (the whole sheet; (0, 0) is its corner).
    int Width() const;
    int Height() const;
    double ScaleWidth() const override { return Width(); }
    double ScaleHeight() const override { return Height(); }
    // 1 portrait, 2 landscape; takes effect for the page that is begun next (or the current
    // page while nothing is drawn on it).
    int Orientation() const { return orientation_; }
    void SetOrientation(int o);
    // 1 monochrome (colours print as greys), 2 colour.
    int ColorMode() const { return colorMode_; }
    void SetColorMode(int m);
    // Printer pixels per inch; DrawWidth counts these pixels.
    int Resolution() const;

    void NewPage();
    // Ends the document and sends it to the printer; false when the document failed (nothing
    // was printed then). The next drawing call starts a new document.
    bool EndDoc();
    // Drops the document: nothing reaches the printer.
    void KillDoc();
    // Whether the current document failed; cleared when the next document begins.
    bool Failed() const { return failed_; }
    // Why it failed, for logs.
    QString FailureReason() const { return reason_; }
    // Whether a document is open (something was drawn since the last EndDoc or KillDoc).
    bool InDocument() const;

protected:
    void DoLine(double x1, double y1, double x2, double y2, Color c) override;
    void DoBox(double x1, double y1, double x2, double y2, Color outline, Color fill) override;
    void DoPoint(double x, double y, Color c) override;
    void DoCircle(double x, double y, double r, Color outline, Color fill) override;
    void DoText(double x, double y, const QString& line, Color c) override;
    void DoPicture(const QImage& pic, double x, double y, double w, double h) override;
    double MeasureWidth(const QString& line) const override;
    double LineHeight() const override;
    void BeforeDrawing() override;

private:
    Printer();
    struct Job;
    struct Run;
    bool Begin();
    void Fail(const QString& why);
    double Dev(double twips) const;
    QColor Ink(Color c) const;
    void Emit(std::function<void(QPainter&)> op);
    bool EndPdf();

    int orientation_ = 1;
    int colorMode_ = 2;
    bool failed_ = false;
    QString reason_;
    std::unique_ptr<Job> job_;
    std::unique_ptr<Run> run_;
};

}  // namespace kvr::print
