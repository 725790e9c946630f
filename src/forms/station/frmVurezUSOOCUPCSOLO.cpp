#include "forms/station/frmVurezUSOOCUPCSOLO.h"

#include "common/SharedState.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>

namespace veq::forms::station {

namespace {

const char* const kItens[] = {
    nullptr,
    "EDIFÍCIO MULTIFAMILIAR COM ATÉ QUATRO ANDARES, SEM GARAGEM SUBTERRÂNEA (NBR 13786)",
    "EDIFÍCIO MULTIFAMILIAR COM MAIS DE QUATRO ANDARES, COM GARAGEM SUBTERRÂNEA (NBR 13786)",
    "EDIFÍCIOS DE ESCRITÓRIO COMERCIAIS COM MAIS DE QUATRO ANDARES (NBR 13786)",
    "FAVELA EM COTA IGUAL OU INFERIOR (NBR 13786)",
    "ESCOLA",
    "CRECHE",
    "HOSPITAL (NBR 13786)",
    "TEMPLO RELIGIOSO (NBR 13786)",
    "CASA DE ESPETÁCULOS (NBR 13786)",
    "EDIFÍCIOS TOMBADOS PELO PATRIMÔNIO HISTÓRICO",
    "ATIVIDADE INDUSTRIAL DE RISCO (NB-16) (NBR 13786)",
    "GARAGEM SUBTERRÂNEA (NBR 13786)",
    "TÚNEL (NBR 13786)",
    "FERROVIA/METRÔ DE SUPERFÍCIE",
    "METRÔ (NBR 13786)",
    "RODOVIA",
    "GALERIA DE DRENAGEM DE ÁGUAS PLUVIAIS (NBR 13786)",
    "REDE DE ÁGUA PARA ABASTECIMENTO (NBR 13786)",
    "REDE DE ESGOTO (NBR 13786)",
    "FOSSA (NBR 13786)",
    "REDE DE GÁS (NBR 13786)",
    "REDE ELÉTRICA (NBR 13786)",
    "AEROPORTO",
    "ÁREA MILITAR",
    "CEMITÉRIO",
    "PARQUE, ÁREA VERDE",
    "PARQUE INFANTIL",
    "ÁREA DE DESPORTO",
    "ÁREA AGRÍCOLA",
    "ÁREA PECUÁRIA",
    "HORTAS",
    "MINERAÇÃO",
    "MATA NATURAL",
    "ÁREA DE PROTEÇÃO AMBIENTAL",
    "ÁREA DE PROTEÇÃO DE MANANCIAIS",
    "CORPOS D'ÁGUA DESTINADOS AO ABASTECIMENTO PÚBLICO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À PROTEÇÃO DAS COMUNIDADES AQUÁTICAS (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À RECREAÇÃO DE CONTATO PRIMÁRIO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À IRRIGAÇÃO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À CRIAÇÃO DE ESPÉCIES PARA A ALIMENTAÇÃO HUMANA (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA ABASTECIMENTO PÚBLICO (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA ABASTECIMENTO DOMÉSTICO (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA USO INDUSTRIAL",
    "ÁREA INUNDÁVEL, VÁRZEA",
    "LAGOA, REPRESA, OCEANO, OUTROS CORPOS D'ÁGUA",
    "GASODUTO",
    "OLEODUTO",
};

} // namespace

frmVurezUSOOCUPCSOLO::frmVurezUSOOCUPCSOLO()
    : SingleRecordForm(ChainStep::UsoOcupcSolo,
                       QStringLiteral("Características da Região Vizinha ao Empreendimento"),
                       WithoutExcluir) {}

QString frmVurezUSOOCUPCSOLO::itemCaption(int code) {
    return code >= 1 && code <= kItems ? QString::fromUtf8(kItens[code]) : QString();
}

void frmVurezUSOOCUPCSOLO::createBody() {
    fraOcupacao = new QGroupBox(this);
    ui::setGeometryTwips(fraOcupacao, 172, 480, 9870, 5880);
    scrOcupacao = new QScrollArea(fraOcupacao);
    ui::setGeometryTwips(scrOcupacao, 60, 60, 9750, 5760);
    scrOcupacao->setWidgetResizable(true);
    scrOcupacao->setFrameShape(QFrame::NoFrame);
    scrOcupacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrOcupacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picItens = new QWidget;
    auto* grid = new QGridLayout(picItens);
    grid->setVerticalSpacing(2);
    for (int code = 1; code <= kItems; ++code) {
        Check[code] = new ui::CheckBox(itemCaption(code), picItens);
        Check[code]->setObjectName(QStringLiteral("Check_%1").arg(code));
    }
    // In code order down each column, in as many columns as fit beside the scroll bar.
    const int room = scrOcupacao->width() - scrOcupacao->verticalScrollBar()->sizeHint().width() -
                     grid->contentsMargins().left() - grid->contentsMargins().right();
    int columns = 2;
    for (; columns > 1; --columns) {
        const int rows = (kItems + columns - 1) / columns;
        int needed = grid->horizontalSpacing() * (columns - 1);
        for (int column = 0; column < columns; ++column) {
            int widest = 0;
            for (int code = column * rows + 1; code <= std::min(kItems, (column + 1) * rows);
                 ++code)
                widest = std::max(widest, Check[code]->sizeHint().width());
            needed += widest;
        }
        if (needed <= room)
            break;
    }
    const int rows = (kItems + columns - 1) / columns;
    for (int code = 1; code <= kItems; ++code)
        grid->addWidget(Check[code], (code - 1) % rows, (code - 1) / rows);
    scrOcupacao->setWidget(picItens);
}

QList<QWidget*> frmVurezUSOOCUPCSOLO::editingFrames() const {
    return {picItens};
}

QWidget* frmVurezUSOOCUPCSOLO::firstField() const {
    return Check[1];
}

void frmVurezUSOOCUPCSOLO::Carregar_UsoSolo() {
    const ShownStatement& s = statement();
    const db::Recordset rows = dbVurez().query(
        QStringLiteral("SELECT NUSOOCUPCSOLO, AINFRM FROM TB_POSTOUSOOCUPCSOLO WHERE NMUNCP = ? "
                       "AND NSEQNC = ? ORDER BY NUSOOCUPCSOLO"),
        {s.NMUNCP, s.NSEQNC});
    hasRows_ = !rows.isEmpty();
    ui::forgetStoredIn(this);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const int code = rows.at(r, 0).toInt();
        // A code without a box is passed over here, and kept by the save.
        if (code < 1 || code > kItems)
            continue;
        Check[code]->setValue(1);
        // The row stays as it is while its box stays ticked.
        holdShown(Check[code], rows.at(r, 1));
    }
}

