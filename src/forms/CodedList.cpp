#include "forms/CodedList.h"

#include "forms/StoredValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

namespace veq::forms {

namespace {

// Marks the entry a list shows a stored code on that none of its entries has.
constexpr int kShownOnly = Qt::UserRole + 1;

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Null, and an empty text, are no code.
bool isCode(const QVariant& code) {
    return code.isValid() && !code.isNull() &&
           !(code.typeId() == QMetaType::QString && code.toString().isEmpty());
}

bool sameCode(const QVariant& entry, const QVariant& code) {
    if (isNumber(entry) && isNumber(code))
        return QVariant::compare(entry, code) == QPartialOrdering::Equivalent;
    return entry.toString() == code.toString();
}

// Takes out the entries added to show an earlier stored code; one of them chosen leaves nothing
// chosen, rather than the entry next to it.
void dropShownOnly(QComboBox* list) {
    if (list->currentIndex() >= 0 && list->itemData(list->currentIndex(), kShownOnly).toBool())
        list->setCurrentIndex(-1);
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->itemData(i, kShownOnly).toBool())
            list->removeItem(i);
}

} // namespace

int entryOf(const CodedEntries& entries, const QVariant& code) {
    if (!isCode(code))
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (sameCode(entries.at(i).code, code))
            return static_cast<int>(i);
    return -1;
}

QString wordOf(const CodedEntries& entries, const QVariant& code) {
    if (!isCode(code))
        return {};
    const int entry = entryOf(entries, code);
    return entry < 0 ? code.toString() : entries.at(entry).word;
}

QString caseExpression(const QString& column, const CodedEntries& entries,
                       const QString& otherwise) {
    auto quoted = [](const QString& text) {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    QString sql = QStringLiteral("CASE ") + column;
    for (const CodedEntry& entry : entries)
        sql +=
            QStringLiteral(" WHEN %1 THEN %2")
                .arg(isNumber(entry.code) ? entry.code.toString() : quoted(entry.code.toString()),
                     quoted(entry.word));
    sql += QStringLiteral(" ELSE ");
    sql += otherwise.isNull() ? column : quoted(otherwise);
    return sql + QStringLiteral(" END");
}

QComboBox* choiceList(QWidget* parent, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    list->setCurrentIndex(-1);
    ui::onKeyPress(list, [](int& key) { key = 0; });
    return list;
}

QComboBox* codedList(QWidget* parent, const CodedEntries& entries) {
    QComboBox* list = choiceList(parent);
    addEntries(list, entries);
    return list;
}

void addEntries(QComboBox* list, const CodedEntries& entries) {
    for (const CodedEntry& entry : entries)
        list->addItem(entry.word, entry.code);
    list->setCurrentIndex(-1);
}

void addEntries(QComboBox* list, const db::Recordset& rows) {
    for (int r = 0; r < rows.recordCount(); ++r)
        list->addItem(rows.at(r, 1).toString(), rows.at(r, 0).value());
    list->setCurrentIndex(-1);
}

int entryOf(const QComboBox* list, const QVariant& code) {
    if (!isCode(code))
        return -1;
    for (int i = 0; i < list->count(); ++i)
        if (!list->itemData(i, kShownOnly).toBool() && sameCode(list->itemData(i), code))
            return i;
    return -1;
}

void chooseCode(QComboBox* list, const QVariant& code, const QString& word) {
    dropShownOnly(list);
    int index = entryOf(list, code);
    if (index < 0 && isCode(code)) {
        list->addItem(word.isEmpty() ? code.toString() : word, code);
        index = list->count() - 1;
        list->setItemData(index, true, kShownOnly);
        // Shown, not offered: the operator chooses among the list's own entries.
        if (auto* model = qobject_cast<QStandardItemModel*>(list->model()))
            model->item(index)->setEnabled(false);
    }
    list->setCurrentIndex(index);
    if (index < 0 && list->isEditable())
        list->setEditText(QString());
}

void showCode(QComboBox* list, const db::Field& stored, const QString& word) {
    chooseCode(list, stored.isNull() ? QVariant() : stored.value(), word);
    holdShown(list, stored);
}

void typedNameList(QComboBox* list, TypedNames names) {
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
    ui::checkAtEverySave(list, [list, names = std::move(names)]() -> QString {
        const QString shown = list->currentText();
        if (shown.isEmpty() || (names.anyName && names.anyName()))
            return {};
        if (ui::showsStored(list) && (!names.codeBox || ui::showsStored(names.codeBox)))
            return {};
        if (names.fill)
            names.fill();
        const QVariant code = names.codeBox               ? QVariant(names.codeBox->text())
                              : list->currentIndex() >= 0 ? list->currentData()
                                                          : QVariant();
        if (const int entry = entryOf(list, code); entry >= 0 && list->itemText(entry) == shown)
            return {};
        return ui::comboEntryNamed(list, shown) < 0
                   ? QStringLiteral("O nome digitado não está na lista: escolha um dos nomes da "
                                    "lista.")
                   : QStringLiteral("O nome digitado não foi escolhido na lista: escolha-o na "
                                    "lista.");
    });
}

QString chosenCode(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
}

db::Param codeParam(const QComboBox* list) {
    return list->currentIndex() < 0 ? db::Param() : db::Param::fromVariant(list->currentData());
}

} // namespace veq::forms
