#pragma once
// KVR.INI: the two readers of settings-style texts (also used for the contest data file and by
// the result monitor, so they touch no global) and the reading and writing of the settings.
#include <QString>

namespace kvr {

// The body of section "[name]" of a settings-style text, found without regard to case: a line
// feed followed by the lines up to the next line feed that is followed by "[" (or the end).
// Empty when the section line is missing or nothing follows it.
QString GetIniSection(const QString& text, const QString& name);
// The value of the first line of the body that begins with key (an upper-case key; the body is
// compared upper-cased): the text after the next "=" up to the line end, blanks trimmed, cut
// before a "'." comment. Empty when the key is missing, and when the value is longer than
// IniValueLimit characters (longer than any path or code can be).
constexpr int IniValueLimit = 4096;
QString GetIniValue(const QString& body, const QString& key);

// Reads HomKvr/KVR.INI into the settings globals. Leaves "- File KVR.INI not found." or
// "- File KVR.INI is invalid -" in TxtMsg (and reads nothing) in those cases; otherwise
// TxtMsg is untouched.
void LodIniFile();

// Writes the whole of HomKvr/KVR.INI from the globals. The old file is replaced only when the
// new one is completely on disk; on failure it stays as it was, TxtMsg gets the reason and the
// result is false.
bool SavIniFile();

// The text SavIniFile writes (CR LF line ends; the file holds it in Windows-1252).
QString IniFileText();

}  // namespace kvr
