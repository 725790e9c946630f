#include "forms/tanks/frmTanqu.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/EquipmentFields.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>

namespace veq::forms::tanks {

namespace {

const QString kVEQ = QStringLiteral("VEQ");

constexpr double kWidening = 1500; // twips

// The grid shows words for the coded columns and dates in the short-date form.
QString cellText(const QString& column, const db::Field& value) {
    const QString name = column.toUpper();
    if (name == QLatin1String("ISITCA"))
        return wordOf(situacaoWords(), value.toString());
    if (name == QLatin1String("IPROPR"))
        return wordOf(proprietarioWords(), value.toString());
    if (name == QLatin1String("IPOSCA"))
        return wordOf(posicaoWords(), value.toString());
    if (name == QLatin1String("AINSTL") || name == QLatin1String("ATESTEESTNQ"))
        return shortDateText(value.toDate());
    return value.toString();
}

// The tank's Where clause: statement, system kind and tank number.
const QString kTankWhere =
    QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?");

// The tank grid's query and columns (the aboveground one has the tank's position and base).
QString tankQuery(bool aereo) {
    if (aereo)
        return QStringLiteral(
            "SELECT pt.NTANQU AS CHAVE, pt.NTANQU, pt.NIDENT, pt.AINSTL, pt.IPOSCA, "
            "COALESCE(dm.DMATRL, NULLIF(pt.NMATRL, 0)) AS DMATRL, "
            "COALESCE(db.DBASE, NULLIF(pt.NBASE, 0)) AS DBASE, "
            "pt.QCOMPRT, pt.ISITCA, pt.ATESTEESTNQ, pt.IPROPR FROM TB_POSTOTANQU pt "
            "LEFT JOIN DICNRBASE db ON pt.NBASE = db.NBASE "
            "LEFT JOIN DICNRMATRLTANQU dm ON pt.NMATRL = dm.NMATRL "
            "WHERE pt.NMUNCP = ? AND pt.NSEQNC = ? AND pt.ITANQU = ? ORDER BY pt.NTANQU");
    return QStringLiteral("SELECT t.NTANQU AS CHAVE, t.NTANQU, t.NIDENT, t.AINSTL, "
                          "COALESCE(m.DMATRL, NULLIF(t.NMATRL, 0)) AS DMATRL, t.QCOMPRT, t.ISITCA, "
                          "t.ATESTEESTNQ, t.IPROPR FROM TB_POSTOTANQU t "
                          "LEFT JOIN DICNRMATRLTANQU m ON t.NMATRL = m.NMATRL "
                          "WHERE t.NMUNCP = ? AND t.NSEQNC = ? AND t.ITANQU = ? ORDER BY t.NTANQU");
}

QList<ListColumn> tankColumns(bool aereo) {
    if (aereo)
        return {{QStringLiteral("Nº Reservatório"), 870},
                {QStringLiteral("Identificação"), 1110},
                {QStringLiteral("Data de Instalação"), 1440},
                {QStringLiteral("Tipo"), 825, ListColumn::FixedWords},
                {QStringLiteral("Material"), 795},
                {QStringLiteral("Tipo de Base"), 2445},
                {QStringLiteral("Nº de Compartimentos"), 1710},
                {QStringLiteral("Situação"), 795, ListColumn::FixedWords},
                {QStringLiteral("Data do Último Laudo de Integridade"), 2985},
                {QStringLiteral("Proprietário"), 975, ListColumn::FixedWords}};
    return {{QStringLiteral("Nº Tanque"), 870},
            {QStringLiteral("Identificação"), 1110},
            {QStringLiteral("Data de Instalação"), 1440},
            {QStringLiteral("Tipo de Material"), 1245},
            {QStringLiteral("Nº de Compartimentos"), 1650},
            {QStringLiteral("Situação"), 700, ListColumn::FixedWords},
            {QStringLiteral("Data do Último Laudo de Integridade"), 2940},
            {QStringLiteral("Proprietário"), 975, ListColumn::FixedWords}};
}

// The compartments of the chosen tank. The room the form was widened by goes to the longest
// descriptions, the loading's.
DetailDescriptor compartmentsOf(const TankKind& kind) {
    const QString feed =
        kind.aereo ? QStringLiteral("Alimentação") : QStringLiteral("Boca de Carregamento");
    return {.query = QStringLiteral(
                "SELECT c.NCOMPR AS CHAVE, c.NCOMPR, "
                "COALESCE(b.DBOCACARRG, NULLIF(c.NBOCACARRG, 0)) AS DBOCACARRG, c.QCAPCD, "
                "COALESCE(p.DCOMBS, NULLIF(c.NCOMBS, 0)) AS DCOMBS FROM TB_POSTOTANQUCOMPR c "
                "LEFT JOIN DICNRBOCACARRG b ON c.NBOCACARRG = b.NBOCACARRG "
                "LEFT JOIN DICNRCOMBS p ON c.NCOMBS = p.NCOMBS "
                "WHERE c.NMUNCP = ? AND c.NSEQNC = ? AND c.ITANQU = ? AND c.NTANQU = ? "
                "ORDER BY c.NCOMPR"),
            .keyColumns = {QStringLiteral("CHAVE")},
            .columns = {{QStringLiteral("Nº do Compartimento"), 1575},
                        {feed, int((kind.aereo ? 2865 : 3675) + kWidening)},
                        {QStringLiteral("Capacidade"), 1215},
                        {QStringLiteral("Produto Estocado"), kind.aereo ? 4065 : 2430}}};
}

} // namespace

frmTanqu::frmTanqu(const TankKind& kind)
    : ListForm(kind.step, kind.listCaption,
               {.query = tankQuery(kind.aereo),
                .moreParams = {kind.itanqu},
                .keyColumns = {QStringLiteral("CHAVE")},
                .columns = tankColumns(kind.aereo),
                .maintenanceForm = kind.aereo ? formOf<frmTanquAereoM> : formOf<frmTanquM>,
                .itemTable = QStringLiteral("TB_POSTOTANQU"),
                .detail = compartmentsOf(kind)}),
      kind_(kind) {}

void frmTanqu::createBody() {
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 2940);
    ui::setGeometryTwips(fgrList, 120, 240, 9630, 2580);

