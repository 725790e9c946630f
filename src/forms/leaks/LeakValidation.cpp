// Consistir_Vazamento: whether a leak event may be written. The fields the location needs are
// filled, the same equipment has no event on the same date, the leak is not dated before the
// installation of its tank or pump, and the product, action and situation are given. Only the
// first failing check is reported.

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/Validation.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace veq::forms::leaks {

namespace {

// The texts that differ between the kinds.
struct Messages {
    QString tankRequired;  // tank check of the tank location
    QString pumpRequired;  // pump check of the pump location
    QString duplicateTank; // query T
    QString duplicatePump; // query B
    QString duplicateLine; // query L
    QString duplicateVent; // query R
    QString installedTank;
    QString installedPump;
};

const Messages& messagesFor(bool underground) {
    static const Messages subtr{
        QStringLiteral("Preenchimento Obrigatório do Nº do Tanque."),
        QStringLiteral("Preenchimento Obrigatório do Nº da Bomba."),
        QStringLiteral("Já existe Nº do Tanque ou Nº do Compartimento cadastrado."),
        QStringLiteral("Já existe Nº de Bomba cadastrado."),
        QStringLiteral("Já existe Nº de Tanque, Nº de Compartimento ou Nº de Bomba cadastrado."),
        QStringLiteral("Já existe Nº do Tanque e Nº do Compartimento cadastrado."),
        QStringLiteral("A Data do Vazamento deve ser Maior ou Igual a Data de Instalação do "
                       "Tanque."),
        QStringLiteral("A Data do Vazamento deve ser Maior ou Igual a Data de Instalação da "
                       "Bomba."),
    };
    static const Messages aereo{
        QStringLiteral("Preenchimento Obrigatório do Nº do Reservatório."),
        QStringLiteral("Preenchimento Obrigatório do Nº da Unidade de Abastecimento."),
        QStringLiteral("Já existe Nº de Reservatório ou Nº do Compartimento cadastrado."),
        QStringLiteral("Já existe Nº de Unidade de Abastecimento cadastrado."),
        QStringLiteral("Já existe Nº de Reservatório, Nº de Compartimento ou Nº de Unidade de "
                       "Abastecimento cadastrado."),
        QStringLiteral("Já existe Nº de Reservatório e Nº do Compartimento cadastrado."),
        QStringLiteral("A Data do Vazamento deve ser Maior ou Igual a Data de Instalação do "
                       "Reservatório."),
        QStringLiteral("A Data do Vazamento deve ser Maior ou Igual a Data de Instalação da "
                       "Unidade de Abastecimento."),
    };
    return underground ? subtr : aereo;
}

const QString kTankRequired = QStringLiteral("Preenchimento Obrigatório do Nº do Tanque.");
const QString kCompartmentRequired =
    QStringLiteral("Preenchimento Obrigatório do Nº do Compartimento.");
const QString kPumpRequired = QStringLiteral("Preenchimento Obrigatório do Nº da Bomba.");

} // namespace

bool frmVurezHistrVazmnM::Consistir_Vazamento() {
    bool result = false;
    common::runTrapped([&] {
        const common::Mode m = mode();
        const Messages& text = messagesFor(kind_.underground);

        // A refusal: the box, the container opened, the focus on the field.
        auto refuse = [](const QString& message, QWidget* container, QWidget* field) {
            if (container)
                container->setEnabled(true);
            fieldError(message, field);
            return false;
        };
        // Whether an event of this statement and kind on the leak date matches the condition.
        auto exists = [&](const QString& condition, db::Params values) {
            db::Params params = statementParams();
            params.push_back(leakDate());
            params.insert(params.end(), values.begin(), values.end());
            return !dbVurez()
                        .query(QStringLiteral("SELECT 1 FROM TB_POSTOVAZMN WHERE NMUNCP = ? AND "
                                              "NSEQNC = ? AND ITANQU = ? AND AVAZMN = ?") +
                                   condition,
                               params)
                        .isEmpty();
        };
        // Whether the tank or pump was installed after the leak date.
        auto installedAfter = [&](const QString& table, const QString& column, int number) {
            db::Params params = statementParams();
            params.push_back(number);
            const db::Recordset rs = dbVurez().query(
                QStringLiteral("SELECT AINSTL FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? AND "
                               "ITANQU = ? AND %2 = ?")
                    .arg(table, column),
                params);
            if (rs.isEmpty())
                return false;
            const QDate installed = rs[QStringLiteral("AINSTL")].toDate();
            return installed.isValid() && leakDate().daysTo(installed) > 0;
        };
        auto tankAfter = [&] {
            return installedAfter(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("NTANQU"),
                                  tank());
        };
        auto pumpAfter = [&] {
            return installedAfter(QStringLiteral("TB_POSTOBOMBA"), QStringLiteral("NBOMBA"),
                                  pump());
        };
        const bool tankEmpty = cmbNTANQU->currentText().isEmpty();
        const bool compartmentEmpty = cmbNCOMPR->currentText().isEmpty();
        const bool pumpEmpty = cmbNBOMBA->currentText().isEmpty();
        const QString code = CodigoLocal;

        // Above ground an alteration passes as it is.
        if (!kind_.underground && m.alters()) {
            result = true;
            return;
        }
        if (mskAVAZMN->isBlank()) {
            refuse(QStringLiteral("Preenchimento Obrigatório da Data"), nullptr, mskAVAZMN);
            return;
        }

        if (m.includes()) {
            const QString where = location();
            if (where == QLatin1String("T")) {
                if (tankEmpty)
                    return void(refuse(text.tankRequired, picNTANQU, cmbNTANQU));
                if (kind_.underground && cmbNCOMBS->currentText().isEmpty() &&
                    cmbNTANQU->currentIndex() > 0)
                    return void(
                        refuse(QStringLiteral("Preenchimento Obrigatório do Combustível Vazado."),
                               picNCOMBS, cmbNCOMBS));
                if (kind_.underground) {
                    if (!unnamedChosen(cmbNTANQU) &&
                        exists(QStringLiteral(" AND ILOCAL = ? AND NTANQU = ? AND NCOMPR = ? "
                                              "AND NBOMBA = 0"),
                               {code, tank(), compartment()}))
                        return void(refuse(text.duplicateTank, picNTANQU, cmbNTANQU));
                } else if (exists(QStringLiteral(" AND NTANQU = ? AND NCOMPR = ? AND NBOMBA = 0"),
                                  {tank(), compartment()})) {
                    return void(refuse(text.duplicateTank, picNTANQU, cmbNTANQU));
                }
                if (tankAfter())
                    return void(refuse(text.installedTank, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("B")) {
                if (pumpEmpty)
                    return void(refuse(text.pumpRequired, picNBOMBA, cmbNBOMBA));
                const bool named = !unnamedChosen(cmbNBOMBA);
                if ((named || !kind_.underground) &&
                    exists(QStringLiteral(" AND NTANQU = 0 AND NCOMPR = 0 AND NBOMBA = ?"),
                           {pump()}))
                    return void(refuse(text.duplicatePump, picNBOMBA, cmbNBOMBA));
                if (pumpAfter())
                    return void(refuse(text.installedPump, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("L")) {
                if (tankEmpty)
                    return void(refuse(kTankRequired, picNTANQU, cmbNTANQU));
                if (compartmentEmpty)
                    return void(refuse(kCompartmentRequired, picNCOMPR, cmbNCOMPR));
                if (pumpEmpty)
                    return void(refuse(kPumpRequired, picNBOMBA, cmbNBOMBA));
                if (exists(QStringLiteral(" AND ILOCAL = ? AND NTANQU = ? AND NCOMPR = ? AND "
                                          "NBOMBA = ?"),
                           {code, tank(), compartment(), pump()}))
                    return void(refuse(text.duplicateLine, picNBOMBA, cmbNBOMBA));
                if (pumpAfter())
                    return void(refuse(text.installedPump, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("R") ||
                       (kind_.underground && where == QLatin1String("V"))) {
                if (tankEmpty)
                    return void(refuse(kTankRequired, picNTANQU, cmbNTANQU));
                if (compartmentEmpty)
                    return void(refuse(kCompartmentRequired, picNCOMPR, cmbNCOMPR));
                if (exists(QStringLiteral(" AND ILOCAL = ? AND NTANQU = ? AND NCOMPR = ? AND "
                                          "NBOMBA = 0"),
                           {code, tank(), compartment()}))
                    return void(refuse(text.duplicateVent, picNTANQU, cmbNTANQU));
                if (tankAfter())
                    return void(refuse(text.installedTank, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("F")) {
                if (exists(QStringLiteral(" AND ILOCAL = ? AND NTANQU = 0 AND NCOMPR = 0 AND "
                                          "NBOMBA = ?"),
                           {code, pump()}))
                    return void(refuse(QStringLiteral("Já existe Nº de Unidade de Abastecimento "
                                                      "cadastrado."),
                                       picNBOMBA, cmbNBOMBA));
                if (!pumpEmpty && pumpAfter())
                    return void(refuse(text.installedPump, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("C")) {
                if (tankEmpty)
                    return void(refuse(kTankRequired, picNTANQU, cmbNTANQU));
                if (compartmentEmpty)
                    return void(refuse(kCompartmentRequired, picNCOMPR, cmbNCOMPR));
                if (tankAfter())
                    return void(refuse(text.installedTank, nullptr, mskAVAZMN));
            } else if (where == QLatin1String("O")) {
                if (exists(QStringLiteral(" AND ILOCAL = ?"), {code}))
                    return void(refuse(QStringLiteral("Já existe Outros Equipamentos "
                                                      "cadastrados para esta data."),
                                       nullptr, nullptr));
                if (txtDLOCAL->text().isEmpty())
                    return void(refuse(QStringLiteral("Preenchimento Obrigatório do campo "
                                                      "Outros Equipamentos."),
                                       nullptr, txtDLOCAL));
            }
        }

        const bool productEmpty = cmbNCOMBS->currentText().isEmpty();
        const bool actionEmpty = cmbDOBSRV->currentText().isEmpty();
        const bool situationEmpty = cmbDACAOSITCA->currentText().isEmpty();
        const QString productRequired =
            QStringLiteral("Preenchimento Obrigatório do Produto Vazado.");
        const QString actionRequired =
            QStringLiteral("Preenchimento Obrigatório da Ação Decorrente.");
        const QString situationRequired =
            QStringLiteral("Preenchimento Obrigatório do Situação da Ação.");
        if (productEmpty)
            return void(refuse(productRequired, picNCOMBS, cmbNCOMBS));
        if (kind_.underground) {
            if (actionEmpty)
                return void(refuse(actionRequired, nullptr, cmbDOBSRV));
            if (situationEmpty)
                return void(refuse(situationRequired, nullptr, cmbDACAOSITCA));
        } else {
            // Above ground both or neither.
            if (!actionEmpty && situationEmpty)
                return void(refuse(situationRequired, nullptr, cmbDACAOSITCA));
            if (actionEmpty && !situationEmpty)
                return void(refuse(actionRequired, nullptr, cmbDOBSRV));
        }
        result = true;
    });
    return result;
}

} // namespace veq::forms::leaks
