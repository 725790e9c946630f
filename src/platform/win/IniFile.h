#pragma once

// The INI files the program writes (the settings file, the record of the receipts): written
// whole, every value at once, by the one replacement of files.

#include "platform/win/FileReplacement.h"

#include <QString>
#include <utility>
#include <vector>

namespace veq::win {

// Values to write: each key ("SMTP_SERVER", or "group/key" for a key of a group) with its text.
using IniValues = std::vector<std::pair<QString, QString>>;

// What writing an INI file came to.
struct IniWritten {
    // Empty when every value was written; else why none was, in the operator's words (the
    // system's cause, and the file or folder it concerns), for a sentence that names the INI
    // file, which is then as it was.
    QString failure;
    // What the operator does about that failure, when the system refused the file or its folder:
    // the start of a sentence the caller ends ("... e grave de novo."); empty otherwise.
    QString remedy;
    // Once written, the operator's words for what the system refused of the file's access or a
    // folder the disk did not confirm; empty when there is none.
    QString notice;
    bool ok() const { return failure.isEmpty(); }
};

// Writes `values` into the INI file `path` all at once, with every other key it holds as QSettings
// reads them: the whole new file is written at the place `part` gives beside the file (through
// a link at `path`: replacedFile()), read back, and put in its place by the one replacement of
// files (replaceFile()), which keeps its mode, owner, group, ACL and attributes. Nothing is
// written when the file cannot be read, or holds a value the program cannot write back as it is
// read (one QSettings keeps as another type than text).
IniWritten writeIniValues(const QString& path, const IniValues& values, const PartFile& part);

} // namespace veq::win