    Frame2 = new QGroupBox(QStringLiteral("Compartimento"), this);
    ui::setGeometryTwips(Frame2, 172, 3480, 9870, 2880);
    ui::setGeometryTwips(makeDetailGrid(Frame2), 120, 240, 9630, 2520);

    fraOperacao = new QGroupBox(QStringLiteral("Operação"), this);
    ui::setGeometryTwips(fraOperacao, 3840, 6420, 3600, 660);
    optOperacao[0] = new ui::OptionButton(kind_.item, fraOperacao, 0);
    ui::setGeometryTwips(optOperacao[0], 120, 270, 1500, 285);
    optOperacao[1] = new ui::OptionButton(QStringLiteral("Compartimento"), fraOperacao, 1);
    ui::setGeometryTwips(optOperacao[1], 1740, 270, 1740, 285);
    // Tank work is the designed state of both lists.
    optOperacao[0]->setChecked(true);
    for (ui::OptionButton* opt : optOperacao)
        connect(opt, &ui::OptionButton::Click, this, &frmTanqu::optOperacao_Click);
    // The aboveground list's ten columns, its kinds, statuses and owners whole, need more than
    // the designed width; both tank lists keep one width, the Operação choice in the middle.
    widenList(kWidening, {Frame2, fgrVurezTanquCompar});
    fraOperacao->move(fraOperacao->x() + ui::twipsToPixels(kWidening / 2), fraOperacao->y());

    dtaList->setFormatter(cellText);
    connect(fgrList, &ui::FlexGrid::Click, this, &frmTanqu::fgrVurezTanqu_Click);
    connect(fgrVurezTanquCompar, &ui::FlexGrid::Click, this, &frmTanqu::fgrVurezTanquCompar_Click);
    connect(fgrVurezTanquCompar, &ui::FlexGrid::DblClick, this,
            &frmTanqu::fgrVurezTanquCompar_DblClick);
}

