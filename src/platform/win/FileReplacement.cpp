#include "platform/win/FileReplacement.h"

#include "platform/win/FolderFlush.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace veq::win {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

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

using Attribute = FileAttribute;
using Attributes = FileAttributes;

// The names in a list the system gives, each ended by a zero byte.
std::vector<QByteArray> namesIn(const QByteArray& list) {
    std::vector<QByteArray> names;
    for (const QByteArray& name : list.split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return names;
}

// A file's extended attributes, its ACL among them; none where the medium keeps none.
Attributes attributesOf(const QByteArray& path) {
    Attributes found;
    QByteArray list;
    // The list may grow between the two calls: asked again then.
    for (int tries = 0; tries < 4 && list.isEmpty(); ++tries) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return found;
        list.resize(size);
        const ssize_t listed = ::listxattr(path.constData(), list.data(), size_t(list.size()));
        if (listed < 0 && errno != ERANGE)
            return found;
        list.resize(std::max<ssize_t>(listed, 0));
    }
    for (const QByteArray& name : namesIn(list)) {
        QByteArray value;
        for (ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
             size >= 0;) {
            value.resize(size);
            const ssize_t read =
                ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
            if (read >= 0) {
                value.resize(read);
                found.push_back({name, value});
                break;
            }
            if (errno != ERANGE)
                break;
            size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        }
    }
    return found;
}

// The open file's value of the attribute `name`; none when it has none.
std::optional<QByteArray> attributeOf(int fd, const QByteArray& name) {
    for (ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0); size >= 0;) {
        QByteArray value(size, '\0');
        const ssize_t read = ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            return value.left(read);
        if (errno != ERANGE)
            break;
        size = ::fgetxattr(fd, name.constData(), nullptr, 0);
    }
    return std::nullopt;
}

// An ACL entry: its tag (0x01 the owner, 0x02 a user, 0x04 the group, 0x08 a group, 0x10 the
// mask, 0x20 others), its permission bits (rwx, 0 to 7) and the user's or group's id.
struct AclEntry {
    quint32 tag = 0;
    unsigned permissions = 0;
    quint32 id = 0;
};

// The entries of an ACL as the system keeps it: a version, then entries of a tag, permissions and
// an id, little-endian.
std::vector<AclEntry> aclEntries(const QByteArray& value) {
    const auto number = [&](int at, int bytes) {
        quint32 n = 0;
        for (int i = bytes - 1; i >= 0; --i)
            n = n << 8 | quint8(value.at(at + i));
        return n;
    };
    std::vector<AclEntry> entries;
    for (int at = 4; at + 8 <= value.size(); at += 8)
        entries.push_back({number(at, 2), number(at + 2, 2) & 7u, number(at + 4, 4)});
    return entries;
}

QString permissionsText(unsigned bits) {
    return QString(QLatin1Char(bits & 4 ? 'r' : '-')) + QLatin1Char(bits & 2 ? 'w' : '-') +
           QLatin1Char(bits & 1 ? 'x' : '-');
}

// An ACL as setfacl takes it ("user::rw-,user:ana:r--,group::r--,mask::r--,other::---").
QString aclText(const QByteArray& value) {
    QStringList entries;
    for (const AclEntry& entry : aclEntries(value)) {
        QString who;
        switch (entry.tag) {
        case 0x01:
            who = QStringLiteral("user:");
            break;
        case 0x02:
            who = QStringLiteral("user:") + userName(entry.id);
            break;
        case 0x04:
            who = QStringLiteral("group:");
            break;
        case 0x08:
            who = QStringLiteral("group:") + groupName(entry.id);
            break;
        case 0x10:
            who = QStringLiteral("mask:");
            break;
        default:
            who = QStringLiteral("other:");
            break;
        }
        entries << who + QLatin1Char(':') + permissionsText(entry.permissions);
    }
    return entries.join(QLatin1Char(','));
}

const QByteArray kAclAttribute = QByteArrayLiteral("system.posix_acl_access");

// What an ACL gives the file's own group: its group entry, within its mask (the permission bits
// rwx, 0 to 7). The mode's group bits of a file with an ACL are the mask, which may allow more.
unsigned groupClassOf(const QByteArray& acl) {
    unsigned group = 0;
    unsigned mask = 7;
    for (const AclEntry& entry : aclEntries(acl)) {
        if (entry.tag == 0x04)
            group = entry.permissions;
        else if (entry.tag == 0x10)
            mask = entry.permissions;
    }
    return group & mask;
}

