#pragma once

#include "platform/ui/HelpWindow.h"

#include <QDate>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

namespace veq::db {
class Database;
}

namespace veq::shell {

// The manual in the program folder, opened by F1 and by the manual label.
inline const QString kManualFileName = ui::kManualFileName;
// Title of both refusals of the start-up.
inline const QString kTituloImpossivel = QStringLiteral("ATENÇÃO! Impossível continuar...");
// The lock file in the operator's folder that keeps a second instance out.
inline const QString kLockFileName = QStringLiteral("veq.lock");

// A file name appended to a folder, with a separator only when the folder does not end in one.
QString joinFolder(const QString& folder, const QString& name);

// True when today's date in the short-date style of our regional settings (WIN.INI
// sShortDate) is ten characters long.
bool Verificar_FormatoData(const QDate& today = QDate::currentDate());
// The refusal when it is not: where this program reads its regional settings, and what to write.
QString datePatternRefusal();

// The screen's size in twips. The real screen unless a test installed its own provider.
using ScreenSizeProvider = std::function<QSizeF()>;
void setScreenSizeProvider(ScreenSizeProvider provider); // empty: the real screen again
QSizeF screenSizeTwips();
// True when the screen is both narrower than 800 and lower than 600 pixels (twips / 15).
bool telaInsuficiente(const QSizeF& twips);

// How the start-up found the operator's database.
enum class DatabaseStart {
    Opened,        // as it was
    Created,       // made from the program folder's template at the first start
    Upgraded,      // its statements carried over into a fresh copy of a newer template
    UpgradeFailed, // the template is newer but the upgrade failed: opened as it was
};

// The steps of the upgrade, in order. Before each, the observer is told; a test may fail there.
enum class UpgradeStep { Backup, FreshCopy, CarryOver, Swap };

// The same steps serve the change of a database keyed with the derived key into one keyed with
// the raw key: its dated copy, the re-keyed copy beside it, the rename over it.
struct UpgradeObserver {
    std::function<void(UpgradeStep)> beforeStep;
    // What is being done, and how many statements of how many are carried (total 0: unknown).
    std::function<void(const QString& what, int done, int total)> progress;
    // The database is missing but dated copies of it lie beside it: true to restore `newest`.
    // `mayNotServe`: empty for a copy the program took that holds the bytes it wrote, of a sound
    // database; else the words (ending in a line break) that say it does not (its bytes are not
    // those, or an earlier version took it of a database damaged already), what the restore then
    // makes of the database, and which copy may serve instead; followed by the words that name
    // the engine's files the database that went left beside its name, and where the restore sets
    // them aside. Without an answer nothing is restored.
    std::function<bool(const QString& newest, const QString& mayNotServe)> restoreCopy;
    // The database is missing, no copy lies beside it, and the key file shows that one was made
    // before (its folder may be on a disk not connected): true to make a new, empty one.
    // Without an answer nothing is made. Not asked when the first database was begun and never put
    // in place (FirstDatabaseMark.h): that one is made.
    std::function<bool(const QString& path)> createAnew;
};

struct OperatorDatabase {
    std::unique_ptr<db::Database> db;
    DatabaseStart how = DatabaseStart::Opened;
    QString backupPath; // Upgraded, UpgradeFailed: the dated copy of the old file, if made
    int statements = 0; // Upgraded: statements carried over
    QString failure;    // UpgradeFailed: why, for the operator
    QString restoredFrom; // the dated copy that took the missing database's place, if any
    bool rekeyed = false; // it was keyed the old way and now has the raw key
    // A file took the database's name (made, restored, re-keyed, upgraded) but the disk did not
    // confirm its folder: what the operator is told (what is done, what a power cut may undo,
    // what to do). Empty otherwise.
    QString notConfirmed;
    // What a program stopped in the middle of a save left beside the database, and what this
    // start did with it (common::CrashLeftover): what the operator is told, with the names the
    // file and what lay beside it are kept under. Empty otherwise.
    QString leftover;
    // A file took the database's name (restored, re-keyed, upgraded) but the system refused it
    // the owner, the group, the ACL or the extended attributes of the file it replaced: what the
    // operator is told. Empty otherwise.
    QString ownership;
};

// Opens the operator's database in the operator's folder. At the first start it is made from
// the program folder's template and keyed with a key of its own. A file keyed with the derived
// form of the key file's key is re-keyed with the raw key once, beside it, and renamed over it,
// after a dated copy. When the template carries a newer schema version, its statements are
// carried over into a fresh copy of the template, which replaces it by one rename only once
// complete and closed; the old file stays as a dated copy beside it. A failing upgrade leaves the
// file as it was (and the next start tries again). Whatever takes the database's name keeps the
// mode, owner, group, ACL and extended attributes of the file it replaces.
// When no database can be opened (no permission, a full disk, a wrong key, a damaged, empty or
// missing file, a link to nothing, a database a newer version of the program made: read without
// a byte written to it or its log, whatever the log holds, re-keyed or copied; a program folder
// without a readable template, checked before anything else), raises win::RunTimeError whose
// description is the message for the operator naming the cause (and the copy this start
// restored, if it did); the operator's file is not written then, and no new file is made in
// place of one that is gone: once the key file shows a database was made, a new one is made only
// on the operator's word (createAnew), unless the first database was begun and never put in place.
// A restore or a re-key that fails is told as such, with its cause and what stayed as it was.
OperatorDatabase openOperatorDatabase(const UpgradeObserver& observer = {});

// Makes the operator's data folder when it is missing and may be made: the default one, or one
// under the home. A DATA_DIR elsewhere that does not exist is refused (win::RunTimeError, the
// operator's words), and nothing is made.
void prepareDataFolder();

// Refuses a program folder without a readable template (win::RunTimeError, the operator's words
// naming the cause: the file missing, closed to the user, or not a database). Reads only: a start
// checks it before it makes anything, the data folder and the lock included.
void requireProgramTemplate();

} // namespace veq::shell
