/*
 * Builds the concrete controls on top of Control, and the timer of a form. A constructor creates
 * the Qt widget, points it at its form and control and passes it to Attach. Image, Label, Frame,
 * Shape and LineShape give that widget a paint function that reads the control's fields at each
 * repaint, whereas PictureBox draws into images of its canvas and TextBox relies on a QLineEdit.
 * Setters therefore load the form, store the value and ask for a repaint, with a new fit where the
 * size depends on it. On a later load, RestoreDesign puts back a control's own fields together
 * with those of the base class.
 */
#include "Controls.h"

#include "Fonts.h"
#include "Form.h"
#include "Raster_p.h"
#include "Widgets_p.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kvr::ui {

namespace detail {
int CharFromCodeUnicode(int keyAscii);
}  // namespace detail

namespace {

QColor Q(Color c) { return ToQColor(c); }

// Whether the control and every control holding it are enabled.
bool EnabledChain(const Control& c) {
    const Control* cur = &c;
    while (cur) {
        if (!cur->Enabled()) return false;
        // Container is not derived from Control, so this casts across: it succeeds for a
        // PictureBox or a Frame, which are both, and gives null for a container that is no
        // control, which ends the walk.
        cur = dynamic_cast<const Control*>(&cur->Parent());
    }
    return true;
}

}  // namespace

// ---- PictureBox ----------------------------------------------------------------------------

struct PictureBox::Design {
    DrawingState drawing;
    BorderStyle border;
    bool autoSize, tabStop;
};

PictureBox::PictureBox(Container& parent) : Control(parent) {
    backColor_ = Rgb(192, 192, 192);
    auto* w = new CanvasWidget(this);
    w->form = &parent.OwnerForm();
    w->control = this;
    // Controls placed in the box take this widget as their Qt parent, through parent_.client_ in
    // their own Attach.
    client_ = w;
    AttachWidget(w);
    // Attach runs ApplyGeometry, so the images get their first size here.
    Attach(w);
}

// Defined here, where Design is complete, as the unique_ptr holding it needs.
PictureBox::~PictureBox() = default;

void PictureBox::BeforeDrawing() { ParentForm().LoadForDrawing(); }

double PictureBox::ScaleWidth() const { return PixelsToTwips(ClientPixels().width()); }
double PictureBox::ScaleHeight() const { return PixelsToTwips(ClientPixels().height()); }

QSize PictureBox::ClientPixels() const {
    // The border takes one pixel on each side: a bordered box 80 pixels wide leaves 78 for
    // drawing. A box smaller than its borders gives 0, not a negative size.
    const int b = border_ == BorderStyle::FixedSingle ? 1 : 0;
    return QSize(std::max(0, TwipsToPixels(Width()) - 2 * b),
                 std::max(0, TwipsToPixels(Height()) - 2 * b));
}

void PictureBox::SetBorderStyle(BorderStyle b) {
    Touch();
    border_ = b;
    ApplyGeometry();
}

void PictureBox::ApplyGeometry() {
    auto* w = static_cast<CanvasWidget*>(Widget());
    if (w) {
        w->border = border_ == BorderStyle::FixedSingle;
        w->inset = w->border ? 1 : 0;
        // Must be set before the loop below, because each child adds its container's inset_ to its
        // position: with a border, a child at Left 0 stands at pixel 1.
        inset_ = w->inset;
    }
    Control::ApplyGeometry();
    // The controls inside keep their places relative to the drawing area.
    for (Control* c : controls_) c->ApplyGeometry();
    const QSize now = ClientPixels();
    // The images follow the size at once: a hidden widget gets its resize event only when it
    // is shown, and a window draws into its pictures while it loads, before that.
    Grow(now.expandedTo(QSize(1, 1)));
    // A mere move leaves the size equal and onResize silent. lastSize_ is stored before the call,
    // so a handler that moves the box without resizing it does not set off onResize again.
    if (now != lastSize_) {
        lastSize_ = now;
        if (onResize) onResize();
    }
}

void PictureBox::SetAutoSize(bool on) {
    Touch();
    autoSize_ = on;
    // Setting the same picture again runs the fit at the end of SetPicture.
    if (on && !Picture().isNull()) SetPicture(Picture());
}

