#include "register/frmVEQCadast.h"

#include "common/CgcCpf.h"
#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "common/ui/Save.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/EntryForm.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueRules.h"
#include "register/EstablishmentRules.h"
#include "register/frmVEQ.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace veq::reg {

using common::state;

namespace {

const QString kTitulo = QStringLiteral("VEQ");
const QString kCarregou = QStringLiteral("Carregou");
const QString kTipos[4] = {QStringLiteral("R"), QStringLiteral("I"), QStringLiteral("A"),
                           QStringLiteral("F")};
constexpr int kCritico = ui::OkOnly + ui::Critical;
constexpr int kInformacao = ui::OkOnly + ui::Information;
// What a registration looks like, after the words of either ANP refusal.
const QString kComoRegistroAnp =
    QStringLiteral("\r\nDigite a sigla do estado seguida do número do registro, por exemplo "
                   "SP1234567.");
const QString kInicioIncorreto = common::dateIncorrectMessage(
    QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local"));
const QString kLevantamentoIncorreto =
    common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data de Levantamento"));

// This form's own filter: digits and backspace, nothing else (Enter included).
void digitosEBackspace(int& keyAscii) {
    if (keyAscii != common::kKeyBackspace &&
        (keyAscii < common::kKeyZero || keyAscii > common::kKeyNine))
        keyAscii = 0;
}

QLabel* rotulo(QWidget* parent, const QString& caption, double left, double top, double width) {
    auto* label = new QLabel(caption, parent);
    ui::setGeometryTwips(label, left, top + 30, width, 255);
    return label;
}

QLineEdit* caixa(QWidget* parent, double left, double top, double width, bool right) {
    auto* edit = new QLineEdit(parent);
    ui::setGeometryTwips(edit, left, top, width, 315);
    if (right)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QLineEdit* campo(QWidget* parent, double left, double top, double width, int maxLength,
                 bool right = false) {
    QLineEdit* edit = caixa(parent, left, top, width, right);
    edit->setMaxLength(maxLength);
    return edit;
}

const auto kEmprs = u"EMPRS";

// A field limited by the column it fills; a number keeps this form's own key filter, with which
// Enter presses Ok.
QLineEdit* campo(QWidget* parent, double left, double top, double width, QStringView table,
                 QStringView column, bool right = false) {
    QLineEdit* edit = caixa(parent, left, top, width, right);
    forms::applyColumnRule(edit, table, column, forms::NumberKeys::FormsOwn);
    return edit;
}

ui::MaskEdBox* mascarado(QWidget* parent, const QString& mask, double left, double top,
                         double width) {
    auto* edit = common::maskedBox(mask, parent);
    ui::setGeometryTwips(edit, left, top, width, 315);
    return edit;
}

int inteiro(const QString& text) {
    return static_cast<int>(common::typedWhole(text).value_or(0));
}

} // namespace

frmVEQCadast::frmVEQCadast() {
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Quadrivel de Empreendimento"));
    // What is typed here goes into the statement's files.
    ui::applyFileTextRule(this);
}

void frmVEQCadast::createControls() {
    criarCampos();
    ligarEventos();
    setClientSizeTwips(10215, 7170);
}

// The controls in their designed state, created in tab order.
void frmVEQCadast::criarCampos() {
    Frame17 = new QGroupBox(QStringLiteral("Tipo de Empreendimento"), this);
    ui::setGeometryTwips(Frame17, 120, 60, 9975, 900);
    const QString tipos[4] = {
        QStringLiteral("Vurez Revendedor"), QStringLiteral("Instalação de Sistema Retalhista"),
        QStringLiteral("Vurez de Abastecimento"), QStringLiteral("Vurez Flutuante")};
    for (int i = 0; i < 4; ++i) {
        Option1[static_cast<size_t>(i)] = new ui::OptionButton(tipos[i], Frame17, i);
        // Indexes 0 and 2 on the first row, 1 and 3 on the second.
        ui::setGeometryTwips(Option1[static_cast<size_t>(i)], i < 2 ? 600 : 5400,
                             i % 2 == 0 ? 240 : 540, 4200, 285);
    }
    {
        const QSignalBlocker designed(Option1[0]);
        Option1[0]->setValue(true);
    }

    Frame2 = new QGroupBox(QStringLiteral("Identificação:"), this);
    ui::setGeometryTwips(Frame2, 120, 1020, 9975, 5460);
    QWidget* f = Frame2;
    rotulo(f, QStringLiteral("Razão Social:"), 120, 240, 1500);
    txtDRAZAOSOCIL = campo(f, 1700, 240, 8100, kEmprs, u"DRAZAOSOCIL");
    rotulo(f, QStringLiteral("Nome Fantasia:"), 120, 660, 1500);
    txtDFANTS = campo(f, 1700, 660, 4600, kEmprs, u"DFANTS");
    rotulo(f, QStringLiteral("Bandeira:"), 6400, 660, 900);
    txtDBANDR = campo(f, 7300, 660, 2500, u"TB_VUREZ", u"DBANDR");
    rotulo(f, QStringLiteral("Endereço:"), 120, 1080, 1500);
    txtDLOGRD = campo(f, 1700, 1080, 8100, kEmprs, u"DLOGRD");
    rotulo(f, QStringLiteral("Número:"), 120, 1500, 1500);
    txtNLOGRD = campo(f, 1700, 1500, 800, kEmprs, u"NLOGRD", true);
    rotulo(f, QStringLiteral("Complemento:"), 2600, 1500, 1100);
    txtDLOGRDCOMPM = campo(f, 3700, 1500, 1800, kEmprs, u"DLOGRDCOMPM");
    txtDLOGRDCOMPM->setText(QStringLiteral(" "));
    // The blank is the form's, not the operator's: it gives way to his first entry.
    ui::giveWayToFirstEntry(txtDLOGRDCOMPM);
    rotulo(f, QStringLiteral("CEP:"), 5600, 1500, 500);
    txtCCEP = mascarado(f, QStringLiteral("#####-###"), 6100, 1500, 1200);
    rotulo(f, QStringLiteral("Bairro:"), 7400, 1500, 600);
    txtDBAIRR = campo(f, 8000, 1500, 1800, kEmprs, u"DBAIRR");
    rotulo(f, QStringLiteral("Município:"), 120, 1920, 1500);
    picDMUNCP = new QFrame(f);
    ui::setGeometryTwips(picDMUNCP, 1700, 1920, 4000, 330);
    cmbDMUNCP = new QComboBox(picDMUNCP);
    // The municipality stored is the entry chosen, by a click or by its name typed.
    forms::typedNameList(cmbDMUNCP, {nullptr, {}, [this] { cmbDMUNCP_GotFocus(); }});
    ui::setGeometryTwips(cmbDMUNCP, 0, 0, 4000, 315);
    rotulo(f, QStringLiteral("Tel.:"), 5800, 1920, 500);
    txtndddemprs = campo(f, 6400, 1920, 600, kEmprs, u"NDDD", true);
    txtntelfnemprs = mascarado(f, common::kTelefoneMask, 7100, 1920, 1200);
    rotulo(f, QStringLiteral("Fax:"), 120, 2340, 1500);
    txtNFAX = mascarado(f, common::kTelefoneMask, 1700, 2340, 1200);
    rotulo(f, QStringLiteral("Correio Eletrônico:"), 3100, 2340, 1600);
    txtDEMAIL = campo(f, 4800, 2340, 5000, kEmprs, u"DEMAIL");

    Frame16 = new QGroupBox(QStringLiteral("Coordenadas Geográficas"), f);
    ui::setGeometryTwips(Frame16, 120, 2760, 9700, 720);
    rotulo(Frame16, QStringLiteral("Latitude (grau/min/seg):"), 120, 300, 2200);
    txtqLattd = mascarado(Frame16, QString(), 2400, 300, 1000);
    rotulo(Frame16, QStringLiteral("Longitude (grau/min/seg):"), 4000, 300, 2200);
    txtqLongt = mascarado(Frame16, QString(), 6300, 300, 1000);
    // Six digits while edited; the shown dd:mm:ss needs eight places.
    txtqLattd->setMaxLength(8);
    txtqLongt->setMaxLength(8);

    rotulo(f, QStringLiteral("CÓD. Atividade:"), 120, 3600, 1500);
    txtcibge = campo(f, 1700, 3600, 1000, 7, true);
    txtcibge->setEnabled(false);
    txtcibge->setReadOnly(true);
    rotulo(f, QStringLiteral("CNPJ Nº:"), 3100, 3600, 900);
    txtcCnpj = caixa(f, 4000, 3600, 2200, true);
    forms::applyDocumentColumnRule(txtcCnpj, kEmprs, u"CCGC", forms::NumberKeys::FormsOwn);
    txtcCnpj->setProperty("Tag", QStringLiteral("@@.@@@.@@@/@@@@-@@"));
    rotulo(f, QStringLiteral("REG. ANP Atual:"), 120, 4020, 1500);
    txtNANP = campo(f, 1700, 4020, 1300, u"TB_VUREZ", u"NANP", true);
    rotulo(f, QStringLiteral("REG. ANP Anterior:"), 3100, 4020, 1500);
    txtNANPANTRR = campo(f, 4600, 4020, 1200, 8, true);
    rotulo(f, QStringLiteral("INSC. Estadual:"), 120, 4440, 1500);
    txtNINSCRESTDL = campo(f, 1700, 4440, 1600, kEmprs, u"NINSCRESTDL", true);
    rotulo(f, QStringLiteral("INSC. Municipal:"), 3500, 4440, 1500);
    txtNINSCRMUNCP = campo(f, 5000, 4440, 1600, kEmprs, u"NINSCRMUNCP", true);
    rotulo(f, QStringLiteral("Data de Início das Atividades no Local:"), 120, 4860, 3300);
    mskACADST = mascarado(f, common::kDateMask, 3500, 4860, 1200);
    rotulo(f, QStringLiteral("Data do Levantamento :"), 4900, 4860, 1900);
    mskALEVNT = mascarado(f, common::kDateMask, 6800, 4860, 1200);

    Frame21 = new QFrame(this);
    ui::setGeometryTwips(Frame21, 6600, 6540, 3495, 540);
    cmkOk = new QPushButton(QStringLiteral("&Ok"), Frame21);
    ui::setGeometryTwips(cmkOk, 60, 90, 1095, 375);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame21);
    ui::setGeometryTwips(cmdCancelar, 1200, 90, 1095, 375);
    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), Frame21);
    ui::setGeometryTwips(cmdFechar, 2340, 90, 1095, 375);
    cmkOk->setEnabled(false);
    cmdCancelar->setEnabled(false);

    // The statement key and two fields that nothing fills, never shown.
    for (QLineEdit** hidden : {&txtnMuncp, &txtnSeqnc, &txtnUGRHI, &txtNBACIA}) {
        *hidden = new QLineEdit(this);
        (*hidden)->setReadOnly(true);
        (*hidden)->hide();
    }
}

