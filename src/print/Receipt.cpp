#include "print/Receipt.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "print/PrintOutput.h"

namespace veq::print {

ReceiptResult printReceipt(db::Database& db, const StatementKey& key, const QString& datahora,
                           const QString& tiporel) {
    report::ReportControl rc;
    rc.load(report::templatePath(kReceiptTemplate));
    rc.setParameter(QStringLiteral("NMUNCP"), key.NMUNCP);
    rc.setParameter(QStringLiteral("NSEQNC"), key.NSEQNC);
    rc.setFormula(QStringLiteral("datahora"), datahora);
    rc.setFormula(QStringLiteral("tiporel"), tiporel);
    Output out = openOutput(QStringLiteral("Protocolo VEQ %1").arg(codigoVEQ(key)),
                            QStringLiteral("Protocolo_VEQ_%1.pdf").arg(codigoVEQ(key)));
    ReceiptResult result;
    result.pages = rc.print(db, *out.job);
    const report::PrintResult& printed = finishOutput(out, QStringLiteral("o protocolo"));
    result.outcome = outcomeText(out, printed, QStringLiteral("o protocolo"));
    if (!delivered(printed))
        throw report::ReportError(report::kOutputFailed,
                                  QStringLiteral("O protocolo não foi impresso.\r\n") +
                                      result.outcome);
    if (printed.status == report::PrintResult::Status::Written)
        result.pdfPath = printed.pdfPath;
    result.jobId = printed.jobId;
    return result;
}

} // namespace veq::print
