#include "forms/protection/frmBaciaContnM.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/AddressBlock.h"
#include "forms/CodedList.h"
#include "forms/ColumnLimits.h"
#include "forms/OpenedRow.h"
#include "forms/Quantities.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "forms/protection/frmBaciaContn.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"
#include "platform/win/NumberReader.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

namespace {

const QString kVEQ = u"VEQ"_s;
const QString kBasinTaken = u"Número de Bacia já está cadastrado, preencha com outro valor."_s;
const QString kReservoirTaken = u"Reservatório já cadastrado, preencha com outro valor."_s;
// The lining is stored as its word; "Outros" stands for the text typed for it, its own code
// never stored.
const QString kOtherLining = u"Outros"_s;
const CodedEntries kLinings = {{u"Concreto"_s, u"Concreto"_s},
                               {u"Manta"_s, u"Manta"_s},
                               {u"Solo Natural"_s, u"Solo Natural"_s},
                               {kOtherLining, u"Outros"_s}};

QLabel* label(const QString& text, QWidget* parent, double left, double top, double width) {
    auto* l = new QLabel(text, parent);
    ui::setGeometryTwips(l, left, top, width, 240);
    return l;
}

QWidget* container(QWidget* parent, double left, double top, double width) {
    auto* pic = new QWidget(parent);
    ui::setGeometryTwips(pic, left, top, width, 330);
    return pic;
}

// The capacity as typed, as a number; none for a text that is no number (a lone comma), which
// would otherwise be stored as zero.
std::optional<double> capacityValue(const QString& text) {
    return common::typedValue(text);
}

// A capacity as the field shows it: the regional decimal mark, no needless decimals.
} // namespace

frmBaciaContnM::frmBaciaContnM() : MaintenanceForm(u"Bacia de Contenção"_s) {}

void frmBaciaContnM::createBody() {
    lblIdentForm = label(u"Bacia de Contenção"_s, this, 240, 540, 9000);

    fra1 = new QGroupBox(this);
    ui::setGeometryTwips(fra1, 172, 840, 9870, 2520);
    label(u"Identificação"_s, fra1, 240, 240, 1400);
    txtNBACIA = new QLineEdit(fra1);
    applyColumnRule(txtNBACIA, u"TB_POSTOBACIA", u"NBACIA");
    ui::setGeometryTwips(txtNBACIA, 240, 480, 1000, 315);
    label(u"Capacidade (m³)"_s, fra1, 1800, 240, 1600);
    txtQCONTN = new QLineEdit(fra1);
    applyColumnRule(txtQCONTN, u"TB_POSTOBACIA", u"QCONTN");
    ui::setGeometryTwips(txtQCONTN, 1800, 480, 1200, 315);
    label(u"Tipo de Revestimento"_s, fra1, 3600, 240, 2400);
    Picture1 = container(fra1, 3600, 480, 2400);
    cmbIREVST = codedList(Picture1, kLinings);
    ui::setGeometryTwips(cmbIREVST, 0, 0, 2400, 315);
    label(u"Tipo de Revestimento - Outros"_s, fra1, 6240, 240, 3400);
    picIREVST = container(fra1, 6240, 480, 3400);
    txtIREVST = new QLineEdit(picIREVST);
    applyColumnRule(txtIREVST, u"TB_POSTOBACIA", u"IREVST");
    ui::setGeometryTwips(txtIREVST, 0, 0, 3400, 315);

    label(u"Sistema de Drenagem"_s, fra1, 240, 1200, 2400);
    optSDRENG[0] = new ui::OptionButton(u"Sim"_s, fra1, 0);
    ui::setGeometryTwips(optSDRENG[0], 240, 1440, 900, 300);
    optSDRENG[1] = new ui::OptionButton(u"Não"_s, fra1, 1);
    ui::setGeometryTwips(optSDRENG[1], 1200, 1440, 900, 300);
    optSDRENG[0]->setChecked(true);
    label(u"Destino"_s, fra1, 3600, 1200, 6000);
    picDDESTN = container(fra1, 3600, 1440, 6000);
    txtDDESTN = new QLineEdit(picDDESTN);
    applyColumnRule(txtDDESTN, u"TB_POSTOBACIA", u"DDESTN");
    ui::setGeometryTwips(txtDDESTN, 0, 0, 6000, 315);

    fra2 = new QGroupBox(u"Reservatórios da Bacia"_s, this);
    ui::setGeometryTwips(fra2, 172, 3480, 9870, 1200);
    label(u"Nº Reservatório/Identificação"_s, fra2, 240, 300, 4000);
    Picture4 = container(fra2, 240, 540, 4000);
    cmbNTANQU = choiceList(Picture4);
    ui::setGeometryTwips(cmbNTANQU, 0, 0, 4000, 315);
    fra2->setVisible(false);
    fra2->setEnabled(false);

    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);

    connect(cmbIREVST, &QComboBox::currentTextChanged, this, &frmBaciaContnM::cmbIREVST_Change);
    for (int i = 0; i < 2; ++i) {
        connect(optSDRENG[i], &ui::OptionButton::Click, this, [this, i] { optSDRENG_Click(i); });
        ui::onLostFocus(optSDRENG[i], [this] { VerificaAlteracao(); });
    }
    ui::onLostFocus(cmbNTANQU, [this] { VerificaAlteracao(); });
    ui::onKeyPress(txtIREVST, &common::Trocar_Apostrofo);
    ui::onKeyPress(txtDDESTN, &common::Trocar_Apostrofo);
}

