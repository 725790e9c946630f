#include "forms/leaks/frmVurezHistrVazmn.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/leaks/frmVurezContrEstq.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>

namespace veq::forms::leaks {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
constexpr double kWidening = 1500; // twips

} // namespace

frmVurezHistrVazmn::frmVurezHistrVazmn(const LeakKind& kind, MaintenanceForm& (*maintenanceForm)())
    : ListForm(kind.listStep, kind.listCaption,
               // An event whose product is not in the dictionary is not listed (inner join). The
               // shown columns come as stored; the row-change handling turns codes into words and
               // zeros into empty cells. The K columns are the row's key, carried as row data.
               {.query = QStringLiteral(
                    "SELECT v.AVAZMN, v.ILOCAL, "
                    "CASE WHEN v.NTANQU = 0 AND v.ILOCAL = 'T' THEN ? ELSE v.NTANQU END AS NTANQU, "
                    "v.NCOMPR, "
                    "CASE WHEN v.NBOMBA = 0 AND v.ILOCAL = 'B' THEN ? ELSE v.NBOMBA END AS NBOMBA, "
                    "COALESCE(d.DCOMBS, NULLIF(v.NCOMBS, 0)) AS DCOMBS, v.DACAO, v.DACAOSITCA, "
                    "v.AVAZMN AS KAVAZMN, v.ILOCAL AS KILOCAL, v.NTANQU AS KNTANQU, "
                    "v.NCOMPR AS KNCOMPR, v.NBOMBA AS KNBOMBA "
                    "FROM TB_POSTOVAZMN v LEFT JOIN DICNRCOMBS d ON d.NCOMBS = v.NCOMBS "
                    "WHERE v.NMUNCP = ? AND v.NSEQNC = ? AND v.ITANQU = ? "
                    "ORDER BY v.AVAZMN, v.ILOCAL, v.NTANQU, v.NCOMPR, v.NBOMBA"),
                .moreParams = {kind.itanqu},
                .keyColumns = {QStringLiteral("KAVAZMN"), QStringLiteral("KILOCAL"),
                               QStringLiteral("KNTANQU"), QStringLiteral("KNCOMPR"),
                               QStringLiteral("KNBOMBA")},
                .columns = {{QStringLiteral("Data do Evento"), 1230},
                            {QStringLiteral("Local do Vazamento"), 1590, ListColumn::FixedWords},
                            {kind.tankLabel, 1320, ListColumn::FixedWords},
                            {QStringLiteral("Nº Compartimento"), 1410},
                            {kind.pumpLabel, 2010, ListColumn::FixedWords},
                            {QStringLiteral("Produto Vazado"), 3660},
                            {QStringLiteral("Ação Decorrente"), 3990},
                            {QStringLiteral("Situação da Ação"), 2610, ListColumn::FixedWords}},
                .maintenanceForm = maintenanceForm,
                .itemTable = QStringLiteral("TB_POSTOVAZMN")}),
      kind_(kind) {}

void frmVurezHistrVazmn::createBody() {
    QFont bold = fraDescr->font();
    bold.setBold(true);
    fraDescr->setFont(bold);
    fgrList->setFont(font());
    // The leak date shows as the maintenance form's date field holds it.
    dtaList->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QLatin1String("AVAZMN"), Qt::CaseInsensitive) == 0)
            return value.toDate().toString(kDateFormat);
        return value.toString();
    });
    connect(fgrList, &ui::FlexGrid::Click, this, &frmVurezHistrVazmn::fgr1_Click);
    // Eight columns, the places and the action's status whole, need more than the designed
    // width.
    widenList(kWidening);
}

QString frmVurezHistrVazmn::listCaption() const {
    return QStringLiteral("Histórico de Vazamentos");
}

db::Params frmVurezHistrVazmn::listParams() const {
    db::Params params{kNaoIdentificado, kNaoIdentificado};
    const db::Params statement = ListForm::listParams();
    params.insert(params.end(), statement.begin(), statement.end());
    return params;
}

QString frmVurezHistrVazmn::deleteQuestion() const {
    return QStringLiteral("Deseja excluir o item selecionado?");
}

void frmVurezHistrVazmn::rowChanged() {
    ui::BusyCursor busy;
    const int rows = fgrList->Rows();
    if (fgrList->Cols() > 4) {
        for (int r = 0; r < rows; ++r) {
            fgrList->setTextMatrix(r, 1, wordOf(kind_.locations(), fgrList->TextMatrix(r, 1)));
        }
        for (int c : {2, 3, 4})
            for (int r = 0; r < rows; ++r)
                if (fgrList->TextMatrix(r, c) == QLatin1String("0"))
                    fgrList->setTextMatrix(r, c, QString());
    }
    setButtonsByRows();
}

void frmVurezHistrVazmn::fgr1_Click() {
    QPushButton* target = fgrList->Rows() > 1 ? cmdAlterar : cmdIncluir;
    target->setEnabled(true);
    target->setFocus(Qt::OtherFocusReason);
}

void frmVurezHistrVazmn::grid_DblClick() {
    if (fgrList->Rows() > 1)
        cmdAlterar_Click();
    else
        cmdIncluir_Click();
}

void frmVurezHistrVazmn::cmdVoltar_Click() {
    common::runTrapped([this] {
        if (goTo(*this, kind_.stockStep))
            ui::instance<frmVurezContrEstq>().setWindowTitle(kind_.stockCaption);
    });
}

} // namespace veq::forms::leaks
