// Where Qt's input becomes the windows' input: mouse in twips with buttons and shift mask, keys
// with codes through key preview, typed characters, Tab between fields, focus and activation,
// the blocking of input by modal forms, and the layer's own pointer position.
#include "Controls.h"
#include "Env.h"
#include "Form.h"
#include "Host.h"
#include "Keys.h"
#include "Widgets_p.h"
#include "platform/base/ProgramState.h"
#include "platform/files/Cp1252.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace kvr::ui {

namespace {

// The input holds in the order they began, each with the host's count of shows at its start.
struct Hold {
    int id;
    uint64_t shownBefore;
};

// The layer's own pointer move (SetCursorPos): it comes from the program, so a hold lets it
// pass, and the copies Qt makes of it for the containers of a control that ignores it too.
class LayerMove : public QMouseEvent {
public:
    using QMouseEvent::QMouseEvent;
    ~LayerMove() override;
};

struct InputState {
    QPoint cursor;                         // the layer's pointer position (screen pixels)
    QPointer<QWidget> capture;             // the widget holding the mouse while a button is down
    QPointer<QWidget> pressed;             // where the last press landed (for Click)
    bool afterDouble = false;              // the release after a double click makes no Click
    QPoint lastMoveGlobal{-100000, -100000};
    int lastMoveButtons = -1;
    int heldButtons = 0;
    Control* focused = nullptr;            // the control that last got GotFocus
    std::vector<Hold> holds;
    int holdIds = 0;
    std::set<int> droppedKeys;             // Qt keys whose press a hold dropped, until their release
    int droppedButtons = 0;                // the same for mouse buttons
    // Releases of buttons pressed before the hold began: the end of the click that started the
    // command, delivered once the last hold ended.
    struct Release {
        QPointer<QWidget> to;
        QPointF local, scene, global;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Release> deferred;
    const LayerMove* ownMove = nullptr;    // the layer's own move being delivered
};
InputState g;

LayerMove::~LayerMove() {
    if (g.ownMove == this) g.ownMove = nullptr;
}

const StateReset kReset{[] { g = InputState{}; }, -10};

int ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

int ButtonsOf(Qt::MouseButtons b) {
    int m = 0;
    if (b & Qt::LeftButton) m |= kLeftButton;
    if (b & Qt::RightButton) m |= kRightButton;
    if (b & Qt::MiddleButton) m |= kMiddleButton;
    return m;
}

bool EnabledChain(const Control* c) {
    while (c) {
        if (!c->Enabled()) return false;
        c = dynamic_cast<const Control*>(&c->Parent());
    }
    return true;
}

bool IsInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    default: return false;
    }
}

// The application-wide filter: modal forms block input to the others, and the screen's own
// input is routed here, so that the host knows nothing of the event pipeline.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!IsInput(e->type()) || !o->isWidgetType()) return false;
        if (detail::Events::BlockedByModal(o)) return true;
        if (detail::Events::DroppedByHold(o, e)) return true;
        if (o != Host::Get().Widget()) return false;
        bool taken = true;
        detail::Guarded([&] { taken = detail::Events::ScreenInput(e); });
        return taken;
    }
};

}  // namespace

namespace detail {

void InstallInputFilter() {
    static InputFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new InputFilter;
        qApp->installEventFilter(filter);
    }
}

void SetCursorFromGlobal(const QPoint& global) {
    g.cursor = global - Host::Get().Origin();
}

void ForgetControl(Control* c) {
    if (g.focused == c) g.focused = nullptr;
}

int CharFromCodeUnicode(int code) {
    if (code >= 0 && code < 256) {
        const QString s = FromCp1252(QByteArray(1, char(code)));
        return s.isEmpty() ? code : s[0].unicode();
    }
    return code;
}

