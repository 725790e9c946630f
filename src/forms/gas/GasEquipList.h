#pragma once

// The compressor's and the dispenser's list: the statement's items in the first grid, the
// battery links of the chosen item in the second (the list's detail grid), and an option that says
// whether Incluir, Alterar and Excluir work on the item or on one of its links.

#include "forms/ListForm.h"

#include <QVariant>

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::gas {

struct GasKind;
class GasEquipForm;

struct EquipListWords {
    QString listCaption;      // caption of fraDescr
    QString itemOption;       // optOperacao(0)
    QStringList firstColumns; // item columns before the owner type and situation
    QList<int> widths;        // every item column's width
    QString itemQuestion;     // deletion of an item
    QString noItem;           // link Incluir without any item
    QString itemColumnsSql;   // the item columns of the query, before the owner and situation
};

class GasEquipList : public ListForm {
    Q_OBJECT
public:
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid*& fgrVurezGasBatri = detailGrid;
    ui::OptionButton* optOperacao[2] = {nullptr, nullptr};

    // Selects the item (0) or the link (1) operation, as a click on the option does.
    void chooseOperation(int index);
    bool linkOperation() const;

public slots:
    void cmdIncluir_Click() override;
    void cmdAlterar_Click() override;
    void cmdExcluir_Click() override;
    void grid_DblClick() override;
    void optOperacao_Click();
    void fgrList_Click();
    void fgrVurezGasBatri_Click();
    void fgrVurezGasBatri_DblClick();

protected:
    GasEquipList(ChainStep step, const GasKind& kind, EquipListWords words,
                 GasEquipForm& (*equipForm)());

    GasEquipForm& equipForm() { return equipForm_(); }

    void createBody() override;
    QString deleteQuestion() const override { return words_.itemQuestion; }
    QString listCaption() const override { return words_.listCaption; }

private:
    bool hasLinks() const;
    QVariantList currentLink() const;

    const GasKind& kind_;
    EquipListWords words_;
    GasEquipForm& (*equipForm_)();
};

} // namespace veq::forms::gas