void frmVurezUSOOCUPCSOLO::clearRecord() {
    for (int code = 1; code <= kItems; ++code)
        Check[code]->setValue(0);
    ui::forgetStoredIn(this);
}

bool frmVurezUSOOCUPCSOLO::validateRecord() {
    if (operation() != Operation::Include)
        return true;
    return runChecks({{[&] {
                           for (int code = 1; code <= kItems; ++code)
                               if (Check[code]->value() != 0)
                                   return false;
                           return true;
                       },
                       QStringLiteral("É necessário selecionar pelo menos um item de Uso e "
                                      "Ocupação do Solo na Vizinhança."),
                       nullptr}});
}

void frmVurezUSOOCUPCSOLO::writeRecord(db::Database& db, Operation op) {
    Q_UNUSED(op);
    const ShownStatement& s = statement();
    // The statement's land use is stored as the boxes show it: the rows of every box go, and each
    // ticked box's row is written again (as it was read while the box is left as loaded). A
    // stored code no box stands for stays.
    db.execute(QStringLiteral("DELETE FROM TB_POSTOUSOOCUPCSOLO WHERE NMUNCP = ? AND NSEQNC = ? "
                              "AND NUSOOCUPCSOLO BETWEEN 1 AND ?"),
               {s.NMUNCP, s.NSEQNC, kItems});
    for (int code = 1; code <= kItems; ++code)
        if (Check[code]->value() != 0)
            db.execute(QStringLiteral("INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, "
                                      "NUSOOCUPCSOLO) VALUES (?, ?, ?, ?)"),
                       {s.NMUNCP, s.NSEQNC, kept(Check[code], s.AINFRM), code});
}

QString frmVurezUSOOCUPCSOLO::successText(Operation op) const {
    return op == Operation::Include ? QStringLiteral("Dados incluídos com Sucesso.")
                                    : QStringLiteral("Dados alterados com Sucesso.");
}

} // namespace veq::forms::station
