#pragma once

#include "forms/AddressBlock.h"
#include "forms/ListForm.h"

#include <array>

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::station {

// The statement's distributors and suppliers, with the full record of the selected one in a
// read-only panel below the grid. Each grid row carries its NIDENT as row data: the panel,
// Alterar and Excluir act on that row and no other, whatever the company names.
class frmVurezDistrConsl : public ListForm {
    Q_OBJECT
public:
    frmVurezDistrConsl();

    QGroupBox*& fraDistrForn = fraDescr;
    ui::FlexGrid*& fgrForn = fgrList;
    ui::DataControl*& dtaDistrForn = dtaList;
    QGroupBox* Frame2 = nullptr;
    AddressBlock* panel = nullptr;
    std::array<ui::OptionButton*, 2> Option1{};

    // NIDENT of the row shown in the panel (0: none yet).
    qlonglong varNIDENT = 0;

protected:
    void createBody() override;
    void rowChanged() override;
    common::Mode deleteMode() const override { return common::deleteOf(); }
};

} // namespace veq::forms::station
