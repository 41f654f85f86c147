/*
 * Keeps the stack of forms and decides which form is active, in front and modal. The screen host
 * holds the forms as children of one window, while the desktop host gives each form its own window
 * and leaves widget_ null. forms_ is the z-order and modal_ the nesting of modal shows; whatever
 * reorders them calls Restack, which carries the order over to the widgets. FormShown and
 * FormHidden lead into raising and activation. Activation runs the forms' handlers, which may
 * change this state again, so it is checked anew after them.
 */
#include "Host.h"

#include "Form.h"
#include "Keys.h"
#include "Widgets_p.h"
#include "platform/base/ProgramState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace kvr::ui {

namespace detail {
void SetRendering(bool on);
}  // namespace detail

// A malformed value ("800", "0x600") gives an invalid size silently, while a side that is too
// large also fills *refusal. Case and blanks around the numbers do not matter: "1024 X 768" gives
// 1024 by 768. In the other cases *refusal is left untouched.
QSize ScreenSetting(const QString& value, QString* refusal) {
    const QStringList parts = value.toLower().split(QLatin1Char('x'));
    if (parts.size() != 2) return QSize();
    bool ok1 = false, ok2 = false;
    // Parsed as 64 bits so that a side such as 3000000000 is still a number and reaches the size
    // check with its message; an int conversion would fail and drop it without a word.
    const qlonglong w = parts[0].trimmed().toLongLong(&ok1);
    const qlonglong h = parts[1].trimmed().toLongLong(&ok2);
    if (!ok1 || !ok2 || w <= 0 || h <= 0) return QSize();
    if (w > kMaxScreenSide || h > kMaxScreenSide) {
        // Its picture alone would take gigabytes, and no window of it could be seen whole.
        if (refusal)
            *refusal = QStringLiteral("KVR_SCREEN=%1 refused: at most %2 pixels a side; the real "
                                      "screen is used.")
                           .arg(value)
                           .arg(kMaxScreenSide);
        return QSize();
    }
    return QSize(int(w), int(h));
}

namespace {

// Read once, by the Host constructor; a later Configure no longer changes the host.
HostKind g_requested = HostKind::Screen;

QSize ParseScreen(const QString& s) {
    QString refusal;
    const QSize size = ScreenSetting(s, &refusal);
    // Said once for each value: the reset before every test reads the setting again.
    static QString told;
    if (!refusal.isEmpty() && told != s) {
        told = s;
        std::fprintf(stderr, "%s\n", qPrintable(refusal));
    }
    return size;
}

// Without a primary screen the fallback keeps sizes usable: 1024 pixels give a screen width of
// 15360 twips.
QRect PrimaryGeometry() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// The screen window: background, close requests, minimise and restore. Keys and pointer moves
// that reach it are routed by the layer's input filter (Events.cpp).
class HostWidget : public QWidget {
public:
    explicit HostWidget(Host* h) : host(h) {
        // paintEvent fills the whole exposed rectangle itself, so Qt need not erase it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("KVR"));
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    Host* host;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), ToQColor(host->BackColor()));
    }
    void closeEvent(QCloseEvent* e) override {
        // Ignored, so the window stays open: whether anything closes is up to the form that gets
        // the request.
        e->ignore();
        host->CloseRequested(nullptr);
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange) {
            auto* sc = static_cast<QWindowStateChangeEvent*>(e);
            // Only the step from minimised to not minimised counts; other state changes, such as
            // entering full screen, also arrive here.
            if ((sc->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
                host->Restored();
        }
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // matching it against shortcuts.
            e->accept();
            return true;
        }
        // A close request or a restore runs the forms' handlers.
        bool taken = true;
        // If a handler throws, taken keeps its initial true and the event counts as handled.
        detail::Guarded([&] { taken = QWidget::event(e); }, e->type() == QEvent::Paint, this);
        return taken;
    }
};

void Host::Configure(HostKind kind) { g_requested = kind; }

// Never deleted, so no widget is destroyed by static destruction at exit. The constructor makes a
// widget, so the QApplication must exist before the first call.
Host& Host::Get() {
    static Host* h = new Host();
    return *h;
}

Host::Host() {
    fixedSize_ = ParseScreen(qEnvironmentVariable("KVR_SCREEN"));
    kind_ = g_requested;
    // The desktop host survives only on xcb and without a fixed size, since a fixed size needs the
    // one window that can have it.
    if (kind_ == HostKind::Desktop &&
        (QGuiApplication::platformName() != QLatin1String("xcb") || fixedSize_.isValid()))
        kind_ = HostKind::Screen;
    if (kind_ == HostKind::Screen) {
        widget_ = new HostWidget(this);
        widget_->resize(fixedSize_.isValid() ? fixedSize_ : PrimaryGeometry().size());
    }
    // Before the values computed from the screen size.
    AddStateReset([this] { ResetToStart(); }, -10);
}

