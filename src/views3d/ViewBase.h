#pragma once
// The base of the two full-screen three-dimensional views (the site view STC_SHW and the flight
// view): the view state, the info panel, the keys and the mouse with their navigation modes, the
// camera moves and closing. The scene itself is drawn with the engine (views3d/engine). A view
// is worked only by its own events; other windows just show it.
//
// A close (Esc in idle, Alt+F4, the window system) while a handler runs only stops the loops;
// the view unloads, saving its camera, once the outermost handler has returned.
#include "platform/dbase/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "views3d/ColourEditor.h"
#include "views3d/engine/Projection.h"
#include "views3d/engine/Scene.h"

#include <QString>

namespace kvr {

// The navigation modes (NvgMod).
namespace nvg {
inline constexpr int Idle = 0, Observer = 1, Colors = 2, Focus = 3, Screen = 5, Printing = 9,
                     Loading = 91;
}

class View3d : public ui::Form {
public:
    View3d();

    // Controls placed by the load.
    ui::PictureBox InfPnlPct{*this};
    ui::PictureBox KvrPct{*this};
    ui::Image KvrImg{KvrPct};
    ui::PictureBox HrzPct{*this};
    ui::Image HrzImg{HrzPct};
    ui::Image MovScrImg{*this};
    ui::Image MouWegImg{*this};
    ui::Image MouOvhImg{*this};

    // View state: the form's own variables (tests read them).
    int NvgMod = nvg::Loading;
    int NvgKey = 0;
    int StpHrz = 0, StpVtc = 0, StpDpt = 0;
    int IdxFoc = 0;
    view3d::Point3 Foc;                  // XxxFoc, YyyFoc, ZzzFoc
    double LftHrn = 0, StpHrn = 0;
    int32_t LftMou = 0, TopMou = 0;
    int MouBtn = 0;
    int PrlMou = 0;                      // parallax of the stereo pointer, twips
    int ColEdt = 1;
    int IdxInf = -1;
    view3d::Camera cam;                  // this view's camera (kept in its globals)
    view3d::Direction dir;               // this view's DstHrz, AzmObs, ElvObs, DstObs
    view3d::Scene scene;
    view3d::SceneState st;               // LftPos/TopPos/PrlPos, numbers, dashes, SizFoc
    ColourMarks colourMarks;             // the colour editor's axes and arrow as last drawn

    // The engine operations of the view on its own state.
    void ClcObsDirection();
    bool ClcDrwPosition(const view3d::Point3& p, int32_t& lft, int32_t& top, int& prl) const;
    void SetInfText(int idx);
    void InfShow() {}
    void InfClear() {}
    void InfWrite() {}
    void DrwHorizont();
    void DrwStation(int32_t lft, int32_t top, int prl, bool set);
    void DrwStcNumber(int stc, bool set);
    void DrwLncPosition(bool set);
    void DrwFocus(bool set);
    void WrtNumber(double lft, int32_t& y, int nbr, ui::Color col);
    void NvgObserver();
    void NvgScreen();
    void NvgFocStation(int idx);
    void NvgFocDistance();
    void SetFocus(int stc);
    int GetStcLeft() const;
    int GetStcRight() const;
    int GetStcTop() const;
    int GetStcDown() const;
    int GetStcNext() const;
    int GetStcPrevious() const;
    // The scene elements every redraw draws; the flight view draws its ring and its own lines.
    virtual void DrwLncSite();
    virtual void DrwVisLines();

    // The text of the info line for a code (empty for an unknown code).
    QString InfText(int idx) const;
    // Whether a close was asked for while a handler ran.
    bool Closing() const { return closing_; }

protected:
    // Hooks of the flight view and the parts that come with it (printing, colour editor).
    virtual bool HasLauncher() const { return true; }
    virtual QString HelpTag() const = 0;
    virtual QString PrintingText() const = 0;
    // Its track (SetRctTrack (1)) wherever the scene is redrawn.
    virtual void SetRctTrack(bool /*set*/) {}
    // Its track dots in a step of a loop (points 0.. in all but the screen loop, which starts
    // at 1; the point's mark moves along in the observer and screen loops).
    enum class Step { Observer, Screen, FocusWalk, Depth };
    virtual void StepTrack(Step /*loop*/) {}
    // P: the printout of the view (ViewPrint.cpp).
    virtual void Print();
    // The colour editor (Shift in stereo mode; ColourEditor.cpp).
    virtual void DrwColSystem(bool set);
    virtual void DrwColVektor(bool set);
    virtual void NvgColor();
    // Writes the camera back into the view's globals, and on closing into its table row.
    virtual void StoreCamera() = 0;
    virtual void SaveCamera() = 0;
    // Writes the camera (x, y, z in whole metres; focal width, left and top as fractions of the
    // screen) into the first row the select finds; a failure, or no row, writes nothing and is
    // not reported: the view closes all the same.
    static void WriteCamera(const QString& select, const db::Params& params,
                            const view3d::Camera& c);

    // The common part of the load: layout, camera check (the caller loaded `cam`).
    void LayView();
    void CheckCamera();
    // The stereo pointer at (LftMou, TopMou), drawn or erased with the persistent picture off.
    void DrwPointer(bool set);
    // Picks the pointer picture of the mode.
    void ApplyPointerPicture();
    view3d::Projection Pr() const;
    view3d::Look LookNow() const;
    // Lets events run once (a yield of the loops).
    void Yield();
    // Waits out the rest of a 0.02-s pass that began at t0, letting events run.
    void Pace(double t0);
    void ProjectAll();

    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnMouseUp(int button, int shift, double x, double y) override;
    void OnUnload(bool& cancel) override;

    // Counts the handlers that run; the outermost one unloads a view whose close was asked.
    class Handler {
    public:
        explicit Handler(View3d& v) : v_(v) { ++v_.depth_; }
        ~Handler();
        Handler(const Handler&) = delete;
        Handler& operator=(const Handler&) = delete;

    private:
        View3d& v_;
    };
    void RequestClose();
    bool closing_ = false;

private:
    void KeyPlain(int keyCode);
    void KeyShift(int keyCode);
    void KeyCtrl(int keyCode);
    void KeyAlt(int keyCode);
    void ClearForSteps();
    void StepRedraw(Step loop);
    void FullRedraw(bool afterObserver);
    void DrawAllSymbols();
    void SwitchMode(int mode);

    int depth_ = 0;
    bool mouseLoop_ = false;
    int horizonRange_ = 0;
};

}  // namespace kvr
