#pragma once

// What the form-save and the session benchmarks share: the program started as the operator starts
// it (its main screen loaded and shown, the frame opened from it), the Responsável form opened on a
// statement, and one save of it as the operator makes it: Alterar clicked, a new name typed over
// the stored one, Ok clicked, up to the box that says it is saved. The boxes are answered at once,
// each stamped with the moment the program asks for it, so that the time of a save ends where the
// operator sees "Sucesso". The floor writes the same row through a bare SQLCipher connection, in
// one transaction, in the journal mode the file is in.

#include "Gui.h"
#include "app/Wiring.h"
#include "common/ChosenStatement.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/ShellHooks.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace veq::bench {

// The box that closes a save of the responsible person.
inline const QString kResponsibleSaved = QStringLiteral("Responsável Alterado com Sucesso");

// Every box the program shows, answered as its first button answers it, at once; each prompt kept
// with the moment the program asked for the box.
class AnsweredBoxes : public ui::Dialogs {
public:
    using Clock = std::chrono::steady_clock;

    ui::MsgResult msgBox(const QString& prompt, int, const QString&) override {
        shownAt_ = Clock::now();
        prompts_ << prompt;
        return ui::Ok;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&, bool) override {
        prompts_ << prompt;
        return {};
    }
    QString chooseFolder(const QString& caption, const QString&) override {
        prompts_ << caption;
        return {};
    }

    // Forgets the boxes shown so far.
    void clear() { prompts_.clear(); }
    const QStringList& prompts() const { return prompts_; }
    Clock::time_point shownAt() const { return shownAt_; }

private:
    QStringList prompts_;
    Clock::time_point shownAt_{};
};

// Installs AnsweredBoxes as the program's boxes; the one installed.
inline AnsweredBoxes& answerEveryBox() {
    auto boxes = std::make_unique<AnsweredBoxes>();
    AnsweredBoxes& installed = *boxes;
    ui::setDialogs(std::move(boxes));
    return installed;
}

// Statement 100/5 "POSTO A" with its establishment and its responsible person, as the register and
// the form leave them.
inline void storeStatementWithResponsible(db::Database& db) {
    db.execute(QStringLiteral(
        "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, NLOGRD, CCEP, NDDD, NTELFN, CCGC, "
        "ACADST, CSITU) VALUES (100, 5, 'POSTO A', 'RUA B', 0, 1310100, 11, 1234567, "
        "11222333000181, '2002-03-05', 1)"));
    db.execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, "
                              "ALEVNT) VALUES (100, 5, '2002-03-05', 'R', 'BR', '2020-01-01')"));
    db.execute(QStringLiteral(
        "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, DLOGRD, NLOGRD, CCEP, "
        "NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN) VALUES (100, 5, '2002-03-05', 'ANA', 'RUA UM', "
        "10, 13465000, 101, 'AMERICANA', 19, 34567890)"));
}

// The statement as the statement list hands it to the forms it opens.
inline common::ChosenStatement postoA() {
    return common::ChosenStatement({100, 5}, QStringLiteral("POSTO A"),
                                   QStringLiteral("11222333000181"), QDate(2002, 3, 5));
}

// The name the n-th save types: every save changes the row.
inline QString nameOfSave(int n) {
    return n % 2 ? QStringLiteral("MARIA DA SILVA") : QStringLiteral("JOANA DE SOUZA");
}

// The frame opened from the main screen, as its button opens it, and the Responsável form in it on
// statement 100/5.
inline forms::station::frmVurezRespnContt& openResponsibleForm() {
    shell::hooks().showStatementList();
    test::settle();
    auto& form = ui::instance<forms::station::frmVurezRespnContt>();
    form.receiveStatement(postoA());
    form.Show();
    test::settle();
    return form;
}

// One save of the responsible person as the operator makes it, `name` typed over the stored one:
// the milliseconds from the click on Ok to the box that says it is saved. Raises when another box,
// or none, came.
inline double saveResponsible(forms::station::frmVurezRespnContt& form, AnsweredBoxes& boxes,
                              const QString& name) {
    test::click(form.cmdAlterar);
    test::select(form.txtDRESPN, test::Selection::AllByKeys);
    QTest::keyClicks(form.txtDRESPN, name);
    test::settle();
    if (!form.cmdOk->isEnabled())
        throw std::runtime_error("the form's Ok is not enabled after the name was typed");
    boxes.clear();
    const auto clicked = AnsweredBoxes::Clock::now();
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    const auto shown = boxes.shownAt();
    test::settle();
    if (boxes.prompts() != QStringList{kResponsibleSaved})
        throw std::runtime_error("the save showed other boxes: " +
                                 boxes.prompts().join(QStringLiteral(" | ")).toStdString());
    return std::chrono::duration<double, std::milli>(shown - clicked).count();
}

// The floor's save: the same row written through a bare connection in one transaction.
inline void bareSave(sqlite3* db, const QString& name) {
    const auto run = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE TB_POSTORESPN SET DRESPN = ? WHERE NMUNCP = 100 AND NSEQNC = 5",
                           -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const QByteArray text = name.toUtf8();
    sqlite3_bind_text(stmt, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    run("BEGIN IMMEDIATE");
    const int stepped = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (stepped != SQLITE_DONE || sqlite3_changes(db) != 1) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("the floor's save changed no row");
    }
    run("COMMIT");
}

// The name stored now, read through the program's own connection.
inline QString storedName(db::Database& db) {
    return db
        .scalar(QStringLiteral("SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND "
                               "NSEQNC = 5"))
        .toString();
}

} // namespace veq::bench