Qt::CursorShape CursorShape(MousePointer p) {
    switch (p) {
    case MousePointer::Arrow: return Qt::ArrowCursor;
    case MousePointer::Cross: return Qt::CrossCursor;
    case MousePointer::IBeam: return Qt::IBeamCursor;
    case MousePointer::SizeNS: return Qt::SizeVerCursor;
    case MousePointer::SizeWE: return Qt::SizeHorCursor;
    case MousePointer::Hourglass: return Qt::WaitCursor;
    case MousePointer::NoDrop: return Qt::ForbiddenCursor;
    case MousePointer::SizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

void FocusControl(Control* c) { Events::FocusControlImpl(c); }
void FocusForm(Form* f) { Events::FocusFormImpl(f); }

// Moves the keyboard focus to a control; when the platform gives no focus events (the screen
// window is not active), the focus change is made by hand.
void Events::FocusControlImpl(Control* c) {
    Form& f = c->ParentForm();
    QWidget* w = c->Widget();
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // A form loaded again starts without an active control, while Qt and the layer may still
    // hold c from before it was hidden (no focus event comes then): the change is made by hand.
    const bool current = g.focused == c && f.activeControl_ == c;
    if (current && Host::Get().ActiveForm() == &f) return;
    if (current && QApplication::focusWidget() == w) return;
    if (QApplication::focusWidget() != w || !current) {
        Control* old = g.focused;
        g.focused = c;
        if (old && old != c && old->onLostFocus) old->onLostFocus();
        f.activeControl_ = c;
        Host::Get().Activate(&f);
        if (g.focused == c && c->onGotFocus) c->onGotFocus();
    }
}

void Events::FocusFormImpl(Form* f) {
    f->Widget()->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != f->Widget()) {
        Control* old = g.focused;
        if (old && &old->ParentForm() != f) {
            g.focused = nullptr;
            if (old->onLostFocus) old->onLostFocus();
        }
        Host::Get().Activate(f);
    }
}

Form* Events::FormOf(QObject* o) {
    for (QObject* cur = o; cur; cur = cur->parent()) {
        if (auto* fw = dynamic_cast<FormWidget*>(cur)) return fw->form;
        if (!cur->isWidgetType()) return nullptr;
        if (static_cast<QWidget*>(cur)->isWindow() && !dynamic_cast<FormWidget*>(cur))
            return nullptr;
    }
    return nullptr;
}

bool Events::BlockedByModal(QObject* o) {
    const auto& modal = Host::Get().ModalForms();
    if (modal.empty()) return false;
    Form* f = FormOf(o);
    if (!f) return o == Host::Get().Widget();
    return f != modal.back();
}

bool Events::ScreenInput(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Keys where no field has the focus belong to the active form.
        if (Form* f = Host::Get().ActiveForm()) Key(f, nullptr, static_cast<QKeyEvent*>(e));
        e->accept();
        return true;
    case QEvent::MouseMove:
        // Where no form covers the screen the pointer still moves.
        SetCursorFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return false;
    default: return false;
    }
}

// Input to a form that was in view when the latest hold began; keys and moves on the screen
// itself go to the active form.
bool Events::HeldForm(QObject* o) {
    if (g.holds.empty()) return false;
    Form* f = FormOf(o);
    if (!f) {
        if (o != Host::Get().Widget()) return false;  // not the windows' own widget
        f = Host::Get().ActiveForm();
        if (!f) return true;
    }
    return f->shownAt_ <= g.holds.back().shownBefore;
}

uint64_t Events::ShowsSoFar() { return Host::Get().shows_; }

