#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace veq::shell {

// The window the start-up shows while it upgrades the operator's database: what is being done
// and a progress bar over the statements carried over.
class JanelaAtualizacao : public QWidget {
    Q_OBJECT
public:
    JanelaAtualizacao();

    // Shows the step; a total of 0 keeps the bar busy without a count.
    void mostrar(const QString& etapa, int feitos, int total);

    QLabel* lblEtapa = nullptr;
    QProgressBar* pBarAtualizacao = nullptr;
};

} // namespace veq::shell
