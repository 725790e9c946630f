#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veq::test {

// Lines of a submission file as the export writes them: fields joined by the 0xAC separator,
// the file's bytes in Windows-1252. Shared by the import tests and the import benchmark.

// One record: the fields joined by the separator.
QString submissionRow(const QStringList& fields);
// The file's bytes: each line in Windows-1252, ended by `ending`.
QByteArray submissionBytes(const QStringList& lines, const char* ending = "\r\n");

// An establishment's EMPRS record.
QString establishmentRow(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                         const QString& acadst = QStringLiteral("05/03/2002"));
// A TB_VUREZ record: the station section that makes a file a whole submission file.
QString stationRow(int nmuncp, int nseqnc);
// The head of a whole submission file: the establishment section and the station section.
QStringList submissionHead(int nmuncp, int nseqnc, const QString& cnpj, const QString& name,
                           const QString& acadst = QStringLiteral("05/03/2002"));
// A TB_POSTOTANQU record: tank number `ntanqu` (a text, so that a bad one can be written),
// installed on `ainstl`.
QString tankRow(int nmuncp, int nseqnc, const QString& ntanqu,
                const QString& ainstl = QStringLiteral("25/12/2001"));

} // namespace veq::test
