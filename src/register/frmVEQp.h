#pragma once

#include "platform/ui/Form.h"
#include "register/Purpose.h"

#include <optional>

class QPushButton;

namespace veq::ui {
class OptionButton;
}

namespace veq::reg {

// The purpose of the filling, asked before the statement list opens. The recorded purpose stays
// the only choice until Alterar unlocks the five options.
class frmVEQp : public ui::Form {
    Q_OBJECT
public:
    frmVEQp();

    // Writes the purpose chosen in Objetivo into TB_VEQpMOVMN.
    void GravaMovmn();

    // The recorded row read at load (the snapshot), and the option states at load and at
    // Continuar.
    std::optional<MovimentoGravado> rsobjtv;
    QString tmpant;
    QString tmpatu;

    ui::OptionButton* optCadst = nullptr;
    ui::OptionButton* optLP = nullptr;
    ui::OptionButton* optLI = nullptr;
    ui::OptionButton* optLPLI = nullptr;
    ui::OptionButton* optLF = nullptr;
    QPushButton* cmdAltrr = nullptr;
    QPushButton* cmdContnr = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;
    // Esc closes the dialog as its close box does: nothing is recorded.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cmdAltrr_Click();
    void cmdContnr_Click();

private:
    // The five options in the order of the purposes 0 to 4.
    std::vector<ui::OptionButton*> opcoes() const;
    QString estadoOpcoes() const;
};

} // namespace veq::reg
