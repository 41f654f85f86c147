/*
 * Carries a form from loading through showing and modal waiting to unloading, with one Qt widget
 * that lives as long as the form object. The first Load saves the design values and later ones put
 * them back, so an unloaded form starts afresh when it is used again. Stacking, activation and the
 * list of modal forms are kept by the Host. Hide and Unload end a modal wait by quitting the event
 * loop that ShowModal runs.
 */
#include "Form.h"

#include "Controls.h"
#include "Host.h"
#include "Keys.h"
#include "Widgets_p.h"
#include "platform/files/Numbers.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPixmap>
#include <algorithm>

namespace kvr::ui {

namespace detail {
void InstallInputFilter();
void SetRendering(bool on);
void FocusControl(Control* c);
void FocusForm(Form* f);
Qt::CursorShape CursorShape(MousePointer p);
}  // namespace detail

namespace {

int Whole(double twips) { return static_cast<int>(RoundHalfEven(twips)); }

// Set for the time of a handler, cleared also when an error leaves it.
struct Flag {
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
    bool& flag;
};

// Visits a container before its children, depth first; TabStops takes its order from this.
template <class F>
void ForEachControl(const Container& c, F&& fn) {
    for (Control* ctl : c.Controls()) {
        fn(ctl);
        if (auto* sub = dynamic_cast<Container*>(ctl)) ForEachControl(*sub, fn);
    }
}

}  // namespace

// Values that a reload puts back; controls and timers keep their own saved copies.
struct Form::Design {
    int left, top, width, height;
    QString caption, tag;
    bool enabled, keyPreview;
    MousePointer pointer;
    DrawingState drawing;
};

Form::Form() {
    Host& h = Host::Get();
    // Input reaches the windows only through forms: the first one sets up the input filter.
    detail::InstallInputFilter();
    widget_ = new FormWidget(this, h.ParentFor());
    widget_->hide();
    client_ = widget_;
    AttachWidget(widget_);
    h.Register(this);
    ApplyGeometry();
}

Form::~Form() {
    for (Timer* t : timers_) t->timer_.stop();
    if (modalLoop_) modalLoop_->quit();
    Host::Get().Unregister(this);
    delete widget_;
}

// Reloads a form that was loaded before, so that a setter works on restored values and is not
// overwritten by a later Load. Before the first load it does nothing, which lets the setters
// establish the design values.
void Form::EnsureLoaded() {
    if (!loaded_ && everLoaded_ && !loading_ && !unloading_) Load();
}

// Unlike EnsureLoaded, this also performs the first load.
void Form::LoadForDrawing() {
    if (!loaded_ && !loading_ && !unloading_) Load();
}

void Form::Load() {
    if (loaded_ || loading_) return;
    // A failed OnLoad leaves the form loaded as far as it came, and open to the next call.
    const Flag busy(loading_);
    if (!everLoaded_) {
        SaveDesign();
        everLoaded_ = true;
    } else {
        RestoreDesign();
    }
    ResetImages();
    // Set before OnLoad, so the handler can already show, move or unload the form.
    loaded_ = true;
    StartTimers();
    OnLoad();
}

void Form::Show() {
    Load();
    // OnLoad may have unloaded the form again.
    if (!loaded_) return;
    Host& h = Host::Get();
    if (!visible_) shownAt_ = ++h.shows_;
    visible_ = true;
    h.FormShown(this);
    // A disabled form (the backdrop) is shown without taking the activation.
    if (enabled_ && (h.ModalForms().empty() || h.ModalForms().back() == this)) {
        h.Activate(this);
        FocusDefault();
    }
}

// Blocks in a nested event loop until Hide or Unload quits it. A second call while the form is
// already waiting returns at once.
void Form::ShowModal() {
    Load();
    if (!loaded_ || modalLoop_) return;
    Host& h = Host::Get();
    Form* before = h.ActiveForm();
    h.PushModal(this);
    try {
        // A modal form always takes input, also one that was in view before a hold began.
        shownAt_ = ++h.shows_;
        visible_ = true;
        h.FormShown(this);
        h.Activate(this);
        FocusDefault();
        QEventLoop loop;
        modalLoop_ = &loop;
        // The activation handlers may have hidden or unloaded the form while modalLoop_ was still
        // null, when nothing could quit the loop; entering it then would wait without end.
        if (loaded_ && visible_) loop.exec();
        modalLoop_ = nullptr;
    } catch (...) {
        // An activation handler failed: the form must not go on blocking the others.
        modalLoop_ = nullptr;
        h.PopModal(this);
        throw;
    }
    h.PopModal(this);
    // Activation returns to the former form only if it can still take it. Otherwise the host picks
    // one, unless a third form has become active meanwhile.
    if (before && before != this && before->loaded_ && before->visible_ && before->enabled_) {
        h.Activate(before);
        before->FocusDefault();
    } else if (h.ActiveForm() == this || h.ActiveForm() == nullptr) {
        h.ActivateTopmost(this);
    }
}

// On an unloaded form this only loads it; a form that its OnLoad shows then stays in view.
void Form::Hide() {
    if (!loaded_) {
        Load();
        return;
    }
    if (!visible_) return;
    visible_ = false;
    Host::Get().FormHidden(this);
    if (modalLoop_) modalLoop_->quit();
}

// OnUnload can refuse through cancel, and the form then stays loaded. Otherwise it is hidden and
// its timers stop, but the object and its widget remain for a later Load.
void Form::Unload() {
    if (!loaded_ || unloading_) return;
    bool cancel = false;
    {
        // A failed OnUnload keeps the form, as a cancel does.
        const Flag busy(unloading_);
        OnUnload(cancel);
    }
    if (cancel || !loaded_) return;
    Host& h = Host::Get();
    if (visible_) {
        visible_ = false;
        h.FormHidden(this);
    }
    loaded_ = false;
    StopTimers();
    activeControl_ = nullptr;
    // Written directly, as SetWindowState would call EnsureLoaded and could load the form again.
    windowState_ = WindowState::Normal;
    if (h.minimizedBy_ == this) h.minimizedBy_ = nullptr;
    if (modalLoop_) modalLoop_->quit();
}

void Form::SetLeft(double t) { Move(t, top_); }
void Form::SetTop(double t) { Move(left_, t); }
void Form::SetWidth(double t) { Move(left_, top_, t, height_); }
void Form::SetHeight(double t) { Move(left_, top_, width_, t); }
void Form::Move(double left, double top) { Move(left, top, width_, height_); }

void Form::Move(double left, double top, double width, double height) {
    EnsureLoaded();
    const int w = std::max(0, Whole(width)), hgt = std::max(0, Whole(height));
    const bool resized = w != width_ || hgt != height_;
    left_ = Whole(left);
    top_ = Whole(top);
    width_ = w;
    height_ = hgt;
    ApplyGeometry();
    if (resized && loaded_) OnResize();
}

void Form::ApplyGeometry() {
    // On the desktop host positions count from its origin: with 15 twips to the pixel, left 1500
    // and an origin x of 40 give 140.
    const QPoint o = Host::Get().Kind() == HostKind::Desktop ? Host::Get().Origin() : QPoint();
    widget_->setGeometry(o.x() + TwipsToPixels(left_), o.y() + TwipsToPixels(top_),
                         std::max(0, TwipsToPixels(width_)), std::max(0, TwipsToPixels(height_)));
    Grow(ClientPixels().expandedTo(QSize(1, 1)));
}

QSize Form::ClientPixels() const {
    return QSize(std::max(0, TwipsToPixels(width_)), std::max(0, TwipsToPixels(height_)));
}

void Form::SetCaption(const QString& c) {
    EnsureLoaded();
    caption_ = c;
    widget_->setWindowTitle(c);
}

void Form::SetEnabled(bool e) {
    EnsureLoaded();
    enabled_ = e;
}

void Form::ZOrder(int position) {
    EnsureLoaded();
    if (position == 0)
        Host::Get().Raise(this);
    else
        Host::Get().Lower(this);
}

void Form::SetWindowState(WindowState s) {
    EnsureLoaded();
    Host& h = Host::Get();
    if (s == WindowState::Minimized) {
        windowState_ = s;
        h.Minimize(this);
        return;
    }
    // Every state other than Minimized is kept as Normal.
    windowState_ = WindowState::Normal;
    if (h.minimizedBy_ == this) h.minimizedBy_ = nullptr;
    h.ShowNormal(this);
}

void Form::SetMousePointer(MousePointer p) {
    EnsureLoaded();
    pointer_ = p;
    ApplyPointer();
}

void Form::SetMouseIcon(const QImage& icon, int hotX, int hotY) {
    EnsureLoaded();
    icon_ = icon;
    hotX_ = hotX;
    hotY_ = hotY;
    ApplyPointer();
}

// A Custom pointer without an icon falls through to CursorShape.
void Form::ApplyPointer() {
    if (pointer_ == MousePointer::Default)
        widget_->unsetCursor();
    else if (pointer_ == MousePointer::Custom && !icon_.isNull())
        widget_->setCursor(QCursor(QPixmap::fromImage(icon_), hotX_, hotY_));
    else
        widget_->setCursor(detail::CursorShape(pointer_));
}

// Does not load the form, unlike the setters; it refuses when the form is hidden, disabled or held
// back by another modal form.
bool Form::SetFocus() {
    if (!loaded_ || !visible_ || !enabled_) return false;
    Host& h = Host::Get();
    if (!h.ModalForms().empty() && h.ModalForms().back() != this) return false;
    h.RaiseAndActivate(this);
    FocusDefault();
    return true;
}

bool Form::IsActive() const { return Host::Get().ActiveForm() == this; }

std::vector<Control*> Form::TabStops() const {
    std::vector<Control*> out;
    ForEachControl(*this, [&](Control* c) {
        if (c->TabStop() && c->CanFocus()) out.push_back(c);
    });
    return out;
}

// Prefers the form's active control, then the first tab stop, then the form itself when no control
// can take the focus.
void Form::FocusDefault() {
    Control* c = activeControl_;
    if (!c || !c->CanFocus()) {
        const auto stops = TabStops();
        c = stops.empty() ? nullptr : stops.front();
    }
    if (c)
        detail::FocusControl(c);
    else
        detail::FocusForm(this);
}

QImage Form::Grab() const {
    detail::SetRendering(true);
    QImage img = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    detail::SetRendering(false);
    return img;
}

QWidget* Form::Widget() const { return widget_; }

void Form::SendKey(int keyCode, int shift) {
    const QtKeyStroke k = QtKeyFor(keyCode, shift);
    QString text;
    // Qt's letter codes are the capitals, so adding 32 gives the small letter: A is 65, a is 97.
    // With Ctrl or Alt held, letters and digits carry no text.
    if (k.key >= Qt::Key_A && k.key <= Qt::Key_Z && !(shift & (kCtrlMask | kAltMask)))
        text = QChar((shift & kShiftMask) ? k.key : k.key + 32);
    else if (k.key >= Qt::Key_0 && k.key <= Qt::Key_9 && !(shift & (kCtrlMask | kAltMask)))
        text = QChar(k.key);
    else if (k.key == Qt::Key_Space)
        text = QStringLiteral(" ");
    Control* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : nullptr;
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, text);
    detail::Events::Key(this, target, &press);
    // The press handlers may have unloaded the form, which then gets no release, or moved the
    // focus, so the target is looked up afresh.
    if (!loaded_) return;
    target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : nullptr;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, text);
    detail::Events::Key(this, target, &release);
}

