#include "forms/operations/frmVurezAreaServc.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/OpenedRow.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

namespace veq::forms::operations {

namespace {

enum AreaIndex { Operacional = 0, Troca = 1, Lavagem = 2, Descarga = 3 };

const char* const kPavementCaptions[] = {"S/Pavimento", "Concreto",       "Asfalto",
                                         "Blocrete",    "Paralelepípedo", "Outros"};

const QString kPavimento =
    QStringLiteral("Seleção Obrigatório de Pelo Menos Um Tipo de Pavimento.");
const QString kInterligadas =
    QStringLiteral("Preenchimento Obrigatório da Opção Interligadas ao S.A.O.");

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A row of pavement boxes; `first` is the caption index of the first box (the unloading area
// has no "S/Pavimento").
std::vector<ui::CheckBox*> pavementRow(QGroupBox* frame, int first) {
    std::vector<ui::CheckBox*> boxes;
    for (int i = first; i < 6; ++i) {
        auto* box = new ui::CheckBox(text(kPavementCaptions[i]), frame);
        ui::setGeometryTwips(box, 120 + i * 1560, 240, 1500, 255);
        boxes.push_back(box);
    }
    return boxes;
}

constexpr double kOptionsWidth = 1400; // "Sim" and "Não" side by side

void optionsOn(QWidget* panel, double left, frmVurezAreaServc::OptionPair& pair) {
    pair[0] = new ui::OptionButton(QStringLiteral("Sim"), panel, 0);
    ui::setGeometryTwips(pair[0], left, 0, 690, 255);
    pair[1] = new ui::OptionButton(QStringLiteral("Não"), panel, 1);
    ui::setGeometryTwips(pair[1], left + 720, 0, 660, 255);
}

// A question that is always shown: its label in the frame, its options on their own panel.
QWidget* primary(QGroupBox* frame, const char* caption, double left, double top, double labelWidth,
                 frmVurezAreaServc::OptionPair& pair) {
    auto* label = new QLabel(text(caption), frame);
    ui::setGeometryTwips(label, left, top, labelWidth, 255);
    auto* panel = new QWidget(frame);
    ui::setGeometryTwips(panel, left + labelWidth, top, kOptionsWidth, 255);
    optionsOn(panel, 0, pair);
    return panel;
}

// A question shown only while the one it depends on is answered "Sim": its label sits on its
// panel and is hidden with it.
QWidget* dependent(QGroupBox* frame, const char* caption, double left, double top,
                   double labelWidth, frmVurezAreaServc::OptionPair& pair) {
    auto* panel = new QWidget(frame);
    ui::setGeometryTwips(panel, left, top, labelWidth + kOptionsWidth, 255);
    auto* label = new QLabel(text(caption), panel);
    ui::setGeometryTwips(label, 0, 0, labelWidth, 255);
    optionsOn(panel, labelWidth, pair);
    panel->hide();
    return panel;
}

} // namespace

frmVurezAreaServc::frmVurezAreaServc()
    : SingleRecordForm(ChainStep::AreaServc, QStringLiteral("Áreas de Serviços"), WithExcluir) {}

void frmVurezAreaServc::createBody() {
    fra1 = new QGroupBox(QStringLiteral("Área Operacional"), this);
    ui::setGeometryTwips(fra1, 172, 450, 9870, 1260);
    auto op = pavementRow(fra1, 0);
    chkSSEMPAVMN = op[0], chkSCONCR = op[1], chkSASFLT = op[2], chkSBLOCR = op[3],
    chkSPARLL = op[4], chkSOUTRO = op[5];
    Picture1 =
        primary(fra1, "Área de Operação c/ Canaletas de Drenagem :", 120, 570, 3600, optSDRENG);
    picSDRENGSAO = dependent(fra1, "Interligadas ao S.A.O : ", 5400, 570, 2100, optSDRENGSAO);
    Picture2 =
        primary(fra1, "Demais Áreas  c/ Canaletas de Drenagem :", 120, 900, 3600, optSDRENGDEMAS);
    picSDRENGDEMASSAO =
        dependent(fra1, "Interligadas ao S.A.O : ", 5400, 900, 2100, optSDRENGDEMASSAO);

    fra2 = new QGroupBox(QStringLiteral("Troca de Óleo"), this);
    ui::setGeometryTwips(fra2, 172, 1740, 9870, 600);
    auto tr = pavementRow(fra2, 0);
    chkTrocaSSEMPAVMN = tr[0], chkTrocaSCONCR = tr[1], chkTrocaSASFLT = tr[2],
    chkTrocaSBLOCR = tr[3], chkTrocaSPARLL = tr[4], chkTrocaSOUTRO = tr[5];

    fra3 = new QGroupBox(QStringLiteral("Lavagem de Veículos"), this);
    ui::setGeometryTwips(fra3, 172, 2370, 9870, 1260);
    auto lv = pavementRow(fra3, 0);
    chkLavagSSEMPAVMN = lv[0], chkLavagSCONCR = lv[1], chkLavagSASFLT = lv[2],
    chkLavagSBLOCR = lv[3], chkLavagSPARLL = lv[4], chkLavagSOUTRO = lv[5];
    Picture5 = primary(fra3, "Coleta de Águas Servidas :", 120, 570, 2400, optLavagSCOLTAAGUASERVD);
    picLavagSCAIXARETNCSOLDO = dependent(fra3, "Caixa de Retenção de Sólidos : ", 4200, 570, 2500,
                                         optLavagSCAIXARETNCSOLDO);
    picLavagSSAO = dependent(fra3, "Interligadas ao S.A.O. :", 120, 900, 1800, optLavagSSAO);
    picLavagSSAOPROPR = dependent(fra3, "S.A.O. Próprio :", 3360, 900, 1300, optLavagSSAOPROPR);
    picLavagSSAOPISTA = dependent(fra3, "S.A.O. da Pista :", 6180, 900, 1400, optLavagSSAOPISTA);

    fra4 = new QGroupBox(QStringLiteral("Área de Descarga"), this);
    ui::setGeometryTwips(fra4, 172, 3660, 9870, 930);
    auto ds = pavementRow(fra4, 1);
    chkDescarSCONCR = ds[0], chkDescarSASFLT = ds[1], chkDescarSBLOCR = ds[2],
    chkDescarSPARLL = ds[3], chkDescarSOUTRO = ds[4];
    Picture10 = primary(fra4, "Área de Descarga c/ Canaletas de Drenagem :", 120, 570, 3600,
                        optDescarSDRENG);
    picDescarSDRENGSAO =
        dependent(fra4, "Interligadas ao S.A.O. :", 5400, 570, 2100, optDescarSDRENGSAO);

    // The selector above the buttons, in a frame without caption.
    auto* fraSelecao = new QGroupBox(this);
    ui::setGeometryTwips(fraSelecao, 172, 4650, 8100, 1700);
    picOperacao = new QWidget(fraSelecao);
    ui::setGeometryTwips(picOperacao, 120, 240, 7860, 300);
    const char* const captions[] = {"Área Operacional", "Troca de Óleo", "Lavagem de Veículos",
                                    "Área de Descarga"};
    for (int i = 0; i < 4; ++i) {
        optOperacao[i] = new ui::OptionButton(text(captions[i]), picOperacao, i);
        ui::setGeometryTwips(optOperacao[i], i * 1960, 0, 1900, 285);
        connect(optOperacao[i], &ui::OptionButton::Click, this,
                &frmVurezAreaServc::optOperacao_Click);
    }
    optOperacao[0]->setChecked(true);
    ui::setGeometryTwips(fraBotoes, 292, 5520, 5700, 660);
    fraBotoes->raise();

    for (QGroupBox* frame : {fra1, fra2, fra3, fra4})
        frame->setEnabled(false);

    buildAreas();
    for (int a = 0; a < 4; ++a) {
        const auto& questions = areas_[a].questions;
        for (int q = 0; q < static_cast<int>(questions.size()); ++q) {
            // Only a question something depends on shows or hides others.
            bool parent = false;
            for (const Question& other : questions)
                parent = parent || other.parent == q;
            if (!parent)
                continue;
            for (ui::OptionButton* option : *questions[q].pair)
                connect(option, &ui::OptionButton::Click, this,
                        [this, a, q] { dependentes(a, q); });
        }
    }
}

void frmVurezAreaServc::buildAreas() {
    areas_[Operacional] = {fra1,
                           "TB_POSTOAREAABAST",
                           &AreaOpercInc,
                           {{chkSSEMPAVMN, "SSEMPAVMN"},
                            {chkSCONCR, "SCONCR"},
                            {chkSASFLT, "SASFLT"},
                            {chkSBLOCR, "SBLOCR"},
                            {chkSPARLL, "SPARLL"},
                            {chkSOUTRO, "SOUTRO"}},
                           {{&optSDRENG, Picture1, "SDRENG", -1},
                            {&optSDRENGSAO, picSDRENGSAO, "SDRENGSAO", 0},
                            {&optSDRENGDEMAS, Picture2, "SDRENGDEMAS", -1},
                            {&optSDRENGDEMASSAO, picSDRENGDEMASSAO, "SDRENGDEMASSAO", 2}}};
    areas_[Troca] = {fra2,
                     "TB_POSTOAREATROCAOLEO",
                     &AreaTrocaInc,
                     {{chkTrocaSSEMPAVMN, "SSEMPAVMN"},
                      {chkTrocaSCONCR, "SCONCR"},
                      {chkTrocaSASFLT, "SASFLT"},
                      {chkTrocaSBLOCR, "SBLOCR"},
                      {chkTrocaSPARLL, "SPARLL"},
                      {chkTrocaSOUTRO, "SOUTRO"}},
                     {}};
    areas_[Lavagem] = {
        fra3,
        "TB_POSTOAREALAVAGEM",
        &AreaLavgmInc,
        {{chkLavagSSEMPAVMN, "SSEMPAVMN"},
         {chkLavagSCONCR, "SCONCR"},
         {chkLavagSASFLT, "SASFLT"},
         {chkLavagSBLOCR, "SBLOCR"},
         {chkLavagSPARLL, "SPARLL"},
         {chkLavagSOUTRO, "SOUTRO"}},
        {{&optLavagSCOLTAAGUASERVD, Picture5, "SCOLTAAGUASERVD", -1},
         {&optLavagSCAIXARETNCSOLDO, picLavagSCAIXARETNCSOLDO, "SCAIXARETNCSOLDO", 0},
         {&optLavagSSAO, picLavagSSAO, "SSAO", 0},
         {&optLavagSSAOPROPR, picLavagSSAOPROPR, "SSAOPROPR", 2},
         {&optLavagSSAOPISTA, picLavagSSAOPISTA, "SSAOPISTA", 2}}};
    // The unloading area has no "S/Pavimento": its SSEMPAVMN is neither written nor read here.
    areas_[Descarga] = {fra4,
                        "TB_POSTOAREADESCARGA",
                        &AreaDescrInc,
                        {{chkDescarSCONCR, "SCONCR"},
                         {chkDescarSASFLT, "SASFLT"},
                         {chkDescarSBLOCR, "SBLOCR"},
                         {chkDescarSPARLL, "SPARLL"},
                         {chkDescarSOUTRO, "SOUTRO"}},
                        {{&optDescarSDRENG, Picture10, "SDRENG", -1},
                         {&optDescarSDRENGSAO, picDescarSDRENGSAO, "SDRENGSAO", 0}}};
}

int frmVurezAreaServc::selectedArea() const {
    for (int i = 0; i < 4; ++i)
        if (optOperacao[i] && optOperacao[i]->isChecked())
            return i;
    return Operacional;
}

bool frmVurezAreaServc::answered(const OptionPair& pair) const {
    return pair[0]->isChecked() || pair[1]->isChecked();
}

// ---- loads ----

void frmVurezAreaServc::carregar(int index) {
    Area& area = areas_[index];
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(false);
    cmdExcluir->setEnabled(false);
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
    for (const Flag& flag : area.pavement) {
        forgetShown(flag.box);
        flag.box->setValue(0);
    }
    for (const Question& q : area.questions) {
        forgetShown((*q.pair)[0]);
        forgetShown((*q.pair)[1]);
        (*q.pair)[0]->setValue(false);
        (*q.pair)[1]->setValue(false);
        if (q.parent >= 0)
            q.panel->hide();
    }

    const ShownStatement& s = statement();
    const db::Recordset row = dbVurez().query(
        QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(text(area.table)),
        {s.NMUNCP, s.NSEQNC});
    *area.recorded = false;
    if (!row.isEmpty()) {
        *area.recorded = true;
        for (const Flag& flag : area.pavement)
            flag.box->setValue(row.field(text(flag.column)).toYesNo() ? 1 : 0);
        // Parents come before the questions that depend on them; a question is set only while
        // the one it depends on shows "Sim". Each value is held: a save writes it back as stored
        // (1 where -1 is "Sim" included) while its field, and the question it depends on, are
        // untouched.
        for (const Question& q : area.questions) {
            const db::Field stored = row.field(text(q.column));
            if (q.parent < 0 || (*area.questions[q.parent].pair)[0]->isChecked()) {
                q.panel->show();
                (*q.pair)[stored.toYesNo() ? 0 : 1]->setValue(true);
            }
            holdShown((*q.pair)[0], stored);
            holdShown((*q.pair)[1], stored);
        }
        for (const Flag& flag : area.pavement)
            holdShown(flag.box, row.field(text(flag.column)));
        cmdIncluir->setEnabled(false);
        cmdAlterar->setEnabled(true);
        cmdExcluir->setEnabled(true);
    }
    area.frame->setEnabled(false);
}

void frmVurezAreaServc::Carregar_Operacional() {
    carregar(Operacional);
}
void frmVurezAreaServc::Carregar_Troca() {
    carregar(Troca);
}
void frmVurezAreaServc::Carregar_Lavagem() {
    carregar(Lavagem);
}
void frmVurezAreaServc::Carregar_Descarga() {
    carregar(Descarga);
}

void frmVurezAreaServc::loadForm() {
    setEditing(false);
    // The operational area last: the buttons end in its state, as it is the selected one.
    common::runTrapped([this] { Carregar_Troca(); });
    common::runTrapped([this] { Carregar_Lavagem(); });
    common::runTrapped([this] { Carregar_Descarga(); });
    common::runTrapped([this] { Carregar_Operacional(); });
}

void frmVurezAreaServc::loadRecord() {
    carregar(selectedArea());
}

bool frmVurezAreaServc::hasRecord() const {
    return *areas_[selectedArea()].recorded;
}

void frmVurezAreaServc::activateForm() {
    optOperacao[0]->setEnabled(true);
}

void frmVurezAreaServc::optOperacao_Click() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        loadRecord();
        setEditing(false);
    });
}