void frmBaciaContnM::trackFields(ui::ChangeTracker& t) {
    // The free text of "Outros" counts, but leaving it runs no test.
    t.addFields({txtNBACIA, txtQCONTN, cmbIREVST});
    t.addValue([this] { return txtIREVST->text(); });
    t.addValue([this] { return SDRENG; });
    t.addField(txtDDESTN);
    t.addValue([this] { return reservoirMode() ? cmbNTANQU->currentText() : QString(); });
}

bool frmBaciaContnM::reservoirMode() const {
    return mode().includes(common::Subject::Reservoir);
}

void frmBaciaContnM::prepare(bool including) {
    ui::BusyCursor busy;
    if (reservoirMode()) {
        fra1->setEnabled(false);
        fra2->setVisible(true);
        fra2->setEnabled(true);
        cmbNTANQU->clear();
        const ShownStatement& s = statement();
        // Every aboveground tank is offered, also one the basin holds already.
        const db::Recordset rs = dbVurez().query(
            u"SELECT NTANQU, CAST(NTANQU AS TEXT) || ' - ' || SHOWN_TEXT(NIDENT) AS "
            u"NTANQUeNIDENT FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = 'A' "
            u"ORDER BY NTANQU"_s,
            {s.NMUNCP, s.NSEQNC});
        addEntries(cmbNTANQU, rs);
        cmbNTANQU->setEnabled(true);
        cmbNTANQU->setFocus(Qt::OtherFocusReason);
        return;
    }
    fra1->setEnabled(true);
    fra2->setVisible(false);
    if (including) {
        txtNBACIA->setReadOnly(false);
        txtNBACIA->setEnabled(true);
        txtNBACIA->setFocus(Qt::OtherFocusReason);
    } else {
        // The basin number is its key: it cannot change.
        txtNBACIA->setReadOnly(true);
        txtQCONTN->setEnabled(true);
        txtQCONTN->setFocus(Qt::OtherFocusReason);
    }
}