// The forms stay in forms_, as the objects still exist and may be loaded again; only their state
// is cleared. resetting_ makes Activate return at once for the whole of the reset.
void Host::ResetToStart() {
    resetting_ = true;
    for (Form* f : forms_) {
        // A form left over from an earlier run of program code: no OnUnload, no handler at all.
        if (f->modalLoop_) f->modalLoop_->quit();
        f->StopTimers();
        f->loaded_ = f->loading_ = f->unloading_ = f->visible_ = false;
        f->activeControl_ = nullptr;
        f->windowState_ = WindowState::Normal;
        // Hidden directly and not through FormHidden, which would look for another form to
        // activate and focus.
        f->widget_->hide();
    }
    modal_.clear();
    active_ = nullptr;
    minimizedBy_ = nullptr;
    firstFormShown_ = false;
    title_.clear();
    backColor_ = 0;
    fixedSize_ = ParseScreen(qEnvironmentVariable("KVR_SCREEN"));
    if (widget_) {
        widget_->setWindowTitle(QStringLiteral("KVR"));
        if (widget_->windowState() & Qt::WindowMinimized)
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
        // A fixed size needs a normal window, so full screen is left before the resize. Without
        // one, a window that was already shown goes back to full screen here, because shown_ stays
        // true and EnsureShown will not do it again.
        if (fixedSize_.isValid()) {
            if (widget_->isFullScreen()) widget_->showNormal();
            widget_->resize(fixedSize_);
        } else if (shown_) {
            widget_->setGeometry(PrimaryGeometry());
            widget_->showFullScreen();
        } else {
            widget_->resize(PrimaryGeometry().size());
        }
        widget_->update();
    }
    resetting_ = false;
}

QWidget* Host::Widget() const { return widget_; }
QWidget* Host::ParentFor() const { return widget_; }

QPoint Host::Origin() const {
    if (kind_ == HostKind::Screen) return widget_->mapToGlobal(QPoint(0, 0));
    return PrimaryGeometry().topLeft();
}

// A fixed size of 800 x 600 gives 12000 x 9000 twips. The desktop host ignores a fixed size and
// measures the primary screen.
int Host::ScreenWidth() const {
    if (kind_ == HostKind::Screen && fixedSize_.isValid()) return fixedSize_.width() * kTwipsPerPixel;
    return PrimaryGeometry().width() * kTwipsPerPixel;
}

int Host::ScreenHeight() const {
    if (kind_ == HostKind::Screen && fixedSize_.isValid())
        return fixedSize_.height() * kTwipsPerPixel;
    return PrimaryGeometry().height() * kTwipsPerPixel;
}

void Host::SetScreenSize(int w, int h) {
    // Sides below 1 are raised to 1, which keeps fixedSize_ valid for the isValid tests elsewhere.
    fixedSize_ = QSize(std::max(1, w), std::max(1, h));
    if (widget_) {
        if (widget_->isFullScreen()) widget_->showNormal();
        widget_->resize(fixedSize_);
    }
}

void Host::SetTitle(const QString& t) {
    // A title that is not empty also stops FormShown from taking over a form's caption.
    title_ = t;
    if (widget_) widget_->setWindowTitle(t);
}

void Host::SetBackColor(Color c) {
    backColor_ = c;
    if (widget_) widget_->update();
}

// The same order as in Restack: with forms_ A, B, C and B modal the result is A, C, B, so the last
// entry is the topmost loaded form.
std::vector<Form*> Host::Forms() const {
    std::vector<Form*> out;
    for (Form* f : forms_)
        if (f->IsLoaded() && std::find(modal_.begin(), modal_.end(), f) == modal_.end())
            out.push_back(f);
    for (Form* f : modal_)
        if (f->IsLoaded()) out.push_back(f);
    return out;
}

void Host::Register(Form* f) { forms_.push_back(f); }

// Clears every list and pointer in which the host holds the form, so that none is left dangling
// when the form goes.
void Host::Unregister(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    modal_.erase(std::remove(modal_.begin(), modal_.end(), f), modal_.end());
    if (active_ == f) active_ = nullptr;
    if (minimizedBy_ == f) minimizedBy_ = nullptr;
}

