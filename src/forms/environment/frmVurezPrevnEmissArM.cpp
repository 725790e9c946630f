#include "forms/environment/frmVurezPrevnEmissArM.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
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

const CodeTable& emissionSources() {
    static const CodeTable table{
        {QStringLiteral("R"), QStringLiteral("Respiro")},
        {QStringLiteral("B"), QStringLiteral("Bico de Abastecimento")},
        {QStringLiteral("C"), QStringLiteral("Braço de Carregamento")},
        {QStringLiteral("T"), QStringLiteral("Tubo de Descarga")},
        {QStringLiteral("O"), QStringLiteral("Outros")},
    };
    return table;
}

frmVurezPrevnEmissArM::frmVurezPrevnEmissArM()
    : EnvironmentMaintenance(QStringLiteral("Fontes de Emissão e Sistemas de Controle")) {}

void frmVurezPrevnEmissArM::createBody() {
    fraPrevnEmissAr = new QGroupBox(this);
    ui::setGeometryTwips(fraPrevnEmissAr, 172, 540, 9870, 2400);
    lblIdentForm = new QLabel(QStringLiteral("Emissões Atmosféricas"), fraPrevnEmissAr);
    ui::setGeometryTwips(lblIdentForm, 240, 120, 4000, 285);
    auto* lblFonte = new QLabel(QStringLiteral("Fonte de Emissão"), fraPrevnEmissAr);
    ui::setGeometryTwips(lblFonte, 240, 540, 2200, 285);
    Picture1 = new QWidget(fraPrevnEmissAr);
    ui::setGeometryTwips(Picture1, 2520, 510, 3600, 360);
    cmbTIPOFONTE = new QComboBox(Picture1);
    ui::setGeometryTwips(cmbTIPOFONTE, 0, 0, 3500, 315);
    fillCombo(cmbTIPOFONTE, emissionSources());
    pickListOnly(cmbTIPOFONTE);
    txtDFONTE = new QLineEdit(fraPrevnEmissAr);
    txtDFONTE->setMaxLength(50);
    ui::setGeometryTwips(txtDFONTE, 2520, 960, 6900, 285);
    txtDFONTE->hide();
    auto* lblDisp = new QLabel(QStringLiteral("Dispositivo de Controle"), fraPrevnEmissAr);
    ui::setGeometryTwips(lblDisp, 240, 1440, 2200, 285);
    txtDDISPSCONTR = new QLineEdit(fraPrevnEmissAr);
    txtDDISPSCONTR->setMaxLength(50);
    ui::setGeometryTwips(txtDDISPSCONTR, 2520, 1440, 6900, 285);
    fraPrevnEmissAr->setEnabled(false);

    ui::onKeyPress(txtDDISPSCONTR, common::Trocar_Apostrofo);
    ui::onKeyPress(txtDFONTE, common::Trocar_Apostrofo);
    connect(cmbTIPOFONTE, &QComboBox::currentTextChanged, this,
            &frmVurezPrevnEmissArM::cmbTIPOFONTE_Change);
    setTabOrder(cmbTIPOFONTE, txtDFONTE);
    setTabOrder(txtDFONTE, txtDDISPSCONTR);
    setTabOrder(txtDDISPSCONTR, cmdOk);
}

void frmVurezPrevnEmissArM::trackFields(ui::ChangeTracker& tracker) {
    tracker.addFields({cmbTIPOFONTE, txtDDISPSCONTR});
    tracker.addValue([this] { return txtDFONTE->isHidden() ? QString() : txtDFONTE->text(); });
    ui::onLostFocus(txtDFONTE, [this] { VerificaAlteracao(); });
}

void frmVurezPrevnEmissArM::cmbTIPOFONTE_Change() {
    const QString code = codeOf(emissionSources(), cmbTIPOFONTE->currentText());
    if (code.isEmpty())
        return;
    tag_ = code;
    txtDFONTE->setVisible(code == QStringLiteral("O"));
}

