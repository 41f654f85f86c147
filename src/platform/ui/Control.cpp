/*
 * Keeps the state common to controls and carries it over to a Qt widget. A control enters its
 * container's list when built; the subclass then hands in its widget through Attach, which applies
 * the stored geometry, pointer and visibility. Setters first load the form through Touch, then
 * store the value and, where it shows, push it to the widget. SaveDesign and RestoreDesign copy
 * the fields out and back, so that a later load starts from the design values.
 */
#include "Control.h"

#include "Form.h"
#include "Host.h"
#include "Widgets_p.h"
#include "platform/files/Numbers.h"

#include <QCursor>
#include <QPixmap>
#include <algorithm>

namespace kvr::ui {

namespace detail {
void ForgetControl(Control* c);
void FocusControl(Control* c);
Qt::CursorShape CursorShape(MousePointer p);
}  // namespace detail

namespace {
// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int Whole(double twips) { return static_cast<int>(RoundHalfEven(twips)); }
}  // namespace

Container::~Container() = default;

Control::Control(Container& parent) : parent_(parent) { parent_.controls_.push_back(this); }

// The container and its form must outlive the control, since both are reached here. widget_ is a
// QPointer: if Qt has already destroyed the widget along with its parent, it is null and the
// delete does nothing.
Control::~Control() {
    auto& v = parent_.controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Form& f = parent_.OwnerForm();
    if (f.activeControl_ == this) f.activeControl_ = nullptr;
    detail::ForgetControl(this);
    delete widget_.data();
}

Form& Control::ParentForm() const { return parent_.OwnerForm(); }

void Control::Attach(QWidget* w) {
    widget_ = w;
    w->setParent(parent_.client_);
    w->setMouseTracking(true);
    w->setFocusPolicy(Qt::NoFocus);
    ApplyGeometry();
    ApplyPointer();
    w->setVisible(visible_);
}

int Control::InsetPx() const { return parent_.inset_; }

void Control::ApplyGeometry() {
    if (!widget_) return;
    const int in = InsetPx();
    widget_->setGeometry(in + TwipsToPixels(left_), in + TwipsToPixels(top_),
                         std::max(0, TwipsToPixels(width_)), std::max(0, TwipsToPixels(height_)));
}

void Control::Touch() { ParentForm().EnsureLoaded(); }

void Control::SetLeft(double t) { Move(t, top_); }
void Control::SetTop(double t) { Move(left_, t); }
void Control::SetWidth(double t) { Move(left_, top_, t, height_); }
void Control::SetHeight(double t) { Move(left_, top_, width_, t); }

void Control::Move(double left, double top) { Move(left, top, width_, height_); }

void Control::Move(double left, double top, double width, double height) {
    // Loading comes before the fields are written: a load restores the design values and would
    // overwrite a position stored earlier.
    Touch();
    left_ = Whole(left);
    top_ = Whole(top);
    width_ = std::max(0, Whole(width));
    height_ = std::max(0, Whole(height));
    ApplyGeometry();
}

void Control::SetVisible(bool v) {
    Touch();
    visible_ = v;
    if (widget_) widget_->setVisible(v);
}

void Control::SetEnabled(bool e) {
    Touch();
    enabled_ = e;
}

void Control::SetMousePointer(MousePointer p) {
    Touch();
    pointer_ = p;
    ApplyPointer();
}

void Control::SetMouseIcon(const QImage& icon, int hotX, int hotY) {
    Touch();
    icon_ = icon;
    hotX_ = hotX;
    hotY_ = hotY;
    ApplyPointer();
}

void Control::ApplyPointer() {
    if (!widget_) return;
    if (pointer_ == MousePointer::Default) {
        if (qobject_cast<QLineEdit*>(widget_.data()))
            widget_->setCursor(Qt::IBeamCursor);
        else
            widget_->unsetCursor();
    } else if (pointer_ == MousePointer::Custom && !icon_.isNull()) {
        widget_->setCursor(QCursor(QPixmap::fromImage(icon_), hotX_, hotY_));
    } else {
        // Custom without an icon ends here too.
        widget_->setCursor(detail::CursorShape(pointer_));
    }
}

void Control::ZOrder(int position) {
    Touch();
    if (!widget_) return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

bool Control::SetFocus() {
    // Asked first, so a refused control leaves the focus where it was.
    if (!CanFocus()) return false;
    detail::FocusControl(this);
    return true;
}

bool Control::HasFocus() const {
    const Form& f = ParentForm();
    return f.IsActive() && f.activeControl_ == this;
}

void Control::SaveDesign() {
    design_ = std::make_unique<Design>(
        Design{left_, top_, width_, height_, visible_, enabled_, pointer_, tag_});
}

void Control::RestoreDesign() {
    if (!design_) return;
    // The fields are written directly, since the setters would call Touch in the middle of a load.
    left_ = design_->left;
    top_ = design_->top;
    width_ = design_->width;
    height_ = design_->height;
    visible_ = design_->visible;
    enabled_ = design_->enabled;
    pointer_ = design_->pointer;
    tag_ = design_->tag;
    ApplyGeometry();
    ApplyPointer();
    if (widget_) widget_->setVisible(visible_);
}

}  // namespace kvr::ui
