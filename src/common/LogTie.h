#pragma once

// What ties the log beside the operator's database ("-wal") to the file it was written on. The
// engine reads a log into whatever file bears its name, and a log's pages fit any file of the same
// history: no look at the result tells whose it is. So the tie names both ends, beside the database
// ("VEQ-VUREZ-estado.lst" for "VEQ-VUREZ.MDB"): the log by the identity the engine writes into the
// header of each new log (its salt, random for a fresh log, changed at each restart), recorded
// before that header is written (db::FileWrites::logBegins: a log the record cannot name is not
// begun, and its save is refused); and the file by the digest of its bytes as the log was begun
// on it and as each checkpoint of that log left it. A checkpoint under way is marked with the log's
// salt, its frames then and the digest of the pages that checkpoint cannot touch: a kill inside it
// leaves a file that still needs its log, and only that file matches the mark. No copy of the
// database, of the record or of the whole data folder, taken open or closed, can make another
// file's log match: a log begun after the copy carries a salt it does not name, and a file other
// than the one a log was begun on carries other bytes. What the tie cannot settle (no record, a
// salt not recorded, a file changed by something else) is never read in: the log and its index are
// set aside whole, the salt and bytes of that log and the file beside it recorded, so that the
// operator who gives them back their names is understood to mean it, and the start then keeps a
// dated copy of the file as it lay and reads the log in. The record is small and replaced only
// whole; the start's acts on a log are recorded there before they are done (not recorded, not
// done) and stay until the operator is told of them.
//
//   const common::LogAtStart log = common::logAtStart(path, isSound); // before anything opens it
//   [[nodiscard]] common::recordFileAsItLies(path);                    // the start accepted it
//   common::watchCheckpoints(path);                                    // checkpoints and new logs

#include "common/DatabaseReplacement.h"

#include <QString>
#include <functional>
#include <optional>

namespace veq::common {

enum class LogOwner {
    File,       // begun on the file as it lies (or on it before a checkpoint of its own): read in
    Another,    // the record names the log, begun on another file, and the file is sound
    Unknown,    // the tie does not settle it: set aside whole, the way to read it in told
    Returned,   // a log set aside as Unknown, given back its name beside that same file: read in,
                // after a dated copy of the file as it lies
    Unreadable, // the file could not be read (a failing disk): the read that follows tells it
};

// Whose the log beside the database at `databasePath` is, as the record tells. Reads the file
// and the log whole; writes nothing. `sound` is asked only where the record names the log and the
// file is not one it was begun on: whether the file alone passes the engine's check.
LogOwner ownerOfLog(const QString& databasePath, const std::function<bool()>& sound);

// The start's one answer about the log beside the database: whose it is, asked before anything
// opens the file (a log without saved changes is the file's: nothing of it is read), and what the
// start does with it once it accepted the file. Startup asks it; the acts themselves are recorded
// first (setAsideRecorded() and the others below).
class LogAtStart {
public:
    enum class Act {
        None,            // read in as it is (or nothing to read)
        SetAside,        // another file's, or one the record cannot tell: set aside whole
        KeepFileFirst,   // given back: a dated copy of the file first, then read in
        KeepDamagedCopy, // the engine would not read it whole: a copy of it kept first
    };
    // `sound`: whether the file alone passes the engine's check, asked only where the record names
    // the log and the file is not one it was begun on.
    LogAtStart(const QString& databasePath, std::function<bool()> sound);
    LogOwner owner() const { return owner_; }
    // Whether the start reads the log with the file (from a copy, until it accepts the file).
    bool readsLog() const;
    // What the start does with the log, once it accepted the file (a file the disk would not read
    // before is asked about again).
    Act accepted();
    // The saves of the log, for the words of a damaged one.
    int read() const { return read_; }
    int afterDamage() const { return afterDamage_; }

private:
    QString databasePath_;
    std::function<bool()> sound_;
    LogOwner owner_ = LogOwner::File;
    bool live_ = false; // a connection of this process has the log open
    int read_ = 0;
    int afterDamage_ = 0;
};

// The record's own file beside the database at `databasePath`.
QString logTieRecordPath(const QString& databasePath);

// Records the file as it lies now as the one the log beside it (or the next one) goes with: at the
// start, once it accepted the file and set aside a log that is not its own, and after every
// replacement. The file is read only when it is not the one recorded (its size, place and time of
// last write): 0, or the system's error number.
[[nodiscard]] int recordFileAsItLies(const QString& databasePath);
// The same at the start, once it accepted the log beside the file (`logAccepted`): that log is
// tied to the file as it lies too, so that a kill before its first checkpoint still reads it in.
[[nodiscard]] int recordFileAsItLies(const QString& databasePath, bool logAccepted);

// A replacement of the database by `newFile` is about to rename it into place: the record names
// the new file beside the one there, so that a kill on either side of the rename leaves a file the
// record knows. 0, or the system's error number.
[[nodiscard]] int recordReplacement(const QString& databasePath, const QString& newFile);

// From now on, the connections that write the database at `databasePath` tell the record every
// checkpoint (db::FileWrites); empty: none.
void watchCheckpoints(const QString& databasePath);

// The start's acts on a log, recorded before they are done.

// What an act on a log that failed failed at: the record (written first: nothing was done) or the
// file itself; `error` 0 when done.
struct LogActResult {
    int error = 0;
    bool record = false;  // the record could not be written: nothing was done
    bool reading = false; // the log could not be read
};

// Sets the log beside the database and its index aside as common::setAside() does (the index
// first, then the folder flushed), recorded first: `known`, the log of another file (the record
// named it); otherwise one the tie did not settle, whose salt and bytes, and the file beside it,
// are recorded, so that given back its name beside that file it is read in.
[[nodiscard]] LogActResult setAsideRecorded(const EngineFilesLeft& left, bool known);

// A log set aside and given back its name (LogOwner::Returned): a dated copy of the file as it
// lies kept beside it first, recorded first; its name through `copy`.
[[nodiscard]] LogActResult keepFileBeforeReturnedLog(const QString& databasePath, QString* copy);

// Keeps a copy of the damaged log (the first of `left`) under its dated name, written first under
// a name that says it is not whole and renamed once flushed (its folder is the caller's to flush);
// `read` and `afterDamage`, the saves the engine reads and those only the copy holds, are kept for
// the words. A copy of the same bytes beside the database already (a start killed after it kept
// one, before the engine read the log) serves: no second one.
[[nodiscard]] LogActResult keepCopyRecorded(const EngineFilesLeft& left, int read, int afterDamage);

// Finishes what a start killed while it acted on a log left: a staged copy removed, a file still as
// it was moved or copied under the name recorded. Before anything else the start does to a log.
void finishLogActs(const QString& databasePath);

// The words that name every file the start's acts on a log (this start's, or a killed one's, not
// told yet) left beside the database; empty when there is none.
QString logActsLeft(const QString& databasePath);

// The operator was told of them: the record lets them go (0, or the system's error number: not let
// go, they are told again at the next start).
[[nodiscard]] int logActsTold(const QString& databasePath);

} // namespace veq::common
