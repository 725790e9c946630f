#include "shell/UpgradeWindow.h"

#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace veq::shell {

JanelaAtualizacao::JanelaAtualizacao() : QWidget(nullptr, Qt::Dialog) {
    setWindowTitle(ui::kApplicationTitle);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Atualizando o banco de dados para a nova versão "
                                                "do programa. Aguarde..."),
                                 this));
    lblEtapa = new QLabel(this);
    layout->addWidget(lblEtapa);
    pBarAtualizacao = new QProgressBar(this);
    layout->addWidget(pBarAtualizacao);
    setMinimumWidth(420);
}

void JanelaAtualizacao::mostrar(const QString& etapa, int feitos, int total) {
    lblEtapa->setText(etapa);
    pBarAtualizacao->setRange(0, total);
    pBarAtualizacao->setValue(feitos);
    if (!isVisible())
        show();
    // The start-up works on the interface's thread: let the window paint between steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace veq::shell
