#include "forms/environment/frmVurezPrevnEmissArM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::environment {

const CodedEntries& emissionSources() {
    static const CodedEntries table{
        {QStringLiteral("R"), QStringLiteral("Respiro")},
        {QStringLiteral("B"), QStringLiteral("Bico de Abastecimento")},
        {QStringLiteral("C"), QStringLiteral("Braço de Carregamento")},
        {QStringLiteral("T"), QStringLiteral("Tubo de Descarga")},
        {QStringLiteral("O"), QStringLiteral("Outros")},
    };
    return table;
}

frmVurezPrevnEmissArM::frmVurezPrevnEmissArM()
    : SourceMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
                        QStringLiteral("TB_POSTOPREVNEMISSAR"), emissionSources()) {}

void frmVurezPrevnEmissArM::createBody() {
    fraPrevnEmissAr = new QGroupBox(this);
    ui::setGeometryTwips(fraPrevnEmissAr, 172, 540, 9870, 2400);
    auto* lblFonte = new QLabel(QStringLiteral("Fonte de Emissão"), fraPrevnEmissAr);
    ui::setGeometryTwips(lblFonte, 240, 540, 2200, 285);
    createKindFields(fraPrevnEmissAr, QStringLiteral("Emissões Atmosféricas"), 2520, 3600, 6900);
    // The description of "Outros" has no label of its own: its words name it so.
    txtDFONTE->setAccessibleName(QStringLiteral("Descrição da Fonte de Emissão"));
    auto* lblDisp = new QLabel(QStringLiteral("Dispositivo de Controle"), fraPrevnEmissAr);
    ui::setGeometryTwips(lblDisp, 240, 1440, 2200, 285);
    txtDDISPSCONTR = new QLineEdit(fraPrevnEmissAr);
    applyColumnRule(txtDDISPSCONTR, u"TB_POSTOPREVNEMISSAR", u"DDISPSCONTR");
    ui::setGeometryTwips(txtDDISPSCONTR, 2520, 1440, 6900, 285);
    fraPrevnEmissAr->setEnabled(false);

    ui::onKeyPress(txtDDISPSCONTR, common::Trocar_Apostrofo);
    setTabOrder(cmbTIPOFONTE, txtDFONTE);
    setTabOrder(txtDFONTE, txtDDISPSCONTR);
    setTabOrder(txtDDISPSCONTR, cmdOk);
}

void frmVurezPrevnEmissArM::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({cmbTIPOFONTE, txtDDISPSCONTR});
    tracker.addValue([this] { return txtDFONTE->isHidden() ? QString() : txtDFONTE->text(); });
    ui::onLostFocus(txtDFONTE, [this] { VerificaAlteracao(); });
}

void frmVurezPrevnEmissArM::clearFields() {
    txtDDISPSCONTR->clear();
}

void frmVurezPrevnEmissArM::showFields(const db::Recordset& row) {
    showText(txtDDISPSCONTR, row.field(QStringLiteral("DDISPSCONTR")));
}

void frmVurezPrevnEmissArM::prepare(bool including) {
    prepareFrame(fraPrevnEmissAr, cmbTIPOFONTE, including, txtDDISPSCONTR);
}

QString frmVurezPrevnEmissArM::takenMessage() const {
    return QStringLiteral("Fonte de emissão já está cadastrada, preencha com outra fonte");
}

bool frmVurezPrevnEmissArM::Consistir_Registro() {
    return runChecks({
        {[&] { return cmbTIPOFONTE->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Fonte de emissão"), cmbTIPOFONTE},
        {[&] { return kindTaken(); }, takenMessage(), cmbTIPOFONTE},
        {[&] { return txtDDISPSCONTR->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Dispositivo de Controle"), txtDDISPSCONTR},
        {[&] { return !txtDFONTE->isHidden() && txtDFONTE->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Necessário da Descrição da Fonte de emissão"), txtDFONTE},
    });
}

QVariantList frmVurezPrevnEmissArM::insertRecord(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(
        QStringLiteral("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                       "DFONTEOUTRO, DDISPSCONTR) VALUES (?, ?, ?, ?, ?, ?)"),
        {s.NMUNCP, s.NSEQNC, s.AINFRM, tipoTag(), otherDescription(), txtDDISPSCONTR->text()});
    return {tipoTag()};
}

void frmVurezPrevnEmissArM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    updateOpenedRow(
        db,
        QStringLiteral("UPDATE TB_POSTOPREVNEMISSAR SET DDISPSCONTR = ?, DFONTEOUTRO = ? "
                       "WHERE NMUNCP = ? AND NSEQNC = ? AND IFONTE = ?"),
        {kept(txtDDISPSCONTR, txtDDISPSCONTR->text()), otherDescription(), s.NMUNCP, s.NSEQNC,
         db::Param::fromVariant(chave.value(0))});
}

EntryForm& frmVurezPrevnEmissArM::listForm() {
    return ui::instance<frmVurezPrevnEmissAr>();
}

} // namespace veq::forms::environment
