#pragma once

// The program's own small records beside the operator's database: the copies it took
// ("VEQ-VUREZ-copias.lst", DatabaseBackup) and its work under way ("trabalho-em-andamento.lst",
// WorkRecord), and the one an earlier version kept of its log ("VEQ-VUREZ-estado.lst", EarlierLog),
// read once. One format and one way of
// writing for all of them, so that a kill, a full disk or a file of somebody else's in their place
// is met the same way whichever record it hits:
//
// - a first line of the record's own tells it from any other file of its name: the program reads,
//   appends to and replaces only a file that begins with it, and never one through a link;
// - then whole lines ('\n'), their fields separated by one space, a name percent-encoded (field());
// - replaced only whole: written beside under its name and ".novo", put in its place by the one
//   replacement of files (win::replaceFile(): flushed first, its access kept), the folder flushed;
// - what a kill left of such a writing is removed only when it begins as the record does;
// - what is found in either place that is not the program's is named as it is, the file itself
//   (a link, never where it leads), with what the operator does about it (notOurs()).
//
// Each result of a write is a `Written` the compiler makes every caller look at: a record comes
// first and its act only once it is written ("record, then act").
//
//   const RecordFile record(path, kHeader);
//   const RecordFile::Lines lines = record.read();
//   if (const Written written = record.replace(text); !written.ok()) return written.error;
//   act();

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace veq::common {

// Tests break into the writing of the program's own files: `hook` is called before every call to
// the system that writes or removes one of them (a record, a work folder, its token), with the
// call's name ("open", "write", "fsync", "rename", "link", "unlink", "mkdir", ...); a test kills
// the process there, or raises. Empty: none.
void setFileCallHook(std::function<void(const char* call)> hook);
// Before each such call.
void fileCall(const char* call);

// Writes all of `bytes` to `fd`, and through to the medium when `flush`: false with errno.
bool writeAll(int fd, const QByteArray& bytes, bool flush = true);
// A regular file's bytes (`name` in the open folder `folder`, or AT_FDCWD), never through a link
// and never blocking on a special file, up to a little over `limit` (-1: all): false with errno
// (EINVAL: no regular file).
bool readRegular(int folder, const QByteArray& name, QByteArray& bytes, qint64 limit = -1);

// What a write of a record came to.
struct [[nodiscard]] Written {
    int error = 0; // 0, or the system's error number
    QString taken; // the record's place, or the name it is written under beside it, holds a file
                   // that is not the program's, named here (error EEXIST): nothing was written
    int unconfirmed = 0; // written, but the disk did not confirm its folder: the system's error
                         // number (a power cut may give the record back as it was)
    bool ok() const { return error == 0; }
};

class RecordFile {
public:
    // `header`: the record's first line, ending with '\n'.
    RecordFile(QString path, QByteArray header);

    const QString& path() const { return path_; }
    // The name a whole record is written under beside its place.
    QString stagingPath() const;

    enum class State {
        None,       // no file of its name
        Read,       // the program's record
        NotOurs,    // a link, a folder, a special file, or a file that does not begin as the
                    // record does (`empty` when it holds nothing)
        Unreadable, // the system refused it (`error`)
    };
    enum class Found { File, Link, Folder, Special };
    struct Lines {
        State state = State::None;
        std::vector<QList<QByteArray>> lines; // whole lines, split into fields
        bool cutShort = false;                // a last line without its end (a kill while
                                              // appending), not among `lines`
        QByteArray bytes;                     // as read, header included
        Found found = Found::File;            // NotOurs: what is in its place
        bool empty = false;                   // NotOurs: a file that holds nothing
        int error = 0;                        // Unreadable: the system's error number
        bool reading = false;                 // Unreadable: refused as it was opened or read
                                              // (else as it was looked at)
    };
    // Reads the record whole, up to `limit` bytes (a longer file is not the program's; -1: no
    // limit).
    Lines read(qint64 limit = 1 << 20) const;

    // Replaces the record there (or puts one where there is none) by the header and `lines`
    // (whole lines, each ending with '\n'). Never what is not the program's record: a link
    // (whatever it leads to), a folder, a special file or a file of other bytes stays, and is
    // named in `taken` (an empty file, as a power cut may leave one, is replaced).
    Written replace(const QByteArray& lines) const;
    // The same, only where there is none: EEXIST when there is one (not replaced).
    Written create(const QByteArray& lines) const;
    // Appends whole lines to a record the program can read on (a regular file that begins with
    // the header and ends with a whole line), through to the medium when `flush`: ENOENT when
    // there is none, EBADMSG when the file there is not one (to be read, set aside or replaced).
    Written append(const QByteArray& lines, bool flush = true) const;
    // Removes the record (none there is no fault).
    Written remove() const;
    // Removes what a kill left of a writing beside its place when it is the program's; false when
    // something else is there.
    bool clearStaging() const;

    // Why the record as read cannot be read as the program's: what is in its place (the file
    // itself named, a link never followed) or what the system refused, as words that follow "o
    // arquivo \"X\" não pode ser lido: "; empty for one that is there and read, or not there.
    QString whyUnread(const Lines& read) const;

    // What keeps the program from the file `place` (the record's place or the name it is written
    // under beside it, a file there not the program's), in the operator's words: what is there,
    // named as it is, and what to do about it: move that very file away, or, where it is another
    // user's in a folder shared so that each user may move only their own files (as /tmp is), ask
    // that user.
    struct NotOurs {
        QString what;
        QString remedy;
    };
    static NotOurs notOurs(const QString& place);

    // A name as a field, and back.
    static QByteArray field(const QString& name);
    static QString nameOf(const QByteArray& field);

private:
    int placeRefusal() const;
    Written writeStaged(const QByteArray& bytes, bool flush) const;
    QString path_;
    QByteArray header_;
};

} // namespace veq::common
