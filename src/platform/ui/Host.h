#pragma once
// Host: the program's screen. The screen host is one top-level window covering the screen
// (or, with KVR_SCREEN=WxH, a window of W x H pixels) in which every form is a frameless child
// placed in twips. The desktop host makes each form a frameless top-level window at its twip
// position; it is used where the window system places windows (X11) and KVR_SCREEN is not set,
// and falls back to the screen host elsewhere.
#include "Types.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace kvr::ui {

class Form;
class HostWidget;
namespace detail {
class Events;
}

enum class HostKind { Screen, Desktop };

// The largest screen side KVR_SCREEN may ask for, in pixels.
inline constexpr int kMaxScreenSide = 16384;
// The size a KVR_SCREEN value "WxH" asks for; an invalid size when the value is none. A side
// beyond kMaxScreenSide is refused (invalid size), with the line that says so in *refusal.
QSize ScreenSetting(const QString& value, QString* refusal = nullptr);

class Host {
public:
    // The one host; created with the first form (or the first call).
    static Host& Get();
    // Chooses the host before the first form is made (the default is the screen host).
    static void Configure(HostKind kind);

    HostKind Kind() const { return kind_; }
    // Screen size in twips (pixels x 15).
    int ScreenWidth() const;
    int ScreenHeight() const;
    // Fixes the screen size in pixels (what KVR_SCREEN does at start-up; tests use it too).
    void SetScreenSize(int widthPx, int heightPx);
    // Title of the screen window (the running program's name for the window system).
    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    // Colour of the screen where no form covers it.
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);

    // The active form: it gets the keys; nullptr when none is active.
    Form* ActiveForm() const { return active_; }
    // The loaded forms, from the bottom to the top of the z-order.
    std::vector<Form*> Forms() const;
    // Forms shown modally, the innermost last.
    const std::vector<Form*>& ModalForms() const { return modal_; }
    // Whether a form has been shown since the start (or the last reset).
    bool AnyFormShown() const { return firstFormShown_; }

    // The whole screen as shown, at 1 pixel = 15 twips.
    QImage Grab() const;
    // Restores, raises and activates the screen (a second start of the program asks for it).
    void BringToFront();
    bool IsMinimized() const;
    // The screen window (the screen host's top-level widget; nullptr on the desktop host).
    QWidget* Widget() const;
    // Global position of screen pixel (0, 0).
    QPoint Origin() const;

private:
    friend class Form;
    friend class HostWidget;
    friend class FormWidget;
    friend class detail::Events;
    Host();
    void Register(Form* f);
    void Unregister(Form* f);
    void FormShown(Form* f);
    void FormHidden(Form* f);
    void Activate(Form* f);
    // A click on a form or its SetFocus: it comes to the front, then is activated.
    void RaiseAndActivate(Form* f);
    void ActivateTopmost(Form* except);
    void PushModal(Form* f);
    void PopModal(Form* f);
    void Restack();
    void Raise(Form* f);
    void Lower(Form* f);
    void Minimize(Form* f);
    void ShowNormal(Form* f);
    void Restored();
    void CloseRequested(Form* f);
    void EnsureShown();
    QWidget* ParentFor() const;
    // The one reset: every form hidden and unloaded without its handlers, the screen as at the
    // start (title, colour, size).
    void ResetToStart();

    HostKind kind_ = HostKind::Screen;
    HostWidget* widget_ = nullptr;
    QString title_;
    Color backColor_ = 0;
    QSize fixedSize_;
    bool shown_ = false;
    bool firstFormShown_ = false;
    std::vector<Form*> forms_;  // z-order, bottom first
    std::vector<Form*> modal_;
    uint64_t shows_ = 0;  // forms that came into view so far (an input hold holds the older)
    Form* active_ = nullptr;
    Form* minimizedBy_ = nullptr;
    bool resetting_ = false;  // while set, no event reaches a handler
};

// Screen size in twips.
int ScreenWidth();
int ScreenHeight();

}  // namespace kvr::ui
