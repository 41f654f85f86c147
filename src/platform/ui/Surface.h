#pragma once
// Surface: the drawing calls shared by forms, picture boxes and the printer, in twips with
// &HBBGGRR colours. Canvas: a surface on the screen with its persistent image (AutoRedraw).
#include "Types.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

namespace kvr::ui {

// The drawing state and operations every surface offers. Positions are twips from the top-left
// corner of the drawing area; a colour argument of kNoColor means ForeColor.
class Surface {
public:
    virtual ~Surface() = default;

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c) { BeforeChange(); foreColor_ = c; }
    Color BackColor() const { return backColor_; }
    // Screens clear their whole drawing, the persistent image included, to the new colour.
    virtual void SetBackColor(Color c) { BeforeChange(); backColor_ = c; }
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { BeforeChange(); fillColor_ = c; }
    FillStyle GetFillStyle() const { return fillStyle_; }
    void SetFillStyle(FillStyle s) { BeforeChange(); fillStyle_ = s; }
    // Line width in pixels of the device (screen pixels; printer pixels on the printer).
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int px) { BeforeChange(); drawWidth_ = px < 1 ? 1 : px; }
    DrawStyle GetDrawStyle() const { return drawStyle_; }
    void SetDrawStyle(DrawStyle s) { BeforeChange(); drawStyle_ = s; }

    // The current position: where Print writes, where LineTo starts; every call moves it.
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { BeforeChange(); currentX_ = x; }
    void SetCurrentY(double y) { BeforeChange(); currentY_ = y; }

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f) { BeforeChange(); font_ = f; }
    QString FontName() const { return font_.name; }
    void SetFontName(const QString& name) { BeforeChange(); font_.name = name; }
    double FontSize() const { return font_.size; }
    void SetFontSize(double points) { BeforeChange(); font_.size = points; }
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool b) { BeforeChange(); font_.bold = b; }
    bool FontItalic() const { return font_.italic; }
    void SetFontItalic(bool b) { BeforeChange(); font_.italic = b; }
    // Transparent text leaves the background; opaque text fills its cell with BackColor.
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool b) { BeforeChange(); fontTransparent_ = b; }

    // Line from (x1, y1) to (x2, y2): the start pixel is drawn, the end pixel is not (a wider
    // pen draws both ends). Afterwards CurrentX/Y = (x2, y2).
    void Line(double x1, double y1, double x2, double y2, Color color = kNoColor);
    // Line from the current position.
    void LineTo(double x2, double y2, Color color = kNoColor);
    // Box outline with both corners included, filled with FillColor when FillStyle is Solid.
    void Box(double x1, double y1, double x2, double y2, Color color = kNoColor);
    // Box filled with the colour, both corners included.
    void FilledBox(double x1, double y1, double x2, double y2, Color color = kNoColor);
    // One pixel (DrawWidth > 1: a dot of that size).
    void PSet(double x, double y, Color color = kNoColor);
    // Circle outline around (x, y), filled with FillColor when FillStyle is Solid. CurrentX/Y
    // become the centre.
    void Circle(double x, double y, double radius, Color color = kNoColor);
    // Text in ForeColor with its top-left corner at CurrentX/Y. With newLine CurrentX returns
    // to 0 and CurrentY moves down by the text height; without it CurrentX moves past the text.
    void Print(const QString& text, bool newLine = true);
    // Width of the widest line and height of all lines of the text in the current font.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // A picture drawn at (x, y), at its own size or stretched to width x height twips.
    void PaintPicture(const QImage& picture, double x, double y, double width = -1,
                      double height = -1);

    // Clears the drawing (Canvas: see there) and puts the current position at (0, 0).
    virtual void Cls() { currentX_ = currentY_ = 0; }
    // Colour of the point, kNoColor outside the drawing area (the printer has no points).
    virtual Color Point(double x, double y) const { return kNoColor; }
    // Size of the drawing area in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

