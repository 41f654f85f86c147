/*
 * Turns the values of the last calculation in HrState into protocol text and adds it to the day's
 * file. AppendProtocolLine builds the path from DirHom and FlnPrt, so LodIniData must have run,
 * and the calculation must be finished, since the formatting functions only read the state.
 */
#include "HrProtocol.h"

#include "HrState.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"

#include <QDir>

namespace kvr::hr {

namespace {

const QString Tab = QStringLiteral("\t");
const QString Eol = QStringLiteral("\r\n");

QString Deg() { return QStringLiteral("°"); }

}  // namespace

// The wording is German in both builds. As the header is written only with a new file, a station
// set-up changed later in the day does not appear in it.
QString ProtocolHeader() {
    const HrState& h = Hr();
    QString t = QStringLiteral("Protokoll vom ") + h.DtmPrt + Eol;
    for (int i = 1; i <= 3; ++i) {
        t += QStringLiteral("MeßStation") + PrintInt(i) + Eol;
        t += QStringLiteral("Rechter Winkel der horizontalen Messung:") + Tab +
             PrintInt(h.RctHrz[i]) + Deg() + Eol;
        t += QStringLiteral("Rechter Winkel der vertikalen Messung:") + Tab +
             PrintInt(h.RctVtc[i]) + Deg() + Eol;
        t += QStringLiteral("HorizontalWinkel zur linken NachbarStation:") + Tab +
             PrintSng(h.LftHrz[i]) + Deg() + Eol;
        t += QStringLiteral("HorizontalWinkel zur rechten NachbarStation:") + Tab +
             PrintSng(h.RgtHrz[i]) + Deg() + Eol;
        t += QStringLiteral("VertikalWinkel zur Startstelle:") + Tab + StrSng(h.GmaLnc[i]) +
             Deg() + Eol;
        t += QStringLiteral("Abstand zur Startstelle:") + Tab + StrDbl(h.DstLnc[i]) +
             QStringLiteral("m") + Eol;
    }
    t += Eol;
    t += QStringLiteral("WinkelDifferenz zum Volllkreis:") + Tab + PrintInt(h.DifCrc) + Deg() +
         Eol;
    return t;
}

QString ProtocolLine() {
    const HrState& h = Hr();
    QString t;
    for (int i = 1; i <= 3; ++i)
        t += Tab + Tab + DblText(h.AlpApg[i]) + Deg() + Tab + DblText(h.GmaApg[i]) + Deg() + Tab;
    for (int k = 1; k <= 3; ++k) {
        // A pair that was not computed still fills its four columns, height, two errors and
        // status, with dashes; otherwise the rated result would slip to the left.
        if (h.DuoCalc[k])
            t += DblText(h.DuoHgh[k]) + QStringLiteral("m") + Tab + StrInt(h.DuoHrzErr[k]).trimmed() +
                 Deg() + Tab + StrInt(h.DuoVtcErr[k]).trimmed() + Deg() + Tab +
                 (h.DuoSts[k] == 1 ? QStringLiteral("OK") : QStringLiteral("DQ"));
        else
            t += QStringLiteral("-\t-\t-\t-");
        t += Tab;
    }
    // The rated result closes the line: height, vertical deviation in metres and in percent, and
    // status. The spaces StrInt may add are trimmed.
    t += DblText(h.ResHgh) + QStringLiteral("m") + Tab + StrInt(h.ResVtcDev).trimmed() +
         QStringLiteral("m") + Tab + StrInt(h.ResVtcPct).trimmed() + QStringLiteral("%") + Tab +
         (h.ResSts == 1 ? QStringLiteral("OK") : QStringLiteral("DQ")) + Tab + Eol;
    return t;
}

QString AppendProtocolLine() {
    const HrState& h = Hr();
    const QString path = FilePath(h.DirHom, h.FlnPrt);
    QString error;
    // The file on disk decides, not a flag in memory, so a program restarted on the same day
    // continues the existing file without a second header.
    const bool done = FileExists(path) ? AppendTextFile(path, ProtocolLine(), &error)
                                       : WriteTextFile(path, ProtocolHeader() + ProtocolLine(),
                                                       &error);
    if (done) return {};
    const QString file = QDir::toNativeSeparators(path);
    return German() ? QStringLiteral("Das Protokoll ") + file +
                          QStringLiteral(" konnte nicht geschrieben werden: ") + error
                    : QStringLiteral("The protocol ") + file +
                          QStringLiteral(" could not be written: ") + error;
}

}  // namespace kvr::hr