void Host::EnsureShown() {
    if (kind_ != HostKind::Screen || shown_) return;
    // Set before the window is shown, so that a nested call during the show returns at once.
    shown_ = true;
    if (fixedSize_.isValid()) {
        widget_->resize(fixedSize_);
        widget_->show();
    } else {
        widget_->setGeometry(PrimaryGeometry());
        widget_->showFullScreen();
    }
    widget_->activateWindow();
}

void Host::FormShown(Form* f) {
    EnsureShown();
    if (title_.isEmpty() && !f->Caption().isEmpty()) SetTitle(f->Caption());
    if (kind_ == HostKind::Desktop) {
        Qt::WindowFlags fl = Qt::Window | Qt::FramelessWindowHint;
        if (!f->ShowInTaskbar()) fl |= Qt::Tool;
        // Changing the flags of a window hides it and may recreate it, so they are set only when
        // they differ, and before the show below.
        if (f->widget_->windowFlags() != fl) f->widget_->setWindowFlags(fl);
        f->widget_->setWindowTitle(f->Caption());
    }
    f->widget_->show();
    Raise(f);
    if (kind_ == HostKind::Desktop) f->widget_->activateWindow();
    firstFormShown_ = true;
}

// Hiding a form that is not active leaves the activation alone. The form itself is passed on as
// the exception so that it cannot be chosen again.
void Host::FormHidden(Form* f) {
    f->widget_->hide();
    if (active_ == f) ActivateTopmost(f);
}

void Host::Activate(Form* f) {
    if (!f || active_ == f || resetting_) return;
    // While a modal form is up, only the innermost one can become active.
    if (!modal_.empty() && modal_.back() != f) return;
    Form* old = active_;
    active_ = f;
    // Each form is a window of its own on the desktop: the window system's focus goes along,
    // also where no window manager hands it on when a window closes.
    if (kind_ == HostKind::Desktop && f->widget_->isVisible() && !f->widget_->isActiveWindow())
        f->widget_->activateWindow();
    // active_ is already the new form when the handlers run. If OnDeactivate of the old form
    // activates a third form or unloads f, the test on the next line fails and f gets no
    // OnActivate.
    if (old && old->IsLoaded()) old->OnDeactivate();
    if (active_ == f && f->IsLoaded()) f->OnActivate();
}

void Host::RaiseAndActivate(Form* f) {
    // Tested here as well as in Activate, because Raise would otherwise reorder a form that a
    // modal one blocks.
    if (!f || (!modal_.empty() && modal_.back() != f)) return;
    // Raised first, as the window system does, so that what the activation handler shows lies
    // above it.
    Raise(f);
    Activate(f);
}

void Host::ActivateTopmost(Form* except) {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        Form* f = *it;
        if (f == except || !f->IsLoaded() || !f->Visible() || !f->Enabled()) continue;
        if (!modal_.empty() && modal_.back() != f) continue;
        Activate(f);
        f->FocusDefault();
        // Leaves the loop straight after the handlers, which may have changed forms_ and
        // invalidated the iterator.
        return;
    }
    // Nothing could take over: the excepted form must not stay active, but another active form
    // keeps its place.
    if (active_ == except) active_ = nullptr;
}

void Host::PushModal(Form* f) {
    modal_.push_back(f);
    Restack();
}

void Host::PopModal(Form* f) {
    // Removed by value, so the form need not be the innermost one.
    modal_.erase(std::remove(modal_.begin(), modal_.end(), f), modal_.end());
    Restack();
}

void Host::Restack() {
    // Modal forms stay in front of every other form, the innermost on top.
    std::vector<Form*> want;
    for (Form* f : forms_)
        if (std::find(modal_.begin(), modal_.end(), f) == modal_.end()) want.push_back(f);
    for (Form* f : modal_)
        if (std::find(forms_.begin(), forms_.end(), f) != forms_.end()) want.push_back(f);
    if (kind_ == HostKind::Desktop) {
        // Raising from the bottom up leaves the last form of want on top.
        for (Form* f : want)
            if (f->Visible()) f->widget_->raise();
        return;
    }
    // The present stacking of the form widgets, bottom first.
    std::vector<Form*> now;
    // Qt keeps child widgets in stacking order, the topmost last, so this list can be compared
    // with want by index.
    for (QObject* o : widget_->children())
        if (auto* fw = dynamic_cast<FormWidget*>(o))
            if (std::find(want.begin(), want.end(), fw->form) != want.end())
                now.push_back(fw->form);
    // Fewest moves from the top down, so that no form is repainted needlessly (a repaint
    // takes away a form's transient drawing).
    for (int i = int(want.size()) - 1; i >= 0; --i) {
        // Raising A in A, B, C makes want B, C, A: only A moves, after which now equals want and
        // the other two are skipped.
        if (i < int(now.size()) && now[i] == want[i]) continue;
        Form* f = want[i];
        // The top form has nothing to go under. Every other form goes under its upper neighbour,
        // which the downward loop has already placed.
        if (i == int(want.size()) - 1)
            f->widget_->raise();
        else
            f->widget_->stackUnder(want[i + 1]->widget_);
        // Keeps now in step with the move just made; the next comparisons rely on it. The index is
        // clamped because now can be shorter than want.
        now.erase(std::remove(now.begin(), now.end(), f), now.end());
        now.insert(now.begin() + std::min<int>(i, int(now.size())), f);
    }
}

