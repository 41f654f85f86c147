#pragma once
// The controls a form is built from: picture boxes (drawing surfaces and containers), images
// (pictures and picture strips), labels, single-line text boxes, frames, shapes, line shapes
// and timers. Each is a member of its form, constructed with its container:
//   ui::PictureBox HdrPct{*this};  ui::Image HdrImg{HdrPct};  ui::Timer StpTmr{*this};
// Declare a container before the controls inside it.
#include "Control.h"
#include "Surface.h"

#include <QTimer>

namespace kvr::ui {

class Form;

// A rectangle of the form with its own drawing surface (with persistent image), a background
// picture, the Paint event, and child controls. It can take the keyboard focus (TabStop).
class PictureBox : public Control, public Container, public Canvas {
public:
    explicit PictureBox(Container& parent);
    ~PictureBox() override;

    Form& OwnerForm() override { return ParentForm(); }
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    // FixedSingle draws a one-pixel black border; the drawing area lies inside it.
    BorderStyle GetBorderStyle() const { return border_; }
    void SetBorderStyle(BorderStyle b);
    // With AutoSize the box takes the size of its picture.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    void SetPicture(const QImage& picture) override;
    void SetTabStop(bool on) { tabStop_ = on; }

    // A repaint with AutoRedraw off (after the persistent image came back).
    std::function<void()> onPaint;
    std::function<void()> onResize;

protected:
    bool CanFocus() const override;
    bool TabStop() const override { return tabStop_; }
    void SaveDesign() override;
    void RestoreDesign() override;
    void ApplyGeometry() override;
    void BeforeDrawing() override;
    void BeforeChange() override { Touch(); }
    void RaisePaint() override {
        if (onPaint) onPaint();
    }
    QSize ClientPixels() const override;

private:
    struct Design;
    BorderStyle border_ = BorderStyle::None;
    bool autoSize_ = false;
    bool tabStop_ = true;
    QSize lastSize_;
    std::unique_ptr<Design> design_;
};

// A picture shown at its own size (the control takes the picture's size), or stretched to the
// control with Stretch. Placed with a negative Left/Top inside a smaller container it shows a
// part of the picture: a picture strip whose frame is chosen by moving the image. Without a
// picture it is transparent but still takes mouse events.
class Image : public Control {
public:
    explicit Image(Container& parent);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

protected:
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    QImage picture_;
    bool stretch_ = false;
    QImage designPicture_;
    bool designStretch_ = false;
};

// A caption: text in a font and colour, aligned left, right or centred, words wrapped at the
// control's width; transparent (the default) or on its BackColor. With AutoSize the label takes
// the size of its text (one line unless WordWrap).
class Label : public Control {
public:
    explicit Label(Container& parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    void SetFontBold(bool b);

protected:
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    struct State {
        QString caption;
        Color fore = 0, back = Rgb(192, 192, 192);
        bool transparent = true;
        Alignment alignment = Alignment::Left;
        bool autoSize = false, wordWrap = false;
        Font font;
    };
    void Fit();
    QString caption_;
    Color foreColor_ = 0;
    Color backColor_ = Rgb(192, 192, 192);
    bool transparent_ = true;
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    Font font_;
    std::unique_ptr<State> design_;
};

class TextWidget;

// A single-line text box. MaxLength limits what the user types (and pastes); text set by the
// program is kept whole. Change runs whenever the text changes.
class TextBox : public Control {
public:
    explicit TextBox(Container& parent);
    ~TextBox() override;
    QString Text() const;
    void SetText(const QString& text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }  // 0 = no limit
    // Caret position and selection, in characters.
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int n);
    QString SelText() const;
    void SetSelText(const QString& text);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    // FixedSingle (the default) shows a sunken border, None a plain field.
    BorderStyle GetBorderStyle() const { return border_; }
    void SetBorderStyle(BorderStyle b);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    void SetTabStop(bool on) { tabStop_ = on; }

    std::function<void()> onChange;

protected:
    bool CanFocus() const override;
    bool TabStop() const override { return tabStop_; }
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    friend class TextWidget;
    struct State;
    void ApplyLook();
    TextWidget* edit() const;
    int maxLength_ = 0;
    Color foreColor_ = 0;
    Color backColor_ = Rgb(255, 255, 255);
    Alignment alignment_ = Alignment::Left;
    BorderStyle border_ = BorderStyle::FixedSingle;
    Font font_;
    bool tabStop_ = true;
    std::unique_ptr<State> design_;
};

// A group frame: an etched rectangle with its caption at the top left; it holds controls
// (positions relative to the frame's own top-left corner).
class Frame : public Control, public Container {
public:
    explicit Frame(Container& parent);
    Form& OwnerForm() override { return ParentForm(); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);

protected:
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    QString caption_;
    Color foreColor_ = 0;
    Color backColor_ = Rgb(192, 192, 192);
    Font font_;
    std::unique_ptr<std::tuple<QString, Color, Color, Font>> design_;
};

// A drawn figure that takes no input: rectangle, square, oval, circle, rounded rectangle.
class Shape : public Control {
public:
    enum class Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4,
                      RoundedSquare = 5 };
    explicit Shape(Container& parent);
    Kind GetKind() const { return kind_; }
    void SetKind(Kind k);
    Color BorderColor() const { return borderColor_; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return borderWidth_; }  // pixels
    void SetBorderWidth(int px);
    FillStyle GetFillStyle() const { return fillStyle_; }
    void SetFillStyle(FillStyle f);
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c);

protected:
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    struct State {
        Kind kind;
        Color border;
        int width;
        FillStyle fill;
        Color fillColor;
    };
    Kind kind_ = Kind::Rectangle;
    Color borderColor_ = 0;
    int borderWidth_ = 1;
    FillStyle fillStyle_ = FillStyle::Transparent;
    Color fillColor_ = 0;
    std::unique_ptr<State> design_;
};

// A drawn line between two points of its container that takes no input.
class LineShape : public Control {
public:
    explicit LineShape(Container& parent);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void SetPoints(double x1, double y1, double x2, double y2);
    Color BorderColor() const { return borderColor_; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return borderWidth_; }  // pixels
    void SetBorderWidth(int px);
    DrawStyle GetBorderStyle() const { return style_; }
    void SetBorderStyle(DrawStyle s);

protected:
    void SaveDesign() override;
    void RestoreDesign() override;

private:
    friend class detail::Events;
    void Place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Color borderColor_ = 0;
    int borderWidth_ = 1;
    DrawStyle style_ = DrawStyle::Solid;
    std::unique_ptr<std::tuple<double, double, double, double, Color, int, DrawStyle>> design_;
};

// A timer of a form: Timer runs every Interval milliseconds while Enabled, Interval > 0 and the
// form is loaded (Interval 0 means stopped). Setting Interval or Enabled starts the count anew.
// A Timer handler that lets events run is not entered again by its own timer.
class Timer {
public:
    explicit Timer(Form& form);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    void SetIndex(int i) { index_ = i; }
    int Index() const { return index_; }

    std::function<void()> onTimer;

private:
    friend class Form;
    void Update();
    Form& form_;
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    bool running_ = false;
    int index_ = -1;
    int designInterval_ = 0;
    bool designEnabled_ = true;
};

}  // namespace kvr::ui
