#pragma once

// A file's bytes read and written whole, for the tests that damage files or compare them.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace veq::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every entry under a folder, one line each: its path and the SHA-256 of its bytes, "<pasta>"
// for a folder, "-> target" for a symbolic link (never followed).
inline QStringList contentsOf(const QString& folder) {
    QStringList contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry(path);
        contents << path + QLatin1Char(' ') +
                        (entry.isSymLink() ? QStringLiteral("-> ") + entry.symLinkTarget()
                         : entry.isDir()
                             ? QStringLiteral("<pasta>")
                             : QString::fromLatin1(QCryptographicHash::hash(
                                                       bytesOf(path), QCryptographicHash::Sha256)
                                                       .toHex()));
    }
    contents.sort();
    return contents;
}

} // namespace veq::test