void frmVEQCadast::ligarEventos() {
    for (ui::OptionButton* option : Option1)
        connect(option, &ui::OptionButton::Click, this, &frmVEQCadast::Option1_Click);
    connect(cmkOk, &QPushButton::clicked, this, &frmVEQCadast::cmkOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmVEQCadast::cmdCancelar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmVEQCadast::cmdFechar_Click);
    // Esc gives up the record as on every form that edits one: Cancelar while a change is
    // shown, else Fechar; giving up checks nothing. Enter in a field presses Ok (after the
    // field's check).
    ui::setCancelButtons(this, {cmdCancelar, cmdFechar});
    ui::setCausesValidation(cmdCancelar, false);
    ui::setCausesValidation(cmdFechar, false);
    cmkOk->setDefault(true);
    ui::setSavesTheForm(cmkOk);

    const auto change = [this] { VerificaAlteracao(); };
    // Texts: apostrophe filter; upper-cased when left (the e-mail keeps its case).
    for (QLineEdit* text :
         {txtDRAZAOSOCIL, txtDFANTS, txtDBANDR, txtDLOGRD, txtDLOGRDCOMPM, txtDBAIRR, txtNANP}) {
        ui::onKeyPress(text, [](int& key) { common::Trocar_Apostrofo(key); });
        ui::onLostFocus(text, [this, text] {
            common::Converter_Maiusculas(text);
            VerificaAlteracao();
        });
    }
    ui::onKeyPress(txtDEMAIL, [](int& key) { common::Trocar_Apostrofo(key); });
    ui::onLostFocus(txtDEMAIL, change);
    ui::onKeyPress(txtNLOGRD, [](int& key) { common::Digitar_Numero(key); });
    ui::onLostFocus(txtNLOGRD, change);
    ui::onKeyPress(txtCCEP, [](int& key) { common::Trocar_Apostrofo(key); });
    ui::onLostFocus(txtCCEP, this, &frmVEQCadast::txtCCEP_LostFocus);

    ui::onGotFocus(cmbDMUNCP, this, &frmVEQCadast::cmbDMUNCP_GotFocus);
    ui::onKeyPress(cmbDMUNCP, [](int& key) { common::Trocar_Apostrofo(key); });
    ui::onValidate(cmbDMUNCP, this, &frmVEQCadast::cmbDMUNCP_Validate);
    ui::onLostFocus(cmbDMUNCP, change);
    connect(cmbDMUNCP, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cmbDMUNCP_Click();
    });

    ui::onKeyPress(txtndddemprs, [](int& key) { common::Digitar_Numero(key); });
    ui::onValidate(txtndddemprs, this, &frmVEQCadast::txtndddemprs_Validate);
    ui::onLostFocus(txtndddemprs, change);
    ui::onValidate(txtntelfnemprs, this, &frmVEQCadast::txtntelfnemprs_Validate);
    ui::onLostFocus(txtntelfnemprs, change);
    ui::onLostFocus(txtNFAX, this, &frmVEQCadast::txtNFAX_LostFocus);

    for (ui::MaskEdBox* coordinate : {txtqLattd, txtqLongt}) {
        ui::onGotFocus(coordinate, [this, coordinate] { coordenada_GotFocus(coordinate); });
        ui::onKeyPress(coordinate, [](int& key) { common::Digitar_Numero(key); });
        ui::onValidate(coordinate, [this, coordinate](bool& cancel) {
            coordenada_Validate(coordinate, cancel);
        });
    }

    ui::onGotFocus(txtcCnpj, this, &frmVEQCadast::txtcCnpj_GotFocus);
    ui::onKeyPress(txtcCnpj, this, &frmVEQCadast::txtcCnpj_KeyPress);
    ui::onLostFocus(txtcCnpj, this, &frmVEQCadast::txtcCnpj_LostFocus);
    // The previous registration is stored as text: its digits, every zero kept, are this field's
    // own rule.
    ui::applyDigitsKeptAsTextRule(txtNANPANTRR, txtNANPANTRR->maxLength());
    for (QLineEdit* digits : {txtNANPANTRR, txtNINSCRESTDL, txtNINSCRMUNCP})
        ui::onKeyPress(digits, digitosEBackspace);
    ui::onLostFocus(txtNANPANTRR, change);
    ui::onLostFocus(txtNINSCRESTDL, this, &frmVEQCadast::txtNINSCRESTDL_LostFocus);
    ui::onLostFocus(txtNINSCRMUNCP, change);
    ui::onValidate(mskACADST, this, &frmVEQCadast::mskACADST_Validate);
    ui::onLostFocus(mskACADST, change);
    ui::onLostFocus(mskALEVNT, this, &frmVEQCadast::mskALEVNT_LostFocus);
    ui::onKeyPress(txtnMuncp, [](int&) {});

    // What the change tracking compares: the masked fields by their digits.
    tracker_ = new ui::ChangeTracker(this);
    const auto digitsOf = [](ui::MaskEdBox* box) { return [box] { return box->ClipText(); }; };
    tracker_->addFields({txtnMuncp, txtnSeqnc, Option1[0], Option1[1], Option1[2], Option1[3],
                         txtDRAZAOSOCIL, txtDFANTS, txtDBANDR, txtDLOGRD, txtNLOGRD, txtDLOGRDCOMPM,
                         txtDBAIRR, cmbDMUNCP});
    tracker_->addValue(digitsOf(txtCCEP));
    tracker_->addField(txtndddemprs);
    tracker_->addValue(digitsOf(txtntelfnemprs));
    tracker_->addValue(digitsOf(txtNFAX));
    tracker_->addField(txtDEMAIL);
    // The coordinates by their digits and the CNPJ with its mask, as they show once left: shown
    // for editing as the operator enters them ("231234", bare digits), they are no change.
    for (ui::MaskEdBox* coordinate : {txtqLattd, txtqLongt})
        tracker_->addField(coordinate, [coordinate] {
            return coordenadaParaEdicao(coordinate->text().trimmed());
        });
    tracker_->addField(txtcibge);
    tracker_->addField(txtcCnpj, [this] { return cnpjComMascara(); });
    tracker_->addFields({txtNANP, txtNANPANTRR, txtNINSCRESTDL, txtNINSCRMUNCP});
    tracker_->addValue(digitsOf(mskACADST));
    tracker_->addValue(digitsOf(mskALEVNT));
    connect(tracker_, &ui::ChangeTracker::stateChanged, this, [this](bool changed) {
        cmkOk->setEnabled(changed);
        cmdCancelar->setEnabled(changed);
        cmdFechar->setEnabled(!changed);
    });
}

