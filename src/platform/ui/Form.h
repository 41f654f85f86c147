#pragma once
// Form: the base class of every window of the suite. A borderless surface placed on the
// program's screen in twips, with the load/show/unload lifecycle, modal show, activation, key
// preview and the mouse and key events as overridable hooks.
#include "Control.h"
#include "Surface.h"

#include <QEventLoop>
#include <functional>

namespace kvr::ui {

class Timer;
class FormWidget;

// Lifecycle:
// - Load() runs OnLoad() once until the form is unloaded. Show/ShowModal load first. The state
//   of the form and its controls at the first Load is their design state: every later Load
//   starts from it again (geometry, colours, captions, pictures, timers...), with a fresh
//   persistent image. Set design values in the constructor.
// - A drawing call on a form that is not loaded loads it; so does a property set on a form
//   that was loaded before and is unloaded now (as the original platform did).
// - Show() shows it non-modal, in front, and activates it. ShowModal() returns when the form is
//   hidden or unloaded; meanwhile only this form (and forms it shows modally) takes input, while
//   timers of every form keep running. Modal forms stay in front of non-modal ones.
// - Unload() asks OnUnload (which may cancel), hides the form and stops its timers.
// - Alt+F4 (a key or the window system's close request) reaches the active form's key events
//   as KeyDown(115, 4); when no handler set the code to 0 the form unloads.
class Form : public Container, public Canvas {
public:
    Form();
    ~Form() override;

    void Load();
    void Show();
    void ShowModal();
    void Hide();
    void Unload();
    bool IsLoaded() const { return loaded_; }
    bool Visible() const { return visible_; }
    bool IsShownModal() const { return modalLoop_ != nullptr; }

    // Place and size in screen twips.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    // A disabled form takes no mouse or key input and is never activated by a click.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // 0 brings the form in front of the other forms, 1 sends it behind them.
    void ZOrder(int position = 0);
    // Minimized minimises the whole screen (or the form's own window on the desktop host);
    // when the window system restores it, the form's OnActivate runs. The state stays
    // Minimized until the form sets Normal again.
    WindowState GetWindowState() const { return windowState_; }
    void SetWindowState(WindowState s);
    // With key preview the form's key hooks see every key before the focused control.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    MousePointer GetMousePointer() const { return pointer_; }
    void SetMousePointer(MousePointer p);
    void SetMouseIcon(const QImage& icon, int hotX = 0, int hotY = 0);
    // Whether the form has a task-bar entry (desktop host only).
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool on) { showInTaskbar_ = on; }
    QString Tag() const { return tag_; }
    void SetTag(const QString& t) { tag_ = t; }

    // Activates the form and gives the focus to its active control (or to the form itself).
    bool SetFocus();
    bool IsActive() const;
    // The control that has (or last had) the focus in this form.
    Control* ActiveControl() const { return activeControl_; }

    // The form as shown, with its controls, at 1 pixel = 15 twips.
    QImage Grab() const;
    QWidget* Widget() const;
    Form& OwnerForm() override { return *this; }

    // Delivers a key as if typed on the form's focused control: KeyDown, KeyPress for keys that
    // type a character, KeyUp (for the platform's close request and for tests).
    void SendKey(int keyCode, int shift);

protected:
    virtual void OnLoad() {}
    virtual void OnUnload(bool& cancel) {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // A repaint with AutoRedraw off (after the persistent image came back).
    virtual void OnPaint() {}
    virtual void OnResize() {}
    virtual void OnKeyDown(int& keyCode, int shift) {}
    virtual void OnKeyUp(int& keyCode, int shift) {}
    virtual void OnKeyPress(int& keyAscii) {}
    virtual void OnMouseDown(int button, int shift, double x, double y) {}
    virtual void OnMouseMove(int button, int shift, double x, double y) {}
    virtual void OnMouseUp(int button, int shift, double x, double y) {}
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    // The window system asks to close: by default the active form gets Alt+F4.
    virtual void OnCloseRequest() { SendKey(115, kAltMask); }

    void BeforeDrawing() override { LoadForDrawing(); }
    void BeforeChange() override { EnsureLoaded(); }
    void RaisePaint() override { OnPaint(); }
    QSize ClientPixels() const override;

private:
    friend class Host;
    friend class Timer;
    friend class Control;
    friend class FormWidget;
    friend class PictureBox;
    friend class detail::Events;
    struct Design;
    void ApplyGeometry();
    void ApplyPointer();
    void SaveDesign();
    void RestoreDesign();
    void StopTimers();
    void StartTimers();
    void EnsureLoaded();
    void LoadForDrawing();
    void FocusDefault();
    std::vector<Control*> TabStops() const;

    FormWidget* widget_ = nullptr;
    bool loaded_ = false;
    bool everLoaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    bool keyPreview_ = false;
    bool showInTaskbar_ = true;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    QString caption_;
    QString tag_;
    WindowState windowState_ = WindowState::Normal;
    MousePointer pointer_ = MousePointer::Default;
    QImage icon_;
    int hotX_ = 0, hotY_ = 0;
    Control* activeControl_ = nullptr;
    uint64_t shownAt_ = 0;  // the host's count of shows when the form last came into view
    QEventLoop* modalLoop_ = nullptr;
    std::vector<Timer*> timers_;
    std::unique_ptr<Design> design_;
};

}  // namespace kvr::ui
