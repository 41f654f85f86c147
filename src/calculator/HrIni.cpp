/*
 * Carries the calculator's settings between the INI text and the shared HrState. LodIniData reads
 * the text, cuts out sections with GetSctText and values with GetKeyValue, puts defaults where a
 * value came out as 0 and then has the station geometry computed. IniText formats the same fields
 * again and SavIniData writes them. Loading has to come before saving, because it sets DirHom and
 * IniUnreadable, which decide where and whether the file is written.
 */
#include "HrIni.h"

#include "HrEngine.h"
#include "HrState.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"

#include <QDir>
#include <cfloat>
#include <cmath>

namespace kvr::hr {

namespace {

const QString Eol = QStringLiteral("\r\n");

// A key's number (the leading number of its value; no number reads 0).
double KeyNumber(const QString& section, const char* key) {
    const double v = Val(GetKeyValue(section, QString::fromLatin1(key)));
    // An infinite or NaN reading becomes 0 here, so the range checks and the zero tests that
    // follow see an ordinary number.
    return std::isfinite(v) ? v : 0;
}

// A whole number of 16 bits, else 0 (which the defaults then replace).
int KeyInt(const QString& section, const char* key) {
    const double v = KeyNumber(section, key);
    // The range is tested before the conversion: 40000 does not fit 16 bits and gives 0.
    return FitsInt16(v) ? ToInt16(v) : 0;
}

// The size is tested while the number is still a double, because narrowing one beyond the float
// range is undefined.
float KeySingle(const QString& section, const char* key) {
    const double v = KeyNumber(section, key);
    return std::fabs(v) <= FLT_MAX ? float(v) : 0.0f;
}

// Reading and writing both take the section name from here, so a saved station is found again
// whatever spacing StrInt gives.
QString StationName(int i) { return QStringLiteral("STATION") + StrInt(i); }

}  // namespace

// In twips. The width depends on the build, so Hr().build must be set before LodIniData centres
// the main window.
int DesignWidth() { return German() ? 8145 : 7500; }

// The body starts after the header's line feed and ends before the line feed that precedes the
// next "[" at a line start, or at the end of the text. From "[A]\r\nX =1\r\n[B]" section A gives
// "X =1\r". A header without a line feed after it gives "".
QString GetSctText(const QString& text, const QString& name) {
    const QString head = QLatin1Char('[') + name.toUpper() + QLatin1Char(']');
    const int at = text.toUpper().indexOf(head);
    if (at < 0) return {};
    const int lf = text.indexOf(QLatin1Char('\n'), at + head.size());
    if (lf < 0) return {};
    const int end = text.indexOf(QLatin1String("\n["), lf);
    if (end < 0) return text.mid(lf + 1);
    return text.mid(lf + 1, end - lf - 1);
}

// The key is matched as a plain substring in any letter case, so within a section no key may be
// part of another key's name. The "=" is searched for after the key, which allows the space that
// IniText writes before it.
QString GetKeyValue(const QString& section, const QString& key) {
    const int at = section.toUpper().indexOf(key.toUpper());
    if (at < 0) return {};
    const int eq = section.indexOf(QLatin1Char('='), at + key.size());
    if (eq < 0) return {};
    int end = eq + 1;
    while (end < section.size() && section[end] != QLatin1Char('\r') &&
           section[end] != QLatin1Char('\n'))
        ++end;
    return section.mid(eq + 1, end - eq - 1).trimmed();
}

QString LodIniData(const QString& home) {
    HrState& h = Hr();
    SetAngleConstants();
    const QDate d = ui::Now().date();
    // Both protocol names are fixed at loading. Year first makes the files sort by day.
    h.FlnPrt = d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".dat");
    h.DtmPrt = d.toString(QStringLiteral("dd.MM.yyyy"));
    h.DirHom = home;

    QString text, message;
    const QString path = FindFile(home, QString::fromLatin1(kIniName));
    // Cleared before the attempt, so that a later successful load permits saving again.
    h.IniUnreadable = false;
    if (!path.isEmpty()) {
        if (auto t = ReadTextFile(path)) {
            text = *t;
        } else {
            h.IniUnreadable = true;
            message = Txt("Die Datei %1 kann nicht gelesen werden; die Vorgaben gelten, und sie "
                          "wird nicht überschrieben.",
                          "The file %1 cannot be read; the defaults apply, and it will not be "
                          "overwritten.")
                          .arg(QDir::toNativeSeparators(path));
        }
    }

