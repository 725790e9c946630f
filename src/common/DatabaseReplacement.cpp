#include "common/DatabaseReplacement.h"

#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString userName(unsigned id) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(id);
}

QString groupName(unsigned id) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(id);
}

QString octal(unsigned mode) {
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Gives the open file what `wanted` names. Where the system refuses the owner, the group alone is
// given; a group the file could not be given never gets what the old group could do. The
// operator's words when the file did not end as wanted, empty otherwise (a medium that keeps no
// owners, where every file is alike, says nothing).
QString applyOwnership(int fd, const FileOwnership& wanted, const QString& databasePath) {
    const auto uid = wanted.owner < 0 ? uid_t(-1) : uid_t(wanted.owner);
    const auto gid = wanted.group < 0 ? gid_t(-1) : gid_t(wanted.group);
    struct stat built {};
    if (::fstat(fd, &built) != 0)
        return {};
    if ((uid != uid_t(-1) && built.st_uid != uid) || (gid != gid_t(-1) && built.st_gid != gid)) {
        if (::fchown(fd, uid, gid) != 0 && gid != gid_t(-1))
            ::fchown(fd, uid_t(-1), gid);
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return {};
    const bool groupKept = gid == gid_t(-1) || now.st_gid == gid;
    mode_t mode = wanted.mode & 07777;
    if (!groupKept)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    if ((now.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    ::fstat(fd, &now);
    const unsigned wantedOwner = uid == uid_t(-1) ? now.st_uid : uid;
    const unsigned wantedGroup = gid == gid_t(-1) ? now.st_gid : gid;
    if (now.st_uid == wantedOwner && now.st_gid == wantedGroup &&
        (now.st_mode & 07777) == (wanted.mode & 07777))
        return {};
    return QStringLiteral(
               "O banco de dados \"%1\" foi gravado no lugar do anterior, mas o sistema não "
               "permitiu que o novo arquivo ficasse com o dono, o grupo e as permissões que o "
               "anterior tinha (dono %2, grupo %3, permissões %4): ele ficou com dono %5, grupo "
               "%6, permissões %7. Quem usava o banco de dados como dono ou pelo grupo anterior "
               "pode não ter mais acesso a ele.\r\nPeça ao administrador do computador que "
               "devolva ao arquivo o dono, o grupo e as permissões anteriores (chown %2:%3 e "
               "chmod %4).")
        .arg(native(databasePath), userName(wantedOwner), groupName(wantedGroup),
             octal(wanted.mode), userName(now.st_uid), groupName(now.st_gid), octal(now.st_mode));
}

} // namespace

DatabaseReplacement::DatabaseReplacement(const QString& databasePath)
    : databasePath_(databaseFile(databasePath)),
      work_(makeWorkFolder(QFileInfo(databasePath_).absolutePath(), databasePath_)) {
    path_ = work_->filePath(QFileInfo(databasePath_).fileName());
}

DatabaseReplacement::DatabaseReplacement(const QString& databasePath, const QString& key)
    : DatabaseReplacement(databasePath) {
    db::Database::copyWithKey(win::templateDatabasePath(), QString(), path_, key);
}

DatabaseReplacement::~DatabaseReplacement() = default;

Swapped DatabaseReplacement::swap(const std::optional<FileOwnership>& whenMissing) {
    // A log still beside either file would be read into the wrong database after the rename.
    for (const QString& file : {path_, databasePath_}) {
        if (QFileInfo::exists(file + QStringLiteral("-wal")))
            throw win::RunTimeError(
                win::kPathFileAccessError,
                QStringLiteral("o banco de dados \"%1\" ainda está aberto").arg(native(file)));
    }
    std::optional<FileOwnership> wanted = whenMissing;
    struct stat replaced {};
    if (::stat(QFile::encodeName(databasePath_).constData(), &replaced) == 0)
        wanted =
            FileOwnership{unsigned(replaced.st_mode & 07777), replaced.st_uid, replaced.st_gid};

    Swapped result;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool flushed = fd >= 0;
    if (flushed) {
        if (wanted)
            result.ownership = applyOwnership(fd, *wanted, databasePath_);
        flushed = ::fsync(fd) == 0 || errno == EINVAL;
        ::close(fd);
    }
    if (!flushed)
        throw win::RunTimeError(win::kPathFileAccessError,
                                QStringLiteral("não foi possível gravar no disco o novo banco de "
                                               "dados \"%1\"")
                                    .arg(native(path_)));
    // The replaced file's index of its log, which no connection holds now (no log is there):
    // it belongs to the file that goes.
    QFile::remove(databasePath_ + QStringLiteral("-shm"));
    // One step: the name always stands for a whole database, the old or the new.
    if (std::rename(QFile::encodeName(path_).constData(),
                    QFile::encodeName(databasePath_).constData()) != 0)
        throw win::RunTimeError(win::kPathFileAccessError,
                                QStringLiteral("não foi possível dar ao novo banco de dados o nome "
                                               "\"%1\"")
                                    .arg(native(databasePath_)));
    work_.reset();
    result.folderError = flushFolder(QFileInfo(databasePath_).absolutePath());
    return result;
}

} // namespace veq::common
