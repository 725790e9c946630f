#include "common/PartFiles.h"

#include "common/WorkFolder.h"
#include "platform/win/Settings.h"

#include <QFileInfo>

namespace veq::common {

PartFiles::PartFiles(QString databasePath) : databasePath_(std::move(databasePath)) {}

PartFiles::~PartFiles() = default;

QString PartFiles::partOf(const QString& file) {
    auto work = makeWorkFolder(QFileInfo(file).absolutePath(), databasePath_);
    const QString path = work->filePath(QFileInfo(file).fileName());
    folders_.push_back(std::move(work));
    return path;
}

win::PartFile PartFiles::function() {
    return [this](const QString& file) { return partOf(file); };
}

win::IniWritten writeIniFile(const QString& path, const win::IniValues& values) {
    PartFiles parts(win::databasePath());
    return win::writeIniValues(path, values, parts.function());
}

win::IniWritten saveSettings(const win::IniValues& values) {
    PartFiles parts(win::databasePath());
    return win::Settings::setValues(values, parts.function());
}

} // namespace veq::common
