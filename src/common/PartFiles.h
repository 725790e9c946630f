#pragma once

// The new files of replacements (win::replaceFile()), each built in a work folder of the
// program's own beside the file it replaces (see OwnFiles.h), so that a process killed at any
// instant leaves nothing there that the next start does not clear.

#include "platform/win/FileReplacement.h"
#include "platform/win/IniFile.h"

#include <QString>
#include <memory>
#include <vector>

namespace veq::common {

class WorkFolder;

// Part files (win::PartFile): the part of a file in a new work folder beside that file, on its
// medium, made and recorded beside the database at `databasePath` when it is asked for. The
// folders go, with what is left in them, when this goes.
class PartFiles {
public:
    explicit PartFiles(QString databasePath);
    ~PartFiles();
    PartFiles(const PartFiles&) = delete;
    PartFiles& operator=(const PartFiles&) = delete;

    // The part of `file` (a file's path as win::replacedFile() gives it). Raises
    // win::RunTimeError in the operator's words when it cannot be made or recorded.
    QString partOf(const QString& file);
    // partOf() as a win::PartFile, to be used while this lives.
    win::PartFile function();

private:
    QString databasePath_;
    std::vector<std::unique_ptr<WorkFolder>> folders_;
};

// Writes `values` into the INI file `path` all at once (win::writeIniValues()), its new file
// built in a work folder of the program's own beside it, recorded beside the operator's database.
win::IniWritten writeIniFile(const QString& path, const win::IniValues& values);

// The same for the settings file (win::Settings::setValues()).
win::IniWritten saveSettings(const win::IniValues& values);

} // namespace veq::common
