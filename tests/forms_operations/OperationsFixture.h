#pragma once

#include "FormsFixture.h"

#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace veq::test {

// A stand-in for a neighbouring step of the chain, so that the chain steps in and out of these
// forms are tested whatever the neighbours' state.
template <forms::ChainStep S> class NeighbourStep : public forms::ChainForm {
public:
    NeighbourStep() : ChainForm(S, forms::chainStepName(S)) {}

protected:
    void createBody() override {}
};

class OperationsFixture : public FormsFixture {
protected:
    // The boxes the lists and entry forms of these screens show.
    inline static const QString kIncluido = QStringLiteral("Incluído com Sucesso");
    inline static const QString kAlterado = QStringLiteral("Alterado com Sucesso");
    inline static const QString kExcluido = QStringLiteral("Excluído com Sucesso");
    inline static const QString kPergunta = QStringLiteral("Deseja Excluir o Item Selecionado?");

    void SetUp() override {
        FormsFixture::SetUp();
        forms::registerChainForm<NeighbourStep<forms::ChainStep::GasBomba>>(
            forms::ChainStep::GasBomba);
        forms::registerChainForm<NeighbourStep<forms::ChainStep::EflntLiqdo>>(
            forms::ChainStep::EflntLiqdo);
    }

    template <forms::ChainStep S> bool neighbourShown() {
        return ui::isInstanceLoaded<NeighbourStep<S>>();
    }

    // Makes a grid row current as a click on it does.
    static void clickRow(ui::FlexGrid* grid, int row) {
        grid->setRow(row);
        emit grid->Click();
        settle();
    }

    // The grid's texts, row by row, the header left out.
    static std::vector<QStringList> rows(const ui::FlexGrid* grid) {
        std::vector<QStringList> out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->Cols(); ++c)
                cells << grid->TextMatrix(r, c);
            out.push_back(cells);
        }
        return out;
    }

    QVariant value(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params);
    }
};

} // namespace veq::test
