#include "forms/EquipmentFields.h"

#include "common/FieldHelpers.h"
#include "platform/ui/FieldEvents.h"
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

QComboBox* choiceList(QWidget* parent, const QStringList& entries) {
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    ui::onKeyPress(combo, [](int& key) { key = 0; });
    return combo;
}

namespace {
constexpr CodedWord kSituacao[] = {{"A", "Em Uso"}, {"D", "Desativado"}};
constexpr CodedWord kProprietario[] = {
    {"P", "Proprietário"}, {"D", "Distribuidora"}, {"O", "Outros"}};
constexpr CodedWord kPosicao[] = {{"H", "Horizontal"}, {"V", "Vertical"}};
constexpr CodedWord kLinha[] = {{"S", "Sucção"}, {"P", "Pressurizada"}};
constexpr CodedWord kTeste[] = {
    {"R", "Realizado"}, {"NR", "Não Realizado"}, {"ND", "Não Disponível"}};
} // namespace

CodedWords situacaoWords() {
    return kSituacao;
}
CodedWords proprietarioWords() {
    return kProprietario;
}
CodedWords posicaoWords() {
    return kPosicao;
}
CodedWords testeWords() {
    return kTeste;
}
CodedWords linhaWords() {
    return kLinha;
}

QString wordOf(const QString& code, CodedWords words) {
    for (const CodedWord& w : words)
        if (code == QLatin1String(w.code))
            return QString::fromUtf8(w.word);
    return code;
}
QString situacaoWord(const QString& code) {
    return wordOf(code, kSituacao);
}
QString proprietarioWord(const QString& code) {
    return wordOf(code, kProprietario);
}
QString posicaoWord(const QString& code) {
    return wordOf(code, kPosicao);
}

QComboBox* codedList(QWidget* parent, CodedWords words) {
    QComboBox* combo = choiceList(parent);
    for (const CodedWord& w : words)
        combo->addItem(QString::fromUtf8(w.word), QString::fromLatin1(w.code));
    combo->setCurrentIndex(-1);
    return combo;
}

QString chosenCode(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

void selectCode(QComboBox* combo, const QString& code) {
    combo->setCurrentIndex(code.isEmpty() ? -1 : combo->findData(code));
}

void selectByData(QComboBox* combo, const QVariant& code) {
    combo->setCurrentIndex(code.isNull() ? -1 : combo->findData(code.toInt()));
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
