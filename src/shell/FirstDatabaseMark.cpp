#include "shell/FirstDatabaseMark.h"

#include "platform/win/FolderFlush.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::shell {

namespace {

const QByteArray kMarkText =
    "VEQ: o primeiro banco de dados desta pasta está sendo criado; o programa apaga este arquivo "
    "quando ele estiver no lugar. Não altere este arquivo.\n";

QByteArray markPath(const QString& databaseFile) {
    const QFileInfo database(databaseFile);
    return QFile::encodeName(
        database.dir().filePath(database.completeBaseName() + QStringLiteral("-em-criacao.lst")));
}

// The program's mark: a file (never a link) holding what it writes there, or the part of it a
// kill left.
bool isMark(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat about {};
    QByteArray text(kMarkText.size() + 1, '\0');
    ssize_t read = -1;
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode))
        read = ::read(fd, text.data(), size_t(text.size()));
    ::close(fd);
    return read >= 0 && kMarkText.startsWith(text.left(read));
}

} // namespace

int markFirstDatabase(const QString& databaseFile) {
    const QByteArray path = markPath(databaseFile);
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    int error = win::writeBytes(fd, kMarkText);
    if (error == 0)
        error = win::flushFile(fd);
    ::close(fd);
    if (error != 0) {
        ::unlink(path.constData());
        return error;
    }
    // Its name in the folder too, before the key is made: like the record of the work, it is not
    // what the faults given to the data folder's flushes stand for.
    win::flushFolderWithoutFault(QFileInfo(databaseFile).absolutePath());
    return 0;
}

bool firstDatabaseUnfinished(const QString& databaseFile) {
    return isMark(markPath(databaseFile));
}

void clearFirstDatabaseMark(const QString& databaseFile) {
    const QByteArray path = markPath(databaseFile);
    if (isMark(path))
        ::unlink(path.constData());
}

} // namespace veq::shell
