#include "SubmissionLines.h"

#include "import/FieldReader.h"

namespace veq::test {

QString submissionRow(const QStringList& fields) { return fields.join(import::kSeparator); }

QByteArray submissionBytes(const QStringList& lines, const char* ending) {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + ending;
    return out;
}

QString establishmentRow(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                         const QString& acadst) {
    return submissionRow({QString::number(nmuncp),
                          QString::number(nseqnc),
                          "Posto Fantasia",
                          name,
                          "Rua A",
                          "100",
                          "Null",
                          "Centro",
                          "1310100",
                          "11",
                          "55551234",
                          "Null",
                          cnpj,
                          "Null",
                          "Null",
                          "Null",
                          "Null",
                          QString::fromUtf8("Comércio"),
                          acadst,
                          "A",
                          "Null",
                          "-23,5",
                          "-46,25",
                          "760",
                          "Null",
                          "posto@exemplo.br",
                          "Null",
                          "Null",
                          "2"});
}

QString stationRow(int nmuncp, int nseqnc) {
    return submissionRow({QString::number(nmuncp), QString::number(nseqnc), "05/03/2002", "U",
                          "Bandeira", "Null", "Null", "2", "1234,5", "Null", "Null", "3", "4",
                          "07:30", "22:00", "8", "26", "300", "U", "01/02/1990", "Null"});
}

QStringList submissionHead(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                           const QString& acadst) {
    return {"[EMPRS]", establishmentRow(nmuncp, nseqnc, cnpj, name, acadst), "[TB_VUREZ]",
            stationRow(nmuncp, nseqnc)};
}

QString tankRow(int nmuncp, int nseqnc, const QString& ntanqu, const QString& ainstl) {
    return submissionRow({QString::number(nmuncp),
                          QString::number(nseqnc),
                          "05/03/2002",
                          "S",
                          ntanqu,
                          "T1",
                          ainstl,
                          "1",
                          "2",
                          "Null",
                          "N",
                          "Null",
                          "Null",
                          "Null",
                          "Null",
                          "P",
                          "Null",
                          "Null",
                          "Null",
                          "Null",
                          "A"});
}

} // namespace veq::test
