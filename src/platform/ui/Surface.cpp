/*
 * Turns drawing calls in twips into pixels of a canvas's two images and brings them to the screen.
 * Surface resolves default colours, moves the current position and passes on to the Do primitives,
 * which Canvas carries out with the raster functions on the image that Target picks. Drawn then
 * records the touched area in ownDirty_ and asks the widget for an update. PaintRegion compares
 * the area to paint with ownDirty_: what the canvas did not draw itself was exposed by the window
 * system, and there the persistent image comes back.
 */
#include "Surface.h"

#include "Fonts.h"
#include "Raster_p.h"
#include "Widgets_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <memory>
#include <cmath>
#include <exception>
#include <vector>

namespace kvr::ui {

namespace {

// The list is never empty: an empty text gives one empty line, which Print needs for lines.last().
// The pair \r\n is replaced before the lone \r, or it would count as two breaks.
QStringList Lines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return QStringList{text};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// The pixels of rect from one image into the other at the same place (as a source-mode
// drawImage does), row by row where both are of one 32-bit format.
void CopyPixels(QImage& to, const QImage& from, const QRect& rect) {
    if (to.format() != from.format() || from.depth() != 32) {
        QPainter p(&to);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(rect.topLeft(), from, rect);
        return;
    }
    // The clip is against the target only, so rect must lie inside from; both callers pass a
    // rectangle within the persistent image.
    const QRect c = rect.intersected(to.rect());
    if (c.isEmpty()) return;
    for (int y = c.top(); y <= c.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(y)) + c.left(),
                    reinterpret_cast<const QRgb*>(from.constScanLine(y)) + c.left(),
                    size_t(c.width()) * sizeof(QRgb));
}

// Set while tests render a surface: a render must not count as a repaint.
bool g_rendering = false;

// Lists print many rows in few fonts: the Qt font, its metrics and the texts drawn in it are
// kept once per font.
struct CachedFont {
    Font key;
    std::shared_ptr<raster::TextCache> text;
};

// The reference holds only until a later call for another font, which may drop the entry. The list
// is searched in order of insertion, and with 16 fonts kept the one added first goes, however
// recently it was used.
raster::TextCache& Cached(const Font& f) {
    static std::vector<CachedFont> cache;
    for (const CachedFont& c : cache)
        if (c.key == f) return *c.text;
    if (cache.size() >= 16) cache.erase(cache.begin());
    cache.push_back(CachedFont{f, std::make_shared<raster::TextCache>(ScreenFont(f))});
    return *cache.back().text;
}

}  // namespace

namespace detail {
// While this is on, PaintRegion takes nothing as exposed, so a render neither brings back the
// persistent image nor raises the Paint event.
void SetRendering(bool on) { g_rendering = on; }
}  // namespace detail

// ---- Surface -------------------------------------------------------------------------------

