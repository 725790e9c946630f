#pragma once

// The tank lists: the statement's tanks of one system kind in the upper grid and the
// compartments of the chosen tank in the lower one (the list's detail grid), with the choice
// between tank work and compartment work, the maintenance commands, the deletion and the chain
// steps. frmTanqu is the underground list, frmTanquAereo the aboveground one.

#include "forms/ListForm.h"
#include "forms/tanks/TankKind.h"

#include <array>

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::tanks {

class frmTanquM;

class frmTanqu : public ListForm {
    Q_OBJECT
public:
    frmTanqu() : frmTanqu(TankKind::underground()) {}

    // The tank grid is the pattern's list grid.
    ui::FlexGrid*& fgrVurezTanqu = fgrList;
    ui::DataControl*& dtaVurezTanqu = dtaList;
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid*& fgrVurezTanquCompar = detailGrid;
    ui::DataControl*& dtaVurezTanquCompar = detailData;
    QGroupBox* fraOperacao = nullptr;
    std::array<ui::OptionButton*, 2> optOperacao{};

    const TankKind& kind() const { return kind_; }
    // NTANQU of the chosen tank and NCOMPR of its chosen compartment; 0 for none.
    int currentTank() const;
    int currentCompartment() const;
    // Whether a tank, and a compartment, is chosen: a number 0 (an older database's) is a row
    // like any other.
    bool tankChosen() const;
    bool compartmentChosen() const;

    // Incluir in compartment work: opens the maintenance form for a new compartment of the
    // current tank; false, after its box, when there is no tank or the tank has all the
    // compartments it declares.
    bool includeCompartment();

public slots:
    void cmdIncluir_Click() override;
    void cmdAlterar_Click() override;
    void cmdExcluir_Click() override;
    void optOperacao_Click();
    void fgrVurezTanqu_Click();
    void fgrVurezTanquCompar_Click();
    void grid_DblClick() override;
    void fgrVurezTanquCompar_DblClick();

protected:
    explicit frmTanqu(const TankKind& kind);

    void createBody() override;
    QString listCaption() const override { return kind_.item; }

private:
    frmTanquM& maintenance();
    bool incluir();
    void alterar();
    void excluir();
    bool tankWork() const;

    const TankKind& kind_;
};

class frmTanquAereo : public frmTanqu {
    Q_OBJECT
public:
    frmTanquAereo() : frmTanqu(TankKind::aboveground()) {}
    ui::FlexGrid*& fgrVurezTanquAereo = fgrList;
    ui::FlexGrid*& fgrVurezTanquAereoCompar = fgrVurezTanquCompar;
};

// Registers both lists as steps of the data-entry chain.
void registerTankForms();

} // namespace veq::forms::tanks
