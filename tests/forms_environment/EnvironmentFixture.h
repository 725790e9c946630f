#pragma once

#include "FormsFixture.h"

#include "forms/ListForm.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <functional>

namespace veq::test {

class EnvironmentFixture : public FormsFixture {
protected:
    QVariant value(const QString& sql, const db::Params& params = {}) {
        return db().scalar(sql, params);
    }

    // The texts of a grid row, cell by cell.
    static QStringList rowTexts(const forms::ListForm& list, int row) {
        QStringList texts;
        for (int c = 0; c < list.fgrList->Cols(); ++c)
            texts << list.fgrList->TextMatrix(row, c);
        return texts;
    }

    // Expects the delete question answered Yes and the success box.
    // Excluir's question, naming the item as its row shows it, answered Sim.
    void expectDeletion(const QString& item) {
        dialogs->expectMessage(QStringLiteral("Deseja Excluir o Item Selecionado?\n\n") + item,
                               ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"), ui::Ok,
                               ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    }

    void expectCritical(const QString& message) {
        dialogs->expectMessage(message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    }
    void expectInformation(const QString& message) {
        dialogs->expectMessage(message, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
    }

    // A valid accident prevention: approval today, certificate 123, validity a year later, "Sim"
    // and "Própria".
    static void fillOwnTeam(forms::environment::frmVurezPrevnAcidn& f) {
        const QDate today = QDate::currentDate();
        f.mskAAPRVC->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
        f.txtNAUTOVISTR->setText(QStringLiteral("123"));
        f.mskAAUTOVISTR->setText(today.addYears(1).toString(QStringLiteral("dd/MM/yyyy")));
        test::click(f.optSEQUPEEMERG[0]);
        test::click(f.chkSEQUPEEMERGPROPR);
    }
    // The outsourced team instead, with its company.
    static void fillCompany(forms::environment::frmVurezPrevnAcidn& f) {
        test::click(f.chkSEQUPEEMERGTERCR);
        f.txtDRAZAOSOCIL->setText(QStringLiteral("BOMBEIROS SA"));
        f.txtDCONTT->setText(QStringLiteral("ANA"));
        f.txtDCARGO->setText(QStringLiteral("CHEFE"));
        f.txtNDDD->setText(QStringLiteral("011"));
        f.mskNTELFN->setText(QStringLiteral("1234567"));
    }

    // A validation case: what to spoil, the message expected and the field that gets the focus.
    struct Check {
        std::function<void()> spoil;
        QString message;
        std::function<QWidget*()> field;
    };
};

} // namespace veq::test