void frmVEQCadast::Form_Load() {
    placeCentredAboveMiddle();
    marcadorMunicipios_.clear();
    // A new establishment has no statement until its Incluir creates one.
    declaracao_ = {};
}

void frmVEQCadast::abrirDeclaracao(const common::ChosenStatement& declaracao) {
    declaracao_ = declaracao;
}

// Nothing here can fail: plain statements, no error trap.
void frmVEQCadast::Form_Activate() {
    for (size_t i = 0; i < Option1.size(); ++i)
        if (Option1[i]->value()) {
            TipodoVurez = kTipos[i];
            break;
        }
    picDMUNCP->setEnabled(operation != common::Operation::Alter);
    // The snapshot is what the record was loaded with: taken again when the operator comes back
    // from another window, it would make his changes not yet saved look saved.
    if (tracker_->hasSnapshot())
        return;
    tracker_->takeSnapshot();
    cmkOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
    cmdFechar->setEnabled(true);
}

bool frmVEQCadast::holdsUnsavedEntry() const {
    return isLoaded() && tracker_ && tracker_->differs();
}

bool frmVEQCadast::saveUnsavedEntry() {
    cmkOk_Click();
    return false;
}

void frmVEQCadast::VerificaAlteracao() {
    if (tracker_)
        tracker_->check();
}

