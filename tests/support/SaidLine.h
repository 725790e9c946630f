#pragma once

#include <QByteArray>
#include <QString>
#include <unistd.h>

// For the small processes the tests start and read: a line said on the standard output by plain
// writes, never a call of the library whose calls a test counts or fails, whatever it fails.
namespace veq::test {

inline void say(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(1, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
    }
}

// A box's words on one line of the output.
inline QString oneLine(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace veq::test
