/*
 * Finds the home directory and gives the globals their start values before the database or a
 * contest is touched. IniProgram resets the globals first, then searches the directories and
 * returns false if none holds the program. HomKvr has to be set before the info file check, which
 * looks in that directory, and texts for the user travel through the shared TxtMsg to ShowMessage.
 */
#include "IniProgram.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "platform/files/FileSys.h"
#include "platform/files/Home.h"

#include <QDir>

namespace kvr {

QStringList HomeFallbacks() {
    const QString home = QDir::homePath();
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty variable falls back to .local/share under the home directory, as the XDG
    // convention has it.
    if (data.isEmpty()) data = JoinPath(home, QStringLiteral(".local/share"));
    return {JoinPath(home, QStringLiteral("KVR")), JoinPath(home, QStringLiteral("kvr")),
            JoinPath(data, QStringLiteral("kvr"))};
}

QStringList DefaultHomeDirs() {
    return QStringList{QDir::currentPath(), ProgramDir()} + HomeFallbacks();
}

bool HoldsProgram(const QString& dir, const QString& pattern) {
    return !dir.isEmpty() && DirHoldsProgram(dir, pattern);
}

QString FindHomeDirectory(const QString& pattern, const QStringList& dirs) {
    for (const QString& d : dirs)
        if (HoldsProgram(d, pattern)) return QDir::cleanPath(QDir(NativePath(d)).absolutePath());
    return {};
}

void IniCheckInfoFile() {
    // Kept because LngKvr may change below while the message still has to name the language asked
    // for.
    const QString asked = LngKvr;
    const auto exists = [](const QString& code) {
        const QString f = FindFile(HomKvr, QStringLiteral("kvr_info.") + code);
        return !f.isEmpty() && FileExists(f);
    };
    if (exists(asked)) return;
    // Every language but German falls back to German, and German to English; if that file is
    // missing too, LngKvr stays as it was.
    if (asked != QLatin1String("GER") && exists(QStringLiteral("ger"))) {
        LngKvr = QStringLiteral("GER");
        TxtMsg = QStringLiteral("Info-File  [KVR_INFO.") + asked + QStringLiteral("]  not found.") +
                 QStringLiteral(" InformationText will come in German.");
    } else if (asked == QLatin1String("GER") && exists(QStringLiteral("eng"))) {
        LngKvr = QStringLiteral("ENG");
        TxtMsg = QStringLiteral("Die InfoDatei  [KVR_INFO.") + asked +
                 QStringLiteral("]  ist nicht verfügbar.") +
                 QStringLiteral(" Alle InfoTexte werden in Englisch ausgegeben.");
    } else {
        TxtMsg = QStringLiteral("Info-File  [KVR_INFO.") + asked + QStringLiteral("]  not found.");
    }
    ShowMessage();
}

void IniDarkColours() {
    for (int i = 1; i <= 2; ++i) {
        // The colour is blue * 65536 + green * 256 + red. Blue 255, green 128 and red 101 become
        // 178, 89 and 70, since the cast cuts 178.5, 89.6 and 70.7.
        const int64_t c = ColD3d[2][i];
        const int64_t blue = c / 65536;
        const int64_t green = (c % 65536) / 256;
        const int64_t red = c % 256;
        const auto dark = [](int64_t byte) { return int64_t(double(byte) * 0.7); };
        ColD3d[1][i] = int32_t(dark(blue) * 65536 + dark(green) * 256 + dark(red));
    }
}

bool IniProgram(int screenWidthTw, int screenHeightTw, const QStringList& dirs) {
    ResetGlobals(screenWidthTw, screenHeightTw);

    const QString home = FindHomeDirectory(QLatin1String(KvrAdPattern), dirs);
    if (home.isEmpty()) {
        TxtMsg = QStringLiteral("- So Sorry! - KVR-HomeDirectory not found -");
        ShowMessage();
        return false;
    }
    HomKvr = home;

    LodIniFile();
    // A text left by LodIniFile does not end the program: it is shown and start-up goes on.
    if (!TxtMsg.isEmpty()) {
        TxtMsg += QStringLiteral(" Starting with default Settings -");
        ShowMessage();
    }

    IniCheckInfoFile();
    IniDarkColours();
    return true;
}

}  // namespace kvr
