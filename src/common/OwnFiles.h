#pragma once

// What the program makes for its work in the operator's folders, and how it tells that from
// the operator's own files. A name proves nothing there (a data folder may be the operator's
// documents folder, an export folder a pen drive filled on another computer): every folder and
// file a run makes is recorded beside the operator's database before it is made. A folder is
// recorded by its place and a random token, which the program writes into the folder as soon as
// it is made; a file by the folder it is made in and its name, and, once written whole, by its
// size and digest, taken from its bytes as they are written. A start removes what a killed run
// left, item by item: in a folder that still holds its token, the files the record names (each only
// while it still holds what was written, where that was recorded), then the folder, only when
// nothing else is left in it. Whatever else is there (the operator's photos, a medium mounted
// inside) stays, and the folder with it; a folder made again under the same name holds no token and
// is never taken for the program's. Nothing is ever removed through a symbolic link. The record is
// replaced only whole (written beside it and put in place by win::replaceFile()) and appended to
// only by whole lines written through to the medium before the item is made, so that a kill at
// any instant leaves it whole or not there. A start, and every work's end, write it whole again
// with only the items still pending: it holds no more than what waits (a medium away) and the
// work under way.
//
//   common::WorkFolder work(folder, databasePath);    // made and recorded
//   if (!work.isValid()) ...work.failure()...
//   const QString part = work.filePath(name);         // recorded before it is made
//   common::FileDigest digest;
//   ...write it, digest.add(bytes) for each write...
//   work.fileWritten(part, digest);                   // what it holds, once whole
//   ...rename it out of the folder...
//   work.remove();                                    // or when it goes

#include "common/FileDigest.h"
#include "common/FolderFlush.h"
#include "common/StartClearing.h"
#include "common/WorkFolder.h"

#include <QString>
#include <functional>

namespace veq::common {

// The file a database's name stands for: a symbolic link in its place is followed to its file
// (through every link), so that whatever replaces the database replaces that file, beside it,
// and the link stays. A link to nothing gives the path it points to, unless
// `refuseLinkToNothing` is given and says so for that path: then win::RunTimeError names the
// link and where it points (a disk not mounted). A loop of links raises win::RunTimeError
// naming it as such.
QString databaseFile(const QString& databasePath,
                     const std::function<bool(const QString& target)>& refuseLinkToNothing = {});

} // namespace veq::common