// The extended attributes the system refused the new file.
struct Refused {
    std::vector<Attribute> given;  // those it would not give
    QStringList names;             // and those it would not take away
    std::optional<QByteArray> acl; // the ACL among them
};

// Gives the open file the extended attributes of the file it replaces, its ACL among them, and
// takes away those the replaced file did not have (an ACL the new file took from its folder).
Refused applyAttributes(int fd, const Attributes& wanted) {
    Refused refused;
    for (const Attribute& attribute : wanted) {
        if (attributeOf(fd, attribute.name) == attribute.value)
            continue;
        if (::fsetxattr(fd, attribute.name.constData(), attribute.value.constData(),
                        size_t(attribute.value.size()), 0) != 0) {
            refused.given.push_back(attribute);
            refused.names << QString::fromLocal8Bit(attribute.name);
            if (attribute.name == kAclAttribute)
                refused.acl = attribute.value;
        }
    }
    QByteArray list(65536, '\0');
    const ssize_t listed = ::flistxattr(fd, list.data(), size_t(list.size()));
    for (const QByteArray& name : namesIn(list.left(std::max<ssize_t>(listed, 0)))) {
        const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                      [&](const Attribute& a) { return a.name == name; });
        if (!kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            refused.names << QString::fromLocal8Bit(name);
    }
    return refused;
}

// The operator's words for the attributes the system refused, empty when none; `group` names the
// new file's group when it is the old one's, which kept of a refused ACL only what it gave it.
QString refusedWords(const Refused& refused, const QString& path, const QString& noun,
                     const QString& group) {
    if (refused.names.isEmpty())
        return {};
    QString acl;
    QStringList commands;
    for (const Attribute& attribute : refused.given) {
        if (attribute.name == kAclAttribute) {
            acl = aclText(attribute.value);
            commands << QStringLiteral("setfacl --set %1 \"%2\"").arg(acl, native(path));
        } else {
            commands << QStringLiteral("setfattr -n %1 -v 0x%2 \"%3\"")
                            .arg(QString::fromLocal8Bit(attribute.name),
                                 QString::fromLatin1(attribute.value.toHex()), native(path));
        }
    }
    QString text =
        QStringLiteral("O %1 \"%2\" foi gravado no lugar do anterior, mas o sistema "
                       "não permitiu que o novo arquivo ficasse com as permissões de acesso (ACL) "
                       "e os atributos estendidos que o anterior tinha (%3).")
            .arg(noun, native(path), refused.names.join(QStringLiteral(", ")));
    if (!acl.isEmpty())
        text += QStringLiteral(" As permissões de acesso do anterior eram %1: quem tinha acesso "
                               "ao %2 por elas pode não ter mais.")
                    .arg(acl, noun);
    if (!acl.isEmpty() && !group.isEmpty())
        text += QStringLiteral(" Sem elas, o grupo %1 ficou só com o que elas lhe davam (%2).")
                    .arg(group, permissionsText(groupClassOf(*refused.acl)));
    text += QStringLiteral("\r\nPeça ao administrador do computador que devolva ao arquivo o que "
                           "ele tinha");
    if (!commands.isEmpty())
        text += QStringLiteral(" (%1)").arg(commands.join(QStringLiteral("; ")));
    return text + QLatin1Char('.');
}