frmTanquM& frmTanqu::maintenance() {
    if (kind_.aereo)
        return ui::instance<frmTanquAereoM>();
    return ui::instance<frmTanquM>();
}

int frmTanqu::currentTank() const {
    return currentKey().value(0).toInt();
}

int frmTanqu::currentCompartment() const {
    return currentDetailKey().value(0).toInt();
}

bool frmTanqu::tankChosen() const {
    return !currentKey().isEmpty();
}

bool frmTanqu::compartmentChosen() const {
    return !currentDetailKey().isEmpty();
}

bool frmTanqu::tankWork() const {
    return optOperacao[0]->value();
}

void frmTanqu::optOperacao_Click() {
    const bool tanks = fgrList->Rows() > 1;
    const bool compartments = fgrVurezTanquCompar->Rows() > 1;
    if (optOperacao[0]->value()) {
        cmdIncluir->setEnabled(true);
        cmdAlterar->setEnabled(tanks);
        cmdExcluir->setEnabled(tanks);
    } else if (optOperacao[1]->value()) {
        cmdIncluir->setEnabled(false);
        cmdAlterar->setEnabled(tanks && compartments);
        cmdExcluir->setEnabled(tanks && compartments);
    }
}

namespace {

void gridClick(ui::OptionButton* option, ui::FlexGrid* grid, QPushButton* incluir,
               QPushButton* alterar) {
    if (!option->value())
        option->setValue(true);
    option->setFocus(Qt::OtherFocusReason);
    QPushButton* button = grid->Rows() > 1 ? alterar : incluir;
    button->setEnabled(true);
    button->setFocus(Qt::OtherFocusReason);
}

} // namespace

void frmTanqu::fgrVurezTanqu_Click() {
    common::runTrapped([this] { gridClick(optOperacao[0], fgrList, cmdIncluir, cmdAlterar); });
}

void frmTanqu::fgrVurezTanquCompar_Click() {
    common::runTrapped(
        [this] { gridClick(optOperacao[1], fgrVurezTanquCompar, cmdIncluir, cmdAlterar); });
}

void frmTanqu::grid_DblClick() {
    common::runTrapped([this] {
        if (!optOperacao[0]->value())
            optOperacao[0]->setValue(true);
        if (fgrList->Rows() > 1)
            alterar();
        else
            incluir();
    });
}

void frmTanqu::fgrVurezTanquCompar_DblClick() {
    common::runTrapped([this] {
        if (!optOperacao[1]->value())
            optOperacao[1]->setValue(true);
        if (fgrVurezTanquCompar->Rows() > 1)
            alterar();
        else
            incluir();
    });
}

void frmTanqu::cmdIncluir_Click() {
    common::runTrapped([this] { incluir(); });
}

bool frmTanqu::incluir() {
    if (!tankWork())
        return includeCompartment();
    ui::BusyCursor busy;
    frmTanquM& form = maintenance();
    loadMaintenance(form, common::includeOf());
    form.chave.clear();
    form.prepareInclude();
    if (Unload())
        form.Show();
    return true;
}

bool frmTanqu::includeCompartment() {
    ui::BusyCursor busy;
    if (fgrList->Rows() < 2) {
        ui::restorePointer();
        ui::MsgBox(kind_.noTank, ui::OkOnly + ui::Critical, kVEQ);
        return false;
    }
    const ShownStatement& s = statement();
    const int ntanqu = currentTank();
    const db::Params key{s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu};
    const int count =
        dbVurez()
            .scalar(QStringLiteral("SELECT count(NCOMPR) FROM TB_POSTOTANQUCOMPR") + kTankWhere,
                    key)
            .toInt();
    const int declared =
        dbVurez()
            .scalar(QStringLiteral("SELECT QCOMPRT FROM TB_POSTOTANQU") + kTankWhere, key)
            .toInt();
    if (declared <= count) {
        ui::restorePointer();
        ui::MsgBox(kind_.countReached, ui::OkOnly + ui::Critical, kVEQ);
        return false;
    }
    frmTanquM& form = maintenance();
    loadMaintenance(form, common::includeOf(common::Subject::Compartment));
    form.showTank(ntanqu, false);
    form.clearCompartment();
    form.prepareOperation();
    if (Unload())
        form.Show();
    return true;
}