void PictureBox::SetPicture(const QImage& picture) {
    Canvas::SetPicture(picture);
    if (autoSize_ && !picture.isNull()) {
        // Both borders count, so a picture 100 pixels wide asks for 102 in a bordered box. A null
        // picture leaves the size as it is.
        const int b = border_ == BorderStyle::FixedSingle ? 2 : 0;
        Move(Left(), Top(), PixelsToTwips(picture.width() + b),
             PixelsToTwips(picture.height() + b));
    }
}

bool PictureBox::CanFocus() const {
    // Qt's isVisible is also false when an ancestor is hidden, so a box inside a hidden frame is
    // refused although its own Visible flag is true.
    return Widget() && Widget()->isVisible() && EnabledChain(*this) &&
           ParentForm().IsLoaded() && ParentForm().Enabled();
}

void PictureBox::SaveDesign() {
    Control::SaveDesign();
    design_ = std::make_unique<Design>(Design{SaveDrawing(), border_, autoSize_, tabStop_});
}

void PictureBox::RestoreDesign() {
    if (design_) {
        RestoreDrawing(design_->drawing);
        // The border comes back before Control::RestoreDesign, whose call of the virtual
        // ApplyGeometry works out the inset and the drawing area from it.
        border_ = design_->border;
        autoSize_ = design_->autoSize;
        tabStop_ = design_->tabStop;
    }
    Control::RestoreDesign();
    ApplyGeometry();
    ResetImages();
}

// ---- Image ---------------------------------------------------------------------------------

Image::Image(Container& parent) : Control(parent) {
    auto* w = new PaintedWidget();
    w->form = &parent.OwnerForm();
    w->control = this;
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->paint = [this](QPainter& p) {
        if (picture_.isNull()) return;
        // Stretched, the picture fills the widget; otherwise it keeps its own size from the
        // corner, and what passes the widget's edge is cut off.
        if (stretch_)
            p.drawImage(QRect(QPoint(0, 0), Widget()->size()), picture_);
        else
            p.drawImage(0, 0, picture_);
    };
    Attach(w);
}

void Image::SetPicture(const QImage& picture) {
    Touch();
    picture_ = picture;
    // Without stretch the control takes the picture's size; a null picture keeps the last one.
    if (!stretch_ && !picture_.isNull())
        Move(Left(), Top(), PixelsToTwips(picture_.width()), PixelsToTwips(picture_.height()));
    if (Widget()) Widget()->update();
}

void Image::SetStretch(bool on) {
    Touch();
    stretch_ = on;
    // Back to the picture's own size, which SetPicture applies now that stretch_ is off.
    if (!on && !picture_.isNull()) SetPicture(picture_);
    if (Widget()) Widget()->update();
}

void Image::SaveDesign() {
    Control::SaveDesign();
    designPicture_ = picture_;
    designStretch_ = stretch_;
}

void Image::RestoreDesign() {
    // Taken back without a check, so SaveDesign must have run before. Assigning the field instead
    // of calling SetPicture leaves the size to Control::RestoreDesign.
    picture_ = designPicture_;
    stretch_ = designStretch_;
    Control::RestoreDesign();
    if (Widget()) Widget()->update();
}

// ---- Label ---------------------------------------------------------------------------------

Label::Label(Container& parent) : Control(parent) {
    auto* w = new PaintedWidget();
    w->form = &parent.OwnerForm();
    w->control = this;
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->paint = [this](QPainter& p) {
        const QRect r(QPoint(0, 0), Widget()->size());
        if (!transparent_) p.fillRect(r, Q(backColor_));
        p.setFont(ScreenFont(font_));
        // Words wrap at the width, except on an auto-sized label without WordWrap: that one is
        // as wide as its text, and wrapping would only push its last word out of sight.
        int flags = Qt::AlignTop;
        if (!autoSize_ || wordWrap_) flags |= Qt::TextWordWrap;
        flags |= alignment_ == Alignment::Right    ? Qt::AlignRight
                 : alignment_ == Alignment::Center ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
        if (!EnabledChain(*this)) {
            // The etched look of a disabled caption.
            p.setPen(QColor(255, 255, 255));
            p.drawText(r.translated(1, 1), flags, caption_);
            p.setPen(QColor(128, 128, 128));
        } else {
            p.setPen(Q(foreColor_));
        }
        // Uses the pen chosen above. For a disabled label this is the grey text, laid over the
        // white copy that stands one pixel further right and down.
        p.drawText(r, flags, caption_);
    };
    Attach(w);
}

