#include "forms/EntryForm.h"

#include "common/NumberText.h"
#include "common/SharedState.h"
#include "common/StatementKey.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/OpenedRow.h"
#include "platform/db/EngineError.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/Twips.h"
#include "platform/win/WinIni.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace veq::forms {

QString shortDateText(const QDate& date) {
    return date.isValid() ? date.toString(win::intlShortDate()) : QString();
}

db::Database& dbVurez() {
    return common::opened(common::state().dbVurez);
}

db::Param numberOrNull(const QString& text) {
    if (text.isEmpty())
        return db::Param();
    return db::Param(common::typedWhole(text).value_or(0));
}

db::Param textOrNull(const QString& text) {
    return db::Param::textOrNull(text);
}

bool closeEntryForms() {
    return ui::closeMdiForms(ui::mdiArea(), [](const ui::Form& form) {
        return qobject_cast<const EntryForm*>(&form) != nullptr;
    });
}

bool closeEntryFormsOf(const common::StatementKey& statement) {
    return ui::closeMdiForms(ui::mdiArea(), [&](const ui::Form& form) {
        const auto* entry = qobject_cast<const EntryForm*>(&form);
        return entry && entry->statement().key() == statement;
    });
}

EntryForm::EntryForm(const QString& caption) {
    setMdiChild(true);
    setWindowTitle(caption);
    // What is typed here goes into the statement's files.
    ui::applyFileTextRule(this);
}

void EntryForm::createControls() {
    // Each load makes the controls anew, widened anew.
    clientWidth_ = kClientWidth;
    fraCbclh = new QGroupBox(this);
    ui::setGeometryTwips(fraCbclh, 172, 0, 9870, 420);
    txtVEQ = new QLineEdit(fraCbclh);
    ui::setGeometryTwips(txtVEQ, 90, 120, 900, 240);
    txtRazaoSocil = new QLineEdit(fraCbclh);
    ui::setGeometryTwips(txtRazaoSocil, 1035, 120, 7470, 240);
    txtAinfrm = new QLineEdit(fraCbclh);
    ui::setGeometryTwips(txtAinfrm, 8610, 120, 1155, 240);
    // Disabled, so the header can neither take the focus nor be edited.
    fraCbclh->setEnabled(false);
    for (QLineEdit* shown : {txtVEQ, txtRazaoSocil, txtAinfrm})
        shown->setReadOnly(true);

    createStandardControls();
    createBody();
    finishControls();
    setClientSizeTwips(clientWidth_, kClientHeight);
}

void EntryForm::widenClient(double twips) {
    clientWidth_ += twips;
    const int pixels = ui::twipsToPixels(twips);
    fraCbclh->resize(fraCbclh->width() + pixels, fraCbclh->height());
    txtRazaoSocil->resize(txtRazaoSocil->width() + pixels, txtRazaoSocil->height());
    txtAinfrm->move(txtAinfrm->x() + pixels, txtAinfrm->y());
}

void EntryForm::fillHeader() {
    txtVEQ->setText(statement_.isEmpty() ? QString() : common::codigoVEQ(statement_.key()));
    txtRazaoSocil->setText(statement_.RazaoSocial);
    txtAinfrm->setText(shortDateText(statement_.AINFRM));
}

void EntryForm::receiveStatement(const ShownStatement& statement) {
    if (!isLoaded())
        handed_ = statement;
}

void EntryForm::requireStatementStored(db::Database& db, bool deletion) const {
    requireStatement(db, statement_, deletion);
}

void EntryForm::Form_Load() {
    placeCentredAboveMiddle();
    // Taken once: a later Load without an opener's statement shows none and saves nothing.
    statement_ = std::exchange(handed_, ShownStatement());
    fillHeader();
    common::runTrapped([this] { loadForm(); });
}

ChainForm::ChainForm(ChainStep step, const QString& caption) : EntryForm(caption), step_(step) {}

QString ChainForm::helpTopic() const {
    return chainStepName(chainStep());
}

void ChainForm::createStandardControls() {
    Frame4 = new QGroupBox(QStringLiteral("Operação"), this);
    ui::setGeometryTwips(Frame4, 7560, 6420, 2475, 660);
    cmdVoltar = new QPushButton(QStringLiteral("&Voltar"), Frame4);
    ui::setGeometryTwips(cmdVoltar, 120, 240, 1080, 330);
    // Alt+N: Alt+C is Cancelar's on the forms that edit a record.
    cmdContinuar = new QPushButton(QStringLiteral("Co&ntinuar"), Frame4);
    ui::setGeometryTwips(cmdContinuar, 1275, 240, 1080, 330);
    // Leaving the form checks nothing: a field that refuses its text does not hold the step.
    ui::setCausesValidation(cmdVoltar, false);
    ui::setCausesValidation(cmdContinuar, false);
    connect(cmdVoltar, &QPushButton::clicked, this, &ChainForm::cmdVoltar_Click);
    connect(cmdContinuar, &QPushButton::clicked, this, &ChainForm::cmdContinuar_Click);
}

void ChainForm::Form_Activate() {
    common::runTrapped([this] { activateForm(); });
    if (!isLoaded())
        return;
    cmdContinuar->setEnabled(true);
    cmdContinuar->setFocus(Qt::OtherFocusReason);
}

void ChainForm::cmdContinuar_Click() {
    if (!mayLeaveEntry())
        return;
    common::runTrapped([this] {
        beforeStep();
        goForward(*this, chainStep());
    });
}

void ChainForm::cmdVoltar_Click() {
    if (!mayLeaveEntry())
        return;
    common::runTrapped([this] {
        beforeStep();
        goBack(*this, chainStep());
    });
}

} // namespace veq::forms
