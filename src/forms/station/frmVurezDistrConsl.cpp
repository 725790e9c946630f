#include "forms/station/frmVurezDistrConsl.h"

#include "common/SharedState.h"
#include "forms/station/frmVurezDistr.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPalette>

namespace veq::forms::station {

frmVurezDistrConsl::frmVurezDistrConsl()
    : ListForm(
          ChainStep::DistrConsl, QStringLiteral("Distribuidora e Fornecedoras"),
          {.query = QStringLiteral(
               "SELECT p.DRAZAOSOCIL, SHOWN_TEXT(p.DLOGRD) || CASE WHEN p.NLOGRD IS NULL THEN '' "
               "ELSE ',  ' || p.NLOGRD END AS ENDERECO, "
               "COALESCE(m.DMUNCP, NULLIF(p.NMUNCPDISTRFORNC, 0)) AS DMUNCP, p.NIDENT "
               "FROM TB_POSTODISTRFORNC p LEFT JOIN MUNCP m ON "
               "p.NMUNCPDISTRFORNC = m.NMUNCP WHERE p.NMUNCP = ? AND p.NSEQNC = ? "
               "ORDER BY p.NIDENT"),
           .keyColumns = {QStringLiteral("NIDENT")},
           .columns = {{QStringLiteral("Razão Social Distribuidora/Fornecedora"), 3840,
                        ListColumn::Names},
                       {QStringLiteral("Endereço"), 3675, ListColumn::Names},
                       {QStringLiteral("Município"), 2010}},
           .maintenanceForm = formOf<frmVurezDistr>,
           .itemTable = QStringLiteral("TB_POSTODISTRFORNC")}) {}

void frmVurezDistrConsl::createBody() {
    ui::setGeometryTwips(fraDistrForn, 172, 480, 9870, 2280);
    ui::setGeometryTwips(fgrForn, 120, 270, 9630, 1890);

    Frame2 = new QGroupBox(QStringLiteral("Cadastro das Distribuidora/Fornecedoras:"), this);
    QPalette blue = Frame2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Frame2->setPalette(blue);
    ui::setGeometryTwips(Frame2, 172, 2820, 9870, 3540);
    panel = new AddressBlock(Frame2, u"TB_POSTODISTRFORNC", AddressRules::distributor(), 270);
    auto* fraTipo = new QWidget(Frame2);
    ui::setGeometryTwips(fraTipo, 120, 2370, 4000, 330);
    Option1[0] = new ui::OptionButton(QStringLiteral("Distribuidora"), fraTipo, 0);
    ui::setGeometryTwips(Option1[0], 120, 0, 1700, 285);
    Option1[1] = new ui::OptionButton(QStringLiteral("Fornecedora"), fraTipo, 1);
    ui::setGeometryTwips(Option1[1], 1980, 0, 1700, 285);
    // Shows values only; hidden until the grid has a row.
    Frame2->setEnabled(false);
    Frame2->hide();
}

void frmVurezDistrConsl::rowChanged() {
    if (fgrForn->Rows() <= 1) {
        Frame2->hide();
        return;
    }
    Frame2->show();
    const QVariantList key = currentKey();
    if (key.isEmpty())
        return;
    const ShownStatement& s = statement();
    const db::Recordset row =
        dbVurez().query(QStringLiteral("SELECT * FROM TB_POSTODISTRFORNC WHERE NMUNCP = ? AND "
                                       "NSEQNC = ? AND NIDENT = ?"),
                        {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
    if (row.isEmpty())
        return;
    varNIDENT = row.field(QStringLiteral("NIDENT")).toLongLong();
    panel->showStored(row, QStringLiteral("NMUNCPDISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"));
    const bool distribuidora =
        row.field(QStringLiteral("IDISTRFORNC")).toString() == QStringLiteral("D");
    Option1[distribuidora ? 0 : 1]->setChecked(true);
}

} // namespace veq::forms::station