// Sizes an auto-sized label to its caption and keeps its top-left corner. With WordWrap the width
// stays and only the height follows the text. Without it the width is that of the longest line and
// the height is the number of lines times the font height: three lines at 13 pixels take 39.
void Label::Fit() {
    if (!autoSize_) return;
    const QFontMetrics fm(ScreenFont(font_));
    if (wordWrap_) {
        // The height of 100000 is only room to wrap in; boundingRect returns what the text really
        // takes. The width is held at 1 or more because a label can have been shrunk to 0.
        const QRect br = fm.boundingRect(QRect(0, 0, std::max(1, TwipsToPixels(Width())), 100000),
                                         Qt::TextWordWrap, caption_);
        Move(Left(), Top(), Width(), PixelsToTwips(std::max(br.height(), fm.height())));
    } else {
        // An empty caption splits into one empty line, so the label becomes 0 wide but stays one
        // line high.
        const QStringList lines = caption_.split(QLatin1Char('\n'));
        int w = 0;
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        Move(Left(), Top(), PixelsToTwips(w), PixelsToTwips(fm.height() * int(lines.size())));
    }
}

void Label::SetCaption(const QString& text) {
    Touch();
    caption_ = text;
    Fit();
    if (Widget()) Widget()->update();
}
void Label::SetForeColor(Color c) {
    Touch();
    foreColor_ = c;
    if (Widget()) Widget()->update();
}
void Label::SetBackColor(Color c) {
    Touch();
    backColor_ = c;
    if (Widget()) Widget()->update();
}
void Label::SetTransparent(bool on) {
    Touch();
    transparent_ = on;
    if (Widget()) Widget()->update();
}
void Label::SetAlignment(Alignment a) {
    Touch();
    alignment_ = a;
    if (Widget()) Widget()->update();
}
void Label::SetAutoSize(bool on) {
    Touch();
    autoSize_ = on;
    Fit();
}
void Label::SetWordWrap(bool on) {
    Touch();
    wordWrap_ = on;
    Fit();
}
void Label::SetFont(const Font& f) {
    Touch();
    font_ = f;
    Fit();
    if (Widget()) Widget()->update();
}
void Label::SetFontBold(bool b) {
    Font f = font_;
    f.bold = b;
    // SetFont brings the load, the new fit and the repaint with it.
    SetFont(f);
}

void Label::SaveDesign() {
    Control::SaveDesign();
    design_ = std::make_unique<State>(State{caption_, foreColor_, backColor_, transparent_,
                                            alignment_, autoSize_, wordWrap_, font_});
}

void Label::RestoreDesign() {
    if (design_) {
        // No Fit follows these assignments: Control::RestoreDesign brings back the size that was
        // saved along with this caption.
        caption_ = design_->caption;
        foreColor_ = design_->fore;
        backColor_ = design_->back;
        transparent_ = design_->transparent;
        alignment_ = design_->alignment;
        autoSize_ = design_->autoSize;
        wordWrap_ = design_->wordWrap;
        font_ = design_->font;
    }
    Control::RestoreDesign();
    if (Widget()) Widget()->update();
}

// ---- TextBox -------------------------------------------------------------------------------

struct TextBox::State {
    QString text;
    int maxLength;
    Color fore, back;
    Alignment alignment;
    BorderStyle border;
    Font font;
    bool tabStop;
};

TextBox::TextBox(Container& parent) : Control(parent) {
    auto* w = new TextWidget(this, nullptr);
    w->form = &parent.OwnerForm();
    w->control = this;
    // Change runs inside Qt's editing: what it lets escape is caught right here.
    QObject::connect(w, &QLineEdit::textChanged, [this](const QString&) {
        if (onChange) detail::Guarded(onChange);
    });
    Attach(w);
    // Has to follow Attach, since edit() is null until then and ApplyLook would return at once.
    ApplyLook();
}

TextBox::~TextBox() = default;

TextWidget* TextBox::edit() const { return static_cast<TextWidget*>(Widget()); }

QString TextBox::Text() const { return edit() ? edit()->text() : QString(); }

void TextBox::SetText(const QString& text) {
    Touch();
    // Qt reports textChanged for this too, so a text that differs from the old one runs onChange
    // before the cursor is set back to the start.
    edit()->setText(text);
    edit()->setCursorPosition(0);
}

