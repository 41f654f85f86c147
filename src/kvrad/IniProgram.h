#pragma once
// The program initialisation of Kvr_ad without its windows: constants and defaults, the home
// directory, the settings file, the info file of the language and the dark stereo colours.
#include <QString>
#include <QStringList>

namespace kvr {

// The directories the home search tries, in order: the current directory, the program's own
// directory, then the fixed fallbacks.
QStringList HomeFallbacks();
QStringList DefaultHomeDirs();

// True when dir holds a file whose name matches the pattern ("?" any one character, without
// regard to case), with or without the pattern's ".EXE".
bool HoldsProgram(const QString& dir, const QString& pattern);
// The first of dirs that holds the program (absolute and clean), or empty.
QString FindHomeDirectory(const QString& pattern, const QStringList& dirs);

// The pattern of Kvr_ad's program file.
inline const char* const KvrAdPattern = "KVR_??.EXE";

// Runs the initialisation in order: ResetGlobals for the screen (twips), the home search over
// dirs, LodIniFile, the info file check and the dark stereo colours. Every message it shows is
// closed before it returns. False when the home directory was not found (after its message):
// the program then ends.
bool IniProgram(int screenWidthTw, int screenHeightTw, const QStringList& dirs = DefaultHomeDirs());

// The check of the info file HomKvr/kvr_info.<LngKvr>: may switch LngKvr to the language whose
// file exists, and shows what it did.
void IniCheckInfoFile();
// ColD3d(1, i) = the glass colour ColD3d(2, i) with each byte scaled by 0.7 (fraction cut).
void IniDarkColours();

}  // namespace kvr
