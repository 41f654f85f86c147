#pragma once
// Helpers for window tests (include as "common/UiTesting.h"): real key and mouse events at twip
// positions of forms and controls, and pixels of the rendered windows at twip positions.
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace kvr::uitest {

// Lets pending events (drawing, posted mouse moves, timers that are due) run.
inline void Settle() {
    ui::DoEvents();
    ui::DoEvents();
}

// Colour of a rendered image at a twip position (1 pixel = 15 twips).
inline ui::Color PixelAt(const QImage& img, double x, double y) { return ui::ColorAt(img, x, y); }

// The widget keys go to: the focused widget of the form, else the form itself.
inline QWidget* KeyTarget(ui::Form& f) {
    QWidget* w = QApplication::focusWidget();
    if (w && (w == f.Widget() || f.Widget()->isAncestorOf(w))) return w;
    if (ui::Control* c = f.ActiveControl(); c && c->Widget()) return c->Widget();
    return f.Widget();
}

// Presses and releases a key given by its key code and shift mask.
inline void Key(ui::Form& f, int keyCode, int shift = 0) {
    const ui::QtKeyStroke k = ui::QtKeyFor(keyCode, shift);
    QTest::keyClick(KeyTarget(f), k.key, k.modifiers);
}
inline void KeyDown(ui::Form& f, int keyCode, int shift = 0, bool autoRepeat = false) {
    const ui::QtKeyStroke k = ui::QtKeyFor(keyCode, shift);
    QTest::sendKeyEvent(QTest::Press, KeyTarget(f), k.key, QString(), k.modifiers);
    (void)autoRepeat;
}
inline void KeyUp(ui::Form& f, int keyCode, int shift = 0) {
    const ui::QtKeyStroke k = ui::QtKeyFor(keyCode, shift);
    QTest::sendKeyEvent(QTest::Release, KeyTarget(f), k.key, QString(), k.modifiers);
}
// Types text into the focused widget of the form.
inline void Type(ui::Form& f, const QString& text) { QTest::keyClicks(KeyTarget(f), text); }

inline Qt::MouseButton QtButton(int button) {
    return button == ui::kRightButton    ? Qt::RightButton
           : button == ui::kMiddleButton ? Qt::MiddleButton
                                         : Qt::LeftButton;
}
inline Qt::KeyboardModifiers QtModifiers(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & ui::kShiftMask) m |= Qt::ShiftModifier;
    if (shift & ui::kCtrlMask) m |= Qt::ControlModifier;
    if (shift & ui::kAltMask) m |= Qt::AltModifier;
    return m;
}
// A twip position of a widget as its pixel.
inline QPoint Px(double x, double y) { return QPoint(ui::TwipsToPixels(x), ui::TwipsToPixels(y)); }

// Mouse events at twip positions relative to a widget (a form's or a control's Widget()).
inline void Press(QWidget* w, double x, double y, int button = ui::kLeftButton, int shift = 0) {
    QTest::mousePress(w, QtButton(button), QtModifiers(shift), Px(x, y));
}
inline void Release(QWidget* w, double x, double y, int button = ui::kLeftButton,
                    int shift = 0) {
    QTest::mouseRelease(w, QtButton(button), QtModifiers(shift), Px(x, y));
}
inline void Click(QWidget* w, double x, double y, int button = ui::kLeftButton, int shift = 0) {
    Press(w, x, y, button, shift);
    Release(w, x, y, button, shift);
}
// A double click as the window system sends it: press, release, double-click press, release.
inline void DoubleClick(QWidget* w, double x, double y) {
    Press(w, x, y);
    Release(w, x, y);
    const QPointF local = Px(x, y);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local,
                    w->window()->mapFromGlobal(w->mapToGlobal(local)), w->mapToGlobal(local),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QMouseEvent up(QEvent::MouseButtonRelease, local,
                   w->window()->mapFromGlobal(w->mapToGlobal(local)), w->mapToGlobal(local),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}
// A move with the given buttons held.
inline void Move(QWidget* w, double x, double y, int buttonsHeld = 0, int shift = 0) {
    Qt::MouseButtons b;
    if (buttonsHeld & ui::kLeftButton) b |= Qt::LeftButton;
    if (buttonsHeld & ui::kRightButton) b |= Qt::RightButton;
    if (buttonsHeld & ui::kMiddleButton) b |= Qt::MiddleButton;
    const QPointF local = Px(x, y);
    QMouseEvent e(QEvent::MouseMove, local, w->window()->mapFromGlobal(w->mapToGlobal(local)),
                  w->mapToGlobal(local), Qt::NoButton, b, QtModifiers(shift));
    QApplication::sendEvent(w, &e);
}

}  // namespace kvr::uitest