void frmVEQCadast::Option1_Click() {
    common::runTrapped([&] {
        size_t chosen = Option1.size();
        for (size_t i = 0; i < Option1.size() && chosen == Option1.size(); ++i)
            if (Option1[i]->value())
                chosen = i;
        if (chosen == Option1.size())
            return;
        for (size_t i = 0; i < Option1.size(); ++i)
            if (i != chosen)
                Option1[i]->setValue(false);
        TipodoVurez = kTipos[chosen];
        if (operation != common::Operation::Include)
            VerificaAlteracao();
    });
}

// The home state's municipalities, read once per load at the combo's first focus.
void frmVEQCadast::cmbDMUNCP_GotFocus() {
    if (marcadorMunicipios_ == kCarregou)
        return;
    ui::BusyCursor busy;
    common::runTrapped([&] {
        const db::Recordset rs = forms::dbVurez().query(
            QStringLiteral("SELECT NMUNCP, DMUNCP FROM MUNCP WHERE NMUNCP >= 100 ORDER BY DMUNCP"));
        const QSignalBlocker quiet(cmbDMUNCP);
        const QString typed = cmbDMUNCP->currentText();
        for (int row = 0; row < rs.recordCount(); ++row)
            cmbDMUNCP->addItem(rs.at(row, QStringLiteral("DMUNCP")).toString(),
                               rs.at(row, QStringLiteral("NMUNCP")).toInt());
        // Filling chooses no entry.
        cmbDMUNCP->setCurrentIndex(-1);
        cmbDMUNCP->setEditText(typed);
        marcadorMunicipios_ = kCarregou;
    });
}

void frmVEQCadast::cmbDMUNCP_Click() {
    ui::BusyCursor busy;
    common::runTrapped([&] {
        const QString cep = txtCCEP->Text();
        pegaNMUNCP = cmbDMUNCP->currentData().toInt();
        int regional = 0;
        if (!consscep(cep, pegaNMUNCP, regional).isEmpty()) {
            forms::tellLeadingTo(QStringLiteral("CEP Inválido para o Município"), txtCCEP, 0,
                                 QString());
        } else {
            forms::leadTo(txtndddemprs);
        }
    });
}

// A typed name is taken as its entry (case and accents aside), which then checks the postal code
// and leads on (the leave goes no further; a click on another control goes there instead). A name
// that is no entry is refused, kept for the operator to correct: another municipality is never
// chosen for them. Left empty, nothing is chosen (Ok asks for it).
void frmVEQCadast::cmbDMUNCP_Validate(bool& cancel) {
    const int index = cmbDMUNCP->currentIndex();
    if (index >= 0 && cmbDMUNCP->itemText(index) == cmbDMUNCP->currentText())
        return;
    if (cmbDMUNCP->currentText().trimmed().isEmpty())
        return;
    cancel = true;
    const int typed = ui::comboEntryNamed(cmbDMUNCP, cmbDMUNCP->currentText());
    if (typed >= 0 && typed == index) {
        cmbDMUNCP->setEditText(cmbDMUNCP->itemText(typed));
        cancel = false;
        return;
    }
    if (typed >= 0) {
        cmbDMUNCP->setCurrentIndex(typed);
        cancel = !cmbDMUNCP->hasFocus();
        return;
    }
    forms::fieldError(
        QStringLiteral("Município não encontrado na lista: escolha o município na lista."),
        cmbDMUNCP, kCritico, kTitulo);
}

QString frmVEQCadast::consscep(const QString& cepText, int nmuncp, int& regional) {
    return reg::consscep(forms::dbVurez(), cepText, nmuncp, regional);
}

// The checks on leaving a field speak as it is left for another field, by Tab or a click; giving
// up the record (Cancelar, Fechar, Esc) checks nothing.
void frmVEQCadast::txtCCEP_LostFocus() {
    if (ui::leftToGiveUp())
        return;
    const QString digits = txtCCEP->ClipText();
    if (digits.isEmpty()) {
        forms::fieldError(QStringLiteral("Preenchimento Obrigatório do CEP."), txtCCEP, kCritico,
                          kTitulo);
    } else if (digits.size() != 8) {
        forms::fieldError(
            common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP")), txtCCEP,
            kCritico, kTitulo);
    } else {
        VerificaAlteracao();
    }
}

