#pragma once
// Paths and directories as the suite's programs use them: native paths, names found without
// regard to case, wildcard listings in name order, and the drive-letter mapping.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kvr {

// Directory and name joined with the native separator; "\" in either part counts as one too.
QString JoinPath(const QString& dir, const QString& name);
// A stored path with "\" read as a separator, in the machine's native form.
QString NativePath(const QString& path);

// The entry of dir whose name equals name without regard to case (the exact spelling wins when
// several match); empty when none. Returns the full path.
QString FindFile(const QString& dir, const QString& name);
// The path to use for name in dir: the existing entry found without regard to case, else
// dir joined with name as spelled (for a new file).
QString FilePath(const QString& dir, const QString& name);

// True when name matches the pattern with "*" (any run) and "?" (any one character), without
// regard to case.
bool MatchWildcard(const QString& name, const QString& pattern);
// Names (not paths) of the files of dir that match the pattern, in name order.
QStringList ListFiles(const QString& dir, const QString& pattern);

bool FileExists(const QString& path);
bool DirExists(const QString& path);
int64_t FileSize(const QString& path);  // -1 when missing
bool RemoveFile(const QString& path);
bool MakeDir(const QString& path);
// The local date and time of the file's last change; invalid when the file is missing.
QDateTime FileChangeTime(const QString& path);

// A value that begins with a letter and ":" is a drive path.
struct DrivePath {
    bool isDrive = false;   // the text names a drive letter
    QChar letter;           // upper-case drive letter when isDrive
    bool available = true;  // a drive path whose letter maps to a directory
    QString path;           // native path (mapped when a drive path is available)
};
// Drive letters map to the directory in KVR_DRIVE_<letter> when set; A: defaults to
// <home>/A. Any other letter without a setting is an unavailable drive.
DrivePath MapDrive(const QString& text, const QString& home);

}  // namespace kvr
