#include "shell/FirstDatabaseMark.h"

#include "common/RecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace veq::shell {

namespace {

// Kept as the program keeps its records beside the database (common::RecordFile): put in its
// place only whole, so that what is there is the mark or not the program's at all.
const QByteArray kMarkText =
    "VEQ: o primeiro banco de dados desta pasta está sendo criado; o programa apaga este arquivo "
    "quando ele estiver no lugar. Não altere este arquivo.\n";

common::RecordFile markOf(const QString& databaseFile) {
    const QFileInfo database(databaseFile);
    return common::RecordFile(
        database.dir().filePath(database.completeBaseName() + QStringLiteral("-em-criacao.lst")),
        kMarkText);
}

bool isMark(const common::RecordFile& mark) {
    return mark.read(kMarkText.size()).state == common::RecordFile::State::Read;
}

} // namespace

int markFirstDatabase(const QString& databaseFile) {
    const common::RecordFile mark = markOf(databaseFile);
    const common::Written written = mark.create({});
    // One there already is the mark, or a file of the operator's, never written over: the first
    // database is then made unmarked, as before the mark.
    if (written.ok() || written.error == EEXIST)
        return 0;
    return written.error;
}

bool firstDatabaseUnfinished(const QString& databaseFile) {
    return isMark(markOf(databaseFile));
}

void clearFirstDatabaseMark(const QString& databaseFile) {
    const common::RecordFile mark = markOf(databaseFile);
    if (isMark(mark))
        (void)mark.remove();
}

} // namespace veq::shell
