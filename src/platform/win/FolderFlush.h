#pragma once

#include "platform/win/FileFailure.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace veq::win {

// The one way the program writes an open file through to its medium (its bytes and what the
// system keeps about it: its size, its owner, its access): 0, or the system's error number. A
// flush the system interrupts is asked again; a file the system cannot flush (EINVAL: a file
// system that keeps nothing back) has nothing more to write: 0.
int flushFile(int fd);

// Writes all of `bytes` to the open file, however the system splits the writing: 0, or the
// system's error number.
int writeBytes(int fd, const QByteArray& bytes);

// Writes all of `bytes` into a new file `path` (never over a file or a link there) made with
// `mode` (less the process's umask), and closes it: 0, or the system's error number (a file made
// then stays, for the caller to remove).
int writeNewFile(const QString& path, const QByteArray& bytes, unsigned mode);

// Writes a folder's entries (a rename into it) through to the medium: 0, or the system's error
// number. A file system that cannot flush folders has nothing more to write: 0.
int flushFolder(const QString& folder);

// Makes the folder `path` and each folder above it that is missing, as `mkdir -p` does, each with
// `mode` (less the process's umask); folders already there stay as they are. No failure, or the
// folder whose making the system refused (FileAct::MakeFolder) with the system's error number: a
// folder above that the user may not enter is refused at that folder, a name on the way that is
// no folder with ENOTDIR.
FileFailure makeFolders(const QString& path, unsigned mode = 0777);

// Tests make folder flushes fail as a failing disk would: `fault` is asked before each flush of
// a folder and returns the error number to fail with (0: flush as usual). Empty: no fault.
void setFolderFlushFault(std::function<int(const QString& folder)> fault);

// The same, never failed by a test's fault: for the record of the program's work, whose flushes
// the faults do not stand for.
int flushFolderWithoutFault(const QString& folder);

} // namespace veq::win