void frmBaciaContnM::showRecord(const QVariantList& key) {
    const ShownStatement& s = statement();
    const db::Recordset rs =
        dbVurez().query(u"SELECT NBACIA, QCONTN, IREVST, SDRENG, DDESTN FROM TB_POSTOBACIA "
                        u"WHERE NMUNCP = ? AND NSEQNC = ? AND NBACIA = ?"_s,
                        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (rs.isEmpty())
        return;
    txtNBACIA->setText(rs["NBACIA"].toString());
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    // A stored capacity shows whole (12,5 is not cut to "12,"): the field's rule, not its
    // length, judges what the operator types.
    showNumber(txtQCONTN, rs.field(u"QCONTN"_s));
    // A lining that is none of the words is the text of "Outros".
    const db::Field lining = rs.field(u"IREVST"_s);
    const int entry = entryOf(cmbIREVST, lining.value());
    if (entry >= 0 && lining.toString() != kOtherLining) {
        chooseCode(cmbIREVST, lining.value());
        holdShown(txtIREVST, lining);
    } else {
        chooseCode(cmbIREVST, kOtherLining);
        showText(txtIREVST, lining);
    }
    holdShown(cmbIREVST, lining);
    const bool drenagem = rs["SDRENG"].toYesNo();
    optSDRENG[drenagem ? 1 : 0]->setValue(false);
    optSDRENG[drenagem ? 0 : 1]->setValue(true);
    for (QAbstractButton* option : drainageOptions())
        holdShown(option, rs.field(u"SDRENG"_s));
    SDRENG = drenagem ? u"Sim"_s : u"Não"_s;
    if (mode().alters())
        picDDESTN->setEnabled(drenagem);
    // A destination belongs to a drainage system only; without one it stays as stored, unseen.
    if (drenagem)
        showText(txtDDESTN, rs.field(u"DDESTN"_s));
    else
        holdShown(txtDDESTN, rs.field(u"DDESTN"_s));
}

QList<QAbstractButton*> frmBaciaContnM::drainageOptions() const {
    return {optSDRENG[0], optSDRENG[1]};
}

void frmBaciaContnM::cmbIREVST_Change() {
    if (chosenCode(cmbIREVST) == kOtherLining) {
        picIREVST->setEnabled(true);
        txtIREVST->setEnabled(true);
        txtIREVST->setFocus(Qt::OtherFocusReason);
    } else {
        txtIREVST->clear();
        picIREVST->setEnabled(false);
    }
}

void frmBaciaContnM::optSDRENG_Click(int index) {
    if (index == 0) {
        SDRENG = u"Sim"_s;
        picDDESTN->setEnabled(true);
        txtDDESTN->setEnabled(true);
        txtDDESTN->setFocus(Qt::OtherFocusReason);
    } else {
        SDRENG = u"Não"_s;
        txtDDESTN->clear();
        txtDDESTN->setEnabled(false);
    }
}

int frmBaciaContnM::basinNumber() const {
    return wholeNumberIn(txtNBACIA);
}

int frmBaciaContnM::reservoirNumber() const {
    return cmbNTANQU->currentIndex() < 0 ? 0 : cmbNTANQU->currentData().toInt();
}

common::OwnMessages frmBaciaContnM::ownMessages() const {
    return {{db::kDuplicateKey, reservoirMode() ? kReservoirTaken : kBasinTaken}};
}

bool frmBaciaContnM::Consistir_Bacia() {
    const ShownStatement& s = statement();
    return runChecks({
        {[&] { return txtNBACIA->text().isEmpty(); },
         u"Preenchimento Obrigatório do Número da Bacia"_s, txtNBACIA},
        {[&] {
             return including() &&
                    !dbVurez()
                         .query(u"SELECT NBACIA FROM TB_POSTOBACIA WHERE NMUNCP = ? AND "
                                u"NSEQNC = ? AND NBACIA = ?"_s,
                                {s.NMUNCP, s.NSEQNC, basinNumber()})
                         .isEmpty();
         },
         kBasinTaken, txtNBACIA},
        {[&] { return txtQCONTN->text().isEmpty(); },
         u"Preenchimento Obrigatório da Capacidade de Contenção da Bacia em metros cúbicos"_s,
         txtQCONTN},
        {[&] { return !capacityValue(txtQCONTN->text()); },
         u"Preenchimento Incorreto da Capacidade de Contenção da Bacia em metros cúbicos"_s,
         txtQCONTN},
        {[&] { return cmbIREVST->currentText().isEmpty(); },
         u"Preenchimento Obrigatório do Tipo de Revestimento."_s, cmbIREVST},
        {[&] { return chosenCode(cmbIREVST) == kOtherLining && txtIREVST->text().isEmpty(); },
         u"Preenchimento Obrigatório do Revestimento - Outros."_s, txtIREVST},
        {[&] { return optSDRENG[0]->value() && txtDDESTN->text().isEmpty(); },
         u"Preenchimento Obrigatório do Destino, quando há Sistema de Drenagem"_s, txtDDESTN},
    });
}

bool frmBaciaContnM::Consistir_BaciaResrv() {
    const ShownStatement& s = statement();
    return runChecks({
        {[&] { return cmbNTANQU->currentText().isEmpty(); },
         u"Preenchimento Obrigatório do Número do Reservatório"_s, cmbNTANQU},
        {[&] {
             return !dbVurez()
                         .query(u"SELECT NTANQU FROM TB_POSTOBACIARESRV WHERE NMUNCP = ? AND "
                                u"NSEQNC = ? AND NBACIA = ? AND ITANQU = 'A' AND NTANQU = ?"_s,
                                {s.NMUNCP, s.NSEQNC, basinNumber(), reservoirNumber()})
                         .isEmpty();
         },
         kReservoirTaken, cmbNTANQU},
    });
}

// What a choice closes is never stored: the free lining belongs to "Outros", the destination to
// a drainage system.
QString frmBaciaContnM::lining() const {
    const QString code = chosenCode(cmbIREVST);
    return code == kOtherLining ? txtIREVST->text() : code;
}

db::Param frmBaciaContnM::destination() const {
    return optSDRENG[0]->value() ? db::Param::textOrNull(txtDDESTN->text()) : db::Param();
}

db::Param frmBaciaContnM::keptLining() const {
    // One column shown by two fields: as stored while both show it.
    if (ui::showsStored(cmbIREVST) && ui::showsStored(txtIREVST))
        return kept(cmbIREVST, db::Param());
    return lining();
}

void frmBaciaContnM::Incluir_Bacia(db::Database& db) {
    const ShownStatement& s = statement();
    db.execute(u"INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, IREVST, "
               u"SDRENG, DDESTN) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {s.NMUNCP, s.NSEQNC, s.AINFRM, basinNumber(),
                capacityValue(txtQCONTN->text()).value_or(0), lining(),
                db::Param::yesNo(optSDRENG[0]->value()), destination()});
}

