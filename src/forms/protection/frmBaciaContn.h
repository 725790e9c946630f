#pragma once

// The containment basins of the statement's aboveground system (fgr1) and the
// reservoirs held by the chosen basin (fgr2, the list's detail grid). The option pair optOperacao
// chooses what Incluir and Excluir act on: a basin, or a reservoir of the chosen basin; Alterar
// always alters the chosen basin. Basin rows carry NBACIA and reservoir rows NTANQU as their
// keys.

#include "forms/ListForm.h"

class QGroupBox;

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::protection {

class frmBaciaContn : public ListForm {
    Q_OBJECT
public:
    frmBaciaContn();

    QGroupBox*& fra1 = fraDescr;
    ui::FlexGrid*& fgr1 = fgrList;
    ui::DataControl*& dta1 = dtaList;
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid*& fgr2 = detailGrid;
    ui::DataControl*& dta2 = detailData;
    QGroupBox* fraOperacao = nullptr;
    ui::OptionButton* optOperacao[2] = {nullptr, nullptr}; // 0 "Bacia", 1 "Reservatório"

public slots:
    void cmdIncluir_Click() override;
    void cmdExcluir_Click() override;
    void grid_DblClick() override;
    void optOperacao_Click(int index);
    void fgr1_Click();
    void fgr2_Click();
    void fgr2_DblClick();

protected:
    void createBody() override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return QStringLiteral("Bacia de Contenção"); }
    void loadForm() override;

private:
    bool reservoirChosen() const;
    // The button states of the option pair.
    void applyOptionRules();
    // The button states after a click on a grid.
    void gridClicked(ui::FlexGrid* grid);
};

} // namespace veq::forms::protection