// Moves the form to the top of forms_, yet Restack still puts a non-modal form below the modal
// ones.
void Host::Raise(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    forms_.push_back(f);
    Restack();
}

void Host::Lower(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    forms_.insert(forms_.begin(), f);
    Restack();
}

void Host::Minimize(Form* f) {
    // Remembered so that Restored knows which form to activate.
    minimizedBy_ = f;
    if (kind_ == HostKind::Screen)
        widget_->setWindowState(widget_->windowState() | Qt::WindowMinimized);
    else
        f->widget_->setWindowState(f->widget_->windowState() | Qt::WindowMinimized);
}

void Host::ShowNormal(Form* f) {
    QWidget* w = kind_ == HostKind::Screen ? static_cast<QWidget*>(widget_)
                                            : static_cast<QWidget*>(f->widget_);
    // Clears only the minimised bit, so a full-screen window comes back as full screen.
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

bool Host::IsMinimized() const {
    if (kind_ == HostKind::Screen) return widget_->windowState() & Qt::WindowMinimized;
    for (Form* f : forms_)
        if (f->Visible() && (f->widget_->windowState() & Qt::WindowMinimized)) return true;
    return false;
}

void Host::Restored() {
    Form* f = minimizedBy_;
    // Cleared before any handler runs, so one restore is answered once. When no form asked for the
    // minimising, there is nothing to activate.
    minimizedBy_ = nullptr;
    if (!f || !f->IsLoaded()) return;
    // Restoring the program is the activation of the form that minimised it.
    if (active_ == f)
        f->OnActivate();
    else
        Activate(f);
    // Tested again, as the handler may have hidden or unloaded the form.
    if (f->IsLoaded() && f->Visible()) f->FocusDefault();
}

// The innermost modal form comes first, then the active form, then the window that was asked to
// close, and last the topmost visible form.
void Host::CloseRequested(Form* from) {
    Form* f = !modal_.empty() ? modal_.back() : active_;
    if (!f) f = from;
    if (!f) {
        for (auto it = forms_.rbegin(); it != forms_.rend() && !f; ++it)
            if ((*it)->IsLoaded() && (*it)->Visible()) f = *it;
    }
    if (f && f->IsLoaded()) f->OnCloseRequest();
}

QImage Host::Grab() const {
    // Stays on until the image is complete, so it spans the grab of every widget.
    detail::SetRendering(true);
    QImage img;
    if (kind_ == HostKind::Screen) {
        img = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    } else {
        img = QImage(ScreenWidth() / kTwipsPerPixel, ScreenHeight() / kTwipsPerPixel,
                     QImage::Format_RGB32);
        img.fill(ToQColor(backColor_));
        QPainter p(&img);
        // Bottom first, so later forms cover earlier ones; positions are taken relative to the
        // screen's origin.
        for (Form* f : forms_)
            if (f->IsLoaded() && f->Visible())
                p.drawImage(f->widget_->pos() - Origin(), f->widget_->grab().toImage());
    }
    detail::SetRendering(false);
    return img;
}

void Host::BringToFront() {
    if (kind_ == HostKind::Screen) {
        if (widget_->windowState() & Qt::WindowMinimized)
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
        widget_->raise();
        widget_->activateWindow();
        return;
    }
    // Without an active form the topmost loaded one stands in; with none loaded nothing happens.
    Form* f = active_;
    if (!f) {
        const auto loaded = Forms();
        if (!loaded.empty()) f = loaded.back();
    }
    if (!f) return;
    if (f->widget_->windowState() & Qt::WindowMinimized)
        f->widget_->setWindowState(f->widget_->windowState() & ~Qt::WindowMinimized);
    f->widget_->raise();
    f->widget_->activateWindow();
}

int ScreenWidth() { return Host::Get().ScreenWidth(); }
int ScreenHeight() { return Host::Get().ScreenHeight(); }

}  // namespace kvr::ui
