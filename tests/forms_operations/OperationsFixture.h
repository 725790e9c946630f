#pragma once

#include "FormsFixture.h"
#include "StandIn.h"

#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace veq::test {

class OperationsFixture : public FormsFixture {
protected:
    // The question of Excluir on these lists.
    inline static const QString kPergunta = QStringLiteral("Deseja Excluir o Item Selecionado?");

    void SetUp() override {
        FormsFixture::SetUp();
        test::standInFor<forms::ChainStep::GasBomba, forms::ChainStep::EflntLiqdo>();
    }

    template <forms::ChainStep S> bool neighbourShown() {
        return ui::isInstanceLoaded<test::StandIn<S>>();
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