// The bare digits for editing: the blanks that the display mask leaves in unfilled places would
// otherwise take up the field's length.
void frmVEQCadast::txtcCnpj_GotFocus() {
    common::Retirar_Mascara(txtcCnpj);
    QString text = txtcCnpj->text();
    common::Retirar_Espacos(text);
    if (text != txtcCnpj->text())
        txtcCnpj->setText(text);
}

// Whether the CNPJ's text is already shown with its display mask (the focus may come back to the
// field without its GotFocus taking the mask off).
bool frmVEQCadast::cnpjMascarado(const QString& text) const {
    const QString mask = txtcCnpj->property("Tag").toString();
    return common::Aplicar_Mascara(common::Retirar_Mascara(text, mask), mask) == text;
}

// The CNPJ as its display mask shows it, from the field's text with the mask or without (the
// operator still in the field): the mask is put on once.
QString frmVEQCadast::cnpjComMascara() const {
    QString text = txtcCnpj->text();
    common::Retirar_Espacos(text);
    if (text.isEmpty() || cnpjMascarado(text))
        return text;
    return common::Aplicar_Mascara(text, txtcCnpj->property("Tag").toString());
}

// The display mask, applied only to a CNPJ that holds something: an empty field stays empty, so
// that it reads as blank where the CNPJ is optional.
void frmVEQCadast::mostrarCnpj() {
    QString text = txtcCnpj->text();
    common::Retirar_Espacos(text);
    txtcCnpj->setText(text);
    if (text.isEmpty())
        txtcCnpj->setMaxLength(18);
    else if (!cnpjMascarado(text))
        common::Aplicar_Mascara(txtcCnpj);
}

// Enter types nothing here; the characters meet the field's rule (digits, at most fourteen,
// whatever the purpose).
void frmVEQCadast::txtcCnpj_KeyPress(int& keyAscii) {
    if (keyAscii == common::kKeyEnter)
        keyAscii = 0;
}

void frmVEQCadast::txtcCnpj_LostFocus() {
    mostrarCnpj();
    VerificaAlteracao();
}

void frmVEQCadast::txtndddemprs_Validate(bool& cancel) {
    const auto accepted = dddAceito(txtndddemprs->text());
    if (!accepted) {
        ui::MsgBox(QStringLiteral("Preenchimento Incorreto do DDD."), kCritico, kTitulo);
        cancel = true;
        return;
    }
    if (*accepted != txtndddemprs->text())
        txtndddemprs->setText(*accepted);
}

void frmVEQCadast::alinharTelefone(ui::MaskEdBox* field, const QString& digits) {
    field->showRightAligned(digits);
}

void frmVEQCadast::txtntelfnemprs_Validate(bool& cancel) {
    const QString digits = txtntelfnemprs->ClipText();
    if (telefoneIncorreto(digits)) {
        ui::MsgBox(QStringLiteral("Preenchimento Incorreto do Telefone"), kCritico, kTitulo);
        cancel = true;
        return;
    }
    alinharTelefone(txtntelfnemprs, digits);
}

void frmVEQCadast::txtNFAX_LostFocus() {
    if (ui::leftToGiveUp())
        return;
    const QString digits = txtNFAX->ClipText();
    if (telefoneIncorreto(digits)) {
        forms::fieldError(QStringLiteral("Preenchimento Incorreto do FAX"), txtNFAX, kCritico,
                          kTitulo);
        return;
    }
    alinharTelefone(txtNFAX, digits);
    VerificaAlteracao();
}

void frmVEQCadast::txtNINSCRESTDL_LostFocus() {
    if (ui::leftToGiveUp())
        return;
    const QString text = txtNINSCRESTDL->text();
    if (!text.isEmpty() && common::typedWhole(text).value_or(0) == 0) {
        forms::fieldError(QStringLiteral("Preenchimento Incorreto da Inscrição Estadual"),
                          txtNINSCRESTDL, kInformacao, kTitulo);
        return;
    }
    VerificaAlteracao();
}

void frmVEQCadast::mskACADST_Validate(bool& cancel) {
    switch (consistirData(mskACADST->Text())) {
    case ErroData::Obrigatoria:
        ui::MsgBox(
            QStringLiteral("Preenchimento Obrigatório da Data de Início das Atividades no Local"),
            kCritico, kTitulo);
        cancel = true;
        break;
    case ErroData::Incorreta:
        ui::MsgBox(kInicioIncorreto, kCritico, kTitulo);
        cancel = true;
        break;
    case ErroData::Nenhum:
        break;
    }
}

void frmVEQCadast::mskALEVNT_LostFocus() {
    if (ui::leftToGiveUp())
        return;
    switch (consistirData(mskALEVNT->Text())) {
    case ErroData::Obrigatoria:
        forms::fieldError(QStringLiteral("Preenchimento Obrigatório da Data de Levantamento"),
                          mskALEVNT, kCritico, kTitulo);
        break;
    case ErroData::Incorreta:
        forms::fieldError(kLevantamentoIncorreto, mskALEVNT, kCritico, kTitulo);
        break;
    case ErroData::Nenhum:
        VerificaAlteracao();
        break;
    }
}