void frmVurezPrevnEmissArM::prepareInclude() {
    txtVEQ->clear();
    txtRazaoSocil->clear();
    txtAinfrm->clear();
    cmbTIPOFONTE->setCurrentIndex(-1);
    txtDDISPSCONTR->clear();
    txtDFONTE->clear();
}

void frmVurezPrevnEmissArM::showRecord(const QVariantList& key) {
    const auto& s = common::state();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOPREVNEMISSAR WHERE NMUNCP = ? AND NSEQNC = ? AND "
                       "IFONTE = ?"),
        {s.NMUNCPAtual, s.NSEQNCAtual, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    const QString code = row.field(QStringLiteral("IFONTE")).toString().toUpper();
    cmbTIPOFONTE->setCurrentIndex(cmbTIPOFONTE->findData(
        textOf(emissionSources(), code).isEmpty() ? QStringLiteral("O") : code));
    tag_ = code;
    txtDDISPSCONTR->setText(row.field(QStringLiteral("DDISPSCONTR")).toString());
    if (tag_ == QStringLiteral("O"))
        txtDFONTE->setText(row.field(QStringLiteral("DFONTEOUTRO")).toString());
}

void frmVurezPrevnEmissArM::prepare(bool including) {
    fraPrevnEmissAr->setVisible(true);
    fraPrevnEmissAr->setEnabled(true);
    cmbTIPOFONTE->setEnabled(including);
    focusField(including ? static_cast<QWidget*>(cmbTIPOFONTE) : txtDDISPSCONTR);
}

bool frmVurezPrevnEmissArM::Consistir_Registro() {
    const auto& s = common::state();
    return runChecks({
        {[&] { return cmbTIPOFONTE->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Fonte de emissão"), cmbTIPOFONTE},
        {[&] {
             return including() &&
                    !dbVurez()
                         .query(QStringLiteral("SELECT IFONTE FROM TB_POSTOPREVNEMISSAR WHERE "
                                               "NMUNCP = ? AND NSEQNC = ? AND IFONTE = ?"),
                                {s.NMUNCPAtual, s.NSEQNCAtual, tag_})
                         .isEmpty();
         },
         QStringLiteral("Fonte de emissão já está cadastrada, preencha com outra fonte"),
         cmbTIPOFONTE},
        {[&] { return txtDDISPSCONTR->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Dispositivo de Controle"), txtDDISPSCONTR},
        {[&] { return !txtDFONTE->isHidden() && txtDFONTE->text().trimmed().isEmpty(); },
         QStringLiteral("Preenchimento Necessário da Descrição da Fonte de emissão"), txtDFONTE},
    });
}

QString frmVurezPrevnEmissArM::description() const {
    return tag_ == QStringLiteral("O") ? txtDFONTE->text() : QString();
}

QVariantList frmVurezPrevnEmissArM::insertRecord(db::Database& db) {
    const auto& s = common::state();
    db.execute(
        QStringLiteral("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                       "DFONTEOUTRO, DDISPSCONTR) VALUES (?, ?, ?, ?, ?, ?)"),
        {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, tag_, description(), txtDDISPSCONTR->text()});
    return {tag_};
}

void frmVurezPrevnEmissArM::updateRecord(db::Database& db) {
    const auto& s = common::state();
    db.execute(QStringLiteral("UPDATE TB_POSTOPREVNEMISSAR SET DDISPSCONTR = ?, DFONTEOUTRO = ? "
                              "WHERE NMUNCP = ? AND NSEQNC = ? AND IFONTE = ?"),
               {txtDDISPSCONTR->text(), description(), s.NMUNCPAtual, s.NSEQNCAtual,
                db::Param::fromVariant(chave.value(0))});
}

ui::Form& frmVurezPrevnEmissArM::listForm() {
    return ui::instance<frmVurezPrevnEmissAr>();
}

} // namespace veq::forms::environment
