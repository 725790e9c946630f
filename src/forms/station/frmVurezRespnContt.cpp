#include "forms/station/frmVurezRespnContt.h"

#include "common/CgcCpf.h"
#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/FieldWidgets.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::station {

namespace {

void label(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    ui::setGeometryTwips(l, left, top + 30, width, 240);
}

const auto kResponsible = u"TB_POSTORESPN";
const auto kContacts = u"TB_POSTOCONTT";

// A field named after the column of the table it fills, and limited by it.
QLineEdit* text(QWidget* parent, QStringView table, QStringView column, double left, double top,
                double width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txt") + column.toString());
    applyColumnRule(box, table, column);
    ui::setGeometryTwips(box, left, top, width, 285);
    return box;
}

ui::MaskEdBox* phone(QWidget* parent, const char* name, double left, double top) {
    auto* box = common::telephoneBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    ui::setGeometryTwips(box, left, top, 1100, 285);
    return box;
}

// Apostrophe filter, and upper case on leaving when `upper`.
void textRules(QLineEdit* box, bool upper) {
    ui::onKeyPress(box, common::Trocar_Apostrofo);
    if (upper)
        ui::onLostFocus(box, [box] { common::Converter_Maiusculas(box); });
}

const QString kDddWrong = QStringLiteral("Preenchimento Incorreto do DDD.");

} // namespace

frmVurezRespnContt::frmVurezRespnContt()
    : SingleRecordForm(ChainStep::RespnContt,
                       QStringLiteral("Cadastro de Responsável e Pessoas para Contato"),
                       WithExcluir) {}

void frmVurezRespnContt::createBody() {
    optOperacao[0] = new ui::OptionButton(QStringLiteral("Responsável"), this, 0);
    ui::setGeometryTwips(optOperacao[0], 300, 460, 1800, 285);
    optOperacao[1] = new ui::OptionButton(QStringLiteral("Pessoas para contato"), this, 1);
    ui::setGeometryTwips(optOperacao[1], 2300, 460, 2400, 285);
    optOperacao[0]->setChecked(true);
    for (ui::OptionButton* option : optOperacao)
        connect(option, &ui::OptionButton::Click, this, &frmVurezRespnContt::optOperacao_Click);
    createResponsible();
    createContacts();
}

void frmVurezRespnContt::createResponsible() {
    fraResp = new QGroupBox(QStringLiteral("Responsável:"), this);
    ui::setGeometryTwips(fraResp, 172, 760, 9870, 2960);
    label(fraResp, QStringLiteral("Titular da Razão Social:"), 120, 240, 2560);
    txtDRESPN = text(fraResp, kResponsible, u"DRESPN", 2700, 240, 6660);
    label(fraResp, QStringLiteral("DOC. Identidade:"), 120, 600, 2560);
    txtNRG = text(fraResp, kResponsible, u"NRG", 2700, 600, 1700);
    label(fraResp, QStringLiteral("Órgão Expedidor:"), 4500, 600, 1560);
    txtDRGORGAO = text(fraResp, kResponsible, u"DRGORGAO", 6100, 600, 2100);
    label(fraResp, QStringLiteral("UF:"), 8300, 600, 400);
    txtIUF = text(fraResp, kResponsible, u"IUF", 8740, 600, 600);
    label(fraResp, QStringLiteral("CPF/CNPJ:"), 120, 960, 2560);
    txtCCPF = text(fraResp, kResponsible, u"CCPF", 2700, 960, 1700);
    block = new AddressBlock(fraResp, kResponsible, AddressRules::responsible(), 1320);

    for (QLineEdit* box : {txtDRESPN, txtDRGORGAO, txtIUF})
        textRules(box, true);
    // An RG is a document number: the punctuation it is written with is taken out quietly.
    applyDocumentColumnRule(txtNRG, kResponsible, u"NRG");
    applyDocumentColumnRule(txtCCPF, kResponsible, u"CCPF");
    ui::onValidate(txtCCPF, [this](bool& cancel) {
        if (common::Consistir_CGCCPF(txtCCPF->text()))
            return;
        cancel = true;
        fieldError(QStringLiteral("Preenchimento Inválido do CPF."), txtCCPF);
    });
}

