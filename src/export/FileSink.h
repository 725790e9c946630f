#pragma once

#include "platform/win/FileFailure.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace veq::exporting {

// What went wrong at the destination, in the terms the user is told about.
enum class DestinationFailure {
    NotReady, // the folder is missing or its medium is not mounted
    Full,     // no space left (the disk's, or the user's quota)
    Refused,  // the system refused the writing: a permission, a mark, a read-only medium
    Other,    // any other input/output failure (a failing disk among them)
};

// A failure to create, write, read or delete a file of the export folder. The detail says in
// Portuguese what the system answered ("não há espaço livre na unidade da pasta X"), for a
// message that names the folder.
class DestinationError : public std::runtime_error {
public:
    DestinationError(DestinationFailure failure, const QString& path, const QString& detail)
        : std::runtime_error(detail.toStdString()), failure_(failure), path_(path),
          detail_(detail) {}
    // A call the system refused: what was done, on which file or folder, and its error number;
    // the words are the one teller's (win::causeOf()).
    explicit DestinationError(const win::FileFailure& failure);

    DestinationFailure failure() const { return failure_; }
    const QString& path() const { return path_; }
    const QString& detail() const { return detail_; }
    // The call the system refused, with its error number; the number is 0 when the system told
    // none.
    const win::FileFailure& systemFailure() const { return call_; }
    int error() const { return call_.error; }
    // The old run-time error number of the failure (71, 61, 70, or 75 for the rest).
    int errorNumber() const;

private:
    DestinationFailure failure_;
    QString path_;
    QString detail_;
    win::FileFailure call_;
};

// The failure an errno value stands for, as the one teller sorts the system's numbers.
DestinationFailure failureOfErrno(int error);

// A file opened for output; closed by close() or, at the latest, by its destructor.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(const QByteArray& bytes) = 0;
    // Closes the file; a failure that shows only now (a full disk) raises DestinationError.
    virtual void close() = 0;
};

// The file operations of the export folder, behind one seam so that tests can make the
// destination fail as a diskette would. Every failure raises DestinationError.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates or replaces a file for output.
    virtual std::unique_ptr<OutputFile> createForOutput(const QString& path) = 0;
    // True when the folder exists and is a folder.
    virtual bool folderExists(const QString& path) = 0;
    virtual QByteArray readAll(const QString& path) = 0;
    virtual void remove(const QString& path) = 0;
    // Gives a whole, closed file another name on its medium, replacing a file of that name the
    // one way files are replaced (win::replaceFile()): the new one takes the mode, owner, group,
    // ACL and extended attributes of the one it replaces, is written through to the medium and
    // renamed over it (over the file a link at `to` leads to: the link stays). Empty, or the
    // operator's words for what of that access the system refused.
    virtual QString rename(const QString& from, const QString& to) = 0;
    // Writes the folder's entries (a rename) through to the medium.
    virtual void flushFolder(const QString& folder) = 0;
};

// The real file system (POSIX calls, so that errno tells the failures apart).
FileSystem& realFileSystem();

// A file name in a folder: one "/" between them unless the folder already ends with one.
QString pathInFolder(const QString& folder, const QString& fileName);

} // namespace veq::exporting