    const QString win = GetSctText(text, QStringLiteral("HEIGHT-RECKONER"));
    h.LFT_CTR = KeyInt(win, "LFT_CTR");
    h.TOP_CTR = KeyInt(win, "TOP_CTR");
    h.LFT_STC = KeyInt(win, "LFT_STC");
    h.TOP_STC = KeyInt(win, "TOP_STC");
    h.LFT_LOC = KeyInt(win, "LFT_LOC");
    h.TOP_LOC = KeyInt(win, "TOP_LOC");
    h.LFT_MSR = KeyInt(win, "LFT_MSR");
    h.TOP_MSR = KeyInt(win, "TOP_MSR");
    // A main window position of 0, 0 counts as not stored. All eight values are then replaced
    // together, since the other windows are placed relative to the main one.
    if (h.LFT_CTR + h.TOP_CTR == 0) {
        // On a screen 15360 twips wide the 7500 wide window gets LFT_CTR 3930; from it follow
        // LFT_STC 4830, LFT_LOC 4380 and LFT_MSR 3480.
        h.LFT_CTR = ToInt32(0.5 * (ui::ScreenWidth() - DesignWidth()));
        h.TOP_CTR = ToInt32(0.5 * (ui::ScreenHeight() - kDesignHeight));
        h.LFT_STC = h.LFT_CTR + 900;
        h.TOP_STC = h.TOP_CTR + 900;
        h.LFT_LOC = h.LFT_STC - 450;
        h.TOP_LOC = h.TOP_STC - 450;
        h.LFT_MSR = h.LFT_CTR - 450;
        h.TOP_MSR = h.TOP_CTR - 450;
    }

    for (int i = 1; i <= 3; ++i) {
        const QString s = GetSctText(text, StationName(i));
        h.RctHrz[i] = KeyInt(s, "RCT_HRZ");
        h.RctVtc[i] = KeyInt(s, "RCT_VTC");
        h.LftHrz[i] = KeySingle(s, "LFT_HRZ");
        h.RgtHrz[i] = KeySingle(s, "RGT_HRZ");
        h.GmaLnc[i] = KeySingle(s, "GMA_LNC");
        const double dst = KeyNumber(s, "DST_LNC");
        // The horizontal distance is a 16-bit whole number: a longer one takes the default.
        h.DstLnc[i] = std::fabs(dst) <= 32767 ? dst : 0;
        h.AlpApg[i] = KeyNumber(s, "ALP_APG");
        h.GmaApg[i] = KeyNumber(s, "GMA_APG");
        // For these five values 0 means missing, so a stored 0 does not survive loading. GMA_LNC
        // and the two apogee bearings have no default, and 0 is kept as their value.
        if (h.RctHrz[i] == 0) h.RctHrz[i] = 90;
        if (h.RctVtc[i] == 0) h.RctVtc[i] = 100;
        if (h.LftHrz[i] == 0) h.LftHrz[i] = 30;
        if (h.RgtHrz[i] == 0) h.RgtHrz[i] = -30;
        if (h.DstLnc[i] == 0) h.DstLnc[i] = 300;
    }
    // Called after the loop so that all three stations have their defaults in place.
    ClcStcGeometry();
    return message;
}

// Writes each key that LodIniData reads; a key added on one side needs its counterpart on the
// other.
QString IniText() {
    const HrState& h = Hr();
    QString t = QStringLiteral("[HEIGHT-RECKONER]") + Eol;
    // Despite its name, this also writes the whole-number keys of the stations.
    const auto win = [&t](const char* key, int v) {
        t += QString::fromLatin1(key) + QStringLiteral(" =") + PrintInt(v) + Eol;
    };
    win("LFT_CTR", h.LFT_CTR);
    win("TOP_CTR", h.TOP_CTR);
    win("LFT_STC", h.LFT_STC);
    win("TOP_STC", h.TOP_STC);
    win("LFT_LOC", h.LFT_LOC);
    win("TOP_LOC", h.TOP_LOC);
    win("LFT_MSR", h.LFT_MSR);
    win("TOP_MSR", h.TOP_MSR);
    t += Eol;
    for (int i = 1; i <= 3; ++i) {
        t += QLatin1Char('[') + StationName(i) + QLatin1Char(']') + Eol;
        win("RCT_HRZ", h.RctHrz[i]);
        win("RCT_VTC", h.RctVtc[i]);
        t += QStringLiteral("LFT_HRZ =") + StrSng(h.LftHrz[i]) + Eol;
        t += QStringLiteral("RGT_HRZ =") + StrSng(h.RgtHrz[i]) + Eol;
        t += QStringLiteral("GMA_LNC =") + StrSng(h.GmaLnc[i]) + Eol;
        t += QStringLiteral("DST_LNC =") + StrDbl(h.DstLnc[i]) + Eol;
        t += QStringLiteral("ALP_APG =") + StrDbl(h.AlpApg[i]) + Eol;
        t += QStringLiteral("GMA_APG =") + StrDbl(h.GmaApg[i]) + Eol;
        t += Eol;
    }
    t += Eol;
    return t;
}

QString SavIniData() {
    const HrState& h = Hr();
    if (h.IniUnreadable) return {};  // reported at start-up; what it holds is not ours to lose
    const QString path = FilePath(h.DirHom, QString::fromLatin1(kIniName));
    QString error;
    if (WriteTextFile(path, IniText(), &error)) return {};
    // The two-argument arg fills both places in one pass, so a path that itself contains "%2"
    // stays as it is.
    return Txt("Die Einstellungen konnten nicht in %1 geschrieben werden: %2",
               "The settings could not be written to %1: %2")
        .arg(QDir::toNativeSeparators(path), error);
}

}  // namespace kvr::hr