bool Events::DroppedByHold(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        if (!HeldForm(o)) return false;
        g.droppedKeys.insert(static_cast<QKeyEvent*>(e)->key());
        return true;
    }
    case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (g.droppedKeys.count(k->key())) {
            if (!k->isAutoRepeat()) g.droppedKeys.erase(k->key());
            return true;
        }
        return HeldForm(o);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!HeldForm(o)) return false;
        g.droppedButtons |= ButtonOf(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        const int b = ButtonOf(m->button());
        if (g.droppedButtons & b) {
            g.droppedButtons &= ~b;
            return true;
        }
        if (!HeldForm(o)) return false;
        if (g.heldButtons & b) {
            g.deferred.push_back({qobject_cast<QWidget*>(o), m->position(), m->scenePosition(),
                                  m->globalPosition(), m->button(), m->buttons(),
                                  m->modifiers()});
        }
        return true;
    }
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (const auto* own = dynamic_cast<const LayerMove*>(m)) {
            g.ownMove = own;
            return false;
        }
        if (g.ownMove && m->globalPosition() == g.ownMove->globalPosition()) return false;
        if (ButtonsOf(m->buttons()) & g.droppedButtons) return true;  // a drag the hold began
        return HeldForm(o);
    }
    default: return HeldForm(o);
    }
}

void Events::KeyPress(Form* form, Control* ctl, int& ascii) {
    if (ctl) {
        if (form->keyPreview_) form->OnKeyPress(ascii);
        if (ascii && form->loaded_ && ctl->onKeyPress) ctl->onKeyPress(ascii);
    } else {
        form->OnKeyPress(ascii);
    }
}

// Each character of a paste is a typed one: the KeyPress handlers may change or swallow it,
// control characters are dropped as typing them inserts nothing, and MaxLength holds.
void Events::Paste(TextBox* box) {
    Form& form = box->ParentForm();
    auto* edit = static_cast<TextWidget*>(box->Widget());
    const QString line = QApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0);
    QString typed;  // inserted at once, so that the paste is one change
    auto flush = [&] {
        if (!typed.isEmpty()) edit->InsertTyped(std::exchange(typed, QString()));
    };
    for (const QChar ch : line) {
        if (ch.unicode() < 32 || ch.unicode() == 127) continue;
        const int cp = Cp1252Code(ch);
        int ascii = cp >= 0 ? cp : ch.unicode();
        KeyPress(&form, box, ascii);
        if (!form.loaded_) return;
        if (ascii == 0) continue;
        if (ascii < 32) {
            // A handler made it an editing key; a paste inside the paste is left out.
            flush();
            if (ascii != 22) edit->TypeChar(ascii);
            continue;
        }
        typed += QChar(CharFromCodeUnicode(ascii));
    }
    flush();
}

TextBox* Events::TextBoxOf(Control* c) { return dynamic_cast<TextBox*>(c); }

int Events::CharCode(const QKeyEvent* e, int shift) {
    const bool ctrl = shift & kCtrlMask, alt = shift & kAltMask;
    if (alt && !ctrl) return 0;  // Alt combinations type nothing
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    default: break;
    }
    if (ctrl && !alt) {
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString t = e->text();
    if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127) return 0;
    const int code = Cp1252Code(t[0]);
    return code >= 0 ? code : t[0].unicode();
}

