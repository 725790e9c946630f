#include "platform/win/IniFile.h"

#include "platform/win/FolderFlush.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::win {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray hex(unsigned code, int digits) {
    return QByteArray::number(code, 16).rightJustified(digits, '0').toUpper();
}

// A key or a group's name as QSettings writes it: letters, digits, '_', '-' and '.' as they are,
// a '/' (a key inside a group) as '\', any other character by its code.
QByteArray escapedKey(const QString& key) {
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            out += '\\';
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                 u == u'_' || u == u'-' || u == u'.')
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + hex(u, 2);
        else
            out += "%U" + hex(u, 4);
    }
    return out;
}

// A text as QSettings writes it (UTF-8): its control characters, quotes and backslashes escaped,
// the whole quoted where it holds what would split it or ends in a space, a leading '@' doubled
// (QSettings reads "@..." as a value of another type).
QByteArray escapedText(QString text) {
    if (text.startsWith(u'@'))
        text.prepend(u'@');
    QByteArray out;
    QString plain;
    const auto flushPlain = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    bool quoted = false;
    // After a character given by its code, a hex digit would be read as part of that code.
    bool escapeHexDigit = false;
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        quoted = quoted || u == u';' || u == u',' || u == u'=';
        if (escapeHexDigit && isHexDigit(u)) {
            flushPlain();
            out += "\\x" + hex(u, 2);
            continue;
        }
        escapeHexDigit = false;
        const char* named = nullptr;
        switch (u) {
        case u'\a':
            named = "\\a";
            break;
        case u'\b':
            named = "\\b";
            break;
        case u'\f':
            named = "\\f";
            break;
        case u'\n':
            named = "\\n";
            break;
        case u'\r':
            named = "\\r";
            break;
        case u'\t':
            named = "\\t";
            break;
        case u'\v':
            named = "\\v";
            break;
        case u'"':
            named = "\\\"";
            break;
        case u'\\':
            named = "\\\\";
            break;
        default:
            break;
        }
        if (named) {
            flushPlain();
            out += named;
        } else if (u < 0x20) {
            flushPlain();
            out += "\\x" + hex(u, 2);
            escapeHexDigit = true;
        } else {
            plain += c;
        }
    }
    flushPlain();
    if (quoted || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

// A value as QSettings writes it; false for one it keeps as another type than text (or a list
// of texts), which the program does not write back.
bool escapedValue(const QVariant& value, QByteArray& out) {
    if (value.typeId() == QMetaType::QString) {
        out = escapedText(value.toString());
        return true;
    }
    // A list is read from text with a comma outside quotes: it has two items or more.
    if (value.typeId() != QMetaType::QStringList || value.toStringList().size() < 2)
        return false;
    QByteArrayList items;
    for (const QString& item : value.toStringList())
        items << escapedText(item);
    out = items.join(", ");
    return true;
}

// The whole file: the keys outside any group under [General], then each group's.
QByteArray iniBytes(const QMap<QString, QVariant>& keys, QString& notWritable) {
    QMap<QString, QByteArray> sections;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        QByteArray value;
        if (!escapedValue(it.value(), value)) {
            notWritable = it.key();
            return {};
        }
        sections[section] += escapedKey(it.key().mid(slash + 1)) + '=' + value + '\n';
    }
    QByteArray bytes;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!bytes.isEmpty())
            bytes += '\n';
        const QByteArray name = escapedKey(it.key());
        bytes += name.isEmpty()                                      ? QByteArray("[General]")
                 : name.compare("general", Qt::CaseInsensitive) == 0 ? QByteArray("[%General]")
                                                                     : '[' + name + ']';
        bytes += '\n' + it.value();
    }
    return bytes;
}

// Every key of an INI file with its value as QSettings reads it; false, with `why` in the
// operator's words, when it cannot be read.
bool readKeys(const QString& path, QMap<QString, QVariant>& keys, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat about {};
    if (::stat(name.constData(), &about) != 0) {
        if (errno == ENOENT)
            return true; // none yet
        why = systemErrorText(errno, FileAct::Open);
        return false;
    }
    if (S_ISDIR(about.st_mode)) {
        why = QStringLiteral("no lugar dele há uma pasta");
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = systemErrorText(errno, FileAct::Read);
        return false;
    }
    ::close(fd);
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        why = QStringLiteral("ele não está escrito como um arquivo de configurações (INI): "
                             "corrija-o ou tire-o da pasta");
        return false;
    }
    for (const QString& key : ini.allKeys())
        keys.insert(key, ini.value(key));
    return true;
}

// Whether the file at `path` reads back as `keys`.
bool readsAs(const QString& path, const QMap<QString, QVariant>& keys) {
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError || ini.allKeys().size() != keys.size())
        return false;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (ini.value(it.key()) != it.value())
            return false;
    return true;
}

} // namespace

IniWritten writeIniValues(const QString& path, const IniValues& values, const PartFile& part) {
    IniWritten written;
    int linkError = 0;
    const QString file = replacedFile(path, &linkError);
    if (linkError != 0) {
        written.failure = systemErrorText(linkError, FileAct::Write);
        written.remedy = remedyFor(linkError, FileAct::Write);
        return written;
    }
    QMap<QString, QVariant> keys;
    if (!readKeys(file, keys, written.failure))
        return written;
    for (const auto& [key, value] : values)
        keys.insert(key, value);
    QString notWritable;
    const QByteArray bytes = iniBytes(keys, notWritable);
    if (!notWritable.isEmpty()) {
        written.failure = QStringLiteral("o valor de \"%1\" nele não é um texto que o programa "
                                         "saiba gravar de volta; corrija essa linha no arquivo")
                              .arg(notWritable);
        return written;
    }
    // The configuration folder, made at the first start, may not be there yet; the folder of a
    // link's file is never made (it may be a disk not mounted).
    if (QFileInfo(path).absoluteFilePath() == file)
        if (const FileFailure failure = makeFolders(QFileInfo(file).absolutePath())) {
            written.failure = causeOf(failure);
            written.remedy = remedyOf(failure);
            return written;
        }
    QString partPath;
    try {
        partPath = part(file);
    } catch (const RunTimeError& e) {
        // The system's refusal of the folder the new file was to be written in, told by its
        // cause; the record's, in its own words.
        if (const FileFailure& failure = e.systemFailure()) {
            written.failure = causeOf(failure);
            written.remedy = remedyOf(failure);
        } else {
            written.failure = e.description();
        }
        return written;
    }
    int error = writeNewFile(partPath, bytes, 0666);
    if (error == 0 && !readsAs(partPath, keys))
        error = EIO; // never seen: the program's writing of a value went wrong
    Replaced replaced;
    if (error == 0) {
        replaced = replaceFile(partPath, file, QStringLiteral("arquivo"));
        error = replaced.error;
    }
    if (error != 0) {
        ::unlink(QFile::encodeName(partPath).constData());
        written.failure = refusedWrite(path, error);
        written.remedy = remedyFor(path, error, FileAct::Write);
        return written;
    }
    written.notice = replaced.access;
    if (const int folderError = flushFolder(QFileInfo(file).absolutePath()))
        written.notice +=
            (written.notice.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
            notConfirmedWords(QStringLiteral("O arquivo \"%1\" foi gravado").arg(native(file)),
                              QFileInfo(file).absolutePath(), folderError,
                              QStringLiteral("a alteração pode se perder."),
                              QStringLiteral("e grave de novo"));
    return written;
}

} // namespace veq::win
