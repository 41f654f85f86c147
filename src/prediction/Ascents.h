#pragma once
// ASCENTS: the one full-screen window of the altitude prediction program. Its controls and the
// form variables every panel shares; each panel's procedures live in a file of their own
// (AscForm.cpp the window, message panel and info line; AscModels.cpp the model panel;
// AscEngines.cpp the engine panel; AscShow.cpp the launch; AscList.cpp the picker list).
#include "AscFiles.h"
#include "AscFlight.h"
#include "platform/ui/Ui.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace kvr {

// What the scanner found in a picture, in twips of the picture.
struct AscScanValues {
    double s = 0, J = 0, angle = 0, Xm = 0, Ym = 0, L = 0, D = 0;
    double xO = 0, yO = 0, xS = 0, yS = 0, xE = 0, yE = 0, xC = 0, yC = 0, xT = 0, yT = 0, A = 0;
    std::vector<double> hits;  // probes 1..30 (element 0 unused), 0 = none
    int n = 0;                 // probes that hit and were kept
};

class ASCENTS : public ui::Form {
public:
    ASCENTS();

    // The window (AscForm.cpp).
    void AscLodForm();
    void AscSetInfText(int IDXx);
    void AscShwMassage(int LFTmsg, int TOPmsg, QString& TXTmsg);
    QString AscGetSection(const QString& INI, const QString& SCTx) const;
    QString AscGetOption(const QString& SCTtxt, const QString& OPTx) const;
    void HideMessage();
    // Gives the event loop turns until the message panel is hidden.
    void WaitForMessage();
    // A press on icon n, as the mouse gives it.
    void IconPressed(int n);
    void ShowIcons(std::initializer_list<int> shown, std::initializer_list<int> hidden);

    // The model panel (AscModels.cpp).
    void AscLodModels();
    void AscLodNewModel();
    void AscMdlVerValues(int VERx, QString& TXTmsg);
    void AscSetMdlValue(int IDXval);
    void AscSavModels();
    void GoToModelField(int n);

    // The launch and the flight (AscShow.cpp); the simulation is the flight's own.
    void AscMdlShwFlight();
    void AscMdlClcFlight() { flight.AscMdlClcFlight(mdl.stg, StpTim); }

    // The engine panel (AscEngines.cpp).
    int AscVerEngData(QString& TXTmsg);
    void AscSavEngines();
    void AscSetEngValue(int IDXval);
    void AscLodEngines(int IDXval, const QString& FLNstg);
    void GoToEngineField(int n);

    // The picker list (AscList.cpp).
    void AscLstLodModels();
    void AscLstLodEngines();
    void AscLstLodDiags();
    void AscLstLodList();
    void AscLstShwList();
    void AscLstDrwFrame(int RECx, int SETx);
    void AscLstRmvRecord();
    // The file name of the selected row (after the character of code 20).
    QString SelectedFile() const;

    // The digitizer of drawn curves (AscDrawings.cpp).
    void AscLodNewDrawing();
    void AscLodDrawings();
    void AscScnDrawings();
    // The scanner of thrust-diagram pictures (AscScan.cpp).
    void AscLodDiags();
    void AscScnDiags();
    // The previews beside the picker list (AscPreview.cpp).
    void AscClrDiaPicture();
    void AscLstShwModels();
    void AscLstShwEngines();
    void AscLstShwDiags();
    // Segment k from point k to point k + 1 (their images' left and top + 30).
    void PlaceSegments();

    // Controls, containers before what they hold.
    ui::PictureBox MsgPct{*this};
    ui::Timer MsgTmr{*this};
    ui::PictureBox InfPnlPct{*this};
    ui::Image HdrImg{*this};
    ui::ControlArray<ui::Image> CtrImg{*this};
    ui::PictureBox AscPct{*this};
    ui::ControlArray<ui::Label> AscCptLbl{AscPct};
    ui::ControlArray<ui::Label> AscValLbl{AscPct};
    ui::ControlArray<ui::Label> AscStgLbl{AscPct};
    ui::Shape AscValShp{AscPct};
    ui::TextBox AscValTxt{AscPct};
    ui::Image AscImg{*this};
    QImage AscStdImg[4];
    ui::PictureBox LstPct{*this};
    ui::PictureBox DiaPct{*this};
    ui::ControlArray<ui::Label> EngCptLbl{DiaPct};
    ui::ControlArray<ui::Label> EngValLbl{DiaPct};
    ui::Shape EngValShp{DiaPct};
    ui::TextBox EngValTxt{DiaPct};
    ui::Image DiaImg{DiaPct};
    ui::ControlArray<ui::LineShape> PwrLin{DiaPct};
    ui::ControlArray<ui::Image> PntImg{DiaPct};
    ui::PictureBox ScnPct{*this};
    ui::PictureBox VerPct{*this};

