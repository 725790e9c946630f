#pragma once

// The one way the program replaces a file the operator may own (the database, the submission
// file, a PDF, a receipt, the settings, the program's records): the new file is written whole
// beside it (on the same medium, by the caller, at the place replacedFile() gives), given the
// access the old one has, flushed to the medium and renamed over it in one step; the caller then
// flushes the folder (flushFolder()) and tells what the disk said. A failure before the rename
// leaves the old file byte for byte as it was.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace veq::win {

// The file a replacement of the file named `name` writes: `name` itself, or, where a symbolic
// link stands there, the file the link leads to, through every link of a chain (a relative one
// taken from its own folder), as the system follows them. The new file is built in that file's
// folder, on its medium, and renamed over it: the link stays as the operator made it, and its
// folder gets nothing. A link to nothing leads to the file it names, which the replacement then
// makes there, as writing through the link would (where that folder is missing, a disk not
// mounted, the replacement fails and says so). `error`, when given, receives 0, or ELOOP when
// the links lead back to themselves (no file can be written; the name is then given back).
QString replacedFile(const QString& name, int* error = nullptr);

// Where the new file that replaces `file` (as replacedFile() gives it) is written first: a new
// file's path in a folder of the caller's own beside `file`, on its medium, which the caller
// has recorded so that what a killed process left is cleared by the next start. It may raise
// RunTimeError in the operator's words.
using PartFile = std::function<QString(const QString& file)>;

// Who owns a file and who may use it: its permission bits, its owner and its group. -1 for the
// owner or the group: the one the file has.
struct FileOwnership {
    unsigned mode = 0600;
    long long owner = -1;
    long long group = -1;
};

// One extended attribute of a file: its name ("system.posix_acl_access" is the file's ACL) and
// value.
struct FileAttribute {
    QByteArray name;
    QByteArray value;
};
using FileAttributes = std::vector<FileAttribute>;

// All that says who may use a file: its ownership and every extended attribute the user can read
// (its ACL among them).
struct FileAccess {
    FileOwnership ownership;
    FileAttributes attributes;
};

// The access of the file at `path` (a link followed); none when there is no file there.
std::optional<FileAccess> accessOf(const QString& path);

// Gives the open file `access`: the owner and group (the group alone where the system refuses
// the owner; a group the file could not be given never gets what the old group could do), the
// extended attributes (taking away those `access` lacks, an ACL inherited from the folder), then
// the mode. Where the ACL is refused, the group gets what the ACL gave it, never what its mask
// allowed (the mode's group bits). Empty when the file ended as wanted (a medium that keeps no
// owners, where every file is alike, says nothing); else the operator's words: what the system
// refused and how to give it back. `noun` names the file in them ("arquivo", "banco de dados"),
// `path` is its name.
QString giveAccess(int fd, const FileAccess& access, const QString& path, const QString& noun);

// The attributes as one field of a text line (percent-encoded, no space), and back; false when
// `text` is not such a field.
QByteArray attributesText(const FileAttributes& attributes);
bool parseAttributesText(const QByteArray& text, FileAttributes& attributes);

// What a replacement did.
struct Replaced {
    // 0, or the system's error number when the new file could not be flushed or renamed: the old
    // file is then as it was, and the new one where it was written, for its maker to remove.
    int error = 0;
    // Empty, or the operator's words when the system refused the new file part of the old one's
    // access (giveAccess()).
    QString access;
};

// Replaces `target` by the whole, closed file `staged`, written on the same medium: gives it the
// access `target` has (or `whenMissing` when there is no `target`; else it keeps its own), writes
// it through to the medium and renames it over `target`. A link at `target` stays: the file it
// leads to is replaced (replacedFile(), beside which `staged` was written).
Replaced replaceFile(const QString& staged, const QString& target, const QString& noun,
                     const std::optional<FileAccess>& whenMissing = std::nullopt);

} // namespace veq::win