// Gives the open file what `wanted` names, and the extended attributes `attributes` (its ACL
// among them) once its owner and group are given. Where the system refuses the owner, the group
// alone is given; a group the file could not be given never gets what the old group could do,
// nor does the group get more than a refused ACL gave it (the mode's group bits are the ACL's
// mask, not what it gave the group).
// The operator's words when the file did not end as wanted, empty otherwise (a medium that keeps
// no owners, where every file is alike, says nothing).
QString applyOwnership(int fd, const FileOwnership& wanted, const Attributes& attributes,
                       const QString& path, const QString& noun) {
    const auto uid = wanted.owner < 0 ? uid_t(-1) : uid_t(wanted.owner);
    const auto gid = wanted.group < 0 ? gid_t(-1) : gid_t(wanted.group);
    struct stat built {};
    if (::fstat(fd, &built) != 0)
        return {};
    if ((uid != uid_t(-1) && built.st_uid != uid) || (gid != gid_t(-1) && built.st_gid != gid)) {
        if (::fchown(fd, uid, gid) != 0 && gid != gid_t(-1))
            ::fchown(fd, uid_t(-1), gid);
    }
    const Refused refused = applyAttributes(fd, attributes);
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return refusedWords(refused, path, noun, {});
    const bool groupKept = gid == gid_t(-1) || now.st_gid == gid;
    mode_t expected = wanted.mode & 07777;
    if (refused.acl)
        expected = (expected & ~mode_t(S_IRWXG)) | mode_t(groupClassOf(*refused.acl) << 3);
    mode_t mode = expected;
    if (!groupKept)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    if ((now.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    ::fstat(fd, &now);
    const QString attributesRefused =
        refusedWords(refused, path, noun, groupKept ? groupName(now.st_gid) : QString());
    const unsigned wantedOwner = uid == uid_t(-1) ? now.st_uid : uid;
    const unsigned wantedGroup = gid == gid_t(-1) ? now.st_gid : gid;
    if (now.st_uid == wantedOwner && now.st_gid == wantedGroup && (now.st_mode & 07777) == expected)
        return attributesRefused;
    const QString ownershipRefused =
        QStringLiteral(
            "O %8 \"%1\" foi gravado no lugar do anterior, mas o sistema não "
            "permitiu que o novo arquivo ficasse com o dono, o grupo e as permissões que o "
            "anterior tinha (dono %2, grupo %3, permissões %4): ele ficou com dono %5, grupo "
            "%6, permissões %7. Quem usava o %8 como dono ou pelo grupo anterior "
            "pode não ter mais acesso a ele.\r\nPeça ao administrador do computador que "
            "devolva ao arquivo o dono, o grupo e as permissões anteriores (chown %2:%3 e "
            "chmod %4).")
            .arg(native(path), userName(wantedOwner), groupName(wantedGroup), octal(wanted.mode),
                 userName(now.st_uid), groupName(now.st_gid), octal(now.st_mode), noun);
    return attributesRefused.isEmpty()
               ? ownershipRefused
               : ownershipRefused + QStringLiteral("\r\n\r\n") + attributesRefused;
}

// The attribute flags (chattr's) of the file or folder at `path`, never through a link; 0 when
// they cannot be read.
int attributeFlagsOf(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = 0;
    ::close(fd);
    return flags;
}

} // namespace

QString markAgainstWriting(const QString& path, bool folder) {
    const int flags = attributeFlagsOf(path);
    const char* words =
        flags & FS_IMMUTABLE_FL
            ? (folder
                   ? "está marcada como imutável (atributo i, de chattr +i): o sistema não deixa "
                     "criar, substituir nem apagar arquivos nela"
                   : "está marcado como imutável (atributo i, de chattr +i): o sistema não deixa "
                     "alterá-lo nem substituí-lo, nem mesmo ao administrador")
        : flags & FS_APPEND_FL
            ? (folder
                   ? "só aceita arquivos novos (atributo a, de chattr +a): o sistema não deixa "
                     "substituir arquivos nela"
                   : "só aceita acréscimos no fim (atributo a, de chattr +a): o sistema não deixa "
                     "substituí-lo")
            : nullptr;
    if (!words)
        return {};
    return QStringLiteral("%1. Peça ao administrador do computador que retire essa marca (chattr "
                          "-%2 \"%3\")")
        .arg(QString::fromUtf8(words), QString(QLatin1Char(flags & FS_IMMUTABLE_FL ? 'i' : 'a')),
             native(path));
}

QString refusedWrite(const QString& name, int error) {
    const QString file = replacedFile(name);
    const QString folder = QFileInfo(file).absolutePath();
    const bool linked = file != QFileInfo(name).absoluteFilePath();
    const QString link =
        linked ? QStringLiteral(
                     "o arquivo \"%1\" é um atalho (link simbólico) para o arquivo \"%2\", e ")
                     .arg(native(name), native(file))
               : QString();
    const QString theFile = linked ? QStringLiteral("esse arquivo")
                                   : QStringLiteral("o arquivo \"%1\"").arg(native(file));
    const QString theFolder =
        QStringLiteral("%1 \"%2\"")
            .arg(linked ? QStringLiteral("a pasta desse arquivo,") : QStringLiteral("a pasta"),
                 native(folder));
    const QString comma = linked ? QStringLiteral(",") : QString();
    switch (error) {
    case EPERM:
    case EACCES: {
        // The file, then its folder: marked immutable or append-only, which not even root
        // may change until the mark is lifted.
        if (const QString mark = markAgainstWriting(file, false); !mark.isEmpty())
            return link + theFile + QLatin1Char(' ') + mark;
        if (const QString mark = markAgainstWriting(folder, true); !mark.isEmpty())
            return link + theFolder + comma + QLatin1Char(' ') + mark;
        // A folder on the way the user may not enter: that one refuses, not the file's own
        // (which may not even be there yet).
        if (const QString closed = error == EACCES ? closedFolderAbove(file) : QString();
            !closed.isEmpty())
            return link + QStringLiteral("o seu usuário não tem permissão para entrar na pasta "
                                         "\"%1\", onde fica esse arquivo")
                              .arg(native(closed));
        if (error == EACCES)
            return link +
                   QStringLiteral("o seu usuário não tem permissão para gravar n%1").arg(theFolder);
        return link + QStringLiteral("o sistema não permitiu gravar n%1 (falta de permissão)")
                          .arg(theFolder);
    }
    case EROFS:
        return link + QStringLiteral("%1%2 está numa unidade protegida contra gravação (somente "
                                     "leitura)")
                          .arg(theFolder, comma);
    case ENOSPC:
        return link + QStringLiteral("não há espaço livre na unidade d%1").arg(theFolder);
    default:
        return link + QStringLiteral("%1 não pôde ser gravado: %2")
                          .arg(theFile, systemErrorText(error, FileAct::Write));
    }
}

QString replacedFile(const QString& name, int* error) {
    QString path = QFileInfo(name).absoluteFilePath();
    const QString given = path;
    if (error)
        *error = 0;
    QSet<QString> seen;
    // As the system follows links: at most 40 of them.
    for (int hop = 0; hop <= 40; ++hop) {
        if (seen.contains(path))
            break;
        seen.insert(path);
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n =
            ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        if (n < 0 && errno == ELOOP)
            break; // a loop in the folders on the way
        if (n <= 0)
            return path; // no link there: the file itself, or nothing yet
        if (n == ssize_t(target.size())) {
            if (error)
                *error = ENAMETOOLONG;
            return given;
        }
        const QString to = QFile::decodeName(target.left(n));
        const QFileInfo next(
            QDir::isAbsolutePath(to) ? to : QFileInfo(path).absolutePath() + QLatin1Char('/') + to);
        // Its folder as the system reaches it (a ".." after a link to a folder goes up from
        // where that link leads); as written when it is not there (a disk not mounted).
        const QString folder = next.dir().canonicalPath();
        path = folder.isEmpty() ? QDir::cleanPath(next.filePath())
                                : folder + QLatin1Char('/') + next.fileName();
    }
    if (error)
        *error = ELOOP;
    return given;
}

std::optional<FileAccess> accessOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat about {};
    if (::stat(name.constData(), &about) != 0)
        return std::nullopt;
    return FileAccess{{unsigned(about.st_mode & 07777), about.st_uid, about.st_gid},
                      attributesOf(name)};
}

