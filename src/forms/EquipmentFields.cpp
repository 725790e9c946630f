#include "forms/EquipmentFields.h"

#include "common/FieldHelpers.h"
#include "forms/StoredValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QLabel>

namespace veq::forms {

QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    ui::setGeometryTwips(l, left, top + 30, width, 240);
    return l;
}

const CodedEntries& situacaoWords() {
    static const CodedEntries entries{{QStringLiteral("A"), QStringLiteral("Em Uso")},
                                      {QStringLiteral("D"), QStringLiteral("Desativado")}};
    return entries;
}

const CodedEntries& proprietarioWords() {
    static const CodedEntries entries{{QStringLiteral("P"), QStringLiteral("Proprietário")},
                                      {QStringLiteral("D"), QStringLiteral("Distribuidora")},
                                      {QStringLiteral("O"), QStringLiteral("Outros")}};
    return entries;
}

const CodedEntries& posicaoWords() {
    static const CodedEntries entries{{QStringLiteral("H"), QStringLiteral("Horizontal")},
                                      {QStringLiteral("V"), QStringLiteral("Vertical")}};
    return entries;
}

const CodedEntries& testeWords() {
    static const CodedEntries entries{{QStringLiteral("R"), QStringLiteral("Realizado")},
                                      {QStringLiteral("NR"), QStringLiteral("Não Realizado")},
                                      {QStringLiteral("ND"), QStringLiteral("Não Disponível")}};
    return entries;
}

const CodedEntries& linhaWords() {
    static const CodedEntries entries{{QStringLiteral("S"), QStringLiteral("Sucção")},
                                      {QStringLiteral("P"), QStringLiteral("Pressurizada")}};
    return entries;
}

void showSituation(QComboBox* list, const db::Field& stored) {
    chooseCode(list, stored.isNull() ? QVariant(QStringLiteral("D")) : stored.value());
    holdShown(list, stored);
}

QDate dateOf(const ui::MaskEdBox* box) {
    return common::typedDate(box->Text());
}

namespace {

// Filled, a real day and month, not before the date of `notBefore` when that is filled, not
// after today.
QString dateError(const ui::MaskEdBox* box, const QString& required, const QString& wrong,
                  const QString& future, const ui::MaskEdBox* notBefore = nullptr,
                  const QString& beforeMessage = {}) {
    if (box->ClipText().isEmpty())
        return required;
    const QDate date = dateOf(box);
    if (!date.isValid())
        return common::dateIncorrectMessage(wrong);
    if (notBefore && !notBefore->ClipText().isEmpty()) {
        const QDate start = dateOf(notBefore);
        if (start.isValid() && start > date)
            return beforeMessage;
    }
    if (date > QDate::currentDate())
        return future;
    return {};
}

} // namespace

QString installDateError(const ui::MaskEdBox* installed, const QString& required) {
    return dateError(installed, required,
                     QStringLiteral("Preenchimento Incorreto da Data da Instalação"),
                     QStringLiteral("Data de Instalação não deve ser maior que a Data Atual."));
}

QString reportDateError(const ui::MaskEdBox* report, const ui::MaskEdBox* installed,
                        const QString& required) {
    return dateError(
        report, required,
        QStringLiteral("Preenchimento Incorreto da Data do Último Laudo de Integridade"),
        QStringLiteral("Data do Último Laudo de Integridade não deve ser maior que a Data Atual."),
        installed,
        QStringLiteral("Data do Último Laudo de Integridade Deve Ser Maior ou Igual a Data de "
                       "Instalação."));
}

} // namespace veq::forms
