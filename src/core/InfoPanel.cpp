/*
 * Draws a window's info panel and writes text into it; a window without a panel is left alone, so
 * callers need not check first.
 */
#include "InfoPanel.h"

namespace kvr {

void DrawSunkenFrame(ui::PictureBox& panel) {
    const double w = panel.Width(), h = panel.Height();
    const bool keep = panel.AutoRedraw();
    panel.SetAutoRedraw(true);
    panel.SetDrawWidth(1);
    panel.Box(0, 0, w - 15, h - 15, 0xFFFFFF);
    panel.Line(0, 0, w - 15, 0, 0x808080);
    panel.Line(0, 0, 0, h - 15, 0x808080);
    panel.SetAutoRedraw(keep);
}

void DrwInfPanel(ChromeForm& FRMx) {
    if (!FRMx.HasInfoPanel()) return;
    ui::PictureBox& p = FRMx.InfPnlPct();
    p.SetBackColor(FRMx.BackColor());
    p.Move(120, FRMx.Height() - 390, FRMx.Width() - 240, 300);
    DrawSunkenFrame(p);
}

void WrtInfText(ChromeForm& FRMx, const QString& TXTpnl) {
    if (!FRMx.HasInfoPanel()) return;
    ui::PictureBox& p = FRMx.InfPnlPct();
    // Filling from 15 to the size less 30 stays inside the frame lines at 0 and size less 15, so
    // the frame survives each new text.
    p.FilledBox(15, 15, p.Width() - 30, p.Height() - 30, p.BackColor());
    p.SetCurrentX(120);
    p.SetCurrentY(45);
    p.Print(TXTpnl);
    p.Refresh();
}

}  // namespace kvr
