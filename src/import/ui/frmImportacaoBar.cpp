#include "import/ui/frmImportacaoBar.h"

#include "core/TableRegistry.h"
#include "import/ui/frmImportacao.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace veq::import::ui {

using namespace veq::ui;

frmImportacaoBar::frmImportacaoBar() {
    setWindowTitle(QStringLiteral("Importando Dados..."));
}

void frmImportacaoBar::createControls() {
    Label1 = new QLabel(QStringLiteral("Aguarde, a operação poderá levar alguns minutos"), this);
    setGeometryTwips(Label1, 240, 240, 5295, 255);
    pBar1 = new QProgressBar(this);
    pBar1->setRange(0, static_cast<int>(core::tablesInMergeOrder().size()) - 1);
    pBar1->setTextVisible(false);
    setGeometryTwips(pBar1, 240, 720, 5295, 375);
    cmdParar = new QPushButton(QStringLiteral("&Parar"), this);
    setGeometryTwips(cmdParar, 4080, 1260, 1455, 375);
    setCancelButton(this, cmdParar);
    // The form lives for one file, which may take less time than a click: the press itself
    // asks for the stop, so that no press is lost between two files.
    connect(cmdParar, &QPushButton::pressed, this, &frmImportacaoBar::askToStop);
    setClientSizeTwips(5775, 1815);
}

void frmImportacaoBar::Form_Activate() {
    if (running_)
        return;
    running_ = true;
    showHourglass();
    pBar1->setValue(0);
    if (batch) {
        outcome = batch->import(state, [this] { sectionPassed(); });
    } else {
        outcome = FileOutcome{};
        outcome.message =
            QStringLiteral("O Arquivo %1 não foi importado: a importação não foi preparada.")
                .arg(state.NomeArq);
    }
    pBar1->setValue(0);
    running_ = false;
    Unload();
}

void frmImportacaoBar::sectionPassed() {
    pBar1->setValue(std::min(pBar1->value() + 1, pBar1->maximum()));
    // Lets the bar paint and Parar be pressed; the form is modal, so nothing else can be
    // started meanwhile.
    QCoreApplication::processEvents();
}

void frmImportacaoBar::askToStop() {
    stopAsked = true;
    cmdParar->setEnabled(false);
    Label1->setText(QStringLiteral("Parando: a importação termina ao fim deste arquivo."));
}

void frmImportacaoBar::Form_Unload(bool& cancel) {
    if (running_) { // the chain finishes the file before the form may go
        askToStop(); // closing the window is a request to stop
        cancel = true;
        return;
    }
    if (isInstanceLoaded<frmImportacao>())
        instance<frmImportacao>().setEnabled(true);
}

} // namespace veq::import::ui