void Surface::Line(double x1, double y1, double x2, double y2, Color color) {
    // This comes before foreColor_ is read, because an override may load a form again and change
    // the drawing state.
    BeforeDrawing();
    DoLine(x1, y1, x2, y2, color == kNoColor ? foreColor_ : color);
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::LineTo(double x2, double y2, Color color) {
    Line(currentX_, currentY_, x2, y2, color);
}

void Surface::Box(double x1, double y1, double x2, double y2, Color color) {
    BeforeDrawing();
    DoBox(x1, y1, x2, y2, color == kNoColor ? foreColor_ : color,
          fillStyle_ == FillStyle::Solid ? fillColor_ : kNoColor);
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::FilledBox(double x1, double y1, double x2, double y2, Color color) {
    BeforeDrawing();
    const Color c = color == kNoColor ? foreColor_ : color;
    // Outline and fill are equal here, which lets Canvas::DoBox leave out a one-pixel outline.
    DoBox(x1, y1, x2, y2, c, c);
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::PSet(double x, double y, Color color) {
    BeforeDrawing();
    DoPoint(x, y, color == kNoColor ? foreColor_ : color);
    currentX_ = x;
    currentY_ = y;
}

void Surface::Circle(double x, double y, double radius, Color color) {
    BeforeDrawing();
    DoCircle(x, y, radius, color == kNoColor ? foreColor_ : color,
             fillStyle_ == FillStyle::Solid ? fillColor_ : kNoColor);
    currentX_ = x;
    currentY_ = y;
}

// Only the first line starts at CurrentX; the others start at 0. Printing "a\nb" from x = 300 puts
// a at 300 and b at 0, one line lower. A break at the end of the text adds to newLine: "a\n" with
// newLine moves down two lines.
void Surface::Print(const QString& text, bool newLine) {
    BeforeDrawing();
    const QStringList lines = Lines(text);
    double x = currentX_, y = currentY_;
    for (int i = 0; i < lines.size(); ++i) {
        DoText(x, y, lines[i], foreColor_);
        if (i + 1 < lines.size()) {
            x = 0;
            y += LineHeight();
        }
    }
    if (newLine) {
        currentX_ = 0;
        currentY_ = y + LineHeight();
    } else {
        currentX_ = x + MeasureWidth(lines.last());
        currentY_ = y;
    }
}

double Surface::TextWidth(const QString& text) const {
    double w = 0;
    for (const QString& l : Lines(text)) w = std::max(w, MeasureWidth(l));
    return w;
}

double Surface::TextHeight(const QString& text) const {
    return Lines(text).size() * LineHeight();
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double width,
                           double height) {
    BeforeDrawing();
    if (picture.isNull()) return;
    // Width and height are decided separately, and any negative value selects the picture's own
    // size: 20 pixels become 300 twips.
    DoPicture(picture, x, y, width < 0 ? PixelsToTwips(picture.width()) : width,
              height < 0 ? PixelsToTwips(picture.height()) : height);
}

// ---- Canvas --------------------------------------------------------------------------------

Canvas::Canvas() {
    // ClientPixels is pure virtual and cannot be called from the constructor, so the images start
    // at one pixel. Grow and ResetImages bring them to size later.
    backColor_ = Rgb(192, 192, 192);
    persistent_ = QImage(1, 1, QImage::Format_RGB32);
    ResetBackground(persistent_);
    shown_ = persistent_;
}

Canvas::~Canvas() = default;

void Canvas::ResetBackground(QImage& img) const {
    img.fill(ToQRgb(backColor_));
    if (!picture_.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, picture_);
    }
}

// The images never shrink here: 200 x 100 asked to hold 150 x 120 becomes 200 x 120. Drawing
// outside a window made smaller is thus still there when it grows again. Both images change
// together and keep one size.
void Canvas::Grow(QSize px) {
    const QSize need(std::max(persistent_.width(), px.width()),
                     std::max(persistent_.height(), px.height()));
    if (need == persistent_.size()) return;
    auto grow = [&](QImage& img) {
        QImage n(need, QImage::Format_RGB32);
        ResetBackground(n);
        QPainter p(&n);
        p.drawImage(0, 0, img);
        p.end();
        img = n;
    };
    grow(persistent_);
    grow(shown_);
}

namespace {
constexpr int kMaxDirtyPieces = 32;
}  // namespace

QImage& Canvas::Target() { return autoRedraw_ ? persistent_ : shown_; }

void Canvas::Drawn(const QRect& r) {
    if (r.isEmpty()) return;
    if (autoRedraw_) {
        // What is drawn into the persistent image shows at once over its rectangle.
        const QRect c = r.intersected(persistent_.rect());
        if (!c.isEmpty()) CopyPixels(shown_, persistent_, c);
    }
    // A region of many small pieces costs each addition its whole size: past a few dozen
    // pieces the drawn area counts as its bounding rectangle, which is repainted whole.
    ownDirty_ += r;
    // The update must widen together with ownDirty_. A part of ownDirty_ that no paint covers
    // would stay behind and make a later exposure there look like the canvas's own drawing.
    QRect changed = r;
    if (ownDirty_.rectCount() > kMaxDirtyPieces) {
        changed = ownDirty_.boundingRect();
        ownDirty_ = QRegion(changed);
    }
    if (widget_) widget_->update(changed.translated(widget_->inset, widget_->inset));
}

void Canvas::SetBackColor(Color c) {
    BeforeChange();
    backColor_ = c;
    ResetBackground(persistent_);
    // A deep copy leaves shown_ with pixels of its own, which the quick way in Refresh asks for.
    // Marking the whole image in ownDirty_ keeps the coming paint from raising the Paint event.
    shown_ = persistent_.copy();
    ownDirty_ += shown_.rect();
    if (widget_) widget_->update();
}

void Canvas::SetPicture(const QImage& picture) {
    BeforeChange();
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    // The images grow to hold the whole picture even where the client area is smaller, so a later
    // enlargement finds it complete.
    if (!picture_.isNull()) Grow(picture_.size());
    ResetBackground(persistent_);
    shown_ = persistent_.copy();
    ownDirty_ += shown_.rect();
    if (widget_) widget_->update();
}

// The images can be larger than the client area, since Grow never shrinks them; only the client
// part is handed out.
QImage Canvas::PersistentImage() const {
    const QSize s = ClientPixels();
    return persistent_.copy(QRect(QPoint(0, 0), s));
}

QImage Canvas::ShownImage() const {
    const QSize s = ClientPixels();
    return shown_.copy(QRect(QPoint(0, 0), s));
}

void Canvas::Cls() {
    BeforeDrawing();
    Surface::Cls();
    if (autoRedraw_) ResetBackground(persistent_);
    shown_ = persistent_.copy();
    ownDirty_ += shown_.rect();
    if (widget_) widget_->update();
}

Color Canvas::Point(double x, double y) const {
    const QSize s = ClientPixels();
    const int px = TwipsToPixels(x), py = TwipsToPixels(y);
    // The sign is tested in twips, because rounding would let -5 twips pass as pixel 0.
    if (x < 0 || y < 0 || px >= s.width() || py >= s.height()) return kNoColor;
    const QImage& img = autoRedraw_ ? persistent_ : shown_;
    if (px >= img.width() || py >= img.height()) return backColor_;
    return FromQRgb(img.pixel(px, py));
}

void Canvas::Refresh() {
    // Into the shown image's own pixels where it has the persistent image's size and format.
    if (shown_.size() == persistent_.size() && shown_.format() == persistent_.format() &&
        shown_.depth() == 32 && shown_.isDetached())
        CopyPixels(shown_, persistent_, persistent_.rect());
    else
        shown_ = persistent_.copy();
    // The persistent image must be back before this, since the handler draws on top of it.
    if (!autoRedraw_) RaisePaint();
    // Everything now counts as own drawing, so the immediate repaint below does not raise the
    // Paint event a second time.
    ownDirty_ += shown_.rect();
    if (widget_ && widget_->isVisible()) widget_->repaint();
}

// The region is in widget pixels and ownDirty_ in canvas pixels, which differ by the inset: with
// an inset of 1, canvas pixel 0 is widget pixel 1.
void Canvas::PaintRegion(QPainter& p, const QRegion& region, bool /*exposed*/) {
    const int in = widget_ ? widget_->inset : 0;
    const QRegion own = ownDirty_.translated(in, in);
    const QRegion exposed = g_rendering ? QRegion() : region.subtracted(own);
    // This has to happen before RaisePaint. What the handler draws is added to ownDirty_ by Drawn,
    // and the update that follows is then known as own drawing. Taken off afterwards, it would
    // look exposed and raise the Paint event again and again.
    ownDirty_ -= region.translated(-in, -in);
    std::exception_ptr failed;
    if (!exposed.isEmpty()) {
        // A repaint of the window system: the persistent image comes back there.
        QPainter ps(&shown_);
        ps.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : exposed.translated(-in, -in)) {
            const QRect c = r.intersected(persistent_.rect());
            if (!c.isEmpty()) ps.drawImage(c.topLeft(), persistent_, c);
        }
        // Qt allows one painter at a time on an image, and the handler may draw into shown_ with
        // another.
        ps.end();
        if (!autoRedraw_) {
            try {
                RaisePaint();
            } catch (...) {
                failed = std::current_exception();
            }
        }
    }
    p.setClipRegion(region);
    // The widget is not erased beforehand, so the background is filled for parts that shown_ does
    // not cover.
    p.fillRect(p.window(), ToQColor(backColor_));
    p.drawImage(in, in, shown_);
    // What the Paint handler drew before it failed is on the screen; its error goes on.
    if (failed) std::rethrow_exception(failed);
}

// Twips to the canvas's pixels. Figures get the exact position: the raster rounds it as
// TwipsToPixels does, and copes with positions far off the canvas or not finite.
namespace {
// With 15 twips to the pixel, 22 twips give pixel 1 and 23 twips pixel 2, while At keeps the
// fraction.
inline QPoint Px(double x, double y) { return QPoint(TwipsToPixels(x), TwipsToPixels(y)); }
inline QPointF At(double x, double y) { return QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel); }
}  // namespace