void Events::Mouse(QWidget* w, Form* form, Control* ctl, QMouseEvent* e) {
    if (!form) {
        e->ignore();
        return;
    }
    if (!form->loaded_ || !form->enabled_) {
        e->accept();
        return;
    }
    if (ctl && !EnabledChain(ctl)) {
        e->ignore();  // a disabled control's mouse goes to its container
        return;
    }
    e->accept();
    Host& h = Host::Get();
    const int inset = ctl ? (dynamic_cast<Container*>(ctl) ? dynamic_cast<Container*>(ctl)->inset_
                                                           : 0)
                          : 0;
    const double x = (std::floor(e->position().x()) - inset) * kTwipsPerPixel;
    const double y = (std::floor(e->position().y()) - inset) * kTwipsPerPixel;
    const int shift = ShiftMask(e->modifiers());
    const int held = ButtonsOf(e->buttons());
    g.heldButtons = held;
    SetCursorFromGlobal(e->globalPosition().toPoint());
    QPointer<QWidget> guard(w);

    auto down = [&](int b) {
        if (ctl) {
            if (ctl->onMouseDown) ctl->onMouseDown(b, shift, x, y);
        } else {
            form->OnMouseDown(b, shift, x, y);
        }
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        g.capture = w;
        g.pressed = w;
        g.afterDouble = false;
        if (h.ActiveForm() != form) {
            h.RaiseAndActivate(form);
            if (!ctl || !ctl->CanFocus()) form->FocusDefault();
        }
        if (ctl && ctl->CanFocus() && g.focused != ctl) FocusControl(ctl);
        if (!guard) return;
        down(ButtonOf(e->button()));
        break;
    }
    case QEvent::MouseButtonDblClick:
        g.afterDouble = true;
        if (ctl) {
            if (ctl->onDblClick) ctl->onDblClick();
        } else {
            form->OnDblClick();
        }
        break;
    case QEvent::MouseButtonRelease: {
        const int b = ButtonOf(e->button());
        const bool click = !g.afterDouble && g.pressed == w && w->rect().contains(e->position().toPoint());
        if (e->buttons() == Qt::NoButton) {
            g.capture = nullptr;
            g.pressed = nullptr;
        }
        if (ctl) {
            if (ctl->onMouseUp) ctl->onMouseUp(b, shift, x, y);
        } else {
            form->OnMouseUp(b, shift, x, y);
        }
        if (click && guard && form->loaded_) {
            if (ctl) {
                if (ctl->onClick) ctl->onClick();
            } else {
                form->OnClick();
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        // One move per position: the pointer set by the layer and the real pointer that
        // follows it arrive as one.
        const QPoint at = e->globalPosition().toPoint();
        if (at == g.lastMoveGlobal && held == g.lastMoveButtons) return;
        g.lastMoveGlobal = at;
        g.lastMoveButtons = held;
        if (ctl) {
            if (ctl->onMouseMove) ctl->onMouseMove(held, shift, x, y);
        } else {
            form->OnMouseMove(held, shift, x, y);
        }
        break;
    }
    default: break;
    }
}

void Events::Key(Form* form, Control* ctl, QKeyEvent* e) {
    if (!form || !form->loaded_ || !form->enabled_) return;
    const bool press = e->type() == QEvent::KeyPress;
    if (!press && e->isAutoRepeat()) return;  // a held key is one press
    int code = VbKeyCode(e->key(), e->modifiers(), e->nativeScanCode());
    int shift = ShiftMask(e->modifiers());
    // The modifier key itself is in the mask while it is down and not after its release.
    const int own = code == key::Shift ? kShiftMask
                    : code == key::Control ? kCtrlMask
                    : code == key::Alt ? kAltMask : 0;
    if (own) shift = press ? (shift | own) : (shift & ~own);
    if (ctl && !EnabledChain(ctl)) ctl = nullptr;

    if (!press) {
        int kc = code;
        if (ctl) {
            if (form->keyPreview_) form->OnKeyUp(kc, shift);
            if (kc && form->loaded_ && ctl->onKeyUp) ctl->onKeyUp(kc, shift);
        } else {
            form->OnKeyUp(kc, shift);
        }
        return;
    }

    // Tab and Shift+Tab move between the fields when there is more than one.
    if (code == key::Tab && !(shift & (kCtrlMask | kAltMask))) {
        const auto stops = form->TabStops();
        if (stops.size() >= 2) {
            auto it = std::find(stops.begin(), stops.end(), ctl);
            int i = it == stops.end() ? -1 : int(it - stops.begin());
            const int n = int(stops.size());
            i = (shift & kShiftMask) ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
            FocusControl(stops[i]);
            return;
        }
    }

    int kc = code;
    if (ctl) {
        if (form->keyPreview_) form->OnKeyDown(kc, shift);
        if (kc && form->loaded_ && ctl->onKeyDown) ctl->onKeyDown(kc, shift);
    } else {
        form->OnKeyDown(kc, shift);
    }
    if (!form->loaded_) return;
    // Alt+F4 that no handler took closes the form.
    if (code == key::F4 && (shift & kAltMask) && kc != 0) {
        form->Unload();
        return;
    }
    TextBox* box = ctl ? TextBoxOf(ctl) : nullptr;
    if (kc != 0 && box) {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
            static_cast<TextWidget*>(box->Widget())->EditKey(e);
            break;
        default: break;
        }
    }
    int ascii = CharCode(e, shift);
    if (ascii == 0) return;
    KeyPress(form, ctl, ascii);
    if (ascii && box && form->loaded_) static_cast<TextWidget*>(box->Widget())->TypeChar(ascii);
}