void frmVEQCadast::mostrarCnpjGuardado(const db::Field& stored) {
    const bool digitos = !stored.isNull() && stored.toLongLong() >= 0 &&
                         stored.value().toString() == QString::number(stored.toLongLong()) &&
                         stored.value().toString().size() <= 14;
    if (!digitos) {
        // A value the CNPJ's rule refuses is shown whole, for the rule to mark.
        forms::showNumber(txtcCnpj, stored);
        return;
    }
    txtcCnpj->setText(QStringLiteral("%1").arg(stored.toLongLong(), 14, 10, QLatin1Char('0')));
    forms::holdShown(txtcCnpj, stored);
}

void frmVEQCadast::mostrarCoordenada(ui::MaskEdBox* field, const db::Field& stored) {
    const bool inteira = stored.isNull() || (stored.toDouble() >= 0 &&
                                             stored.toDouble() == double(stored.toLongLong()));
    if (inteira) {
        field->QLineEdit::setText(
            stored.isNull() ? QString() : coordenadaExibida(QString::number(stored.toLongLong())));
        forms::holdShown(field, stored);
        return;
    }
    const QString whole = forms::storedNumberText(stored);
    field->setMaxLength(std::max(8, static_cast<int>(whole.size())));
    field->QLineEdit::setText(whole);
    ui::holdStoredRefused(field, stored.value(),
                          QStringLiteral("A coordenada é gravada em graus, minutos e segundos "
                                         "inteiros (ggmmss), e a guardada tem casas decimais: "
                                         "digite-a de novo."));
}

void frmVEQCadast::coordenada_GotFocus(ui::MaskEdBox* field) {
    // A stored value it cannot show is left whole until the operator types another.
    if (!ui::unsavableReason(field).isEmpty())
        return;
    const QString text = field->text();
    if (!text.isEmpty() && text.size() == 8)
        field->QLineEdit::setText(coordenadaParaEdicao(text));
    field->setMaxLength(6);
}

void frmVEQCadast::coordenada_Validate(ui::MaskEdBox* field, bool& cancel) {
    if (!ui::unsavableReason(field).isEmpty())
        return; // refused at Ok, with its words
    const bool latitude = field == txtqLattd;
    const QString text = field->text();
    if (coordenadaIncorreta(text, latitude ? 20 : 40, latitude ? 30 : 60)) {
        cancel = true;
        ui::MsgBox(latitude ? QStringLiteral("Preenchimento da Latitude Incorreto")
                            : QStringLiteral("Preenchimento da Longitude Incorreto"),
                   kCritico, kTitulo);
        return;
    }
    field->setProperty("Tag", text);
    field->setMaxLength(8);
    field->QLineEdit::setText(coordenadaExibida(text));
    VerificaAlteracao();
}

void frmVEQCadast::falha(const QString& message, int style, QWidget* field) {
    // The keys go to the field named, in the record's window, whichever the box closed onto.
    forms::fieldError(message, field, style, style == ui::OkOnly ? QString() : kTitulo);
}

int frmVEQCadast::municipioEscolhido() const {
    return cmbDMUNCP->currentIndex() >= 0 ? cmbDMUNCP->currentData().toInt() : 0;
}

// The postal code against the municipality (the altered statement's, or the one chosen for a new
// establishment): the CEP table, then the regional rule.
bool frmVEQCadast::consistirCep() {
    const QString cep = txtCCEP->Text();
    const int municipio =
        operation == common::Operation::Alter ? declaracao_.NMUNCP : municipioEscolhido();
    int regional = 0;
    if (!consscep(cep, municipio, regional).isEmpty()) {
        falha(QStringLiteral("CEP Inválido para o Município"), ui::OkOnly, txtCCEP);
        return false;
    }
    if (consistecep100(cep, municipio, regional) == QStringLiteral("sim")) {
        falha(QStringLiteral("CEP Inválido - Não pertence a Regional "), ui::OkOnly, txtCCEP);
        return false;
    }
    return true;
}

