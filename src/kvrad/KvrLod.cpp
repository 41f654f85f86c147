/*
 * Sizes the load message's window to its text when the window loads, then paints a raised frame
 * and the text, in the wording that the global language code selects.
 */
#include "KvrLod.h"

#include "core/Colours.h"
#include "core/Globals.h"

namespace kvr {

namespace {

using colour::Black;
using colour::Grey;
using colour::LightGrey;
// The size the window was designed with; its centring uses it, not the size it takes.
constexpr double DesignWidth = 6450, DesignHeight = 1020;
}  // namespace

KvrLod::KvrLod() {
    SetCaption(QStringLiteral("LoadMassage"));
    SetBackColor(Grey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true});
    SetShowInTaskbar(false);
    Move(0, 0, DesignWidth, DesignHeight);
}

// Every code other than "GER" gets the English text.
QString KvrLod::Text(const QString& lngKvr) {
    if (lngKvr == QLatin1String("GER"))
        return QStringLiteral("WettbewerbsDaten werden geladen ...");
    return QStringLiteral("Please wait - loading ContestData ... ");
}

void KvrLod::OnLoad() {
    const QString text = Text(LngKvr);
    // Bold has to go before the text is measured below, because W must match the font that Print
    // uses.
    if (TextWidth(QStringLiteral("OOOOOOOOOOOOOO0")) > 3000) SetFontBold(false);
    const double W = 450 + TextWidth(text) + 450;
    const double left = (ui::ScreenWidth() - DesignWidth) / 2;
    const double top = (ui::ScreenHeight() - DesignHeight) / 2;
    // Since left comes from the designed width, a window with W = 5000 sits (6450 - 5000) / 2 =
    // 725 left of the screen's centre.
    Move(left, top, W, 600);

    SetAutoRedraw(true);
    SetDrawWidth(1);
    Box(0, 0, W - 15, 585, Grey);
    Line(0, 585, W - 15, 585, Grey);
    Line(W - 15, 0, W - 15, 600, Grey);
    Line(W - 30, 15, W - 30, 585, Black);
    Line(W - 15, 0, W - 15, 600, Black);
    Line(15, 570, W - 15, 570, Black);
    Line(0, 585, W, 585, Black);
    Line(15, 15, 15, 570, LightGrey);
    Line(15, 15, W - 30, 15, LightGrey);

    // The darker copy is printed first, 15 right and 15 down, so that the bright copy covers it
    // and leaves only a shadow.
    SetForeColor(0x808000);
    SetCurrentX(465);
    SetCurrentY(165);
    Print(text);
    SetForeColor(0xFFFF00);
    SetCurrentX(450);
    SetCurrentY(150);
    Print(text);
    SetAutoRedraw(false);
}

KvrLod& KVR_LOD() {
    static KvrLod* lod = new KvrLod;
    return *lod;
}

}  // namespace kvr
