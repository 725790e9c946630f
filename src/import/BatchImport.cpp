#include "import/BatchImport.h"

#include "common/CgcCpf.h"
#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "import/RowImport.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace veq::import {

namespace {

bool allDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

ListedFile refused(ListedFile file, const QString& message) {
    file.result = ListedFile::Result::Refused;
    file.message = message;
    return file;
}

QString corrupted(const QString& name) {
    return QStringLiteral(
               "O Arquivo %1 possui dados que não podem ser importados por este sistema, "
               "possivelmente podem estar corrompidos.")
        .arg(name);
}

bool wholeNumber(const QString& text, int* value) {
    long long number = 0;
    if (!parseWholeNumber(text, &number) || number < 0 || number > 32767)
        return false;
    *value = static_cast<int>(number);
    return true;
}

} // namespace

QStringList listTextFiles(const QString& folder) {
    QDir dir(folder);
    QStringList names =
        dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList accepted;
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            accepted << name;
    }
    std::sort(accepted.begin(), accepted.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return accepted;
}

bool cnpjCheckDigitsValid(const QString& cnpj) {
    return cnpj.size() == 14 && allDigits(cnpj) && common::Consistir_CGCCPF(cnpj);
}

ListedFile readListedFile(const QString& dirImp, const QString& nomeArq) {
    ListedFile file;
    file.state.DirImp = dirImp;
    file.state.NomeArq = nomeArq;

    QFile source(QDir(dirImp).filePath(nomeArq));
    if (!source.open(QIODevice::ReadOnly))
        return refused(file, QStringLiteral("O Arquivo %1 não pode ser lido.").arg(nomeArq));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return refused(file, QStringLiteral("O Arquivo %1 não pode ser lido.").arg(nomeArq));
    source.close();

    // The establishment row: the first line that is not the "[EMPRS]" header.
    TextLines lines = TextLines::fromBytes(bytes);
    QStringList fields;
    for (;;) {
        if (lines.atEnd())
            return refused(file, QStringLiteral("O Arquivo %1 está vazio.").arg(nomeArq));
        const QString line = lines.readLine();
        if (line.isEmpty()) {
            file.result = ListedFile::Result::PassedOver;
            return file;
        }
        fields = splitFields(line);
        if (fields.first().trimmed() != QStringLiteral("[EMPRS]"))
            break;
    }
    const auto field = [&fields](int number) {
        return number <= fields.size() ? fields[number - 1] : QString();
    };
    if (!wholeNumber(field(1), &file.state.key.NMUNCP) ||
        !wholeNumber(field(2), &file.state.key.NSEQNC))
        return refused(file, corrupted(nomeArq));
    // Every field of the row against its column, so that the refusal gives the real reason.
    try {
        readRow(core::table(u"EMPRS"), fields, file.state.key, RegionalSettings::current());
    } catch (const MalformedLine& e) {
        return refused(file, QStringLiteral("O Arquivo %1 não foi importado: linha %2, %3.")
                                 .arg(nomeArq)
                                 .arg(lines.lineNumber())
                                 .arg(e.description()));
    }
    file.state.companyName = field(4);
    const QString ccgc = field(13);

    // The CNPJ: the row's own, or, for the stand-in number, the one in the file's name.
    long long number = 0;
    const bool standIn = parseWholeNumber(ccgc, &number) && number == kCnpjFromFileName;
    if (!standIn) {
        file.state.CNPJImp = allDigits(ccgc) && ccgc.size() < 14
                                 ? QString(14 - ccgc.size(), QLatin1Char('0')) + ccgc
                                 : ccgc;
    } else {
        file.state.cnpjFromName = true;
        file.state.CNPJImp = nomeArq.size() > 12 ? nomeArq.mid(8, nomeArq.size() - 12) : QString();
    }
    if (file.state.CNPJImp.isEmpty() || file.state.CNPJImp == kNull ||
        (file.state.cnpjFromName &&
         (file.state.CNPJImp.size() != 14 || !allDigits(file.state.CNPJImp))))
        return refused(file, corrupted(nomeArq));
    if (!file.state.cnpjFromName && !cnpjCheckDigitsValid(file.state.CNPJImp))
        return refused(
            file, QStringLiteral("O Arquivo %1 possui o CNPJ inválido, não poderá ser importado")
                      .arg(nomeArq));
    file.result = ListedFile::Result::Accepted;
    return file;
}

ListedFile examineListedFile(db::Database& db, const QString& dirImp, const QString& nomeArq) {
    ListedFile file = readListedFile(dirImp, nomeArq);
    if (file.result != ListedFile::Result::Accepted)
        return file;

    const qlonglong cnpj = file.state.CNPJImp.toLongLong();
    if (!db.query(QStringLiteral("SELECT 1 FROM EMPRS WHERE CCGC = ? LIMIT 1"), {cnpj}).isEmpty())
        return refused(file, QStringLiteral("Empresa %1 com CNPJ %2 já cadastrada.")
                                 .arg(file.state.companyName, file.state.CNPJImp));

    // A key already taken gives the statement the next free sequence number.
    if (!db.query(QStringLiteral("SELECT 1 FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                  {file.state.key.NMUNCP, file.state.key.NSEQNC})
             .isEmpty())
        file.state.key.NSEQNC = core::nextStatementSequence(db);
    return file;
}

} // namespace veq::import
