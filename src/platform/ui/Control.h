#pragma once
// Control: the base of every control of a form (picture boxes, images, labels, text boxes,
// frames, shapes); Container: what holds controls (forms, picture boxes, frames);
// ControlArray: controls addressed by index, as CtrImg(1), CtrImg(41) ...
#include "Types.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kvr::ui {

class Form;
class Control;
namespace detail {
class Events;
}

// Holds controls; their positions are twips from the container's top-left drawing corner.
class Container {
public:
    virtual ~Container();
    virtual Form& OwnerForm() = 0;
    // The controls, in creation order (which is also the Tab order).
    const std::vector<Control*>& Controls() const { return controls_; }

protected:
    friend class Control;
    friend class detail::Events;
    QWidget* client_ = nullptr;  // the widget that parents the controls' widgets
    int inset_ = 0;              // pixels of border before the drawing area
    std::vector<Control*> controls_;
};

// Common properties and events of controls. Geometry is kept in whole twips as set (values
// round half to even) and the widget stands at the nearest pixel. Events are callbacks the form
// sets, e.g. HdrPct.onMouseDown = [this](int b, int s, double x, double y) { ... };
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    Container& Parent() const { return parent_; }
    Form& ParentForm() const;
    // Index within a control array, -1 when the control is not part of one.
    int Index() const { return index_; }
    void SetIndex(int i) { index_ = i; }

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

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // A disabled control takes no input; mouse events over it go to its container.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    MousePointer GetMousePointer() const { return pointer_; }
    void SetMousePointer(MousePointer p);
    // The picture of the Custom pointer and its hot spot in pixels of the picture.
    void SetMouseIcon(const QImage& icon, int hotX = 0, int hotY = 0);
    QString Tag() const { return tag_; }
    void SetTag(const QString& t) { tag_ = t; }
    // 0 brings the control in front of its siblings, 1 sends it behind them.
    void ZOrder(int position = 0);
    // Gives the control the keyboard focus (activating its form); false when it cannot take it
    // (not focusable, hidden, disabled, or its form is not shown).
    bool SetFocus();
    bool HasFocus() const;

    // The Qt widget behind the control (for tests and the layer itself).
    QWidget* Widget() const { return widget_; }

    // Mouse events: button (1 left, 2 right, 4 middle; for moves the buttons held), shift mask
    // (1 Shift, 2 Ctrl, 4 Alt), position in twips relative to the control's drawing area.
    std::function<void(int button, int shift, double x, double y)> onMouseDown, onMouseMove,
        onMouseUp;
    // Click after a press and release on the control; DblClick for the second press.
    std::function<void()> onClick, onDblClick;
    // Keys of focusable controls (picture boxes, text boxes). A form with KeyPreview sees each
    // key first; setting keyCode to 0 there keeps it from the control. keyAscii is the typed
    // character (its Windows-1252 code); setting it to 0 swallows it, changing it types another.
    std::function<void(int& keyCode, int shift)> onKeyDown, onKeyUp;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void()> onGotFocus, onLostFocus;

protected:
    explicit Control(Container& parent);
    // The subclass gives the control its widget (parented to the container's client widget).
    void Attach(QWidget* widget);
    // Whether the control can take the keyboard focus now (and by Tab).
    virtual bool CanFocus() const { return false; }
    virtual bool TabStop() const { return false; }
    // The design values: kept at the form's first load and restored at every later load.
    virtual void SaveDesign();
    virtual void RestoreDesign();
    // Makes sure the form is loaded before a property changes (a property set on an unloaded
    // form loads it, as on the original platform).
    void Touch();
    virtual void ApplyGeometry();
    void ApplyPointer();
    int InsetPx() const;

private:
    friend class Form;
    friend class PictureBox;
    friend class detail::Events;
    struct Design {
        int left, top, width, height;
        bool visible, enabled;
        MousePointer pointer;
        QString tag;
    };
    Container& parent_;
    QPointer<QWidget> widget_;
    int index_ = -1;
    int left_ = 0, top_ = 0, width_ = 1200, height_ = 600;
    bool visible_ = true;
    bool enabled_ = true;
    MousePointer pointer_ = MousePointer::Default;
    QImage icon_;
    int hotX_ = 0, hotY_ = 0;
    QString tag_;
    std::unique_ptr<Design> design_;
};

// Controls addressed by index (indexes need not be contiguous). An element is created on first
// access with its Index set; the parent is the container (or the form, for timers) given here.
template <class C, class P = Container>
class ControlArray {
public:
    explicit ControlArray(P& parent) : parent_(parent) {}
    C& operator[](int index) {
        auto it = items_.find(index);
        if (it != items_.end()) return *it->second;
        auto c = std::make_unique<C>(parent_);
        if constexpr (requires { c->SetIndex(index); }) c->SetIndex(index);
        C& ref = *c;
        items_.emplace(index, std::move(c));
        return ref;
    }
    bool Contains(int index) const { return items_.count(index) != 0; }
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const auto& [i, c] : items_) out.push_back(i);
        return out;
    }
    void Remove(int index) { items_.erase(index); }

private:
    P& parent_;
    std::map<int, std::unique_ptr<C>> items_;
};

}  // namespace kvr::ui
