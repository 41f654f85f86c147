/*
 * Turns stored paths, which may use backslashes and differ in letter case, into native paths and
 * works on the files they name. Separators are brought to "/" first and then to the platform's
 * form, so joining sees one spelling. Lookups try the exact name before they scan the directory,
 * and the drive mapping uses the same joining.
 */
#include "FileSys.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvr {

QString NativePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(p);
}

QString JoinPath(const QString& dir, const QString& name) {
    QString d = dir;
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString n = name;
    // Leading separators are dropped so that the name stays below dir: "data" with "\X.DAT" joins
    // as data/X.DAT. With an empty dir the result is therefore relative.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    if (d.isEmpty()) return QDir::toNativeSeparators(n);
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return QDir::toNativeSeparators(d + n);
}

QString FindFile(const QString& dir, const QString& name) {
    const QString exact = JoinPath(dir, name);
    if (QFileInfo::exists(exact)) return exact;
    QDir d(NativePath(dir));
    if (!d.exists()) return {};
    // Directories are listed too, so the match need not be a file. Entries are bare names: a name
    // with a subdirectory in it can only be found by the exact test above.
    const QStringList entries =
        d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return JoinPath(dir, e);
    return {};
}

QString FilePath(const QString& dir, const QString& name) {
    const QString found = FindFile(dir, name);
    return found.isEmpty() ? JoinPath(dir, name) : found;
}

bool MatchWildcard(const QString& name, const QString& pattern) {
    QString rx;
    // Other characters are escaped, so the dot in "*.DAT" matches only a dot.
    for (QChar c : pattern) {
        if (c == '*') rx += QLatin1String(".*");
        else if (c == '?') rx += QLatin1Char('.');
        else rx += QRegularExpression::escape(QString(c));
    }
    // Anchored at both ends, the pattern must cover the whole name: "A?" matches "ab" but not
    // "abc".
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return re.match(name).hasMatch();
}

QStringList ListFiles(const QString& dir, const QString& pattern) {
    QDir d(NativePath(dir));
    QStringList out;
    // Name order as the names read, whatever their case: lookups ignore it too.
    const QStringList entries =
        d.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& e : entries)
        if (MatchWildcard(e, pattern)) out << e;
    return out;
}

bool FileExists(const QString& path) {
    const QFileInfo fi(NativePath(path));
    return fi.exists() && fi.isFile();
}

bool DirExists(const QString& path) {
    const QFileInfo fi(NativePath(path));
    return fi.exists() && fi.isDir();
}

int64_t FileSize(const QString& path) {
    const QFileInfo fi(NativePath(path));
    return fi.exists() ? fi.size() : -1;
}

bool RemoveFile(const QString& path) { return QFile::remove(NativePath(path)); }

// Makes one level only: the parent must exist, and a directory that is already there gives false.
bool MakeDir(const QString& path) { return QDir().mkdir(NativePath(path)); }

QDateTime FileChangeTime(const QString& path) {
    const QFileInfo fi(NativePath(path));
    if (!fi.exists()) return {};
    return fi.lastModified();
}

DrivePath MapDrive(const QString& text, const QString& home) {
    DrivePath r;
    r.path = NativePath(text);
    // Only ASCII letters name a drive, since the letter becomes one byte of the variable's name.
    if (text.size() >= 2 && text[1] == QLatin1Char(':') && text[0].isLetter() &&
        text[0].unicode() < 128) {
        r.isDrive = true;
        r.letter = text[0].toUpper();
        QString rest = text.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QByteArray var = "KVR_DRIVE_" + QByteArray(1, char(r.letter.unicode()));
        QString root = qEnvironmentVariable(var.constData());
        if (root.isEmpty() && r.letter == QLatin1Char('A')) root = JoinPath(home, QStringLiteral("A"));
        if (root.isEmpty()) {
            r.available = false;
            r.path.clear();
        } else {
            // rest may still begin with a separator, which JoinPath strips: "a:\X.DAT" with home
            // "/h" and no setting gives root "/h/A" and path "/h/A/X.DAT".
            r.path = rest.isEmpty() ? NativePath(root) : JoinPath(root, rest);
        }
    }
    return r;
}

}  // namespace kvr
