#include "forms/environment/frmVurezPrevnAcidn.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/FieldWidgets.h"
#include "forms/AddressBlock.h"
#include "forms/ColumnLimits.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace veq::forms::environment {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QDate dateOf(const ui::MaskEdBox* box) {
    return common::typedDate(box->Text());
}

db::Param dateOrNull(const ui::MaskEdBox* box) {
    return box->isBlank() ? db::Param() : db::Param(dateOf(box));
}

// A DDD box (a number field of its column): an empty one passes; a value above 9 is shown "0##";
// anything else is refused.
void wireDDD(QLineEdit* box, const QString& message) {
    ui::onValidate(box, [box, message](bool& cancel) {
        if (box->text().isEmpty())
            return;
        if (!dddWrong(box->text())) {
            ui::showAnewAsOneEdit(box, formatDDD(box->text()));
            return;
        }
        cancel = true;
        fieldError(message, box);
    });
}

const QString kWrongDDD = QStringLiteral(
    "Preenchimento Incorreto do Número de DDD da Empresa de Emergência Terceirizada");
const QString kWrongCallOutDDD = QStringLiteral(
    "Preenchimento Incorreto do DDD de Acionamento da Empresa de Emergência Terceirizada");
const QString kWrongPhone = QStringLiteral("Preenchimento Incorreto do Número do Telefone.");
const QString kWrongMobile =
    QStringLiteral("Preenchimento Incorreto do Número do Telefone Celular.");
const QString kWrongPager = QStringLiteral("Preenchimento Incorreto do Número do Pager.");
const QString kWrongCallOutPhone =
    QStringLiteral("Preenchimento Incorreto do Número do Telefone de Acionamento.");

bool phoneRefused(const ui::MaskEdBox* box) {
    return forms::phoneRefused(box->ClipText(), PhoneTest::Value);
}

} // namespace

frmVurezPrevnAcidn::frmVurezPrevnAcidn()
    : EnvironmentRecordForm(ChainStep::PrevnAcidn,
                            QStringLiteral("Prevenção de Acidentes e Atendimentos Emergenciais"),
                            WithExcluir) {
    // A refused field keeps the focus after OK.
    focusContinuarAfterRefusal_ = false;
}

