#include "print/Receipt.h"

#include "platform/report/ReportControl.h"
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
    out.job->finish();
    if (result.pages > 0)
        result.pdfPath = out.pdfPath;
    return result;
}

} // namespace veq::print