// ---- editing ----

QList<QWidget*> frmVurezAreaServc::editingFrames() const {
    return {fra1, fra2, fra3, fra4};
}

void frmVurezAreaServc::setEditing(bool editing) {
    for (QWidget* frame : editingFrames())
        frame->setEnabled(false);
    // While an area is edited the selector is locked, so the area cannot change.
    picOperacao->setEnabled(!editing);
    if (editing)
        areas_[selectedArea()].frame->setEnabled(true);
}

QWidget* frmVurezAreaServc::firstField() const {
    return selectedArea() == Operacional ? chkSSEMPAVMN : nullptr;
}

void frmVurezAreaServc::dependentes(int areaIndex, int question) {
    const Area& area = areas_[areaIndex];
    const bool sim = (*area.questions[question].pair)[0]->isChecked();
    for (int q = 0; q < static_cast<int>(area.questions.size()); ++q) {
        const Question& dependent = area.questions[q];
        if (dependent.parent != question)
            continue;
        if (sim) {
            dependent.panel->show();
        } else {
            // Hidden and cleared, and so is every question under it.
            dependent.panel->hide();
            (*dependent.pair)[0]->setValue(false);
            (*dependent.pair)[1]->setValue(false);
            dependentes(areaIndex, q);
        }
    }
}