void frmVurezPrevnAcidn::createBody() {
    auto label = [](const QString& text, QWidget* parent, double left, double top, double width) {
        auto* l = new QLabel(text, parent);
        ui::setGeometryTwips(l, left, top, width, 285);
    };
    auto mask = [](const QString& m, QWidget* parent, double left, double top, double width) {
        auto* box = common::maskedBox(m, parent);
        ui::setGeometryTwips(box, left, top, width, 285);
        return box;
    };
    // A field limited by the column it fills.
    auto text = [](QWidget* parent, QStringView column, double left, double top, double width) {
        auto* box = new QLineEdit(parent);
        applyColumnRule(box, u"TB_POSTOPREVNACIDN", column);
        ui::setGeometryTwips(box, left, top, width, 285);
        return box;
    };

    fra1 = new QGroupBox(QStringLiteral("Sistema de Combate a Incêndios"), this);
    ui::setGeometryTwips(fra1, 172, 480, 9870, 1020);
    label(QStringLiteral("Data da Aprovação pelo Corpo de Bombeiros : "), fra1, 120, 270, 4000);
    mskAAPRVC = mask(common::kDateMask, fra1, 4200, 270, 1200);
    label(QStringLiteral("Nº do Auto de Vistoria :"), fra1, 120, 630, 2000);
    txtNAUTOVISTR = text(fra1, u"NAUTOVISTR", 2160, 630, 1400);
    label(QStringLiteral("Validade :"), fra1, 5400, 630, 1000);
    mskAAUTOVISTR = mask(common::kDateMask, fra1, 6480, 630, 1200);

    label(QStringLiteral("Possui Equipe de Pronto Atendimento à Emergência :"), this, 292, 1620,
          4600);
    picSEQUPEEMERG = new QWidget(this);
    ui::setGeometryTwips(picSEQUPEEMERG, 5000, 1590, 2000, 345);
    optSEQUPEEMERG[0] = new ui::OptionButton(QStringLiteral("Sim"), picSEQUPEEMERG, 0);
    ui::setGeometryTwips(optSEQUPEEMERG[0], 60, 30, 800, 285);
    optSEQUPEEMERG[1] = new ui::OptionButton(QStringLiteral("Não"), picSEQUPEEMERG, 1);
    ui::setGeometryTwips(optSEQUPEEMERG[1], 960, 30, 800, 285);

    fra2 = new QGroupBox(QStringLiteral("Equipe de Pronto Atendimento à Emergência"), this);
    ui::setGeometryTwips(fra2, 172, 2040, 9870, 4260);
    chkSEQUPEEMERGPROPR = new ui::CheckBox(QStringLiteral("Própria"), fra2);
    ui::setGeometryTwips(chkSEQUPEEMERGPROPR, 240, 300, 1500, 285);
    chkSEQUPEEMERGTERCR = new ui::CheckBox(QStringLiteral("Terceirizada"), fra2);
    ui::setGeometryTwips(chkSEQUPEEMERGTERCR, 2040, 300, 1800, 285);
    chkSEQUPEEMERGDISTR = new ui::CheckBox(QStringLiteral("Companhia Distribuidora"), fra2);
    ui::setGeometryTwips(chkSEQUPEEMERGDISTR, 4200, 300, 2800, 285);

    fra3 = new QGroupBox(fra2);
    ui::setGeometryTwips(fra3, 120, 720, 9630, 3420);
    label(QStringLiteral("Empresa  :"), fra3, 120, 240, 1500);
    txtDRAZAOSOCIL = text(fra3, u"DRAZAOSOCIL", 1800, 240, 7000);
    label(QStringLiteral("Contato :"), fra3, 120, 660, 1500);
    txtDCONTT = text(fra3, u"DCONTT", 1800, 660, 7000);
    label(QStringLiteral("Cargo :"), fra3, 120, 1080, 1500);
    txtDCARGO = text(fra3, u"DCARGO", 1800, 1080, 7000);
    label(QStringLiteral("Tel. Com. :"), fra3, 120, 1500, 1500);
    txtNDDD = text(fra3, u"NDDD", 1800, 1500, 600);
    mskNTELFN = mask(common::kTelefoneMask, fra3, 2520, 1500, 1200);
    label(QStringLiteral("Celular:"), fra3, 120, 1920, 1500);
    mskNCELLR = mask(common::kTelefoneMask, fra3, 2520, 1920, 1200);
    label(QStringLiteral("Pager Cod.:"), fra3, 120, 2340, 1500);
    mskNPAGER = mask(common::kTelefoneMask, fra3, 2520, 2340, 1200);
    label(QStringLiteral("Tel. Acionamento:"), fra3, 120, 2760, 1600);
    txtNDDDACINM = text(fra3, u"NDDDACINM", 1800, 2760, 600);
    mskNTELFNACINM = mask(common::kTelefoneMask, fra3, 2520, 2760, 1200);

    // Typing: digits only in the dates and numbers; no apostrophe in the texts.
    for (QWidget* box : std::initializer_list<QWidget*>{mskAAPRVC, mskAAUTOVISTR})
        ui::onKeyPress(box, digitsOnly);
    for (QLineEdit* box : {txtDRAZAOSOCIL, txtDCONTT, txtDCARGO})
        ui::onKeyPress(box, common::Trocar_Apostrofo);
    ui::onValidate(mskAAPRVC, [this](bool& cancel) { checkDate(mskAAPRVC, cancel); });
    ui::onValidate(mskAAUTOVISTR, [this](bool& cancel) { checkDate(mskAAUTOVISTR, cancel); });
    wireDDD(txtNDDD, kWrongDDD);
    wireDDD(txtNDDDACINM, kWrongCallOutDDD);
    wirePhone(mskNTELFN, PhoneTest::Value, kWrongPhone);
    wirePhone(mskNCELLR, PhoneTest::Value, kWrongMobile);
    wirePhone(mskNPAGER, PhoneTest::Value, kWrongPager);
    wirePhone(mskNTELFNACINM, PhoneTest::Value, kWrongCallOutPhone);

    for (ui::OptionButton* option : optSEQUPEEMERG)
        connect(option, &ui::OptionButton::Click, this, &frmVurezPrevnAcidn::optSEQUPEEMERG_Click);
    for (ui::CheckBox* box : {chkSEQUPEEMERGPROPR, chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR})
        connect(box, &ui::CheckBox::Click, this, [this, box] { chkSEQUPEEMERG_Click(box); });

    QWidget* order[] = {mskAAPRVC,           txtNAUTOVISTR,       mskAAUTOVISTR,
                        optSEQUPEEMERG[0],   optSEQUPEEMERG[1],   chkSEQUPEEMERGPROPR,
                        chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR, txtDRAZAOSOCIL,
                        txtDCONTT,           txtDCARGO,           txtNDDD,
                        mskNTELFN,           mskNCELLR,           mskNPAGER,
                        txtNDDDACINM,        mskNTELFNACINM};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> frmVurezPrevnAcidn::editingFrames() const {
    return {fra1, picSEQUPEEMERG, fra2, fra3};
}

QWidget* frmVurezPrevnAcidn::firstField() const {
    return mskAAPRVC;
}

// The answer rule: "Sim" shows the emergency team; "Não" hides it, and the team and its company
// go with it.
void frmVurezPrevnAcidn::optSEQUPEEMERG_Click() {
    if (optSEQUPEEMERG[0]->isChecked()) {
        fra2->show();
        fra2->setEnabled(true);
        return;
    }
    for (ui::CheckBox* box : {chkSEQUPEEMERGPROPR, chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR})
        box->setValue(0);
    hideCompany();
    fra2->hide();
}

// The box rule: one team at a time; only the outsourced team shows its company, which goes
// when that team is unticked.
void frmVurezPrevnAcidn::chkSEQUPEEMERG_Click(ui::CheckBox* box) {
    if (!box->isChecked()) {
        if (box == chkSEQUPEEMERGTERCR)
            hideCompany();
        return;
    }
    for (ui::CheckBox* other : {chkSEQUPEEMERGPROPR, chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR})
        if (other != box)
            other->setValue(0);
    if (box == chkSEQUPEEMERGTERCR) {
        fra3->show();
        fra3->setEnabled(true);
    } else {
        hideCompany();
    }
}

QString frmVurezPrevnAcidn::teamsRefusal() const {
    int ticked = 0;
    for (const ui::CheckBox* box : {chkSEQUPEEMERGPROPR, chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR})
        ticked += box->isChecked() ? 1 : 0;
    return ticked > 1 ? QStringLiteral("Há mais de uma Equipe de Emergência marcada. Deixe "
                                       "marcada apenas uma: Própria, Terceirizada ou Companhia "
                                       "Distribuidora.")
                      : QString();
}

void frmVurezPrevnAcidn::hideCompany() {
    for (ui::MaskEdBox* box : {mskNTELFN, mskNCELLR, mskNPAGER, mskNTELFNACINM})
        box->setText(QString());
    for (QLineEdit* box : {txtDRAZAOSOCIL, txtDCONTT, txtDCARGO, txtNDDD, txtNDDDACINM})
        box->clear();
    // Emptied, the company's fields hold nothing stored any more.
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(mskNTELFN), static_cast<QLineEdit*>(mskNCELLR),
          static_cast<QLineEdit*>(mskNPAGER), static_cast<QLineEdit*>(mskNTELFNACINM),
          txtDRAZAOSOCIL, txtDCONTT, txtDCARGO, txtNDDD, txtNDDDACINM})
        forgetShown(box);
    fra3->hide();
}

