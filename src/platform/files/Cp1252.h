#pragma once
// Windows-1252, the single-byte code page of every file the suite reads and writes.
#include <QByteArray>
#include <QString>

namespace kvr {

QString FromCp1252(const QByteArray& bytes);
// Characters without a 1252 code become '?'; *lossless tells whether that happened.
QByteArray ToCp1252(const QString& text, bool* lossless = nullptr);
// The 1252 code of one character, or -1 when it has none.
int Cp1252Code(QChar c);

}  // namespace kvr