void Events::FocusIn(Form* form, Control* ctl, QFocusEvent* e) {
    // While the host resets, the focus moves of hiding forms reach no handler.
    if (!form || Host::Get().resetting_) return;
    Host& h = Host::Get();
    if (!ctl) {
        if (e->reason() != Qt::ActiveWindowFocusReason) h.Activate(form);
        return;
    }
    if (g.focused == ctl) {
        h.Activate(form);
        return;  // the window came back, or the change was made by hand already
    }
    Control* old = g.focused;
    g.focused = ctl;
    if (old && &old->ParentForm() != form) {
        // The old control kept Qt's focus only as the inactive form's focus widget.
    }
    form->activeControl_ = ctl;
    h.Activate(form);
    if (g.focused == ctl && ctl->onGotFocus) ctl->onGotFocus();
}

void Events::FocusOut(Form* form, Control* ctl, QFocusEvent* e) {
    if (!ctl || Host::Get().resetting_) return;
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (g.focused != ctl) return;
    g.focused = nullptr;
    if (ctl->onLostFocus) ctl->onLostFocus();
}

}  // namespace detail

// ---- input hold ----------------------------------------------------------------------------

InputHold::InputHold() : id_(++g.holdIds) {
    g.holds.push_back(Hold{id_, detail::Events::ShowsSoFar()});
}

InputHold::~InputHold() {
    // By its id: the one reset may have released every hold already.
    g.holds.erase(std::remove_if(g.holds.begin(), g.holds.end(),
                                 [this](const Hold& h) { return h.id == id_; }),
                  g.holds.end());
    if (!g.holds.empty()) return;
    for (const InputState::Release& r : std::exchange(g.deferred, {})) {
        if (!r.to) continue;
        QCoreApplication::postEvent(r.to, new QMouseEvent(QEvent::MouseButtonRelease, r.local,
                                                          r.scene, r.global, r.button,
                                                          r.buttons, r.modifiers));
    }
}

void RunHoldingInput(const std::function<void()>& command) {
    const InputHold hold;
    command();
}

// ---- pointer position ----------------------------------------------------------------------

QPoint GetCursorPos() { return g.cursor; }

void SetCursorPos(int x, int y) {
    Host& h = Host::Get();
    g.cursor = QPoint(x, y);
    const QPoint global = h.Origin() + g.cursor;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(global);
    QWidget* target = g.capture;
    if (!target) {
        if (h.Kind() == HostKind::Screen) {
            if (QWidget* hw = h.Widget()) target = hw->childAt(g.cursor);
        } else {
            QWidget* top = QApplication::topLevelAt(global);
            if (top) {
                QWidget* child = top->childAt(top->mapFromGlobal(global));
                target = child ? child : top;
            }
        }
    }
    if (!target) return;
    // A pointer set onto the spot where it already rests still reaches the control there.
    g.lastMoveGlobal = QPoint(-100000, -100000);
    const QPointF local = target->mapFromGlobal(QPointF(global));
    const QPointF scene = target->window()->mapFromGlobal(QPointF(global));
    Qt::MouseButtons held;
    if (g.heldButtons & kLeftButton) held |= Qt::LeftButton;
    if (g.heldButtons & kRightButton) held |= Qt::RightButton;
    if (g.heldButtons & kMiddleButton) held |= Qt::MiddleButton;
    QCoreApplication::postEvent(
        target, new LayerMove(QEvent::MouseMove, local, scene, QPointF(global), Qt::NoButton,
                              held, QGuiApplication::keyboardModifiers()));
}

}  // namespace kvr::ui