void frmVurezRespnContt::createContacts() {
    fraContt = new QGroupBox(QStringLiteral("Pessoas para contato:"), this);
    ui::setGeometryTwips(fraContt, 172, 3760, 9870, 2600);
    QWidget* f = fraContt;
    label(f, QStringLiteral("Em situações rotineiras: Nome: "), 120, 240, 3100);
    txtDNOMEROTNR = text(f, kContacts, u"DNOMEROTNR", 3260, 240, 6100);
    label(f, QStringLiteral("Cargo:"), 120, 560, 700);
    txtDCARGOROTNR = text(f, kContacts, u"DCARGOROTNR", 860, 560, 4400);
    label(f, QStringLiteral("Tel.:"), 5400, 560, 500);
    txtNDDDROTNR = text(f, kContacts, u"NDDDROTNR", 5940, 560, 600);
    txtNTELFNROTNR = phone(f, "txtNTELFNROTNR", 6600, 560);
    label(f, QStringLiteral("Fax:"), 120, 880, 700);
    txtNFAXcontt = phone(f, "txtNFAXcontt", 860, 880);
    label(f, QStringLiteral("Correio Eletrônico:"), 2100, 880, 1700);
    txtDEMAILROTNR = text(f, kContacts, u"DEMAILROTNR", 3840, 880, 5500);
    label(f, QStringLiteral("Em situações emergenciais: Nome: "), 120, 1200, 3100);
    txtDNOMEEMERG = text(f, kContacts, u"DNOMEEMERG", 3260, 1200, 6100);
    label(f, QStringLiteral("Cargo:"), 120, 1520, 700);
    txtDCARGOEMERG = text(f, kContacts, u"DCARGOEMERG", 860, 1520, 4400);
    label(f, QStringLiteral("Tel.:"), 5400, 1520, 500);
    txtNDDDEMERG = text(f, kContacts, u"NDDDEMERG", 5940, 1520, 600);
    txtNTELFNEMERG = phone(f, "txtNTELFNEMERG", 6600, 1520);
    label(f, QStringLiteral("Fax:"), 120, 1840, 700);
    txtNFAXEMERG = phone(f, "txtNFAXEMERG", 860, 1840);
    label(f, QStringLiteral("Correio Eletrônico:"), 2100, 1840, 1700);
    txtDEMAILEMERG = text(f, kContacts, u"DEMAILEMERG", 3840, 1840, 5500);
    label(f, QStringLiteral("Celular:"), 120, 2160, 800);
    txtNCELLREMERG = phone(f, "txtNCELLREMERG", 960, 2160);
    label(f, QStringLiteral("Pager Cod.:"), 2200, 2160, 1000);
    txtNPAGEREMERG = phone(f, "txtNPAGEREMERG", 3240, 2160);
    label(f, QStringLiteral("Tel. Acionamento:"), 4500, 2160, 1600);
    txtNDDDACINM = text(f, kContacts, u"NDDDACINM", 6140, 2160, 600);
    txtNTELFNACINM = phone(f, "txtNTELFNACINM", 6800, 2160);

    textRules(txtDNOMEROTNR, true);
    textRules(txtDNOMEEMERG, true);
    for (QLineEdit* box : {txtDCARGOROTNR, txtDCARGOEMERG, txtDEMAILROTNR, txtDEMAILEMERG})
        textRules(box, false);
    for (QLineEdit* box : {txtNDDDROTNR, txtNDDDEMERG, txtNDDDACINM})
        wireDDD(box, kDddWrong);
    const QString wrong = QStringLiteral("Preenchimento Incorreto do ");
    wirePhone(txtNTELFNROTNR, PhoneTest::Value,
              wrong + QStringLiteral("Telefone do Contato Rotineiro."));
    wirePhone(txtNFAXcontt, PhoneTest::Value, wrong + QStringLiteral("FAX do Contato Rotineiro."));
    wirePhone(txtNTELFNEMERG, PhoneTest::Value,
              wrong + QStringLiteral("Telefone do Contato Emergencial."));
    wirePhone(txtNFAXEMERG, PhoneTest::Value,
              wrong + QStringLiteral("FAX do Contato Emergencial."));
    wirePhone(txtNCELLREMERG, PhoneTest::Length,
              wrong + QStringLiteral("Celular do Contato Emergencial."));
    wirePhone(txtNPAGEREMERG, PhoneTest::Length,
              wrong + QStringLiteral("Pager do Contato Emergencial."));
    wirePhone(txtNTELFNACINM, PhoneTest::Length,
              wrong + QStringLiteral("Telefone de Acionamento do Contato Emergencial."));
}