QVariantList frmBaciaContnM::insertRecord(db::Database& db) {
    Incluir_Bacia(db);
    return {basinNumber()};
}

void frmBaciaContnM::updateRecord(db::Database& db) {
    const ShownStatement& s = statement();
    updateOpenedRow(db,
                    u"UPDATE TB_POSTOBACIA SET QCONTN = ?, IREVST = ?, SDRENG = ?, DDESTN = ? "
                    u"WHERE NMUNCP = ? AND NSEQNC = ? AND NBACIA = ?"_s,
                    {kept(txtQCONTN, capacityValue(txtQCONTN->text()).value_or(0)), keptLining(),
                     kept(drainageOptions(), db::Param::yesNo(optSDRENG[0]->value())),
                     kept(txtDDESTN, destination()), s.NMUNCP, s.NSEQNC,
                     db::Param::fromVariant(chave.value(0))});
}

void frmBaciaContnM::nextReservoir() {
    auto& list = ui::instance<frmBaciaContn>();
    handOverTo(list);
    list.Show();
    if (!list.isLoaded())
        return;
    list.optOperacao[1]->setValue(true);
    list.cmdIncluir_Click();
}

void frmBaciaContnM::Alterar_Bacia() {
    save();
}

void frmBaciaContnM::Incluir_BaciaResrv() {
    const ShownStatement& s = statement();
    const bool written =
        ui::saveForm(
            this, [this] { return Consistir_BaciaResrv(); },
            [&] {
                ui::BusyCursor busy;
                common::Save save(dbVurez(), common::Marked::No);
                save.setOwnMessages(ownMessages());
                save.step([&] {
                    requireStatementStored(dbVurez());
                    dbVurez().execute(
                        u"INSERT INTO TB_POSTOBACIARESRV (NMUNCP, NSEQNC, AINFRM, NBACIA, "
                        u"ITANQU, NTANQU) VALUES (?, ?, ?, ?, 'A', ?)"_s,
                        {s.NMUNCP, s.NSEQNC, s.AINFRM, basinNumber(), reservoirNumber()});
                });
                return save.commit();
            })
            .written();
    if (!written)
        return;
    // The list shows the reservoir just included chosen.
    ui::instance<frmBaciaContn>().detailChoice->choose({reservoirNumber()});
    ui::MsgBox(u"Incluído com Sucesso"_s, ui::OkOnly + ui::Information, kVEQ);
    if (!Unload())
        return;
    nextReservoir();
}

void frmBaciaContnM::cmdOk_Click() {
    common::runTrapped([this] {
        if (including()) {
            // save() inserts the basin and goes back to the list with the basin current; the
            // form is loaded again at once for the basin's first reservoir.
            if (save())
                nextReservoir();
        } else if (mode().alters()) {
            Alterar_Bacia();
        } else if (reservoirMode()) {
            Incluir_BaciaResrv();
        }
    });
}

EntryForm& frmBaciaContnM::listForm() {
    return ui::instance<frmBaciaContn>();
}

} // namespace veq::forms::protection
