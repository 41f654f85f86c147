#include "TextFile.h"

#include "Cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace kvr {

std::optional<QString> ReadTextFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return FromCp1252(bytes);
}

std::optional<QStringList> ReadTextLines(const QString& path) {
    auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    QStringList lines = text->split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error) {
    QSaveFile f(path);
    // Unbuffered, so that a short write (full disk) shows in write()'s count: through the
    // buffer Qt loses it and would commit a truncated file as a success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = ToCp1252(text);
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool AppendTextFile(const QString& path, const QString& text, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error) *error = f.errorString();
        return false;
    }
    const qint64 before = f.size();
    const QByteArray bytes = ToCp1252(text);
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        f.resize(before);
        return false;
    }
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return WriteTextFile(path, text, error);
}

}  // namespace kvr
