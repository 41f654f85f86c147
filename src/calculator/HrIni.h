#pragma once
// KVR_HR.INI, the calculator's one settings file in its home folder: the four window positions
// and the set-up and last bearings of the three stations. Read once at start-up, written once
// at the end.
#include <QString>

namespace kvr::hr {

inline constexpr const char* kIniName = "KVR_HR.INI";

// Start-up: angle constants, the day's protocol names (from ui::Now()), DirHom = home, the
// file read (missing, incomplete or garbage: defaults), ClcStcGeometry. Returns "" or the
// message of a file that is there but cannot be read (it is then never overwritten).
QString LodIniData(const QString& home);
// The whole file anew (temporary file, then renamed: a failure keeps the old one). Returns ""
// or the message.
QString SavIniData();
// The text SavIniData writes.
QString IniText();

// The body of section "[name]" (found in any letter case), "" when absent.
QString GetSctText(const QString& text, const QString& name);
// The trimmed value after the key's "=" up to the line end, "" when absent.
QString GetKeyValue(const QString& section, const QString& key);

// Designed size of the main window, from which its default place is computed.
int DesignWidth();
inline constexpr int kDesignHeight = 5835;

}  // namespace kvr::hr