// ---- validation ----

bool frmVurezAreaServc::validateRecord() {
    switch (selectedArea()) {
    case Troca:
        return Consistir_Troca();
    case Lavagem:
        return Consistir_Lavagem();
    case Descarga:
        return Consistir_Descarga();
    default:
        return Consistir_Operacional();
    }
}

namespace {

template <class Boxes> bool noneChecked(const Boxes& boxes) {
    for (const ui::CheckBox* box : boxes)
        if (box->isChecked())
            return false;
    return true;
}

} // namespace

bool frmVurezAreaServc::Consistir_Operacional() {
    return runChecks({
        {[&] {
             return noneChecked(
                 std::array{chkSSEMPAVMN, chkSCONCR, chkSASFLT, chkSBLOCR, chkSPARLL, chkSOUTRO});
         },
         kPavimento, chkSSEMPAVMN},
        {[&] { return !answered(optSDRENG); },
         QStringLiteral("Preenchimento Obrigatório da Opção Área de Operação c/ Canaletas de "
                        "Drenagem."),
         optSDRENG[0]},
        {[&] { return optSDRENG[0]->isChecked() && !answered(optSDRENGSAO); }, kInterligadas,
         optSDRENGSAO[0]},
        {[&] { return !answered(optSDRENGDEMAS); },
         QStringLiteral("Preenchimento Obrigatório da Opção Demais Áreas  c/ Canaletas de "
                        "Drenagem."),
         optSDRENGDEMAS[0]},
        {[&] { return optSDRENGDEMAS[0]->isChecked() && !answered(optSDRENGDEMASSAO); },
         kInterligadas, optSDRENGDEMASSAO[0]},
    });
}