int TextBox::SelStart() const {
    // Qt gives -1 as the start when nothing is selected, hence the cursor position in that case.
    // With a selection the result is its left end, whichever end the cursor is at.
    return edit()->hasSelectedText() ? edit()->selectionStart() : edit()->cursorPosition();
}

void TextBox::SetSelStart(int pos) {
    Touch();
    // Moving the cursor this way also drops the selection, so SelLength is 0 afterwards and must
    // be set after SelStart.
    edit()->setCursorPosition(std::clamp(pos, 0, int(Text().size())));
}

int TextBox::SelLength() const { return int(edit()->selectedText().size()); }

void TextBox::SetSelLength(int n) {
    Touch();
    const int start = SelStart();
    // Cut to what follows the start: in a text of 6 characters with the start at 4, a length of 5
    // becomes 2.
    const int len = std::clamp(n, 0, int(Text().size()) - start);
    if (len == 0)
        edit()->setCursorPosition(start);
    else
        edit()->setSelection(start, len);
}

QString TextBox::SelText() const { return edit()->selectedText(); }

void TextBox::SetSelText(const QString& text) {
    Touch();
    // Replaces the selection, or inserts at the cursor when nothing is selected.
    edit()->insert(text);
}

void TextBox::ApplyLook() {
    TextWidget* e = edit();
    if (!e) return;
    QPalette pal = e->palette();
    // The Disabled group is left out, so a disabled field keeps the palette's own disabled colours
    // whatever colours are set here.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Q(backColor_));
        pal.setColor(group, QPalette::Text, Q(foreColor_));
        pal.setColor(group, QPalette::Window, Q(backColor_));
    }
    e->setPalette(pal);
    e->setAutoFillBackground(true);
    e->setFont(ScreenFont(font_));
    // The sunken border is drawn by the field itself (Qt's styled frame looks otherwise).
    e->setFrame(false);
    if (border_ == BorderStyle::FixedSingle)
        e->setTextMargins(2, 2, 2, 0);
    else
        e->setTextMargins(0, 0, 0, 0);
    e->update();
    // The text stands at the top of the field, as in the original edit fields.
    e->setAlignment(alignment_ == Alignment::Right    ? Qt::AlignRight | Qt::AlignTop
                    : alignment_ == Alignment::Center ? Qt::AlignHCenter | Qt::AlignTop
                                                      : Qt::AlignLeft | Qt::AlignTop);
    e->setEnabled(EnabledChain(*this));
}

void TextBox::SetForeColor(Color c) {
    Touch();
    foreColor_ = c;
    ApplyLook();
}
void TextBox::SetBackColor(Color c) {
    Touch();
    backColor_ = c;
    ApplyLook();
}
void TextBox::SetAlignment(Alignment a) {
    Touch();
    alignment_ = a;
    ApplyLook();
}
void TextBox::SetBorderStyle(BorderStyle b) {
    Touch();
    border_ = b;
    ApplyLook();
}
void TextBox::SetFont(const Font& f) {
    Touch();
    font_ = f;
    ApplyLook();
}

bool TextBox::CanFocus() const {
    return Widget() && Widget()->isVisible() && EnabledChain(*this) &&
           ParentForm().IsLoaded() && ParentForm().Enabled();
}

void TextBox::SaveDesign() {
    Control::SaveDesign();
    design_ = std::make_unique<State>(
        State{Text(), maxLength_, foreColor_, backColor_, alignment_, border_, font_, tabStop_});
}

void TextBox::RestoreDesign() {
    if (design_) {
        maxLength_ = design_->maxLength;
        foreColor_ = design_->fore;
        backColor_ = design_->back;
        alignment_ = design_->alignment;
        border_ = design_->border;
        font_ = design_->font;
        tabStop_ = design_->tabStop;
        // Blocked so that putting the design text back does not run onChange.
        const QSignalBlocker block(edit());
        edit()->setText(design_->text);
        edit()->setCursorPosition(0);
    }
    Control::RestoreDesign();
    // Comes after the base class, because ApplyLook reads the enabled flag that was just put back.
    ApplyLook();
}

