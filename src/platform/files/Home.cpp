/*
 * Finds the directory that holds the program by matching the file names in the current directory,
 * then those in the program's own, against a wildcard pattern. Hidden files count, directories do
 * not.
 */
#include "Home.h"

#include "FileSys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvr {

bool DirHoldsProgram(const QString& dir, const QString& pattern) {
    QString bare;
    // For other patterns bare stays empty, which turns off the second test in the loop.
    if (pattern.endsWith(QLatin1String(".EXE"), Qt::CaseInsensitive))
        bare = pattern.left(pattern.size() - 4);
    const QDir d(NativePath(dir));
    if (!d.exists()) return false;
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : names) {
        if (MatchWildcard(n, pattern)) return true;
        if (!bare.isEmpty() && MatchWildcard(n, bare)) return true;
    }
    return false;
}

QString ProgramDir() {
    // applicationDirPath needs the application object; before that exists, the current directory
    // stands in.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString FindHomeDir(const QString& pattern, const QString& programDir) {
    const QString cwd = QDir::currentPath();
    if (DirHoldsProgram(cwd, pattern)) return cwd;
    if (!programDir.isEmpty() && DirHoldsProgram(programDir, pattern))
        return QDir(programDir).absolutePath();
    return {};
}

}  // namespace kvr