void frmVEQCadast::Consistir_Dados() {
    common::SharedState& s = state();
    const auto blank = [](const QLineEdit* field) { return field->text().trimmed().isEmpty(); };
    const bool cadastroOuLF = s.Objetivo < 2;

    if (blank(txtDRAZAOSOCIL))
        return falha(QStringLiteral("Preenchimento Obrigatório da Razão Social"), kCritico,
                     txtDRAZAOSOCIL);
    if (blank(txtDBANDR))
        return falha(QStringLiteral("Preenchimento Obrigatório da Bandeira"), kCritico, txtDBANDR);
    if (blank(txtDLOGRD))
        return falha(QStringLiteral("Preenchimento Obrigatório do Nome do Logradouro"), kCritico,
                     txtDLOGRD);
    if (blank(txtDLOGRDCOMPM) && blank(txtNLOGRD))
        return falha(QStringLiteral("Preencher Número do Logradouro ou Complemento"), kCritico,
                     txtNLOGRD);
    if (txtCCEP->ClipText().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório do CEP."), kCritico, txtCCEP);
    if (txtCCEP->ClipText().size() != 8)
        return falha(common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP")),
                     kCritico, txtCCEP);
    if (!cmbDMUNCP->currentText().isEmpty() && !consistirCep())
        return;
    if (cmbDMUNCP->currentText().trimmed().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório do Município"), kCritico, cmbDMUNCP);
    if (txtndddemprs->text().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório do Número do DDD."), kCritico,
                     txtndddemprs);
    // What the leave checks refuse is refused here again: no field need have been left.
    if (!dddAceito(txtndddemprs->text()))
        return falha(QStringLiteral("Preenchimento Incorreto do DDD."), kCritico, txtndddemprs);
    const QString telefone = txtntelfnemprs->ClipText();
    if (telefone.isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório do Número do Telefone."), kCritico,
                     txtntelfnemprs);
    if (telefone.size() < 7 || telefoneIncorreto(telefone))
        return falha(QStringLiteral("Preenchimento Incorreto do Telefone"), kCritico,
                     txtntelfnemprs);
    const QString fax = txtNFAX->ClipText();
    if (!fax.isEmpty() && (fax.size() < 7 || telefoneIncorreto(fax)))
        return falha(QStringLiteral("Preenchimento Incorreto do FAX"), kCritico, txtNFAX);
    if (cadastroOuLF && txtcCnpj->text().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório do campo CNPJ"), kCritico, txtcCnpj);
    if (cadastroOuLF && numeroInicial(txtcCnpj->text()) == 0)
        return falha(QStringLiteral("Preenchimento Inválido do campo CNPJ"), kCritico, txtcCnpj);
    if (!blank(txtcCnpj)) {
        CCGCCadast = cnpjCortado(cnpjComMascara());
        // A text with anything but fourteen digits never passes the check digits.
        const bool separadores = common::Contar_PontoBarra(CCGCCadast) > 0;
        if (separadores || !somenteDigitos(CCGCCadast) || !common::Consistir_CGCCPF(CCGCCadast)) {
            CCGCCadast = QStringLiteral("null");
            return falha(QStringLiteral("Preenchimento Incorreto do código de CNPJ"), kCritico,
                         txtcCnpj);
        }
    } else {
        CCGCCadast = QStringLiteral("0");
    }
    if (txtqLattd->text().isEmpty() != txtqLongt->text().isEmpty())
        return falha(QStringLiteral("Ao preencher um dos campos de Coordenadas Geográficas, é "
                                    "Obrigatório o preenchimento dos campos restantes de "
                                    "Coordenadas Geográficas"),
                     kCritico, txtqLattd);
    if (coordenadaIncorreta(coordenadaParaEdicao(txtqLattd->text()), 20, 30))
        return falha(QStringLiteral("Preenchimento da Latitude Incorreto"), kCritico, txtqLattd);
    if (coordenadaIncorreta(coordenadaParaEdicao(txtqLongt->text()), 40, 60))
        return falha(QStringLiteral("Preenchimento da Longitude Incorreto"), kCritico, txtqLongt);
    switch (consistirAnp(txtNANP->text(), s.Objetivo)) {
    case ErroAnp::SiglaUF:
        return falha(QStringLiteral("Os dois primeiros dígitos do Registro ANP devem ser siglas "
                                    "de UF") +
                         kComoRegistroAnp,
                     kInformacao, txtNANP);
    case ErroAnp::Incorreto:
        return falha(QStringLiteral("Preenchimento Incorreto do Registro ANP") + kComoRegistroAnp,
                     kCritico, txtNANP);
    case ErroAnp::Nenhum:
        break;
    }
    const QString inscricao = txtNINSCRESTDL->text();
    if (!inscricao.isEmpty() && common::typedWhole(inscricao).value_or(0) == 0)
        return falha(QStringLiteral("Preenchimento Incorreto da Inscrição Estadual"), kInformacao,
                     txtNINSCRESTDL);
    if (mskACADST->ClipText().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório da Data de Início das Atividades "
                                    "no Local."),
                     kCritico, mskACADST);
    // A date that is not one would be stored as none.
    if (consistirData(mskACADST->Text()) != ErroData::Nenhum)
        return falha(kInicioIncorreto, kCritico, mskACADST);
    if (mskALEVNT->ClipText().isEmpty())
        return falha(QStringLiteral("Preenchimento Obrigatório da Data de Levantamento."), kCritico,
                     mskALEVNT);
    if (consistirData(mskALEVNT->Text()) != ErroData::Nenhum)
        return falha(kLevantamentoIncorreto, kCritico, mskALEVNT);
    if (dataDigitada(mskALEVNT->Text()) > QDate::currentDate())
        return falha(QStringLiteral("Data de Levantamento não deve ser maior que a Data Atual."),
                     kCritico, mskALEVNT);

    DadosConsistidos = true;
    // A new establishment's statement takes the municipality chosen.
    if (operation != common::Operation::Alter)
        txtnMuncp->setText(QString::number(municipioEscolhido()));
}

Estabelecimento frmVEQCadast::lerCampos() const {
    Estabelecimento e;
    e.chave = declaracao_.key();
    e.DFANTS = txtDFANTS->text();
    e.DRAZAOSOCIL = txtDRAZAOSOCIL->text();
    e.DLOGRD = txtDLOGRD->text();
    e.NLOGRD = txtNLOGRD->text();
    e.DLOGRDCOMPM = txtDLOGRDCOMPM->text();
    e.DBAIRR = txtDBAIRR->text();
    e.CCEP = txtCCEP->ClipText();
    e.NDDD = txtndddemprs->text();
    e.NTELFN = txtntelfnemprs->ClipText();
    e.NTELEX = txtNFAX->ClipText();
    e.CCGC = CCGCCadast;
    e.ACADST = dataDigitada(mskACADST->Text());
    e.QLATTD = coordenadaParaEdicao(txtqLattd->text().trimmed());
    e.QLONGT = coordenadaParaEdicao(txtqLongt->text().trimmed());
    e.DEMAIL = txtDEMAIL->text();
    e.NINSCRESTDL = txtNINSCRESTDL->text();
    e.NINSCRMUNCP = txtNINSCRMUNCP->text();
    e.IESTBL = TipodoVurez;
    e.DBANDR = txtDBANDR->text();
    e.NANP = txtNANP->text();
    e.NANPANTRR = txtNANPANTRR->text();
    e.ALEVNT = dataDigitada(mskALEVNT->Text());
    // What the operator left alone is written back as it was stored.
    const std::pair<const QWidget*, const char*> colunas[] = {
        {txtDFANTS, "DFANTS"},
        {txtDRAZAOSOCIL, "DRAZAOSOCIL"},
        {txtDLOGRD, "DLOGRD"},
        {txtNLOGRD, "NLOGRD"},
        {txtDLOGRDCOMPM, "DLOGRDCOMPM"},
        {txtDBAIRR, "DBAIRR"},
        {txtCCEP, "CCEP"},
        {txtndddemprs, "NDDD"},
        {txtntelfnemprs, "NTELFN"},
        {txtNFAX, "NTELEX"},
        {txtcCnpj, "CCGC"},
        {mskACADST, "ACADST"},
        {txtqLattd, "QLATTD"},
        {txtqLongt, "QLONGT"},
        {txtDEMAIL, "DEMAIL"},
        {txtNINSCRESTDL, "NINSCRESTDL"},
        {txtNINSCRMUNCP, "NINSCRMUNCP"},
        {txtDBANDR, "DBANDR"},
        {txtNANP, "NANP"},
        {txtNANPANTRR, "NANPANTRR"},
        {mskALEVNT, "ALEVNT"},
    };
    for (const auto& [campo, coluna] : colunas)
        if (ui::showsStored(campo))
            e.mantidos[QString::fromLatin1(coluna)] = forms::kept(campo, db::Param());
    const QList<QAbstractButton*> tipos(Option1.begin(), Option1.end());
    if (std::all_of(tipos.begin(), tipos.end(), [](auto* b) { return ui::showsStored(b); }))
        e.mantidos[QStringLiteral("IESTBL")] = forms::kept(tipos, db::Param());
    return e;
}

// The new establishment's statement: the municipality chosen and the sequence number its row
// takes.
void frmVEQCadast::Incluir_Empresa() {
    Estabelecimento e = lerCampos();
    e.chave = {inteiro(txtnMuncp->text()), 0};
    const int seq = incluirEmpresa(forms::dbVurez(), e);
    // The statement it creates, informed today.
    declaracao_ =
        common::ChosenStatement({e.chave.NMUNCP, seq}, e.DRAZAOSOCIL, e.CCGC, QDate::currentDate());
    txtnSeqnc->setText(QString::number(seq));
}

void frmVEQCadast::Incluir_Vurez() {
    incluirVurez(forms::dbVurez(), lerCampos(), declaracao_.AINFRM);
}

void frmVEQCadast::Alterar_Empresa() {
    forms::requireShownRow(alterarEmpresa(forms::dbVurez(), lerCampos()));
}

void frmVEQCadast::Alterar_Vurez() {
    const QDate informacao =
        declaracao_.AINFRM.isValid() ? declaracao_.AINFRM : QDate::currentDate();
    alterarVurez(forms::dbVurez(), lerCampos(), informacao);
}

void frmVEQCadast::Gravar_Situacao() {
    gravarSituacao(forms::dbVurez(), declaracao_.key());
}

// The question comes before anything is written, so that No keeps the stored rows as they are.
bool frmVEQCadast::Alterar_VEQ() {
    const bool alterado = tracker_->check();
    if (alterado && ui::MsgBox(QStringLiteral("Confirma Alterações?"), ui::YesNo + ui::Question,
                               kTitulo) != ui::Yes)
        return false;
    common::Save save(forms::dbVurez(), common::Marked::Yes);
    save.setAction(common::SaveAction::Alter);
    // Only into the statement the list handed over: one that went since is refused with words.
    save.step([&] { forms::requireStatement(forms::dbVurez(), declaracao_); });
    save.step([&] { Alterar_Empresa(); });
    save.step([&] { Alterar_Vurez(); });
    save.step([&] { Gravar_Situacao(); });
    // The windows that hold this statement take what was saved here for what they showed.
    save.step([&] { common::statementStore().gravado(forms::dbVurez(), declaracao_.key()); });
    return save.commit();
}

void frmVEQCadast::cmkOk_Click() {
    if (gravando_)
        return;
    gravando_ = true;
    ui::BusyCursor busy;
    bool gravado = false;
    // The record's checks are its step in the one save routine.
    const auto consistir = [this] {
        DadosConsistidos = false;
        Consistir_Dados();
        const bool consistidos = DadosConsistidos;
        DadosConsistidos = false;
        return consistidos;
    };
    ui::saveForm(this, consistir, [&] {
        if (operation == common::Operation::Include) {
            // A failed save leaves the form as the operator typed it, with no key of its own.
            const QString txtAnterior = txtnSeqnc->text();
            {
                common::Save save(forms::dbVurez(), common::Marked::Yes);
                save.setAction(common::SaveAction::Insert);
                save.step([&] { Incluir_Empresa(); });
                save.step([&] { Incluir_Vurez(); });
                save.step([&] { Gravar_Situacao(); });
                gravado = save.commit();
            }
            if (gravado) {
                ui::instance<frmVEQ>().escolherDeclaracao(declaracao_.key());
            } else {
                declaracao_ = {};
                txtnSeqnc->setText(txtAnterior);
            }
        } else if (operation == common::Operation::Alter) {
            gravado = Alterar_VEQ();
        }
        return gravado;
    });
    gravando_ = false;
    if (gravado)
        fecharEMostrarLista();
}

void frmVEQCadast::fecharEMostrarLista() {
    if (Unload())
        mostrarLista();
}

void frmVEQCadast::mostrarLista() {
    ui::BusyCursor busy;
    ui::instance<frmVEQ>().Show();
}

// Closing the window is leaving the record, as Fechar is: the operator is back at the statement
// list, not at an empty frame.
void frmVEQCadast::Form_ClosedByWindow() {
    common::runTrapped([this] { mostrarLista(); });
}

void frmVEQCadast::cmdCancelar_Click() {
    fecharEMostrarLista();
}

void frmVEQCadast::cmdFechar_Click() {
    fecharEMostrarLista();
}

} // namespace veq::reg
