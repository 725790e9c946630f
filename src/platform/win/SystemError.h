#pragma once

#include <QString>

namespace veq::win {

// What a system error number (errno) means, in the operator's Portuguese, for a message that
// names the file or folder: never the system's own English text.
QString systemErrorText(int error);

// What the operator does about a file or folder the system refused with `error`, once words have
// named it and why: the start of a sentence the caller ends ("Libere espaço nessa unidade",
// "Verifique o disco dessa pasta", ...).
QString remedyFor(int error);

// The first folder on the way to `path`, from the root down to the folder that holds it, that the
// user may not enter (EACCES or EPERM on passing through it); empty when every one lets the user
// in, or one is missing. A file or folder below such a folder is neither missing nor on a disk not
// connected: the user may not reach it, and the words name that folder. The walk takes the path's
// own names, one step each, so that it ends however little of the path the user may see; a link
// on the way (the last name too) is followed, as the system follows it: the folders walked are
// those of where it leads, not those that hold the link.
QString closedFolderAbove(const QString& path);

} // namespace veq::win
