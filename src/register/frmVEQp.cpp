#include "register/frmVEQp.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QPushButton>

namespace veq::reg {

using common::state;

frmVEQp::frmVEQp() {
    setWindowTitle(QStringLiteral("Selecione o objetivo para este preenchimento"));
}

void frmVEQp::createControls() {
    const auto option = [this](const QString& caption, double top, double width) {
        auto* button = new ui::OptionButton(caption, this);
        ui::setGeometryTwips(button, 1125, top, width, 405);
        return button;
    };
    // Created in tab order.
    optCadst = option(QStringLiteral("Cadastro"), 30, 1215);
    optLP = option(QStringLiteral("Licença Prévia"), 503, 2610);
    optLI = option(QStringLiteral("Licença de Instalação"), 976, 2730);
    optLPLI = option(QStringLiteral("Licença Prévia e de Instalação"), 1449, 2865);
    optLF = option(QStringLiteral("Licença de Funcionamento"), 1920, 3285);
    cmdAltrr = new QPushButton(QStringLiteral("&Alterar"), this);
    ui::setGeometryTwips(cmdAltrr, 1860, 2445, 1215, 495);
    cmdContnr = new QPushButton(QStringLiteral("Co&ntinuar"), this);
    ui::setGeometryTwips(cmdContnr, 3540, 2445, 1215, 495);
    cmdContnr->setDefault(true); // Enter continues with the option chosen
    connect(cmdAltrr, &QPushButton::clicked, this, &frmVEQp::cmdAltrr_Click);
    connect(cmdContnr, &QPushButton::clicked, this, &frmVEQp::cmdContnr_Click);
    // Wider and taller than first drawn, so that the title and every option show whole.
    setClientSizeTwips(6600, 3060);
}

std::vector<ui::OptionButton*> frmVEQp::opcoes() const {
    return {optCadst, optLF, optLP, optLI, optLPLI};
}

QString frmVEQp::estadoOpcoes() const {
    QString text;
    for (const ui::OptionButton* option : opcoes())
        text += option->value() ? QStringLiteral("True") : QStringLiteral("False");
    return text;
}

void frmVEQp::Form_Load() {
    common::runSteps({
        [&] {
            for (ui::OptionButton* option : opcoes())
                option->setEnabled(false);
        },
        [&] { rsobjtv = lerMovimento(common::opened(state().dbform)); },
        [&] {
            optCadst->setEnabled(true);
            if (!rsobjtv)
                return;
            const int recorded = objetivoDoCodigo(rsobjtv->IMOVMN);
            if (recorded < 0)
                return;
            ui::OptionButton* option = opcoes()[static_cast<size_t>(recorded)];
            option->setEnabled(true);
            option->setValue(true);
            if (option != optCadst)
                optCadst->setEnabled(false);
        },
        [&] { tmpant = estadoOpcoes(); },
    });
}

void frmVEQp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void frmVEQp::cmdAltrr_Click() {
    for (ui::OptionButton* option : opcoes())
        option->setEnabled(true);
    cmdAltrr->setEnabled(false);
}

void frmVEQp::cmdContnr_Click() {
    const auto options = opcoes();
    int chosen = -1;
    for (size_t i = 0; i < options.size() && chosen < 0; ++i)
        if (options[i]->value())
            chosen = static_cast<int>(i);
    if (chosen < 0) {
        ui::MsgBox(QStringLiteral("Selecione uma das opções"), ui::OkOnly, QStringLiteral("Aviso"));
        return;
    }
    state().Objetivo = chosen;
    tmpatu = estadoOpcoes();
    if (tmpatu != tmpant)
        GravaMovmn();
    Unload();
}

void frmVEQp::GravaMovmn() {
    gravarObjetivo(common::opened(state().dbform), state().Objetivo, rsobjtv, QDate::currentDate());
}

} // namespace veq::reg