QString giveAccess(int fd, const FileAccess& access, const QString& path, const QString& noun) {
    return applyOwnership(fd, access.ownership, access.attributes, path, noun);
}

QByteArray attributesText(const FileAttributes& attributes) {
    QByteArrayList fields;
    for (const FileAttribute& attribute : attributes)
        fields << attribute.name.toPercentEncoding() + '=' + attribute.value.toHex();
    return fields.isEmpty() ? QByteArray("-") : fields.join(',');
}

bool parseAttributesText(const QByteArray& text, FileAttributes& attributes) {
    attributes.clear();
    if (text == "-")
        return true;
    for (const QByteArray& field : text.split(',')) {
        const qsizetype equals = field.indexOf('=');
        if (equals <= 0)
            return false;
        const QByteArray hex = field.mid(equals + 1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        attributes.push_back(
            {QByteArray::fromPercentEncoding(field.left(equals)), QByteArray::fromHex(hex)});
    }
    return true;
}

Replaced replaceFile(const QString& staged, const QString& target, const QString& noun,
                     const std::optional<FileAccess>& whenMissing) {
    Replaced result;
    const QString file = replacedFile(target, &result.error);
    if (result.error != 0)
        return result;
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(file);
    std::optional<FileAccess> wanted = whenMissing;
    struct stat replaced {};
    if (::lstat(to.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        wanted = accessOf(file);
    const int fd = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    if (wanted)
        result.access = giveAccess(fd, *wanted, file, noun);
    const int flushError = flushFile(fd);
    ::close(fd);
    if (flushError != 0) {
        result.error = flushError;
        result.access.clear();
        return result;
    }
    // One step: the name always stands for a whole file, the old or the new.
    if (std::rename(from.constData(), to.constData()) != 0) {
        result.error = errno;
        result.access.clear();
        return result;
    }
    return result;
}

} // namespace veq::win