void Canvas::DoLine(double x1, double y1, double x2, double y2, Color c) {
    raster::Pen pen{ToQRgb(c), drawWidth_, drawStyle_};
    Drawn(raster::Line(Target(), At(x1, y1), At(x2, y2), pen));
}

void Canvas::DoBox(double x1, double y1, double x2, double y2, Color outline, Color fill) {
    raster::Pen pen{ToQRgb(outline), drawWidth_, drawStyle_};
    // A filled box: its one-pixel outline lies on pixels the fill gives the same colour.
    if (fill == outline && drawWidth_ <= 1) pen.style = DrawStyle::Invisible;
    Drawn(raster::Box(Target(), At(x1, y1), At(x2, y2), pen, fill != kNoColor, ToQRgb(fill)));
}

void Canvas::DoPoint(double x, double y, Color c) {
    Drawn(raster::Dot(Target(), At(x, y), ToQRgb(c), drawWidth_));
}

void Canvas::DoCircle(double x, double y, double r, Color outline, Color fill) {
    raster::Pen pen{ToQRgb(outline), drawWidth_, drawStyle_};
    Drawn(raster::Circle(Target(), At(x, y), r / kTwipsPerPixel, pen, fill != kNoColor,
                         ToQRgb(fill)));
}

void Canvas::DoText(double x, double y, const QString& line, Color c) {
    Drawn(Cached(font_).Draw(Target(), Px(x, y), line, ToQRgb(c), !fontTransparent_,
                             ToQRgb(backColor_)));
}

