#pragma once

// The ways an operator restricts or shares a file (0600, an ACL, an extended attribute, another
// group with 0640), given with the system's own tools, and what a file has of them: for the tests
// that check a file the program replaces keeps them.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <grp.h>
#include <ostream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace veq::test {

// What a file has that says who may use it.
struct SeenAccess {
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    QByteArray acl;  // system.posix_acl_access, raw
    QByteArray mark; // user.x
    bool operator==(const SeenAccess&) const = default;
};

inline void PrintTo(const SeenAccess& a, std::ostream* os) {
    *os << std::oct << a.mode << std::dec << ' ' << a.owner << ':' << a.group
        << " acl=" << a.acl.toHex().toStdString() << " user.x=" << a.mark.toStdString();
}

inline QByteArray xattrOf(const QString& path, const char* name) {
    QByteArray value(4096, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

inline SeenAccess accessSeen(const QString& path) {
    struct stat about {};
    if (::stat(QFile::encodeName(path).constData(), &about) != 0)
        return {};
    return {unsigned(about.st_mode & 07777), about.st_uid, about.st_gid,
            xattrOf(path, "system.posix_acl_access"), xattrOf(path, "user.x")};
}

// One way to give a file access: empty when given, else why it cannot be given here (a skip).
struct AccessCase {
    const char* what;
    QString (*give)(const QString& path);
};

// A group the test's user belongs to besides its own: "users", which root may give any file.
inline gid_t otherGroupOfTheUser() {
    const group* users = ::getgrnam("users");
    if (!users || users->gr_gid == ::getgid())
        return gid_t(-1);
    if (::geteuid() == 0)
        return users->gr_gid;
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    ::getgroups(int(groups.size()), groups.data());
    for (gid_t g : groups)
        if (g == users->gr_gid)
            return g;
    return gid_t(-1);
}

inline const std::vector<AccessCase>& operatorAccessCases() {
    static const std::vector<AccessCase> cases = {
        {"mode 0600",
         [](const QString& path) {
             return ::chmod(QFile::encodeName(path).constData(), 0600) == 0
                        ? QString()
                        : QStringLiteral("chmod failed");
         }},
        {"an ACL u:nobody:r",
         [](const QString& path) {
             const QString setfacl = QStandardPaths::findExecutable(QStringLiteral("setfacl"));
             if (setfacl.isEmpty())
                 return QStringLiteral("setfacl (package acl) is not installed");
             if (QProcess::execute(
                     setfacl, {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), path}) != 0 ||
                 xattrOf(path, "system.posix_acl_access").isEmpty())
                 return QStringLiteral("the file system keeps no ACL here");
             return QString();
         }},
        {"an attribute user.x",
         [](const QString& path) {
             const QString setfattr = QStandardPaths::findExecutable(QStringLiteral("setfattr"));
             if (setfattr.isEmpty())
                 return QStringLiteral("setfattr (package attr) is not installed");
             if (QProcess::execute(setfattr, {QStringLiteral("-n"), QStringLiteral("user.x"),
                                              QStringLiteral("-v"), QStringLiteral("do operador"),
                                              path}) != 0)
                 return QStringLiteral("the file system keeps no user attributes here");
             return QString();
         }},
        {"group users with 0640",
         [](const QString& path) {
             const gid_t users = otherGroupOfTheUser();
             if (users == gid_t(-1))
                 return QStringLiteral("no group \"users\" the test's user belongs to");
             if (::chown(QFile::encodeName(path).constData(), uid_t(-1), users) != 0 ||
                 ::chmod(QFile::encodeName(path).constData(), 0640) != 0)
                 return QStringLiteral("the file cannot be given the group users");
             return QString();
         }},
    };
    return cases;
}

} // namespace veq::test
