#pragma once

// The leak history of one storage system: the list of the statement's leak events of the kind
// (frmVurezHistrVazmnSubtr underground, frmVurezHistrVazmnAereo aboveground), one design
// parameterised by the kind. Incluir and Alterar open the maintenance form of the kind,
// Excluir deletes the selected event, Continuar leads on to the protection list of the kind,
// Voltar back to the stock control of the kind.

#include "forms/ListForm.h"
#include "forms/leaks/LeakKind.h"

#include <QString>

namespace veq::forms::leaks {

class frmVurezHistrVazmn : public ListForm {
    Q_OBJECT
public:
    const LeakKind& kind() const { return kind_; }

    // The grid and its data control under the names the leak forms use.
    ui::FlexGrid*& fgr1 = fgrList;
    ui::DataControl*& dta1 = dtaList;

public slots:
    void fgr1_Click();
    void grid_DblClick() override;
    void cmdVoltar_Click() override;

protected:
    frmVurezHistrVazmn(const LeakKind& kind, MaintenanceForm& (*maintenanceForm)());

    void createBody() override;
    // The query binds the "Não Identificado" texts ahead of the statement.
    db::Params listParams() const override;
    QString deleteQuestion() const override;
    QString listCaption() const override;
    void rowChanged() override;

private:
    const LeakKind& kind_;
};

class frmVurezHistrVazmnSubtr : public frmVurezHistrVazmn {
    Q_OBJECT
public:
    frmVurezHistrVazmnSubtr();
};

class frmVurezHistrVazmnAereo : public frmVurezHistrVazmn {
    Q_OBJECT
public:
    frmVurezHistrVazmnAereo();
};

} // namespace veq::forms::leaks