bool frmVurezAreaServc::Consistir_Troca() {
    return runChecks({
        {[&] {
             return noneChecked(std::array{chkTrocaSSEMPAVMN, chkTrocaSCONCR, chkTrocaSASFLT,
                                           chkTrocaSBLOCR, chkTrocaSPARLL, chkTrocaSOUTRO});
         },
         kPavimento, chkTrocaSSEMPAVMN},
    });
}

bool frmVurezAreaServc::Consistir_Lavagem() {
    return runChecks({
        {[&] {
             return noneChecked(std::array{chkLavagSSEMPAVMN, chkLavagSCONCR, chkLavagSASFLT,
                                           chkLavagSBLOCR, chkLavagSPARLL, chkLavagSOUTRO});
         },
         kPavimento, chkLavagSSEMPAVMN},
        {[&] { return !answered(optLavagSCOLTAAGUASERVD); },
         QStringLiteral("Preenchimento Obrigatório da Opção Coleta de Águas Servidas."),
         optLavagSCOLTAAGUASERVD[0]},
        {[&] {
             return optLavagSCOLTAAGUASERVD[0]->isChecked() && !answered(optLavagSCAIXARETNCSOLDO);
         },
         QStringLiteral("Preenchimento Obrigatório da Opção Caixa de Retenção de Sólidos."),
         optLavagSCAIXARETNCSOLDO[0]},
        {[&] { return optLavagSCOLTAAGUASERVD[0]->isChecked() && !answered(optLavagSSAO); },
         kInterligadas, optLavagSSAO[0]},
        {[&] { return optLavagSSAO[0]->isChecked() && !answered(optLavagSSAOPROPR); },
         QStringLiteral("Preenchimento Obrigatório da Opção S.A.O. Próprio."),
         optLavagSSAOPROPR[0]},
        {[&] { return optLavagSSAO[0]->isChecked() && !answered(optLavagSSAOPISTA); },
         QStringLiteral("Preenchimento Obrigatório da Opção S.A.O. da Pista."),
         optLavagSSAOPISTA[0]},
    });
}

