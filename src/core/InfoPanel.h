#pragma once
// The one-line info panel InfPnlPct along a window's bottom edge: its place and sunken frame,
// and writing a text into it.
#include "core/FormChrome.h"

#include <QString>

namespace kvr {

// Sunken frame of a panel of w x h twips: a white outline (0, 0)-(w - 15, h - 15), then grey
// lines along its top and left edges.
void DrawSunkenFrame(ui::PictureBox& panel);

// Lays out the window's info panel: back colour of the window, left 120, top = window height
// - 390, width = window width - 240, height 300, with its sunken frame.
void DrwInfPanel(ChromeForm& FRMx);

// Clears the panel inside its frame and writes the text at (120, 45) in the panel's ink.
void WrtInfText(ChromeForm& FRMx, const QString& TXTpnl);

}  // namespace kvr