void Canvas::DoPicture(const QImage& pic, double x, double y, double w, double h) {
    // Both corners are rounded and the size is their difference, so pictures placed edge to edge
    // leave no gap. With x = 7 and w = 16 the edges are pixels 0 and 2, giving a width of 2,
    // though 16 twips alone would round to 1.
    const QPoint a = Px(x, y), b = Px(x + w, y + h);
    Drawn(raster::Picture(Target(), QRect(a, QSize(b.x() - a.x(), b.y() - a.y())), pic));
}

double Canvas::MeasureWidth(const QString& line) const {
    // Measuring uses the same cached font as DoText, so CurrentX after Print fits the drawn text.
    return PixelsToTwips(Cached(font_).Width(line));
}

double Canvas::LineHeight() const {
    return PixelsToTwips(Cached(font_).Metrics().height());
}

Color ColorAt(const QImage& image, double x, double y) {
    const int px = TwipsToPixels(x), py = TwipsToPixels(y);
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return kNoColor;
    return FromQRgb(image.pixel(px, py));
}

// ---- CanvasWidget --------------------------------------------------------------------------

CanvasWidget::CanvasWidget(Canvas* c, QWidget* parent) : LayerWidget<QWidget>(parent), canvas(c) {
    // Qt then skips erasing the widget, which obliges paintEvent to cover every pixel of its
    // region.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    std::exception_ptr failed;
    try {
        canvas->PaintRegion(p, e->region(), true);
    } catch (...) {
        failed = std::current_exception();  // the border is drawn all the same
    }
    if (border) {
        // PaintRegion leaves its clip set on p. A one-pixel drawRect reaches one pixel beyond the
        // given size, hence the - 1 below.
        p.setClipping(false);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
    if (failed) std::rethrow_exception(failed);
}

void CanvasWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Coming into view is a repaint of the window system: the first paint brings back the
    // persistent image and runs the Paint event, whatever was drawn while hidden.
    canvas->ownDirty_ = QRegion();
}

void CanvasWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The inset is taken off on both sides: 102 pixels with an inset of 1 leave 100. The lower
    // bound of 1 keeps the size valid for very small widgets.
    canvas->Grow(QSize(std::max(1, width() - 2 * inset), std::max(1, height() - 2 * inset)));
}

}  // namespace kvr::ui

namespace kvr::ui {

Canvas::DrawingState Canvas::SaveDrawing() const {
    return DrawingState{foreColor_, backColor_,  fillColor_, fillStyle_, drawWidth_, drawStyle_,
                        font_,      fontTransparent_, autoRedraw_, picture_};
}

// The fields are set directly, so neither BeforeChange nor a redraw is triggered. The images keep
// their old background until something such as ResetImages fills them again. The current position
// is not part of the state and returns to (0, 0).
void Canvas::RestoreDrawing(const DrawingState& s) {
    foreColor_ = s.fore;
    backColor_ = s.back;
    fillColor_ = s.fill;
    fillStyle_ = s.fillStyle;
    drawWidth_ = s.drawWidth;
    drawStyle_ = s.drawStyle;
    font_ = s.font;
    fontTransparent_ = s.fontTransparent;
    autoRedraw_ = s.autoRedraw;
    picture_ = s.picture;
    currentX_ = currentY_ = 0;
}

void Canvas::ResetImages() {
    // Unlike Grow this can make the images smaller, but never below one pixel or the size of the
    // picture.
    QSize s = ClientPixels().expandedTo(QSize(1, 1));
    if (!picture_.isNull()) s = s.expandedTo(picture_.size());
    persistent_ = QImage(s, QImage::Format_RGB32);
    ResetBackground(persistent_);
    shown_ = persistent_.copy();
    // With nothing marked as own drawing, the next paint counts as an exposure and, with
    // AutoRedraw off, raises the Paint event.
    ownDirty_ = QRegion();
    if (widget_) widget_->update();
}

}  // namespace kvr::ui
