/*
 * Gives the tests their directories, whole-file access and child processes. Failures come back as
 * plain values, an empty array or a negative code; a file that cannot be opened for writing is
 * skipped silently.
 */
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kvr::test {

// ctest passes only the first variable of a test's environment list, so the directories are
// also compiled in.
QString sourceDir() {
    // A variable that is set but empty counts as missing.
    const QString s = qEnvironmentVariable("KVR_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(KVR_DEFAULT_SOURCE_DIR) : s;
}

QString binaryDir() {
    const QString s = qEnvironmentVariable("KVR_BINARY_DIR");
    return s.isEmpty() ? QStringLiteral(KVR_DEFAULT_BINARY_DIR) : s;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Returns -1 when the program does not start, -2 when it runs too long and is killed, -3 when it
// crashes. The timeout applies to starting and finishing separately, and *out is filled only once
// the program has ended by itself.
int runProgram(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) return -1;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -2;
    }
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

QString debianPython() {
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                              : QStringLiteral("python3");
}

}  // namespace kvr::test