bool frmVurezAreaServc::Consistir_Descarga() {
    return runChecks({
        {[&] {
             return noneChecked(std::array{chkDescarSCONCR, chkDescarSASFLT, chkDescarSBLOCR,
                                           chkDescarSPARLL, chkDescarSOUTRO});
         },
         kPavimento, chkDescarSCONCR},
        {[&] { return !answered(optDescarSDRENG); },
         QStringLiteral("Preenchimento Obrigatório da Opção Área de Descarga c/ Canaletas de "
                        "Drenagem."),
         optDescarSDRENG[0]},
        {[&] { return optDescarSDRENG[0]->isChecked() && !answered(optDescarSDRENGSAO); },
         kInterligadas, optDescarSDRENGSAO[0]},
    });
}

// ---- saving ----

void frmVurezAreaServc::gravar(db::Database& db, int index) {
    const Area& area = areas_[index];
    const ShownStatement& s = statement();
    const QString table = text(area.table);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table),
               {s.NMUNCP, s.NSEQNC});
    QStringList columns{QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC"),
                        QStringLiteral("AINFRM")};
    db::Params values{s.NMUNCP, s.NSEQNC, s.AINFRM};
    for (const Flag& flag : area.pavement) {
        columns << text(flag.column);
        values.push_back(kept(flag.box, flag.box->value()));
    }
    // "Sim" is -1; "Não", no answer and a hidden question are 0. A question left as stored, and
    // the questions it depends on, keep their stored values.
    std::vector<bool> untouched;
    for (const Question& q : area.questions) {
        columns << text(q.column);
        const QList<QAbstractButton*> pair{(*q.pair)[0], (*q.pair)[1]};
        const bool asStored = ui::showsStored(pair[0]) && ui::showsStored(pair[1]) &&
                              (q.parent < 0 || untouched[static_cast<size_t>(q.parent)]);
        untouched.push_back(asStored);
        const db::Param typed = !q.panel->isHidden() && (*q.pair)[0]->isChecked() ? -1 : 0;
        values.push_back(asStored ? kept(pair, typed) : typed);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

void frmVurezAreaServc::writeRecord(db::Database& db, Operation op) {
    Q_UNUSED(op);
    gravar(db, selectedArea());
}

void frmVurezAreaServc::cmdOk_Click() {
    bool saved = false;
    common::runTrapped([&] { saved = saveRecord(); });
    if (!saved)
        return;
    // Back to browsing: the selector open again, its option holding the focus.
    optOperacao[selectedArea()]->setEnabled(true);
    optOperacao[selectedArea()]->setFocus(Qt::OtherFocusReason);
}

void frmVurezAreaServc::cmdExcluir_Click() {
    common::runTrapped([this] {
        const int index = selectedArea();
        const char* const questions[] = {"Deseja Excluir os Ítens de Área Operacional?.",
                                         "Deseja Excluir os Ítens de Troca de Óleo?.",
                                         "Deseja Excluir os Ítens de Lavagem de Veículos?.",
                                         "Deseja Excluir os Ítens de Área de Descarga?."};
        if (ui::MsgBox(text(questions[index]), ui::YesNo + ui::Question, QStringLiteral("VEQ")) !=
            ui::Yes)
            return;
        {
            ui::BusyCursor busy;
            common::Save save(dbVurez(), common::Marked::No);
            save.step([&] {
                requireStatementStored(dbVurez(), true);
                const ShownStatement& s = statement();
                requireShownDeletion(dbVurez().execute(
                    QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                        .arg(text(areas_[index].table)),
                    {s.NMUNCP, s.NSEQNC}));
            });
            if (!save.commit())
                return;
        }
        ui::MsgBox(QStringLiteral("Excluído com Sucesso."), ui::OkOnly + ui::Information,
                   QStringLiteral("VEQ"));
        carregar(index);
    });
}

// ---- leaving ----

void frmVurezAreaServc::leave(bool forward) {
    if (!mayLeaveEntry())
        return;
    common::runTrapped([&] {
        ui::BusyCursor busy;
        const bool none = !AreaOpercInc && !AreaTrocaInc && !AreaLavgmInc && !AreaDescrInc;
        if ((AreaOpercInc && AreaDescrInc) || none) {
            if (forward)
                goForward(*this, chainStep());
            else
                goBack(*this, chainStep());
            return;
        }
        const bool operacional = !AreaOpercInc;
        ui::restorePointer();
        ui::MsgBox(operacional
                       ? QStringLiteral("Preenchimento Obrigatório dos Dados da Área Operacional")
                       : QStringLiteral("Preenchimento Obrigatório dos Dados da Área de Descarga"),
                   ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        optOperacao[operacional ? Operacional : Descarga]->setValue(true);
    });
}

void frmVurezAreaServc::cmdContinuar_Click() {
    leave(true);
}

void frmVurezAreaServc::cmdVoltar_Click() {
    leave(false);
}

} // namespace veq::forms::operations