// ---- form ----

void frmVurezRespnContt::loadForm() {
    setEditing(false);
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
}

void frmVurezRespnContt::activateForm() {
    // Both sections are read again whenever the form becomes active.
    fillHeader();
    loadRecord();
    Habilitar_Botoes();
}

void frmVurezRespnContt::optOperacao_Click() {
    // During an edit the buttons stay the edit's: OK and Cancelar act on the section being
    // edited, whichever option is chosen, so that nothing typed there is left unsaveable.
    if (!editing())
        Habilitar_Botoes();
}

QList<QWidget*> frmVurezRespnContt::editingFrames() const {
    return {fraResp, fraContt};
}

bool frmVurezRespnContt::responsibleSelected() const {
    return optOperacao[0]->isChecked();
}

bool frmVurezRespnContt::responsibleInMode() const {
    return mode().isOn(common::Subject::Record);
}

QWidget* frmVurezRespnContt::firstField() const {
    return responsibleSelected() ? static_cast<QWidget*>(txtDRESPN) : txtDNOMEROTNR;
}

bool frmVurezRespnContt::hasRecord() const {
    return responsibleSelected() ? responsibleStored_ || !txtDRESPN->text().isEmpty()
                                 : contactsStored_ || !txtDNOMEROTNR->text().isEmpty();
}

common::Subject frmVurezRespnContt::editedSubject() const {
    if (editing())
        return mode().subject;
    return responsibleSelected() ? common::Subject::Record : common::Subject::Contacts;
}

QString frmVurezRespnContt::deleteQuestion() const {
    return responsibleSelected() ? QStringLiteral("Deseja excluir o Responsável?")
                                 : QStringLiteral("Deseja excluir as Pessoas para Contato?");
}

QString frmVurezRespnContt::successText(Operation op) const {
    if (responsibleInMode()) {
        switch (op) {
        case Operation::Include:
            return QStringLiteral("Responsável Incluído com Sucesso");
        case Operation::Alter:
            return QStringLiteral("Responsável Alterado com Sucesso");
        case Operation::Delete:
            return QStringLiteral("Responsável Excluído com Sucesso");
        case Operation::None:
            break;
        }
    }
    switch (op) {
    case Operation::Include:
        return QStringLiteral("Pessoas para Contato Incluídas com Sucesso");
    case Operation::Alter:
        return QStringLiteral("Pessoas para Contato Alteradas com Sucesso");
    case Operation::Delete:
        return QStringLiteral("Pessoas para Contato Excluídas com Sucesso");
    case Operation::None:
        break;
    }
    return {};
}

void frmVurezRespnContt::setEditing(bool editing) {
    const bool responsible = responsibleInMode();
    fraResp->setEnabled(editing && responsible);
    fraContt->setEnabled(editing && !responsible);
}

void frmVurezRespnContt::loadRecord() {
    Carregar_Responsavel();
    Carregar_Contato();
}

void frmVurezRespnContt::clearRecord() {
    if (responsibleInMode())
        Limpar_Responsavel();
    else
        Limpar_Contato();
}

void frmVurezRespnContt::cancelEdit() {
    // Only the section being edited goes back to what is stored.
    const bool responsible = responsibleInMode();
    clearRecord();
    if (responsible)
        Carregar_Responsavel();
    else
        Carregar_Contato();
    showViewState();
}

bool frmVurezRespnContt::validateRecord() {
    return responsibleInMode() ? Consistir_Responsavel() : Consistir_Contato();
}

void frmVurezRespnContt::writeRecord(db::Database& db, Operation op) {
    if (responsibleInMode()) {
        if (op == Operation::Include)
            insertResponsible(db);
        else
            updateResponsible(db);
    } else {
        writeContacts(db, op == Operation::Include);
    }
}

