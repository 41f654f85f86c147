#pragma once
// The programs' home directory: the directory that holds the program's own file, found by a
// name pattern of the original platform ("KVR_??.EXE").
#include <QString>

namespace kvr {

// True when dir holds a file whose name matches the pattern ("*", "?", no regard to case); a
// pattern ending in ".EXE" also matches the name without that extension (kvr_ad for KVR_??.EXE).
bool DirHoldsProgram(const QString& dir, const QString& pattern);

// The directory of the running program's file.
QString ProgramDir();

// The first of: the current directory, the program's own directory, that holds a matching file;
// empty when neither does. The programs add their own further fallbacks.
QString FindHomeDir(const QString& pattern, const QString& programDir = ProgramDir());

}  // namespace kvr
