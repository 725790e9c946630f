#pragma once

#include <QString>
#include <functional>

namespace veq::db {

// The bytes of a file of a database read through the engine's own file layer. Closing any
// descriptor of a file drops every lock this process holds on it, the engine's included; another
// process would then take a connection of ours for gone, fold our log into the file and remove it
// under us. The engine's layer shares what it knows of a file among all it opens and keeps a
// descriptor open while a connection holds a lock, so a read through it leaves the locks as they
// were. Every read of a database file (or of its log) that may happen while a connection is open
// comes here; a look at what a file is (its size, its times) asks stat(), never open(). The log's
// index (the "-shm" file) is locked by the engine on its own descriptor: it is never read while a
// connection is open.
//
// Hands every byte of the regular file at `path` (a link followed) to `take`, in order, a chunk at
// a time; `take` returns 0 to go on, or an error number that ends the read and is returned. 0, or
// the system's error number: `reading` (when given) tells whether it is the file's own (it cannot
// be opened or read, or it is no regular file) rather than `take`'s.
int readThroughEngine(const QString& path, const std::function<int(const char*, qsizetype)>& take,
                      bool* reading = nullptr);

// Every entry for files (inode) on the disk of the folder `folder` is taken while bytes are left
// there: a file made there is refused as if the disk were full. Disks that keep no count of them
// (a count of 0) never run out. The one answer the engine's refusals and the words of a refusal
// ask.
bool fileEntriesTaken(const QString& folder);

} // namespace veq::db
