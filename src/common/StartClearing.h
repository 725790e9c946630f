#pragma once

#include <QString>

namespace veq::common {

// At the start, before any work: clears what the record beside that database's file names, item
// by item as told above, and writes the record again with only what is left. A folder whose
// place cannot be reached now (a medium not mounted, a mount point removed on unmount, another
// medium mounted in its place with a folder of its name) stays recorded and is cleared by the
// first start that reaches it again; one whose place is reachable and that is gone is settled,
// whatever device number its medium has now. A file of a run's whose bytes changed since they
// were written is left, and the operator told of it once. Items beside the database are
// recorded by their names, so a data folder renamed or moved carries its record. A record the
// program cannot read (not its own writing, damaged, unreadable) is set aside under a new name
// and the operator told, once; later runs are recorded anew.
void clearUnfinishedWork(const QString& databasePath);

} // namespace veq::common
