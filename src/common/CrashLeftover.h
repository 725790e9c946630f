#pragma once

// What a program stopped in the middle of its work (a kill, a power cut) left beside the
// operator's database, and what the start does with it. Every save the program says is done is in
// the database file itself (the engine's rollback journal with full synchronous writes), so a
// crash leaves at most the save in flight outside it, and one small rule handles it:
//
// - the journal of a save cut short ("VEQ-VUREZ.MDB-journal") holds the pages that save was
//   overwriting, as they were. Where it holds none yet (the save had not begun to write the file),
//   nothing of it is needed: it is dropped. Otherwise it is read in (the save undone), but no
//   journal tells the file it was written on (a copy put in the database's place after the crash
//   takes the same name), so the file and the journal are first kept whole as a dated copy
//   ("VEQ-VUREZ-interrompido-<date>-<time>.MDB", with "-journal"), and the words say what happened
//   and how to go back;
// - the log an earlier version kept its saves in ("-wal"), left by a crash, is read in once by the
//   rules it was written under (EarlierLog): where its record ties it to the file, it is read in;
//   otherwise the file and the log are kept whole as a dated copy first, the same way;
// - whatever is read in or left out, the database the start opens passes the full integrity check
//   (tables against their indexes), or the start is refused with every file as it lay. The
//   reading in is done in a copy beside the database and put in its place by the one replacement
//   of the database (DatabaseReplacement), so a refusal, a failure or a kill leaves the file and
//   what lay beside it byte for byte;
// - a log another program has open now is its work, not a crash's: the start is refused until it
//   is closed.
//
//   CrashLeftover left(path);                       // looks only
//   const CrashLeftover::Settled settled = left.settle(keys, accept);  // before the start opens it

#include <QString>
#include <QStringList>
#include <functional>

namespace veq::db {
class Database;
}

namespace veq::common {

class CrashLeftover {
public:
    enum class Kind {
        None,    // nothing the file needs lies beside it: the file alone is the database
        Journal, // the journal of a save cut short
        Log,     // the log of an earlier version, holding saves
        LiveLog, // a log another program has open now
    };

    // What lies beside the database at `databasePath` (a link followed). Writes nothing; only
    // before any connection of this process holds the database.
    explicit CrashLeftover(const QString& databasePath);

    Kind kind() const { return kind_; }
    // The file beside the database that kind() is about; empty for None.
    const QString& leftover() const { return leftover_; }

    struct Settled {
        QString key;          // the key of the keys given that opens the database
        QString words;        // what the operator is told (what happened, how to go back); or empty
        QString notConfirmed; // the disk did not confirm the folder after the acts: the words
    };
    // Makes the file under the database's name the whole database, as above: each way of reading
    // it (with what lay beside read in, or without it) is tried with `keys` in turn and handed to
    // `accept`, which raises to refuse the start (a newer version's database, say: nothing is
    // changed then); the first that passes the full integrity check is put in place. Raises
    // win::RunTimeError in the operator's words when no way makes a sound database or a copy
    // cannot be made, and db::EngineError as the engine refused (no key opens it, a failing disk),
    // every file left as it lay.
    Settled settle(const QStringList& keys, const std::function<void(db::Database&)>& accept);

private:
    // The names the file and what lay beside it are kept under.
    struct DatedNames {
        QString file;
        QString leftover;
        QString index; // a log's index ("-shm")
    };
    static DatedNames datedNames(const QString& path, const QString& suffix);
    QString readInWords(const DatedNames& names) const;
    QString leftOutWords(const DatedNames& names, bool index) const;

    QString path_;
    Kind kind_ = Kind::None;
    QString leftover_;
    bool reachedFile_ = false; // a journal whose save had begun to write the file
    bool known_ = false;       // the leftover is the file's own (an earlier version's record)
    bool preferWithout_ = false;
    bool unreadable_ = false;
    int afterDamage_ = 0; // an earlier version's log: whole saves the engine will not read
};

} // namespace veq::common
