#include "export/ui/Receipt.h"

#include "common/PartFiles.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"
#include "print/Receipt.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace veq::exporting::ui {

namespace {

// The printing's receipt over the template of the program folder: on the printer, or into a
// PDF file when the machine has none.
class ReceiptReport : public ReceiptPrinter {
public:
    ReceiptOutput print(db::Database& db, const ReceiptRun& run) override {
        const print::ReceiptResult printed = print::printReceipt(
            db, run.key, run.datahora, run.tiporel.value_or(QString()));
        return {printed.pdfPath, printed.outcome};
    }
};

// Kept beside the settings file, in the operator's own folder.
QString keptReceiptsPath() {
    return QFileInfo(win::Settings::iniPath()).dir().filePath(QStringLiteral("protocolos.ini"));
}

QString groupOf(const StatementKey& key) {
    return QStringLiteral("VEQ_%1_%2").arg(key.NMUNCP).arg(key.NSEQNC);
}

// What identifies the statement beyond its code; empty when it is no longer there.
QString identityOf(db::Database& db, const StatementKey& key) {
    const db::Recordset rs =
        db.query(QStringLiteral("SELECT CCGC, CCPF, DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND "
                                "NSEQNC = ?"),
                 {key.NMUNCP, key.NSEQNC});
    if (rs.isEmpty())
        return {};
    return rs.at(0, QStringLiteral("CCGC")).toString() + u'|' +
           rs.at(0, QStringLiteral("CCPF")).toString() + u'|' +
           rs.at(0, QStringLiteral("DRAZAOSOCIL")).toString();
}

} // namespace

ReceiptPrinter& receiptReport() {
    static ReceiptReport instance;
    return instance;
}

QString keepReceipt(db::Database& db, const ReceiptRun& run) {
    const QString group = groupOf(run.key) + QLatin1Char('/');
    const win::IniWritten written = common::writeIniFile(
        keptReceiptsPath(), {{group + QStringLiteral("statement"), identityOf(db, run.key)},
                             {group + QStringLiteral("datahora"), run.datahora},
                             {group + QStringLiteral("resending"),
                              run.tiporel ? QStringLiteral("true") : QStringLiteral("false")},
                             {group + QStringLiteral("tiporel"), run.tiporel.value_or(QString())}});
    if (written.ok())
        return written.notice;
    return QStringLiteral("Não foi possível anotar a data e a hora do envio no arquivo %1: %2.\r\n"
                          "O protocolo de envio é impresso agora, mas não poderá ser impresso de "
                          "novo pela lista de declarações.")
        .arg(QDir::toNativeSeparators(keptReceiptsPath()), written.failure);
}

std::optional<ReceiptRun> keptReceipt(db::Database& db, const StatementKey& key) {
    QSettings kept(keptReceiptsPath(), QSettings::IniFormat);
    kept.beginGroup(groupOf(key));
    const QString datahora = kept.value(QStringLiteral("datahora")).toString();
    if (datahora.isEmpty() ||
        kept.value(QStringLiteral("statement")).toString() != identityOf(db, key))
        return std::nullopt;
    ReceiptRun run;
    run.key = key;
    run.datahora = datahora;
    if (kept.value(QStringLiteral("resending")).toBool())
        run.tiporel = kept.value(QStringLiteral("tiporel")).toString();
    return run;
}

} // namespace veq::exporting::ui