TextWidget::TextWidget(TextBox* b, QWidget* parent) : LayerWidget<QLineEdit>(parent), box(b) {
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The codes handled by name are the control characters of Backspace, Ctrl+C, Ctrl+X, Ctrl+Z and
// Ctrl+V. Other codes below 32 type nothing, such as 13 from Enter, and neither does 0, the value
// with which onKeyPress swallows a character.
void TextWidget::TypeChar(int keyAscii) {
    switch (keyAscii) {
    case 8: backspace(); return;
    case 3: copy(); return;
    case 24: cut(); return;
    case 26: undo(); return;
    case 22: detail::Events::Paste(box); return;
    default: break;
    }
    if (keyAscii < 32) return;
    // keyAscii is a Windows-1252 code while QChar takes Unicode, hence the conversion: the euro
    // sign is 128 in the one and U+20AC in the other.
    InsertTyped(QString(QChar(detail::CharFromCodeUnicode(keyAscii))));
}

void TextWidget::InsertTyped(const QString& typed) {
    // With a limit of 10 and a text of 8 characters, 3 of them selected, room is 10 - 8 + 3 = 5,
    // so 7 typed characters are cut to the first 5. A limit of 0 or less means no limit. A text
    // that is already too long makes room negative, and nothing goes in unless enough is selected.
    const int max = box->maxLength_;
    // The limit holds for typing only; a selection makes room.
    const int room = max <= 0 ? int(typed.size())
                              : max - int(text().size()) + int(selectedText().size());
    if (room <= 0) return;
    insert(typed.left(room));
}

// In the mouse handlers Events::Mouse runs first, and QLineEdit gets the event only if it is still
// accepted afterwards. The Enabled flag is likewise read after that call, so it counts as it
// stands then.
void TextWidget::mousePressEvent(QMouseEvent* e) {
    detail::Events::Mouse(this, form, control, e);
    if (e->isAccepted() && box->Enabled()) QLineEdit::mousePressEvent(e);
}
void TextWidget::mouseReleaseEvent(QMouseEvent* e) {
    detail::Events::Mouse(this, form, control, e);
    if (e->isAccepted()) QLineEdit::mouseReleaseEvent(e);
}
void TextWidget::mouseMoveEvent(QMouseEvent* e) {
    detail::Events::Mouse(this, form, control, e);
    // QLineEdit needs moves only to drag a selection, so those without the left button stop here.
    if (e->isAccepted() && (e->buttons() & Qt::LeftButton)) QLineEdit::mouseMoveEvent(e);
}
void TextWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    detail::Events::Mouse(this, form, control, e);
    if (e->isAccepted()) QLineEdit::mouseDoubleClickEvent(e);
}
void TextWidget::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TextWidget::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (box->border_ != BorderStyle::FixedSingle) return;
    QPainter p(this);
    // The last pixel column and row; a line drawn at width() or height() would fall outside the
    // widget.
    const int r = width() - 1, b = height() - 1;
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    // Drawn after the dark lines, so the light colour wins in the two corners they share, top
    // right and bottom left. The inner ring keeps the same order.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

// ---- Frame ---------------------------------------------------------------------------------

Frame::Frame(Container& parent) : Control(parent) {
    auto* w = new PaintedWidget();
    w->form = &parent.OwnerForm();
    w->control = this;
    w->paint = [this](QPainter& p) {
        const QSize s = Widget()->size();
        p.fillRect(QRect(QPoint(0, 0), s), Q(backColor_));
        const QFont f = ScreenFont(font_);
        const QFontMetrics fm(f);
        // Half the font height, so the top line runs through the middle of the caption: at 16
        // pixels it lies at 8.
        const int y = fm.height() / 2;
        // An etched rectangle: grey line with a white line beside it.
        p.setPen(QColor(128, 128, 128));
        // drawRect with this pen covers one pixel more than the given width and height. The grey
        // rectangle therefore ends one pixel before the widget's edge, and the white one, shifted
        // by one, ends exactly on it.
        p.drawRect(QRect(0, y, s.width() - 2, s.height() - y - 2));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(QRect(1, y + 1, s.width() - 2, s.height() - y - 2));
        if (!caption_.isEmpty()) {
            const QRect tr(8, 0, fm.horizontalAdvance(caption_), fm.height());
            // Clears the stretch of line behind the caption, so it must come after both rectangles
            // and before the text.
            p.fillRect(tr, Q(backColor_));
            p.setFont(f);
            p.setPen(Q(foreColor_));
            p.drawText(QPoint(tr.left(), fm.ascent()), caption_);
        }
    };
    // Makes the frame a container: its controls are placed from the widget's corner, not from the
    // etched line.
    client_ = w;
    Attach(w);
}

