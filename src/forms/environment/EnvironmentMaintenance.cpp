#include "forms/environment/EnvironmentMaintenance.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "forms/ColumnLimits.h"
#include "forms/ListForm.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::environment {

void EnvironmentMaintenance::focusListButton(bool wasIncluding) {
    if (isLoaded())
        return; // still editing: a check or the save failed
    auto* list = dynamic_cast<ListForm*>(&listForm());
    if (!list || !list->isLoaded())
        return;
    focusField(wasIncluding ? list->cmdIncluir : list->cmdAlterar);
}

common::OwnMessages EnvironmentMaintenance::ownMessages() const {
    return {{db::kDuplicateKey, takenMessage()}};
}

void EnvironmentMaintenance::cmdOk_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdOk_Click();
    focusListButton(wasIncluding);
}

void EnvironmentMaintenance::cmdCancelar_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdCancelar_Click();
    focusListButton(wasIncluding);
}

void EnvironmentMaintenance::cmdFechar_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdFechar_Click();
    focusListButton(wasIncluding);
}

void EnvironmentMaintenance::prepareFrame(QGroupBox* frame, QComboBox* key, bool including,
                                          QWidget* alterFocus) {
    frame->setVisible(true);
    frame->setEnabled(true);
    key->setEnabled(including);
    focusField(including ? static_cast<QWidget*>(key) : alterFocus);
}

bool EnvironmentMaintenance::keyTaken(const QString& table, const QString& keyColumn,
                                      const QString& code) {
    const ShownStatement& s = statement();
    // The table and column are the program's own constants.
    return including() &&
           !dbVurez()
                .query(
                    QStringLiteral("SELECT %2 FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND %2 = ?")
                        .arg(table, keyColumn),
                    {s.NMUNCP, s.NSEQNC, code})
                .isEmpty();
}

namespace {
const QString kOther = QStringLiteral("O");
}

SourceMaintenance::SourceMaintenance(const QString& caption, const QString& table,
                                     const CodedEntries& kinds)
    : EnvironmentMaintenance(caption), table_(table), kinds_(kinds) {}

void SourceMaintenance::createKindFields(QWidget* frame, const QString& heading, double left,
                                         double pictureWidth, double descriptionWidth) {
    lblIdentForm = new QLabel(heading, frame);
    ui::setGeometryTwips(lblIdentForm, 240, 120, 4000, 285);
    Picture1 = new QWidget(frame);
    ui::setGeometryTwips(Picture1, left, 510, pictureWidth, 360);
    cmbTIPOFONTE = codedList(Picture1, kinds_);
    ui::setGeometryTwips(cmbTIPOFONTE, 0, 0, pictureWidth - 100, 315);
    txtDFONTE = new QLineEdit(frame);
    applyColumnRule(txtDFONTE, table_, u"DFONTEOUTRO");
    ui::setGeometryTwips(txtDFONTE, left, 960, descriptionWidth, 285);
    txtDFONTE->hide();

    ui::onKeyPress(txtDFONTE, common::Trocar_Apostrofo);
    connect(cmbTIPOFONTE, &QComboBox::currentTextChanged, this,
            &SourceMaintenance::cmbTIPOFONTE_Change);
}

void SourceMaintenance::cmbTIPOFONTE_Change() {
    const QString code = chosenCode(cmbTIPOFONTE);
    if (code.isEmpty())
        return;
    tag_ = code;
    // The description belongs to "Outros": it goes with the choice that hides it.
    if (code != kOther)
        txtDFONTE->clear();
    txtDFONTE->setVisible(code == kOther);
}

void SourceMaintenance::prepareInclude() {
    cmbTIPOFONTE->setCurrentIndex(-1);
    txtDFONTE->clear();
    clearFields();
}

void SourceMaintenance::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    // The table name is one of the program's own constants.
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND IFONTE = ?")
            .arg(table_),
        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    // The kind is the row's key: chosen, never written.
    const db::Field kind = row.field(QStringLiteral("IFONTE"));
    chooseCode(cmbTIPOFONTE, kind.value());
    tag_ = kind.toString();
    showFields(row);
    // The description belongs to "Outros"; another kind's stays as stored, unseen.
    if (tag_ == kOther)
        showText(txtDFONTE, row.field(QStringLiteral("DFONTEOUTRO")));
    else
        holdShown(txtDFONTE, row.field(QStringLiteral("DFONTEOUTRO")));
}

bool SourceMaintenance::kindTaken() {
    return keyTaken(table_, QStringLiteral("IFONTE"), tag_);
}

db::Param SourceMaintenance::otherDescription() const {
    return kept(txtDFONTE, tag_ == kOther ? txtDFONTE->text() : QString());
}

} // namespace veq::forms::environment