protected:
    // Primitives of a device; colours are resolved, coordinates are twips.
    virtual void DoLine(double x1, double y1, double x2, double y2, Color c) = 0;
    virtual void DoBox(double x1, double y1, double x2, double y2, Color outline,
                       Color fill /* kNoColor: none */) = 0;
    virtual void DoPoint(double x, double y, Color c) = 0;
    virtual void DoCircle(double x, double y, double r, Color outline, Color fill) = 0;
    virtual void DoText(double x, double y, const QString& line, Color c) = 0;
    virtual void DoPicture(const QImage& pic, double x, double y, double w, double h) = 0;
    virtual double MeasureWidth(const QString& line) const = 0;
    virtual double LineHeight() const = 0;
    // Called before every drawing call and before a property changes (a form that was
    // unloaded loads itself again here; the printer begins its document on drawing).
    virtual void BeforeDrawing() {}
    virtual void BeforeChange() {}

    Color foreColor_ = 0;
    Color backColor_ = Rgb(255, 255, 255);
    Color fillColor_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    double currentX_ = 0;
    double currentY_ = 0;
    Font font_;
    bool fontTransparent_ = true;
};

class CanvasWidget;

// A surface on the screen (forms and picture boxes), with the persistent image:
// - AutoRedraw on: drawing goes into the persistent image and shows.
// - AutoRedraw off: drawing shows until the next repaint; a repaint (Refresh, or a window moved
//   away from it) brings back the persistent image and then calls the Paint event.
// Cls with AutoRedraw on clears the persistent image to the background (BackColor and Picture);
// with it off it only removes what was drawn since (the persistent image stays).
class Canvas : public Surface {
public:
    Canvas();
    ~Canvas() override;

    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on) { BeforeChange(); autoRedraw_ = on; }
    void SetBackColor(Color c) override;
    // The background picture, drawn at (0, 0) under all drawing; setting it clears the drawing.
    const QImage& Picture() const { return picture_; }
    virtual void SetPicture(const QImage& picture);
    // The persistent image (what AutoRedraw drawing produced), at 1 pixel = 15 twips.
    QImage PersistentImage() const;
    // What the surface shows now, persistent and transient drawing alike.
    QImage ShownImage() const;

    void Cls() override;
    // Reads the persistent image with AutoRedraw on, else what is shown.
    Color Point(double x, double y) const override;
    // Repaints now: the persistent image comes back, then the Paint event runs (AutoRedraw off).
    void Refresh();

protected:
    void DoLine(double x1, double y1, double x2, double y2, Color c) override;
    void DoBox(double x1, double y1, double x2, double y2, Color outline, Color fill) override;
    void DoPoint(double x, double y, Color c) override;
    void DoCircle(double x, double y, double r, Color outline, Color fill) override;
    void DoText(double x, double y, const QString& line, Color c) override;
    void DoPicture(const QImage& pic, double x, double y, double w, double h) override;
    double MeasureWidth(const QString& line) const override;
    double LineHeight() const override;

    // The drawing state of a canvas: saved at the first load and restored at later loads.
    struct DrawingState {
        Color fore, back, fill;
        FillStyle fillStyle;
        int drawWidth;
        DrawStyle drawStyle;
        Font font;
        bool fontTransparent, autoRedraw;
        QImage picture;
    };
    DrawingState SaveDrawing() const;
    void RestoreDrawing(const DrawingState& s);
    // A fresh persistent image (background only) at the current size.
    void ResetImages();

    // The widget that shows the canvas; set by the form or picture box that owns it.
    void AttachWidget(CanvasWidget* w) { widget_ = w; }
    CanvasWidget* View() const { return widget_; }
    // The Paint event (a repaint with AutoRedraw off).
    virtual void RaisePaint() {}
    // Size of the drawing area in pixels.
    virtual QSize ClientPixels() const = 0;

    // Makes the images at least this size (new parts show the background).
    void Grow(QSize px);

private:
    friend class CanvasWidget;
    void ResetBackground(QImage& img) const;
    void Drawn(const QRect& pixelRect);
    void PaintRegion(class QPainter& p, const QRegion& region, bool exposed);
    QImage& Target();

    bool autoRedraw_ = false;
    QImage picture_;
    QImage persistent_;
    QImage shown_;
    QRegion ownDirty_;
    CanvasWidget* widget_ = nullptr;
};

// Colour of an image pixel at a twip position (1 pixel = 15 twips); kNoColor outside.
Color ColorAt(const QImage& image, double x, double y);

}  // namespace kvr::ui
