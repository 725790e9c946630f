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
// for a folder, "-> target" for a symbolic link (never followed), "<especial>" for a FIFO, a
// socket or a device.
inline QStringList contentsOf(const QString& folder) {
    QStringList contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry(path);
        QString what;
        if (entry.isSymLink())
            what = QStringLiteral("-> ") + entry.symLinkTarget();
        else if (entry.isDir())
            what = QStringLiteral("<pasta>");
        else if (!entry.isFile())
            what = QStringLiteral("<especial>"); // a FIFO would hang a read
        else
            what = QString::fromLatin1(
                QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex());
        contents << path + QLatin1Char(' ') + what;
    }
    contents.sort();
    return contents;
}

} // namespace veq::test