int frmVurezRespnContt::deleteRecord(db::Database& db) {
    const ShownStatement& s = statement();
    return db.execute(
        responsibleInMode()
            ? QStringLiteral("DELETE FROM TB_POSTORESPN WHERE NMUNCP = ? AND NSEQNC = ?")
            : QStringLiteral("DELETE FROM TB_POSTOCONTT WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
}

std::optional<QString> frmVurezRespnContt::consscep(const QString& cepText, int nmuncp,
                                                    int* agency) {
    return forms::consscep(cepText, nmuncp, agency);
}

// ---- responsible person ----

void frmVurezRespnContt::Carregar_Responsavel() {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTORESPN WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
    responsibleStored_ = !row.isEmpty();
    if (row.isEmpty())
        return; // the fields stay as they are
    auto field = [&](const char* column) { return row.field(QString::fromLatin1(column)); };
    showText(txtDRESPN, field("DRESPN"));
    showNumber(txtNRG, field("NRG"));
    showText(txtDRGORGAO, field("DRGORGAO"));
    showText(txtIUF, field("IUF"));
    showNumber(txtCCPF, field("CCPF"));
    block->showStored(row, QStringLiteral("NMUNCPRESPN"), QStringLiteral("DMUNCPRESPN"));
}

bool frmVurezRespnContt::Consistir_Responsavel() {
    const AddressBlock& b = *block;
    auto blank = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    auto empty = [](const QLineEdit* box) { return box->text().isEmpty(); };
    const QString rg = QStringLiteral("Ao Preencher o Campo RG, é Obrigatório o Preenchimento ");
    const QString orgao =
        QStringLiteral("Ao Preencher o Campo Órgão Expedidor, é Obrigatório o Preenchimento ");
    const QString uf = QStringLiteral("Ao Preencher o Campo UF, é Obrigatório o Preenchimento ");
    return runChecks({
        {[&] { return blank(txtDRESPN); },
         QStringLiteral("Preenchimento Obrigatório do Nome do Responsável."), txtDRESPN},
        {[&] { return !empty(txtNRG) && blank(txtDRGORGAO); },
         rg + QStringLiteral("do Órgão Expedidor."), txtDRGORGAO},
        {[&] { return !empty(txtNRG) && blank(txtIUF); }, rg + QStringLiteral("do Campo UF."),
         txtIUF},
        {[&] { return !blank(txtDRGORGAO) && empty(txtNRG); },
         orgao + QStringLiteral("do Campo RG."), txtNRG},
        {[&] { return !blank(txtDRGORGAO) && blank(txtIUF); },
         orgao + QStringLiteral("do Campo UF."), txtIUF},
        {[&] { return !blank(txtIUF) && empty(txtNRG); }, uf + QStringLiteral("do Campo RG."),
         txtNRG},
        {[&] { return !blank(txtIUF) && blank(txtDRGORGAO); },
         uf + QStringLiteral("do Campo Órgão Expedidor."), txtDRGORGAO},
        {[&] { return !common::Consistir_CGCCPF(txtCCPF->text()); },
         QStringLiteral("Preenchimento Inválido do CPF."), txtCCPF},
        {[&] { return blank(b.txtDLOGRD); },
         QStringLiteral("Preenchimento Obrigatório do Endereço."), b.txtDLOGRD},
        {[&] { return empty(b.txtNLOGRD) && blank(b.txtDLOGRDCOMPM); },
         QStringLiteral("Preenchimento Obrigatório do Número ou do Complemento"), b.txtNLOGRD},
        {[&] { return b.txtCCEP->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do CEP."), b.txtCCEP},
        {[&] { return b.txtCCEP->ClipText().size() < 8; },
         QStringLiteral("Preenchimento Incorrento do CEP."), b.txtCCEP},
        {[&] { return b.cmbNMUNCP->currentText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Município."), b.cmbNMUNCP},
        {[&] { return empty(b.txtNDDD); }, QStringLiteral("Preenchimento Obrigatório do DDD."),
         b.txtNDDD},
        {[&] { return dddWrong(b.txtNDDD->text()); }, b.rules().dddWrong, b.txtNDDD},
        {[&] { return b.txtNTELFN->ClipText().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Telefone do Responsável."), b.txtNTELFN},
        {[&] { return b.txtNTELFN->ClipText().size() < 7; },
         QStringLiteral("Preenchimento Incorreto do Telefone do Responsável."), b.txtNTELFN},
        {[&] {
             const auto n = b.txtNFAX->ClipText().size();
             return n > 0 && n < 7;
         },
         QStringLiteral("Preenchimento Incorreto do FAX."), b.txtNFAX},
    });
}

void frmVurezRespnContt::insertResponsible(db::Database& db) {
    const ShownStatement& s = statement();
    const AddressValues v = block->values();
    db.execute(QStringLiteral("INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, NRG, "
                              "DRGORGAO, IUF, CCPF, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, "
                              "NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN, NFAX, DEMAIL) VALUES (?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, txtDRESPN->text(), numberOrNull(txtNRG->text()),
                textOrNull(txtDRGORGAO->text()), textOrNull(txtIUF->text()),
                numberOrNull(txtCCPF->text()), v.logradouro, numberOrNull(v.numero),
                textOrNull(v.complemento), textOrNull(v.bairro), numberOrNull(v.cep),
                numberOrNull(v.municipio), v.nomeMunicipio, numberOrNull(v.ddd),
                numberOrNull(v.telefone), numberOrNull(v.fax), textOrNull(v.email)});
}

void frmVurezRespnContt::updateResponsible(db::Database& db) {
    const ShownStatement& s = statement();
    const AddressValues v = block->values();
    QString orgao = txtDRGORGAO->text();
    while (orgao.startsWith(QLatin1Char(' ')))
        orgao.remove(0, 1);
    updateShownRow(
        db,
        QStringLiteral("UPDATE TB_POSTORESPN SET AINFRM = ?, DRESPN = ?, NRG = ?, "
                       "DRGORGAO = ?, IUF = ?, CCPF = ?, DLOGRD = ?, NLOGRD = ?, "
                       "DLOGRDCOMPM = ?, DBAIRR = ?, CCEP = ?, NMUNCPRESPN = ?, "
                       "DMUNCPRESPN = ?, NDDD = ?, NTELFN = ?, NFAX = ?, DEMAIL = ? "
                       "WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.AINFRM, kept(txtDRESPN, txtDRESPN->text()), kept(txtNRG, numberOrNull(txtNRG->text())),
         kept(txtDRGORGAO, textOrNull(orgao)), kept(txtIUF, textOrNull(txtIUF->text())),
         kept(txtCCPF, numberOrNull(txtCCPF->text())), kept(block->txtDLOGRD, v.logradouro),
         kept(block->txtNLOGRD, numberOrNull(v.numero)),
         kept(block->txtDLOGRDCOMPM, textOrNull(v.complemento)),
         kept(block->txtDBAIRR, textOrNull(v.bairro)), kept(block->txtCCEP, numberOrNull(v.cep)),
         kept(block->txtnMuncp, numberOrNull(v.municipio)), kept(block->cmbNMUNCP, v.nomeMunicipio),
         kept(block->txtNDDD, numberOrNull(v.ddd)),
         kept(block->txtNTELFN, numberOrNull(v.telefone)),
         kept(block->txtNFAX, numberOrNull(v.fax)), kept(block->txtDEMAIL, textOrNull(v.email)),
         s.NMUNCP, s.NSEQNC});
}

void frmVurezRespnContt::Limpar_Responsavel() {
    // Only this section's fields: the contacts keep what they show.
    responsibleStored_ = false;
    for (QLineEdit* box : {txtDRESPN, txtNRG, txtDRGORGAO, txtIUF, txtCCPF}) {
        box->clear();
        forgetShown(box);
    }
    block->clear();
}

// ---- contact persons ----

void frmVurezRespnContt::Carregar_Contato() {
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOCONTT WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
    contactsStored_ = !row.isEmpty();
    if (row.isEmpty())
        return; // the fields stay as they are
    auto field = [&](const char* column) { return row.field(QString::fromLatin1(column)); };
    showText(txtDNOMEROTNR, field("DNOMEROTNR"));
    showText(txtDCARGOROTNR, field("DCARGOROTNR"));
    showDDD(txtNDDDROTNR, field("NDDDROTNR"));
    showDigits(txtNTELFNROTNR, field("NTELFNROTNR"), DigitsFrom::Last);
    showDigits(txtNFAXcontt, field("NFAX"), DigitsFrom::Last);
    showText(txtDEMAILROTNR, field("DEMAILROTNR"));
    showText(txtDNOMEEMERG, field("DNOMEEMERG"));
    showText(txtDCARGOEMERG, field("DCARGOEMERG"));
    showDDD(txtNDDDEMERG, field("NDDDEMERG"));
    showDigits(txtNTELFNEMERG, field("NTELFNEMERG"), DigitsFrom::Last);
    showDigits(txtNFAXEMERG, field("NFAXEMERG"), DigitsFrom::Last);
    showText(txtDEMAILEMERG, field("DEMAILEMERG"));
    showDigits(txtNCELLREMERG, field("NCELLREMERG"), DigitsFrom::Last);
    showDigits(txtNPAGEREMERG, field("NPAGEREMERG"), DigitsFrom::Last);
    showDDD(txtNDDDACINM, field("NDDDACINM"));
    showDigits(txtNTELFNACINM, field("NTELFNACINM"), DigitsFrom::Last);
}

bool frmVurezRespnContt::Consistir_Contato() {
    auto blank = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    auto none = [](const ui::MaskEdBox* box) { return box->ClipText().isEmpty(); };
    auto partial = [](const ui::MaskEdBox* box) {
        const auto n = box->ClipText().size();
        return n >= 1 && n <= 6;
    };
    const QString required = QStringLiteral("Preenchimento Obrigatório do ");
    const QString wrong = QStringLiteral("Preenchimento Incorreto do ");
    return runChecks({
        {[&] { return blank(txtDNOMEROTNR); },
         required + QStringLiteral("Nome do Contato Rotineiro."), txtDNOMEROTNR},
        {[&] { return blank(txtDCARGOROTNR); },
         required + QStringLiteral("Cargo do Contato Rotineiro."), txtDCARGOROTNR},
        {[&] { return txtNDDDROTNR->text().isEmpty(); },
         required + QStringLiteral("DDD do Contato Rotineiro."), txtNDDDROTNR},
        {[&] { return dddWrong(txtNDDDROTNR->text()); }, kDddWrong, txtNDDDROTNR},
        {[&] { return none(txtNTELFNROTNR); },
         required + QStringLiteral("Telefone do Contato Rotineiro."), txtNTELFNROTNR},
        {[&] { return blank(txtDNOMEEMERG); },
         required + QStringLiteral("Nome do Contato Emergencial."), txtDNOMEEMERG},
        {[&] { return blank(txtDCARGOEMERG); },
         required + QStringLiteral("Cargo do Contato Emergencial."), txtDCARGOEMERG},
        {[&] { return txtNDDDEMERG->text().isEmpty(); },
         required + QStringLiteral("DDD do Contato Emergencial."), txtNDDDEMERG},
        {[&] { return dddWrong(txtNDDDEMERG->text()); }, kDddWrong, txtNDDDEMERG},
        {[&] { return none(txtNTELFNEMERG); },
         required + QStringLiteral("Telefone do Contato Emergencial."), txtNTELFNEMERG},
        {[&] { return txtNTELFNROTNR->ClipText().size() < 7; },
         wrong + QStringLiteral("Telefone do Contato."), txtNTELFNROTNR},
        {[&] { return partial(txtNFAXcontt); }, wrong + QStringLiteral("FAX do Contato."),
         txtNFAXcontt},
        {[&] { return partial(txtNFAXEMERG); }, wrong + QStringLiteral("FAX Emergencial."),
         txtNFAXEMERG},
        {[&] { return partial(txtNCELLREMERG); }, wrong + QStringLiteral("Celular Emergencial."),
         txtNCELLREMERG},
        {[&] { return partial(txtNPAGEREMERG); }, wrong + QStringLiteral("Número do Pager."),
         txtNPAGEREMERG},
        {[&] { return dddWrong(txtNDDDACINM->text()); }, kDddWrong, txtNDDDACINM},
        {[&] { return partial(txtNTELFNACINM); },
         wrong + QStringLiteral("Telefone de Acionamento."), txtNTELFNACINM},
    });
}

void frmVurezRespnContt::writeContacts(db::Database& db, bool insert) {
    const ShownStatement& s = statement();
    auto text = [](const QLineEdit* box) { return kept(box, box->text()); };
    auto optionalText = [](const QLineEdit* box) { return kept(box, textOrNull(box->text())); };
    auto number = [](const QLineEdit* box) { return kept(box, numberOrNull(box->text())); };
    auto digits = [](const ui::MaskEdBox* box) { return kept(box, numberOrNull(box->ClipText())); };
    db::Params values{
        s.AINFRM,
        text(txtDNOMEROTNR),
        text(txtDCARGOROTNR),
        number(txtNDDDROTNR),
        digits(txtNTELFNROTNR),
        digits(txtNFAXcontt),
        optionalText(txtDEMAILROTNR),
    };
    // The routine contact's cell phone has no field: a new row has none, an altered one keeps
    // what it has.
    if (insert)
        values.push_back(db::Param());
    for (const db::Param& value : {
             text(txtDNOMEEMERG),
             text(txtDCARGOEMERG),
             number(txtNDDDEMERG),
             digits(txtNTELFNEMERG),
             digits(txtNFAXEMERG),
             optionalText(txtDEMAILEMERG),
             digits(txtNCELLREMERG),
             digits(txtNPAGEREMERG),
             number(txtNDDDACINM),
             digits(txtNTELFNACINM),
         })
        values.push_back(value);
    values.push_back(s.NMUNCP);
    values.push_back(s.NSEQNC);
    if (insert) {
        db.execute(QStringLiteral("INSERT INTO TB_POSTOCONTT (AINFRM, DNOMEROTNR, DCARGOROTNR, "
                                  "NDDDROTNR, NTELFNROTNR, NFAX, DEMAILROTNR, NCELLRROTNR, "
                                  "DNOMEEMERG, DCARGOEMERG, NDDDEMERG, NTELFNEMERG, NFAXEMERG, "
                                  "DEMAILEMERG, NCELLREMERG, NPAGEREMERG, NDDDACINM, NTELFNACINM, "
                                  "NMUNCP, NSEQNC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?)"),
                   values);
    } else {
        updateShownRow(
            db,
            QStringLiteral("UPDATE TB_POSTOCONTT SET AINFRM = ?, DNOMEROTNR = ?, "
                           "DCARGOROTNR = ?, NDDDROTNR = ?, NTELFNROTNR = ?, NFAX = ?, "
                           "DEMAILROTNR = ?, DNOMEEMERG = ?, "
                           "DCARGOEMERG = ?, NDDDEMERG = ?, NTELFNEMERG = ?, NFAXEMERG = ?, "
                           "DEMAILEMERG = ?, NCELLREMERG = ?, NPAGEREMERG = ?, "
                           "NDDDACINM = ?, NTELFNACINM = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
            values);
    }
}

void frmVurezRespnContt::Limpar_Contato() {
    // Only this section's fields: the responsible person keeps what it shows.
    contactsStored_ = false;
    for (ui::MaskEdBox* box : {txtNTELFNROTNR, txtNFAXcontt, txtNTELFNEMERG, txtNFAXEMERG,
                               txtNCELLREMERG, txtNPAGEREMERG, txtNTELFNACINM})
        box->setText(QString());
    for (QLineEdit* box :
         {txtDNOMEROTNR, txtDCARGOROTNR, txtNDDDROTNR, txtDEMAILROTNR, txtDNOMEEMERG,
          txtDCARGOEMERG, txtNDDDEMERG, txtDEMAILEMERG, txtNDDDACINM})
        box->clear();
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(txtNTELFNROTNR), static_cast<QLineEdit*>(txtNFAXcontt),
          static_cast<QLineEdit*>(txtNTELFNEMERG), static_cast<QLineEdit*>(txtNFAXEMERG),
          static_cast<QLineEdit*>(txtNCELLREMERG), static_cast<QLineEdit*>(txtNPAGEREMERG),
          static_cast<QLineEdit*>(txtNTELFNACINM), txtDNOMEROTNR, txtDCARGOROTNR, txtNDDDROTNR,
          txtDEMAILROTNR, txtDNOMEEMERG, txtDCARGOEMERG, txtNDDDEMERG, txtDEMAILEMERG,
          txtNDDDACINM})
        forgetShown(box);
}

} // namespace veq::forms::station
