#pragma once
// Small helpers shared by the test programs.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvr::test {

// The repository's top directory and the build directory (set by ctest).
QString sourceDir();
QString binaryDir();

// Whole file as bytes; empty when missing.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Runs a program and returns its exit code; its standard output goes to *out when given.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               int timeoutMs = 60000);

// Debian's python3 with its modules (the python3 on PATH may be another one).
QString debianPython();

}  // namespace kvr::test