void Frame::SetCaption(const QString& text) {
    Touch();
    caption_ = text;
    if (Widget()) Widget()->update();
}
void Frame::SetForeColor(Color c) {
    Touch();
    foreColor_ = c;
    if (Widget()) Widget()->update();
}
void Frame::SetBackColor(Color c) {
    Touch();
    backColor_ = c;
    if (Widget()) Widget()->update();
}
void Frame::SetFont(const Font& f) {
    Touch();
    font_ = f;
    if (Widget()) Widget()->update();
}
void Frame::SaveDesign() {
    Control::SaveDesign();
    // The order of the values has to match the std::tie in RestoreDesign; the two colours could be
    // swapped there without an error from the compiler.
    design_ = std::make_unique<std::tuple<QString, Color, Color, Font>>(caption_, foreColor_,
                                                                        backColor_, font_);
}
void Frame::RestoreDesign() {
    if (design_) std::tie(caption_, foreColor_, backColor_, font_) = *design_;
    Control::RestoreDesign();
    if (Widget()) Widget()->update();
}

// ---- Shape ---------------------------------------------------------------------------------

Shape::Shape(Container& parent) : Control(parent) {
    auto* w = new PaintedWidget();
    w->form = &parent.OwnerForm();
    w->control = this;
    // Mouse events pass through to whatever lies beneath the shape.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->paint = [this](QPainter& p) {
        QRectF r(QPointF(0, 0), QSizeF(Widget()->size()));
        if (kind_ == Kind::Square || kind_ == Kind::Circle || kind_ == Kind::RoundedSquare) {
            // The largest square that fits, centred: in a widget of 100 by 60 the side is 60 and
            // the square starts at x = 20, y = 0.
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        // A pen draws half its width on either side of the outline. Pulling the outline in by that
        // half keeps the border inside the widget: a width of 4 moves each edge in by 2.
        const double half = borderWidth_ / 2.0;
        r.adjust(half, half, -half, -half);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Q(borderColor_), borderWidth_));
        p.setBrush(fillStyle_ == FillStyle::Solid ? QBrush(Q(fillColor_)) : QBrush(Qt::NoBrush));
        // The corner radius is a quarter of the shorter side, measured after the border was taken
        // off.
        const double round = std::min(r.width(), r.height()) / 4;
        switch (kind_) {
        case Kind::Oval:
        case Kind::Circle: p.drawEllipse(r); break;
        case Kind::RoundedRectangle:
        case Kind::RoundedSquare: p.drawRoundedRect(r, round, round); break;
        // Square lands here as well, since r has already been made square above.
        default: p.drawRect(r); break;
        }
    };
    Attach(w);
}

void Shape::SetKind(Kind k) {
    Touch();
    kind_ = k;
    Widget()->update();
}
void Shape::SetBorderColor(Color c) {
    Touch();
    borderColor_ = c;
    Widget()->update();
}
void Shape::SetBorderWidth(int px) {
    Touch();
    // Held at 1 or more, because Qt takes a pen of width 0 as a hairline, not as no border.
    borderWidth_ = std::max(1, px);
    Widget()->update();
}
void Shape::SetFillStyle(FillStyle f) {
    Touch();
    fillStyle_ = f;
    Widget()->update();
}
void Shape::SetFillColor(Color c) {
    Touch();
    fillColor_ = c;
    Widget()->update();
}
void Shape::SaveDesign() {
    Control::SaveDesign();
    design_ = std::make_unique<State>(
        State{kind_, borderColor_, borderWidth_, fillStyle_, fillColor_});
}
void Shape::RestoreDesign() {
    // Assigned directly, then painted once at the end, after the base class has restored the
    // geometry.
    if (design_) {
        kind_ = design_->kind;
        borderColor_ = design_->border;
        borderWidth_ = design_->width;
        fillStyle_ = design_->fill;
        fillColor_ = design_->fillColor;
    }
    Control::RestoreDesign();
    Widget()->update();
}

// ---- LineShape -----------------------------------------------------------------------------

