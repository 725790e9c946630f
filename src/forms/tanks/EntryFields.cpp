#include "forms/tanks/EntryFields.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QLabel>

namespace veq::forms::tanks {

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

void selectByData(QComboBox* combo, const QVariant& code) {
    combo->setCurrentIndex(code.isNull() ? -1 : combo->findData(code.toInt()));
}

QDate dateOf(const ui::MaskEdBox* box) {
    return QDate::fromString(box->Text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace veq::forms::tanks
