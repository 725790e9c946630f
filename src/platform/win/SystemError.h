#pragma once

#include "platform/db/EngineError.h"

#include <QString>

namespace veq::win {

// What the program was doing with a file or a folder when the system or the database engine
// refused it. The words say that act with its own verb: a permission to read is not one to write.
enum class FileAct {
    Read,  // reading a file that is there
    Write, // making, writing, flushing, renaming or removing a file or folder
    Open,  // opening a file (or reaching it, through the folders above it)
    Lock,  // taking the lock that keeps a second start out
};

// What a system error number (errno) means for `act`, in the operator's Portuguese, as the cause
// within a sentence that has named the file or folder: never the system's own English text.
QString systemErrorText(int error, FileAct act);

// What the operator does about a file or folder the system refused with `error` during `act`,
// once words have named it and why: the start of a sentence the caller ends ("Libere espaço
// nessa unidade", "Verifique o disco (ou a unidade) dessa pasta", ...).
QString remedyFor(int error, FileAct act);

// What the database engine's refusal of the station database in `folder` means for `act`, as the
// cause within a sentence: the disk, the room, a permission, another program, damage or a key
// that no longer opens it, by the kind the engine gave; never the engine's English text or its
// bare number. A refusal of no kind of its own at an open is a file gone or not let open.
QString databaseRefusalText(const db::EngineError& error, FileAct act, const QString& folder);

// What the operator does about that refusal: the remedy, then `next` ("tente de novo", "exporte o
// VEQ novamente") and a full stop; without `next`, the start of a sentence the caller ends. For
// damage and a key that no longer opens the file, to open the program again, which tells what to
// do (`next` is then left out).
QString databaseRemedy(const db::EngineError& error, FileAct act, const QString& next = {});

// The first folder on the way to `path`, from the root down to the folder that holds it, that the
// user may not enter (EACCES or EPERM on passing through it); empty when every one lets the user
// in, or one is missing. A file or folder below such a folder is neither missing nor on a disk not
// connected: the user may not reach it, and the words name that folder. The walk takes the path's
// own names, one step each, so that it ends however little of the path the user may see; a link
// on the way (the last name too) is followed, as the system follows it: the folders walked are
// those of where it leads, not those that hold the link.
QString closedFolderAbove(const QString& path);

} // namespace veq::win