void Form::SaveDesign() {
    design_ = std::make_unique<Design>(Design{left_, top_, width_, height_, caption_, tag_,
                                              enabled_, keyPreview_, pointer_, SaveDrawing()});
    ForEachControl(*this, [](Control* c) { c->SaveDesign(); });
    for (Timer* t : timers_) {
        t->designInterval_ = t->interval_;
        t->designEnabled_ = t->enabled_;
    }
}

// Writes the fields directly and then applies them to the widget, so Move is not involved and
// raises no OnResize. Load calls StartTimers afterwards, when the timers have their design
// settings back.
void Form::RestoreDesign() {
    if (design_) {
        left_ = design_->left;
        top_ = design_->top;
        width_ = design_->width;
        height_ = design_->height;
        caption_ = design_->caption;
        tag_ = design_->tag;
        enabled_ = design_->enabled;
        keyPreview_ = design_->keyPreview;
        pointer_ = design_->pointer;
        RestoreDrawing(design_->drawing);
        ApplyGeometry();
        ApplyPointer();
        widget_->setWindowTitle(caption_);
    }
    ForEachControl(*this, [](Control* c) { c->RestoreDesign(); });
    for (Timer* t : timers_) {
        t->interval_ = t->designInterval_;
        t->enabled_ = t->designEnabled_;
    }
}

void Form::StartTimers() {
    for (Timer* t : timers_) t->Update();
}

void Form::StopTimers() {
    for (Timer* t : timers_) t->timer_.stop();
}

// ---- FormWidget ----------------------------------------------------------------------------

FormWidget::FormWidget(Form* f, QWidget* parent) : CanvasWidget(f, parent) {
    form = f;
    control = nullptr;
    if (!parent) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // An accepted close would let Qt hide the widget while visible_ stayed true; the request goes
    // to the host instead.
    e->ignore();
    Host::Get().CloseRequested(form);
}

void FormWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isWindow()) {
        auto* sc = static_cast<QWindowStateChangeEvent*>(e);
        // Reports only the step out of the minimized state; other state changes are ignored.
        if ((sc->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            Host::Get().Restored();
    }
}

void FormWidget::resizeEvent(QResizeEvent* e) { CanvasWidget::resizeEvent(e); }

}  // namespace kvr::ui