void frmTanqu::cmdAlterar_Click() {
    common::runTrapped([this] { alterar(); });
}

void frmTanqu::alterar() {
    if (!tankChosen())
        return;
    const int ntanqu = currentTank();
    ui::BusyCursor busy;
    const ShownStatement& s = statement();
    frmTanquM& form = maintenance();
    if (tankWork()) {
        loadMaintenance(form, common::alterOf());
        form.chave = currentKey();
        form.QuantCompr =
            dbVurez()
                .scalar(QStringLiteral("SELECT QCOMPRT FROM TB_POSTOTANQU") + kTankWhere,
                        {s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu})
                .toInt();
        form.showTank(ntanqu, true);
    } else {
        if (!compartmentChosen())
            return;
        const int ncompr = currentCompartment();
        loadMaintenance(form, common::alterOf(common::Subject::Compartment));
        form.showTank(ntanqu, false);
        form.showCompartment(ntanqu, ncompr);
    }
    form.prepareOperation();
    if (Unload())
        form.Show();
}

void frmTanqu::cmdExcluir_Click() {
    common::runTrapped([this] { excluir(); });
}

void frmTanqu::excluir() {
    const int ntanqu = currentTank();
    const bool tank = optOperacao[0]->value();
    if (!tankChosen() || (!tank && !optOperacao[1]->value()))
        return;
    if (!tank && !compartmentChosen())
        return;
    const int ncompr = tank ? 0 : currentCompartment();
    const ShownStatement& s = statement();
    const ItemRef item = tank ? deletedItem({ntanqu})
                              : ItemRef{QStringLiteral("TB_POSTOTANQUCOMPR"),
                                        {s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu, ncompr}};
    // The question names the item it deletes, and the operator sees its row.
    ui::ListChoice& deleted = tank ? *choice : *detailChoice;
    deleted.bringIntoView();
    const QString question =
        questionNaming(tank ? kind_.deleteTankQuestion : kind_.deleteCompartmentQuestion, deleted);
    if (ui::MsgBox(questionWithDependants(question, item), ui::YesNo + ui::Question, kVEQ) !=
        ui::Yes)
        return;

    ui::BusyCursor busy;
    db::Database& db = dbVurez();
    common::Save save(db, common::Marked::No);
    save.setScreens(captionScreens(kind_.step));
    save.setAction(common::SaveAction::Delete);
    save.step([&] {
        requireStatementStored(db, true);
        deleteItem(db, item);
    });
    if (!tank) {
        const db::Params where{s.NMUNCP, s.NSEQNC, kind_.itanqu, ntanqu};
        save.step([&] {
            const int left =
                db.scalar(QStringLiteral("SELECT count(NCOMPR) FROM TB_POSTOTANQUCOMPR") +
                              kTankWhere,
                          where)
                    .toInt();
            db::Params update{left};
            update.insert(update.end(), where.begin(), where.end());
            db.execute(QStringLiteral("UPDATE TB_POSTOTANQU SET QCOMPRT = ?") + kTankWhere, update);
        });
    }
    if (!save.commit())
        return;
    ui::restorePointer();
    ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::OkOnly + ui::Information, kVEQ);

    // The tank of a compartment deleted stays chosen.
    refreshList();
    setButtonsByRows();
    optOperacao[0]->setValue(false);
    optOperacao[0]->setValue(true);
}

void registerTankForms() {
    registerChainForm<frmTanqu>(ChainStep::Tanqu);
    registerChainForm<frmTanquAereo>(ChainStep::TanquAereo);
}

} // namespace veq::forms::tanks