LineShape::LineShape(Container& parent) : Control(parent) {
    auto* w = new PaintedWidget();
    w->form = &parent.OwnerForm();
    w->control = this;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->paint = [this](QPainter& p) {
        // Drawn like Surface::Line, relative to the widget's corner.
        QImage img(Widget()->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before the line is drawn.
        img.fill(Qt::transparent);
        // The same corner as in Place, which puts the widget there; the two must change together,
        // or the line shifts inside its widget. From pixel 20 to 50 with a width of 2 the corner
        // is 18, and the line runs from 2 to 32.
        const int ox = TwipsToPixels(std::min(x1_, x2_)) - borderWidth_;
        const int oy = TwipsToPixels(std::min(y1_, y2_)) - borderWidth_;
        raster::Pen pen{ToQColor(borderColor_).rgb(), borderWidth_, style_};
        raster::Line(img, QPoint(TwipsToPixels(x1_) - ox, TwipsToPixels(y1_) - oy),
                     QPoint(TwipsToPixels(x2_) - ox, TwipsToPixels(y2_) - oy), pen);
        p.drawImage(0, 0, img);
    };
    Attach(w);
    Place();
}

void LineShape::Place() {
    const int b = borderWidth_;
    const int ox = TwipsToPixels(std::min(x1_, x2_)) - b;
    const int oy = TwipsToPixels(std::min(y1_, y2_)) - b;
    // The border width is added at both ends as room for a thick line, and 1 because both end
    // pixels count: from 20 to 50 with a width of 2 this gives 30 + 4 + 1 = 35.
    const int w = std::abs(TwipsToPixels(x2_) - TwipsToPixels(x1_)) + 2 * b + 1;
    const int h = std::abs(TwipsToPixels(y2_) - TwipsToPixels(y1_)) + 2 * b + 1;
    Control::Move(PixelsToTwips(ox), PixelsToTwips(oy), PixelsToTwips(w), PixelsToTwips(h));
    Widget()->update();
}

void LineShape::SetPoints(double x1, double y1, double x2, double y2) {
    Touch();
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Place();
}
void LineShape::SetBorderColor(Color c) {
    Touch();
    borderColor_ = c;
    Widget()->update();
}
void LineShape::SetBorderWidth(int px) {
    Touch();
    borderWidth_ = std::max(1, px);
    // The width is part of the widget's position and size, so a repaint alone would not do here,
    // unlike for the colour or the style.
    Place();
}
void LineShape::SetBorderStyle(DrawStyle s) {
    Touch();
    style_ = s;
    Widget()->update();
}
void LineShape::SaveDesign() {
    Control::SaveDesign();
    design_ = std::make_unique<std::tuple<double, double, double, double, Color, int, DrawStyle>>(
        x1_, y1_, x2_, y2_, borderColor_, borderWidth_, style_);
}
void LineShape::RestoreDesign() {
    if (design_) std::tie(x1_, y1_, x2_, y2_, borderColor_, borderWidth_, style_) = *design_;
    Control::RestoreDesign();
    // Works the geometry out again from the restored points and width, then repaints.
    Place();
}

// ---- Timer ---------------------------------------------------------------------------------

Timer::Timer(Form& form) : form_(form) {
    form_.timers_.push_back(this);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A handler that runs an event loop of its own lets the timer go on ticking; running_
        // drops those ticks, so the handler is not entered twice. Dropped ticks are not made up
        // for.
        if (!form_.IsLoaded() || running_ || !onTimer) return;
        running_ = true;
        // Cleared also when the end of the program leaves the handler.
        struct Running {
            bool& on;
            ~Running() { on = false; }
        } running{running_};
        detail::Guarded(onTimer);
    });
}

Timer::~Timer() {
    auto& v = form_.timers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::Update() {
    // An interval of 0 means off, whereas QTimer would fire without pause at 0. Starting a timer
    // that already runs begins its interval anew, so setting Enabled or Interval again puts off
    // the next tick.
    if (enabled_ && interval_ > 0 && form_.IsLoaded())
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::SetInterval(int ms) {
    // Loaded first, as with Touch in controls, so that Update finds the form loaded and can start
    // the timer.
    form_.EnsureLoaded();
    interval_ = std::max(0, ms);
    Update();
}

void Timer::SetEnabled(bool on) {
    form_.EnsureLoaded();
    enabled_ = on;
    Update();
}

// ---- PaintedWidget -------------------------------------------------------------------------

void PaintedWidget::paintEvent(QPaintEvent*) {
    if (!paint) return;
    // The painter stays open while paint runs, and Qt allows one painter on a widget at a time, so
    // a paint function must use the one it is given.
    QPainter p(this);
    paint(p);
}

}  // namespace kvr::ui
