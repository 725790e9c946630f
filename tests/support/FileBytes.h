#pragma once

// A file's bytes read and written whole, for the tests that damage files or compare them.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::test {

// The database's files the process `pid` ("self": this one) has open that were removed from their
// folder (another program took its connections for gone and removed the log under it).
inline QStringList databaseFilesRemovedWhileOpen(const QString& pid = QStringLiteral("self")) {
    QStringList removed;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target.data(),
                                     size_t(target.size()));
        if (n > 0 && target.left(n).endsWith(" (deleted)") && target.contains("VEQ-VUREZ"))
            removed << QString::fromUtf8(target.left(n));
    }
    return removed;
}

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

// Changes `count` bytes in the middle of the file in place and puts its modification time back,
// as a failing medium does: the same file, of the same size and time, holding other bytes.
inline void changeKeepingSizeAndTime(const QString& path, int count = 16) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    QByteArray bytes = bytesOf(path);
    ASSERT_GT(bytes.size(), count);
    const qsizetype at = bytes.size() / 2;
    for (qsizetype i = at; i < at + count; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(bytes.mid(at, count)), count);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
}

// Makes the file again as a new one holding the same bytes with the same times, as a backup
// copied back (`cp -a`) or a folder moved to another disk does: the same bytes, another file.
inline void copyBackKeepingTimes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    // Made beside while the older file is still there, so that it is another file.
    const QString back = path + QStringLiteral(".volta");
    const QByteArray backName = QFile::encodeName(back);
    writeBytes(back, bytesOf(path));
    ASSERT_EQ(::chmod(backName.constData(), before.st_mode & 07777), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, backName.constData(), times, 0), 0);
    ASSERT_EQ(::rename(backName.constData(), name.constData()), 0);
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
