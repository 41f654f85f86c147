#pragma once
// Sequential text files: Windows-1252 on disk, lines ended by CR LF when written, CR LF or LF
// when read.
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {

// The whole file as text (line ends kept as they are); nullopt when it cannot be read.
std::optional<QString> ReadTextFile(const QString& path);
// The file's lines without their line ends (CR LF or LF); nullopt when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);

// Writes the text exactly as given, replacing the file. The new content goes to a temporary
// file in the same directory first and replaces the old file only when it is completely on
// disk, so a full disk or a crash never leaves a half-written file. In a directory where no
// temporary file can be made, an existing file is written in place, whole or (when not all of
// it fits) not at all. *error gets a reason.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);
// Adds the text exactly as given to the end of the file (created when missing) in one write.
// A write that does not go through whole (full disk) is taken back, so the file keeps what it
// held and never ends in a part of the text. *error gets a reason.
bool AppendTextFile(const QString& path, const QString& text, QString* error = nullptr);
// Writes each line followed by CR LF (the way the run time's Print # writes a line).
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

}  // namespace kvr
