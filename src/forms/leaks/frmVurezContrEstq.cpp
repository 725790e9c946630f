#include "forms/leaks/frmVurezContrEstq.h"

#include "common/FieldHelpers.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/ColumnLimits.h"
#include "forms/StoredValues.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veq::forms::leaks {

const QString frmVurezContrEstq::kLivroLMC =
    QStringLiteral("LMC - Livro de Movimentação de Combustíveis");
const QString frmVurezContrEstq::kLivroLMP =
    QStringLiteral("LMP - Livro de Movimentação de Produtos");

namespace {

const QString kNothingTicked =
    QStringLiteral("Nenhum item do Sistema de Controle de Estoque está marcado e não há dados "
                   "gravados para excluir: nada foi gravado. Marque os itens que o posto usa e "
                   "clique em OK, ou clique em Cancelar.");

// Method boxes by index: caption and the code stored when ticked (3 and 4 are special).
struct Method {
    const char* caption;
    const char* column;
    const char* code;
};
const Method kMethods[7] = {
    {"Régua", "ICONTRESTQUREGUA", "R"},
    {"Hidráulico", "ICONTRESTQUHIDRL", "H"},
    {"Eletrônico", "ICONTRESTQUELETR", "E"},
    {"Outros", "ICONTRESTQUOUTRO", "O"},
    {"", "SLMC", ""},
    {"Pneumático", "ICONTRESTQUPNEMT", "P"},
    {"Magnético", "ICONTRESTQUMAGNT", "M"},
};
// The boxes from top to bottom of the screen.
constexpr int kScreenOrder[7] = {0, 1, 2, 5, 6, 3, 4};

} // namespace

frmVurezContrEstq::frmVurezContrEstq()
    : SingleRecordForm(ChainStep::ContrEstqSubtr,
                       QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
                       WithoutExcluir) {
    // A refused OK keeps the focus in the description box.
    focusContinuarAfterRefusal_ = false;
}

QString frmVurezContrEstq::kind() const {
    return Tipo == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("A");
}

ChainStep frmVurezContrEstq::chainStep() const {
    return kind() == QLatin1String("S") ? ChainStep::ContrEstqSubtr : ChainStep::ContrEstqAereo;
}