    // Form variables.
    QString DirDia, DirEng, DirMdl;
    int HghBar = 285, HghRow = 330;
    double StpTim = 0.01;
    int FlgRun = 0;
    int IdxInf = -1;
    int IdxVal = 1;
    AscModel mdl;
    AscEngine eng;
    AscFlight flight;
    QString KndLst;
    QStringList TxtRow{QString()};  // element 0 unused
    int NbrRow = 0, NrwRow = 0, TopRow = 0, SelRow = 0, DirScr = 0;
    bool fastPaint = false;
    QString MsgTxt;  // the text the message panel shows
    // The labels of the drawn flight, in the order printed, with their places.
    struct FlightLabel {
        double x, y;
        QString text;
    };
    std::vector<FlightLabel> FlightLabels;
    AscScanValues scan;
    int LftDrg = 0, TopDrg = 0;  // where in a point's image the button went down

protected:
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;
    void OnMouseMove(int button, int shift, double x, double y) override;

private:
    void MakeModelPanel();
    void MakeEnginePanel();
    // The value labels at their own sizes again (the previews size labels 1 and 3 to their texts).
    void EngineLabelSizes();
    void MakeList();
    void MakeDrawing();
    void DrawingPanel(int W, int H);
    void DragPoint(int k, double x, double y);
    // The end of a digitizing that was not accepted: the message, the icons, the edit box.
    void DigitizeRefused(const QString& msg);
    void DigitizeAccepted(const QString& msg);
    // Samples to impulse, acceptance and messages, shared by drawn and scanned curves.
    QString JudgeImpulse(bool scanned, bool& accepted);
    void ResultSummary(double W);
    void ReadScales(const QString& diagram);
    void PreviewAt(double& left, double& top) const;
    QImage ScnImg;  // the picture of ScnPct as the scanner reads it
    QString ImpTxt, PwrTxt, TimTxt;  // the result texts of the last accepted curve
    void Hover(int code);
    void LayModelPanel(bool loaded);
    void ModelFieldKeys(int& keyCode, int shift);
    void EngineFieldKeys(int& keyCode, int shift);
    void ShowModelValues();
    void PlacePicture(int rightGap);
    void ModelPanelHeight();
    void ShowStageLabels();
    void ReportRed(int left, int top, const QString& text);
    void AscLstScrList();
    void ListKeys(int& keyCode, int shift);
    void ListMouse(int kind, int button, double y);
    // The icons and panels as the list leaves them when nothing is opened from it.
    void ListLeft();
    void Pick();
    void PickKind();
    void RunCommand(int n);
    // Starts an icon pressed while a command waited for its message.
    void RunPending();
    ui::Control* focusBefore_ = nullptr;
    int busy_ = 0;
    int pendingIcon_ = 0;
    bool scrolling_ = false;
    QString picked_;  // the scales name remembered when a picture was opened
};

// The one window of the program.
ASCENTS& AscentsForm();

// The texts of the info line by code; empty for codes without one.
QString AscInfText(int code);

// The 22 numbers of a drawing file (x and y of points 0..10); false when the file is missing,
// shorter or holds something else.
bool AscReadDrawing(const QString& path, double xy[22]);

// A picture as the prediction program takes it: null when the layer cannot read it, a BMP file
// is cut short, or it is over 4000 pixels wide or high; transparent points become black.
QImage AscLoadPicture(const QString& path);

// The program: finds the home, shows the window and runs until the program ends.
int RunAscPr();

}  // namespace kvr
