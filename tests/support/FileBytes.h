#pragma once

// A file's bytes read and written whole, for the tests that damage files or compare them.

#include <QByteArray>
#include <QFile>
#include <QString>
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

} // namespace veq::test
