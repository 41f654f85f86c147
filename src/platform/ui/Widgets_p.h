#pragma once
// The Qt widgets behind forms and controls, and the one place where their Qt events become
// the layer's events (mouse in twips, keys with codes and shift mask, focus and activation).
#include "Guard_p.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace kvr::ui {

class Canvas;
class Form;
class Control;
class TextBox;

namespace detail {

class Events {
public:
    static void Mouse(QWidget* w, Form* form, Control* ctl, QMouseEvent* e);
    static void Key(Form* form, Control* ctl, QKeyEvent* e);
    static void FocusIn(Form* form, Control* ctl, QFocusEvent* e);
    static void FocusOut(Form* form, Control* ctl, QFocusEvent* e);
    // Whether input to this widget is blocked by a modal form.
    static bool BlockedByModal(QObject* receiver);
    // Input that reaches the screen itself; true when it was taken.
    static bool ScreenInput(QEvent* e);
    // Whether an input hold drops this input; whether it holds the receiver's form; the forms
    // that came into view so far (a hold holds those).
    static bool DroppedByHold(QObject* receiver, QEvent* e);
    static bool HeldForm(QObject* receiver);
    static uint64_t ShowsSoFar();
    // The KeyPress handlers of a typed character: the form's with key preview, then the
    // control's (or the form's alone); they may change the character or set it to 0.
    static void KeyPress(Form* form, Control* ctl, int& keyAscii);
    // Types the clipboard's first line into a text box as typed characters.
    static void Paste(TextBox* box);
    // The form a widget belongs to (nullptr for the host and foreign widgets).
    static Form* FormOf(QObject* receiver);
    // The text box behind a widget, when it is one.
    static TextBox* TextBoxOf(Control* c);
    // The character a key types (Windows-1252 code; other characters by their code point),
    // 0 when it types none.
    static int CharCode(const QKeyEvent* e, int shift);
    // Focus moves of the layer (made by hand when the platform sends no focus events).
    static void FocusControlImpl(Control* c);
    static void FocusFormImpl(Form* f);
};

}  // namespace detail

// Every widget of the layer: it knows its form and control and hands its input over.
template <class Base>
class LayerWidget : public Base {
public:
    using Base::Base;
    Form* form = nullptr;
    Control* control = nullptr;  // nullptr: the widget is the form itself

protected:
    // Every event of the layer's widgets comes in here, so this is where an error that a
    // handler lets escape is caught (and the event counts as taken).
    bool event(QEvent* e) override {
        bool taken = true;
        detail::Guarded([&] { taken = Dispatch(e); }, e->type() == QEvent::Paint, this);
        return taken;
    }
    bool Dispatch(QEvent* e) {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            detail::Events::Key(form, control, static_cast<QKeyEvent*>(e));
            e->accept();
            return true;
        }
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // every key is the windows' own; Qt shortcuts take none
            return true;
        }
        return Base::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override { detail::Events::Mouse(this, form, control, e); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        detail::Events::Mouse(this, form, control, e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { detail::Events::Mouse(this, form, control, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        detail::Events::Mouse(this, form, control, e);
    }
    // A plain widget's own focus handling repaints it, which would count as a repaint of the
    // window system and take away transient drawing; only the text field needs Qt's.
    void focusInEvent(QFocusEvent* e) override {
        if constexpr (!std::is_same_v<Base, QWidget>) Base::focusInEvent(e);
        detail::Events::FocusIn(form, control, e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        if constexpr (!std::is_same_v<Base, QWidget>) Base::focusOutEvent(e);
        detail::Events::FocusOut(form, control, e);
    }
};

// Shows a canvas (form or picture box) and tells it about repaints and resizes.
class CanvasWidget : public LayerWidget<QWidget> {
public:
    explicit CanvasWidget(Canvas* c, QWidget* parent = nullptr);
    Canvas* canvas;
    int inset = 0;                    // border pixels around the drawing area
    bool border = false;              // draw a one-pixel black border

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// The widget of a form (a child of the screen, or a top-level window on the desktop host).
class FormWidget : public CanvasWidget {
public:
    FormWidget(Form* f, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// A widget painted by a function: images, labels, frames, shapes.
class PaintedWidget : public LayerWidget<QWidget> {
public:
    using LayerWidget<QWidget>::LayerWidget;
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The field of a text box: editing keys come through the key pipeline first.
class TextWidget : public LayerWidget<QLineEdit> {
public:
    explicit TextWidget(TextBox* box, QWidget* parent);
    TextBox* box;
    // Runs Qt's own handling of a navigation or deletion key.
    void EditKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    void TypeChar(int keyAscii);
    // Inserts typed text as far as MaxLength leaves room.
    void InsertTyped(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace kvr::ui