void frmVurezContrEstq::createBody() {
    fra1 = new QGroupBox(QStringLiteral("Sistema de Controle de Estoque"), this);
    ui::setGeometryTwips(fra1, 172, 600, 9870, 5580);
    double top = 360;
    for (int index : kScreenOrder) {
        // Above ground the book is the products' movement book.
        const QString book = kind() == QLatin1String("S") ? kLivroLMC : kLivroLMP;
        const QString caption = index == 4 ? book : QString::fromUtf8(kMethods[index].caption);
        Check[index] = new ui::CheckBox(caption, fra1);
        ui::setGeometryTwips(Check[index], 360, top, index == 4 ? 4440 : 1800, 315);
        connect(Check[index], &ui::CheckBox::Click, this, [this, index] { Check_Click(index); });
        top += 600;
    }
    const double outrosTop = 360 + 5 * 600;
    txtDCONTRESTQU = new QLineEdit(fra1);
    applyColumnRule(txtDCONTRESTQU, u"TB_POSTOCONTRESTQU", u"DCONTRESTQU");
    txtDCONTRESTQU->setEnabled(false);
    ui::setGeometryTwips(txtDCONTRESTQU, 2280, outrosTop, 5400, 315);
    ui::onKeyPress(txtDCONTRESTQU, this, &frmVurezContrEstq::txtDCONTRESTQU_KeyPress);

    const double livroTop = outrosTop + 600;
    lblAtualizado = new QLabel(QStringLiteral("Atualizado?"), fra1);
    ui::setGeometryTwips(lblAtualizado, 4920, livroTop + 30, 1080, 255);
    optSATULZ[0] = new ui::OptionButton(QStringLiteral("Sim"), fra1, 0);
    ui::setGeometryTwips(optSATULZ[0], 6120, livroTop, 840, 315);
    optSATULZ[1] = new ui::OptionButton(QStringLiteral("Não"), fra1, 1);
    ui::setGeometryTwips(optSATULZ[1], 7080, livroTop, 840, 315);
    for (auto* option : optSATULZ)
        option->setEnabled(false);

    QWidget* order[] = {Check[0],     Check[1],     Check[2],       Check[5],
                        Check[6],     Check[3],     txtDCONTRESTQU, Check[4],
                        optSATULZ[0], optSATULZ[1], cmdIncluir,     cmdAlterar,
                        cmdOk,        cmdCancelar,  cmdVoltar,      cmdContinuar};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> frmVurezContrEstq::editingFrames() const {
    return {fra1};
}

QWidget* frmVurezContrEstq::firstField() const {
    return Check[0];
}

void frmVurezContrEstq::Carregar_ContrEstq() {
    const ShownStatement& s = statement();
    const db::Recordset rs = dbVurez().query(
        QStringLiteral("SELECT * FROM TB_POSTOCONTRESTQU WHERE NMUNCP = ? AND NSEQNC = ? "
                       "AND ITANQU = ?"),
        {s.NMUNCP, s.NSEQNC, kind()});
    hasRow_ = !rs.isEmpty();
    ui::forgetStoredIn(this);
    if (!hasRow_)
        return; // the boxes stay as they are
    auto methodBox = [&](int index) {
        Check[index]->setValue(rs[QString::fromLatin1(kMethods[index].column)].isNull() ? 0 : 1);
    };
    // Each box's change runs at once: an unticked "Outros" empties the description, so the
    // description comes after it; an unticked book box clears the options, so they come after.
    for (int index : {0, 1, 2, 3})
        methodBox(index);
    showText(txtDCONTRESTQU, rs.field(QStringLiteral("DCONTRESTQU")));
    Check[4]->setValue(rs[QStringLiteral("SLMC")].toInt() != 0 ? 1 : 0);
    const bool atualizado = rs[QStringLiteral("SATULZ")].toYesNo();
    optSATULZ[0]->setValue(atualizado);
    optSATULZ[1]->setValue(!atualizado);
    for (int index : {5, 6})
        methodBox(index);
    // Each column shown is held: a save writes it back as stored while its field is untouched.
    for (int index = 0; index < 7; ++index)
        holdShown(Check[index], rs.field(QString::fromLatin1(kMethods[index].column)));
    for (auto* option : optSATULZ)
        holdShown(option, rs.field(QStringLiteral("SATULZ")));
}

// Whichever box changed, "Outros" decides whether its description is open; the keys go to the
// description only when "Outros" itself became ticked, and stay in the box clicked otherwise.
void frmVurezContrEstq::Check_Click(int index) {
    if (Check[3]->value() == 1) {
        // While loading the description box keeps its state; once shown it opens for typing.
        if (isVisible()) {
            txtDCONTRESTQU->setEnabled(true);
            if (index == 3)
                txtDCONTRESTQU->setFocus(Qt::OtherFocusReason);
        }
    } else {
        txtDCONTRESTQU->setEnabled(false);
        txtDCONTRESTQU->clear();
    }
    if (Check[4]->value() == 1) {
        for (auto* option : optSATULZ)
            option->setEnabled(true);
    } else {
        for (auto* option : optSATULZ) {
            option->setValue(false);
            option->setEnabled(false);
        }
    }
}

bool frmVurezContrEstq::validateRecord() {
    ui::BusyCursor busy;
    return runChecks({
        {[this] { return Check[3]->value() == 1 && txtDCONTRESTQU->text().isEmpty(); },
         QStringLiteral("Ao selecionar Outros é necessário preencher o campo de descrição."),
         txtDCONTRESTQU},
    });
}

void frmVurezContrEstq::writeRecord(db::Database& db, Operation op) {
    Q_UNUSED(op);
    const ShownStatement& s = statement();
    removedRow_ = false;
    const int removed =
        db.execute(QStringLiteral("DELETE FROM TB_POSTOCONTRESTQU WHERE NMUNCP = ? AND "
                                  "NSEQNC = ? AND ITANQU = ?"),
                   {s.NMUNCP, s.NSEQNC, kind()});
    bool anyTicked = false;
    for (auto* box : Check)
        anyTicked = anyTicked || box->value() == 1;
    if (!anyTicked) {
        // Nothing ticked removes the row; with no row to remove the save would store nothing.
        if (removed == 0)
            throw common::SaveRefused(kNothingTicked);
        removedRow_ = true;
        return;
    }
    auto code = [this](int index) {
        return kept(Check[index], Check[index]->value() == 1
                                      ? db::Param(QString::fromLatin1(kMethods[index].code))
                                      : db::Param());
    };
    const bool outros = Check[3]->value() == 1;
    const bool livro = Check[4]->value() == 1;
    db.execute(QStringLiteral("INSERT INTO TB_POSTOCONTRESTQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                              "ICONTRESTQUREGUA, ICONTRESTQUHIDRL, ICONTRESTQUELETR, "
                              "ICONTRESTQUPNEMT, ICONTRESTQUMAGNT, ICONTRESTQUOUTRO, DCONTRESTQU, "
                              "SLMC, SATULZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kind(), code(0), code(1), code(2), code(5), code(6),
                code(3),
                kept(txtDCONTRESTQU, outros ? db::Param(txtDCONTRESTQU->text()) : db::Param()),
                kept(Check[4], db::Param::yesNo(livro)),
                kept(QList<QAbstractButton*>{optSATULZ[0], optSATULZ[1]},
                     db::Param::yesNo(livro && optSATULZ[0]->value()))});
}

QString frmVurezContrEstq::successText(Operation op) const {
    if (removedRow_)
        return QStringLiteral("Nenhum item está marcado: os dados do Sistema de Controle de "
                              "Estoque foram excluídos com Sucesso.");
    return op == Operation::Include ? QStringLiteral("Dados incluídos com Sucesso.")
                                    : QStringLiteral("Dados alterados com Sucesso.");
}

void frmVurezContrEstq::cmdCancelar_Click() {
    // Only the stored row and the buttons come back; the frame stays open.
    common::runTrapped([this] {
        Carregar_ContrEstq();
        setButtons();
    });
}

void frmVurezContrEstq::txtDCONTRESTQU_KeyPress(int& keyAscii) {
    common::Trocar_Apostrofo(keyAscii);
}

} // namespace veq::forms::leaks
