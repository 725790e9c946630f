#pragma once

// The pump lists: the statement's pumps of one system kind, and below them the tank
// compartments that feed the chosen pump (the list's detail grid). frmBomba lists the underground
// pumps, frmBombaAereo the aboveground fuelling units; both stand in the data-entry chain between
// the tank list and the stock control of their system.

#include "forms/ListForm.h"
#include "forms/pumps/PumpKind.h"

namespace veq::forms::pumps {

class frmBombaM;

class frmBomba : public ListForm {
    Q_OBJECT
public:
    frmBomba() : frmBomba(PumpKind::underground()) {}

    ui::FlexGrid*& fgrVurezBomba = fgrList;
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid*& fgrVurezBombaCompar = detailGrid;
    ui::DataControl*& dtaVurezBombaCompar = detailData;

    const PumpKind& kind() const { return kind_; }

protected:
    explicit frmBomba(const PumpKind& kind);

    void createBody() override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return kind_.item; }

private:
    const PumpKind& kind_;
};

class frmBombaAereo : public frmBomba {
    Q_OBJECT
public:
    frmBombaAereo() : frmBomba(PumpKind::aboveground()) {}
};

// Registers both lists as steps of the data-entry chain.
void registerPumpForms();

} // namespace veq::forms::pumps