QString frmVurezPrevnAcidn::dateProblem(const ui::MaskEdBox* box) const {
    if (box->isBlank())
        return {};
    const bool approval = box == mskAAPRVC;
    const QDate date = dateOf(box);
    QString message;
    if (!date.isValid())
        message = common::dateIncorrectMessage(
            approval ? QStringLiteral("Preenchimento Incorreto da Data da Aprovação pelo Corpo de "
                                      "Bombeiros")
                     : QStringLiteral("Preenchimento Incorreto da Data de Validade."));
    else if (approval && date > QDate::currentDate())
        message = QStringLiteral("Data da Aprovação pelo Corpo de Bombeiros não deve ser maior que "
                                 "a Data Atual.");
    else if (!approval && dateOf(mskAAPRVC).isValid() && date < dateOf(mskAAPRVC))
        message = QStringLiteral("Data de Validade Deve Ser Maior ou Igual a Data da Aprovação "
                                 "pelo Corpo de Bombeiros.");
    return message;
}

void frmVurezPrevnAcidn::checkDate(ui::MaskEdBox* box, bool& cancel) {
    const QString message = dateProblem(box);
    if (message.isEmpty())
        return;
    cancel = true;
    fieldError(message, box);
}

void frmVurezPrevnAcidn::clearRecord() {
    for (ui::OptionButton* option : optSEQUPEEMERG)
        option->setValue(false);
    for (ui::CheckBox* box : {chkSEQUPEEMERGPROPR, chkSEQUPEEMERGTERCR, chkSEQUPEEMERGDISTR}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    for (ui::MaskEdBox* box :
         {mskAAPRVC, mskAAUTOVISTR, mskNTELFN, mskNCELLR, mskNPAGER, mskNTELFNACINM})
        box->setText(QString());
    for (QLineEdit* box :
         {txtNAUTOVISTR, txtDRAZAOSOCIL, txtDCONTT, txtDCARGO, txtNDDD, txtNDDDACINM})
        box->clear();
    for (QWidget* field : findChildren<QWidget*>())
        forgetShown(field);
    fra2->hide();
    fra3->hide();
    hasRow_ = false;
}

void frmVurezPrevnAcidn::loadRecord() {
    clearRecord();
    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOPREVNACIDN WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
    if (!row.isEmpty()) {
        auto field = [&](const char* column) { return row.field(QString::fromLatin1(column)); };
        showDate(mskAAPRVC, field("AAPRVC"));
        showDate(mskAAUTOVISTR, field("AAUTOVISTR"));
        showNumber(txtNAUTOVISTR, field("NAUTOVISTR"));
        // Only a stored 0 answers "Não"; any other value is kept while the answer stays.
        const db::Field answer = field("SEQUPEEMERG");
        optSEQUPEEMERG[!answer.isNull() && answer.toLongLong() == 0 ? 1 : 0]->setValue(true);
        for (ui::OptionButton* option : optSEQUPEEMERG)
            holdShown(option, answer);
        const std::pair<ui::CheckBox*, const char*> flags[] = {
            {chkSEQUPEEMERGPROPR, "SEQUPEEMERGPROPR"},
            {chkSEQUPEEMERGTERCR, "SEQUPEEMERGTERCR"},
            {chkSEQUPEEMERGDISTR, "SEQUPEEMERGDISTR"}};
        // One team at a time: the box rule (Click) leaves the last one stored ticked. A box
        // that shows its stored answer keeps the value itself.
        if (optSEQUPEEMERG[0]->isChecked()) {
            int storedTeams = 0;
            for (const auto& [box, column] : flags) {
                if (field(column).toYesNo()) {
                    box->setValue(1);
                    ++storedTeams;
                }
            }
            // A file may bring more than one team: each is shown as stored, with the company,
            // and no save goes through until the operator leaves one team ticked.
            if (storedTeams > 1) {
                for (const auto& [box, column] : flags)
                    box->setChecked(field(column).toYesNo());
                if (chkSEQUPEEMERGTERCR->isChecked()) {
                    fra3->show();
                    fra3->setEnabled(true);
                }
            }
            for (const auto& [box, column] : flags) {
                if (box->isChecked() != field(column).toYesNo())
                    continue;
                if (storedTeams > 1 && box->isChecked())
                    ui::holdStored(box, field(column).value(), [this] { return teamsRefusal(); });
                else
                    holdShown(box, field(column));
            }
        }
        if (chkSEQUPEEMERGTERCR->isChecked()) {
            showText(txtDRAZAOSOCIL, field("DRAZAOSOCIL"));
            showText(txtDCONTT, field("DCONTT"));
            showText(txtDCARGO, field("DCARGO"));
            showNumber(txtNDDD, field("NDDD"));
            showDigits(mskNTELFN, field("NTELFN"), DigitsFrom::Last);
            showDigits(mskNCELLR, field("NCELLR"), DigitsFrom::Last);
            showDigits(mskNPAGER, field("NPAGER"), DigitsFrom::Last);
            showNumber(txtNDDDACINM, field("NDDDACINM"));
            showDigits(mskNTELFNACINM, field("NTELFNACINM"), DigitsFrom::Last);
        }
        hasRow_ = true;
    }
    // The form only shows the row until Incluir or Alterar.
    setEditing(false);
}

bool frmVurezPrevnAcidn::Consistir_PrevnAcidn() {
    const bool sim = optSEQUPEEMERG[0]->isChecked();
    const bool terceirizada = sim && chkSEQUPEEMERGTERCR->isChecked();
    const QString approvalProblem = dateProblem(mskAAPRVC);
    const QString validityProblem = dateProblem(mskAAUTOVISTR);
    return runChecks({
        {[&] { return mskAAPRVC->isBlank(); },
         QStringLiteral("Preenchimento Obrigatório da Data da Aprovação pelo Corpo de Bombeiros"),
         mskAAPRVC},
        {[&] { return !approvalProblem.isEmpty(); }, approvalProblem, mskAAPRVC},
        {[&] { return !sim && !optSEQUPEEMERG[1]->isChecked(); },
         QStringLiteral("Preenchimento Obrigatório de Equipe de Pronto Atendimento à Emergência."),
         optSEQUPEEMERG[1]},
        {[&] { return txtNAUTOVISTR->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Número do Auto de Vistoria."), txtNAUTOVISTR},
        {[&] { return mskAAUTOVISTR->isBlank(); },
         QStringLiteral("Preenchimento Obrigatório da Validade"), mskAAUTOVISTR},
        {[&] { return !validityProblem.isEmpty(); }, validityProblem, mskAAUTOVISTR},
        {[&] { return terceirizada && txtDRAZAOSOCIL->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório da Empresa."), txtDRAZAOSOCIL},
        {[&] { return terceirizada && txtDCONTT->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Contato."), txtDCONTT},
        {[&] { return terceirizada && txtDCARGO->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do Cargo."), txtDCARGO},
        {[&] { return terceirizada && txtNDDD->text().isEmpty(); },
         QStringLiteral("Preenchimento Obrigatório do DDD."), txtNDDD},
        {[&] { return terceirizada && dddWrong(txtNDDD->text()); }, kWrongDDD, txtNDDD},
        {[&] { return terceirizada && mskNTELFN->isBlank(); },
         QStringLiteral("Preenchimento Obrigatório do Telefone."), mskNTELFN},
        {[&] { return terceirizada && phoneRefused(mskNTELFN); }, kWrongPhone, mskNTELFN},
        {[&] { return terceirizada && phoneRefused(mskNCELLR); }, kWrongMobile, mskNCELLR},
        {[&] { return terceirizada && phoneRefused(mskNPAGER); }, kWrongPager, mskNPAGER},
        {[&] {
             return terceirizada && !txtNDDDACINM->text().isEmpty() && mskNTELFNACINM->isBlank();
         },
         QStringLiteral("Preenchimento Obrigatório do Telefone de Acionamento."), mskNTELFNACINM},
        {[&] {
             return terceirizada && txtNDDDACINM->text().isEmpty() && !mskNTELFNACINM->isBlank();
         },
         QStringLiteral("Preenchimento Obrigatório do DDD de Acionamento"), txtNDDDACINM},
        {[&] { return terceirizada && dddWrong(txtNDDDACINM->text()); }, kWrongCallOutDDD,
         txtNDDDACINM},
        {[&] { return terceirizada && phoneRefused(mskNTELFNACINM); }, kWrongCallOutPhone,
         mskNTELFNACINM},
        {[&] {
             return sim && !chkSEQUPEEMERGTERCR->isChecked() && !chkSEQUPEEMERGPROPR->isChecked() &&
                    !chkSEQUPEEMERGDISTR->isChecked();
         },
         QStringLiteral("Preenchimento Obrigatório da Equipe de Emergência"), chkSEQUPEEMERGPROPR},
    });
}

// Every save replaces the statement's row; the team only under "Sim" and the company only for
// the outsourced team, whatever their hidden boxes hold.
void frmVurezPrevnAcidn::writeRecord(db::Database& db, Operation) {
    deleteRecord(db);
    const ShownStatement& s = statement();
    const bool sim = optSEQUPEEMERG[0]->isChecked();
    const bool terceirizada = sim && chkSEQUPEEMERGTERCR->isChecked();
    // What the operator left alone is written as it was stored, within the rule above.
    const auto team = [sim](const ui::CheckBox* box) {
        return sim ? kept(box, db::Param::yesNo(box->isChecked())) : db::Param::yesNo(false);
    };
    const auto company = [terceirizada](const QWidget* field, const db::Param& value) {
        return terceirizada ? kept(field, value) : db::Param();
    };
    const QList<QAbstractButton*> answer(optSEQUPEEMERG.begin(), optSEQUPEEMERG.end());
    db.execute(QStringLiteral("INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, "
                              "NAUTOVISTR, AAUTOVISTR, SEQUPEEMERG, SEQUPEEMERGPROPR, "
                              "SEQUPEEMERGTERCR, SEQUPEEMERGDISTR, DRAZAOSOCIL, DCONTT, DCARGO, "
                              "NDDD, NTELFN, NCELLR, NPAGER, NDDDACINM, NTELFNACINM) VALUES (?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kept(mskAAPRVC, dateOrNull(mskAAPRVC)),
                kept(txtNAUTOVISTR, numberOrNull(txtNAUTOVISTR->text())),
                kept(mskAAUTOVISTR, dateOrNull(mskAAUTOVISTR)), kept(answer, db::Param::yesNo(sim)),
                team(chkSEQUPEEMERGPROPR), team(chkSEQUPEEMERGTERCR), team(chkSEQUPEEMERGDISTR),
                company(txtDRAZAOSOCIL, textOrNull(txtDRAZAOSOCIL->text())),
                company(txtDCONTT, textOrNull(txtDCONTT->text())),
                company(txtDCARGO, textOrNull(txtDCARGO->text())),
                company(txtNDDD, numberOrNull(txtNDDD->text())),
                company(mskNTELFN, numberOrNull(mskNTELFN->ClipText())),
                company(mskNCELLR, numberOrNull(mskNCELLR->ClipText())),
                company(mskNPAGER, numberOrNull(mskNPAGER->ClipText())),
                company(txtNDDDACINM, numberOrNull(txtNDDDACINM->text())),
                company(mskNTELFNACINM, numberOrNull(mskNTELFNACINM->ClipText()))});
}

int frmVurezPrevnAcidn::deleteRecord(db::Database& db) {
    const ShownStatement& s = statement();
    return db.execute(
        QStringLiteral("DELETE FROM TB_POSTOPREVNACIDN WHERE NMUNCP = ? AND NSEQNC = ?"),
        {s.NMUNCP, s.NSEQNC});
}

QString frmVurezPrevnAcidn::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir os Itens?.");
}

} // namespace veq::forms::environment
