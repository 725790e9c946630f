#include "common/StartClearing.h"

#include "common/WorkRecord.h"

#include <QDir>
#include <algorithm>
#include <vector>

namespace veq::common {

using namespace workrecord;

void clearUnfinishedWork(const QString& databasePath) {
    const Locked lock;
    const QString record = recordPathOf(databasePath);
    clearStaging(record);
    std::vector<Folder> folders;
    QString why;
    QByteArray bytes;
    switch (readRecord(record, folders, why, &bytes)) {
    case Reading::None:
        return;
    case Reading::Unreadable:
        setAside(record, why);
        return;
    case Reading::Read:
        break;
    }
    std::vector<Folder> kept;
    for (Folder& folder : folders) {
        const bool live =
            std::any_of(liveFolders().begin(), liveFolders().end(), [&](const WorkFolder* w) {
                return QDir::cleanPath(w->path()) == QDir::cleanPath(placeOf(record, folder));
            });
        if (live || settle(record, folder) == Settled::Kept)
            kept.push_back(folder);
    }
    // Only what is pending stays: the lines of what ended, or of what is settled, go.
    if (kept.empty() || recordLines(kept) != bytes)
        writeOnly(record, kept, why);
}

} // namespace veq::common
