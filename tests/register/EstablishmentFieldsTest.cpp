#include "RegisterFixture.h"
#include "common/FieldHelpers.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ValueRules.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>

using namespace veq;
using veq::reg::frmVEQCadast;

namespace {

const int kCritical = ui::OkOnly + ui::Critical;

// The checks that run while the operator leaves a field, through the real widgets.
class EstablishmentFieldsTest : public test::RegisterFixture {
protected:
    // Types into the field from a neutral place and leaves it for `next`.
    void typeAndLeave(frmVEQCadast& f, QWidget* field, const QString& text, QWidget* next) {
        test::focus(f.cmdFechar);
        test::type(field, text);
        test::leaveTo(next);
    }
};

TEST_F(EstablishmentFieldsTest, CoordinatesAreCheckedAndShownAsDegreesMinutesSeconds) {
    struct Case {
        bool latitude;
        QString typed;
        bool accepted;
        QString shown;
    } cases[] = {
        {true, "234530", true, "23:45:30"},
        {true, "200000", true, "20:00:00"},
        {true, "300000", true, "30:00:00"},
        {true, "190000", false, {}},
        {true, "310000", false, {}},
        {true, "2345", false, {}},
        {true, "236030", false, {}},
        {false, "400000", true, "40:00:00"},
        {false, "600000", true, "60:00:00"},
        {false, "390000", false, {}},
        {false, "610000", false, {}},
        {false, "465960", false, {}},
        {true, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto& f = newForm();
        ui::MaskEdBox* field = c.latitude ? f.txtqLattd : f.txtqLongt;
        QWidget* next = c.latitude ? static_cast<QWidget*>(f.txtqLongt) : f.txtcCnpj;
        if (!c.accepted)
            dialogs->expectMessage(c.latitude
                                       ? QStringLiteral("Preenchimento da Latitude Incorreto")
                                       : QStringLiteral("Preenchimento da Longitude Incorreto"),
                                   ui::Ok, kCritical, QStringLiteral("VEQ"));
        typeAndLeave(f, field, c.typed, next);
        dialogs->verifyDone();
        if (c.accepted) {
            EXPECT_EQ(field->text(), c.shown);
            EXPECT_EQ(field->property("Tag").toString(), c.typed);
            EXPECT_TRUE(next->hasFocus());
        } else {
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->text(), c.typed);
        }
    }
}

TEST_F(EstablishmentFieldsTest, ShownCoordinateTurnsBackIntoItsDigitsForEditing) {
    auto& f = newForm();
    typeAndLeave(f, f.txtqLattd, QStringLiteral("231234"), f.txtqLongt);
    EXPECT_EQ(f.txtqLattd->text(), QStringLiteral("23:12:34"));
    test::focus(f.txtqLattd);
    EXPECT_EQ(f.txtqLattd->text(), QStringLiteral("231234"));
    EXPECT_EQ(f.txtqLattd->maxLength(), 6);
}

// What the establishment's boxes cannot hold whole is refused whole, with words, however it is
// given at once: never the first six digits of a coordinate nor the first eight of a CEP,
// telephone or fax, never a letter filtered out of a telephone.
TEST_F(EstablishmentFieldsTest, PastesTheBoxesCannotHoldWholeAreRefusedWhole) {
    struct Case {
        const char* name;
        std::function<QLineEdit*(frmVEQCadast&)> field;
        const char* given;
        QString refusal;
    } cases[] = {
        {"latitude", [](frmVEQCadast& f) { return f.txtqLattd; }, "233015463015",
         ui::tooLongMessage(6)},
        {"longitude", [](frmVEQCadast& f) { return f.txtqLongt; }, "463015233015",
         ui::tooLongMessage(6)},
        {"CEP", [](frmVEQCadast& f) { return f.txtCCEP; }, "013101001234",
         ui::tooManyDigitsMessage(8, false)},
        {"telephone", [](frmVEQCadast& f) { return f.txtntelfnemprs; }, "3333-44O4",
         ui::unreadValueMessage(QStringLiteral("3333-44O4"),
                                QStringLiteral("um telefone de 7 a 9 algarismos, por exemplo "
                                               "3456-7890"))},
        {"fax", [](frmVEQCadast& f) { return f.txtNFAX; }, "123456789012",
         ui::tooManyDigitsMessage(9, false)},
        {"flag", [](frmVEQCadast& f) { return f.txtDBANDR; },
         "POSTO DE SERVICOS E COMERCIO DE COMBUSTIVEIS", ui::tooLongMessage(20)},
    };
    for (const Case& c : cases) {
        for (const test::Entry how : test::kEveryWholeEntry) {
            SCOPED_TRACE(std::string(c.name) + " " + test::entryName(how));
            auto& f = newForm();
            QLineEdit* field = c.field(f);
            test::focus(field);
            const QString before = test::shownText(field);
            test::enter(field, QString::fromUtf8(c.given), how);
            EXPECT_EQ(test::shownText(field), before);
            EXPECT_EQ(veq::test::refusalShown(), c.refusal);
        }
    }
}

// A coordinate takes digits only: a line break or a tab in a text given to it whole (pasted,
// dropped) is refused by its own name, never as the blank a line box would make of it; the box
// keeps what it showed.
TEST_F(EstablishmentFieldsTest, CoordinatesRefuseALineBreakOrATabByItsName) {
    const auto refused = [](const char* named) {
        return QStringLiteral("Este campo não aceita o caractere %1. Os caracteres não foram "
                              "aceitos: digite ou cole o texto sem ele.")
            .arg(QString::fromUtf8(named));
    };
    const struct {
        const char* name;
        QString given;
        QString refusal;
    } cases[] = {
        {"line break", QStringLiteral("4\n5"), refused("U+000A (uma quebra de linha)")},
        {"line break of two characters", QStringLiteral("4\r\n5"),
         refused("U+000D (uma quebra de linha)")},
        {"tab", QStringLiteral("4\t5"), refused("U+0009 (uma tabulação)")},
    };
    for (const auto& c : cases) {
        for (const bool latitude : {true, false}) {
            for (const test::Entry how : {test::Entry::Paste, test::Entry::ShiftInsert,
                                          test::Entry::MenuPaste, test::Entry::Drop}) {
                SCOPED_TRACE(std::string(c.name) + (latitude ? " latitude " : " longitude ") +
                             test::entryName(how));
                auto& f = newForm();
                QLineEdit* field = latitude ? f.txtqLattd : f.txtqLongt;
                test::type(field, QStringLiteral("22"));
                test::enter(field, c.given, how);
                EXPECT_EQ(field->text(), QStringLiteral("22"));
                EXPECT_EQ(veq::test::refusalShown().toStdString(), c.refusal.toStdString());
            }
        }
    }
}

TEST_F(EstablishmentFieldsTest, DatesAreRequiredAndMustBeRealDates) {
    const QString required[] = {
        QStringLiteral("Preenchimento Obrigatório da Data de Início das Atividades no Local"),
        QStringLiteral("Preenchimento Obrigatório da Data de Levantamento")};
    // The form's words, then what to type: the form and an example.
    const QString wrong[] = {
        QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local\r\n"
                       "Digite uma data que exista, no formato dia/mês/ano, por exemplo "
                       "25/03/2024, com o ano entre 1900 e 2100."),
        QStringLiteral("Preenchimento Incorreto da Data de Levantamento\r\nDigite uma data que "
                       "exista, no formato dia/mês/ano, por exemplo 25/03/2024, com o ano entre "
                       "1900 e 2100.")};
    struct Case {
        QString typed;
        int message; // 0 none, 1 required, 2 wrong
    } cases[] = {{"05032002", 0}, {"", 1},         {"31132002", 2},
                 {"32012002", 2}, {"01011899", 2}, {"01012101", 2},
                 {"29022001", 2}, {"31022020", 2}, {"0503", 2}};
    for (int which = 0; which < 2; ++which) {
        for (const Case& c : cases) {
            SCOPED_TRACE((QString::number(which) + QLatin1Char(' ') + c.typed).toStdString());
            auto& f = newForm();
            ui::MaskEdBox* field = which == 0 ? f.mskACADST : f.mskALEVNT;
            if (c.message == 1)
                dialogs->expectMessage(required[which], ui::Ok, kCritical, QStringLiteral("VEQ"));
            if (c.message == 2)
                dialogs->expectMessage(wrong[which], ui::Ok, kCritical, QStringLiteral("VEQ"));
            typeAndLeave(f, field, c.typed, f.txtDRAZAOSOCIL);
            dialogs->verifyDone();
            EXPECT_EQ(field->hasFocus(), c.message != 0);
        }
    }
}

TEST_F(EstablishmentFieldsTest, AreaCodeRule) {
    struct Case {
        QString typed;
        bool accepted;
        QString after;
    } cases[] = {{"", true, ""},      {"9", false, "9"},     {"05", false, "05"},
                 {"11", true, "011"}, {"0011", true, "011"}, {"1234", true, "1234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto& f = newForm();
        if (!c.accepted)
            dialogs->expectMessage(QStringLiteral("Preenchimento Incorreto do DDD."), ui::Ok,
                                   kCritical, QStringLiteral("VEQ"));
        typeAndLeave(f, f.txtndddemprs, c.typed, f.txtntelfnemprs);
        dialogs->verifyDone();
        EXPECT_EQ(f.txtndddemprs->text(), c.after);
        EXPECT_EQ(f.txtndddemprs->hasFocus(), !c.accepted);
    }
}

TEST_F(EstablishmentFieldsTest, TelephoneAndFaxAreRightAlignedOrRefused) {
    struct Case {
        QString typed;
        bool accepted;
        QString shown;
    } cases[] = {{"987654321", true, "98765-4321"},
                 {"32345678", true, "_3234-5678"},
                 {"1234567", true, "__123-4567"},
                 {"123456", false, {}},
                 // A first 0 is refused, and the digits typed right after it with it.
                 {"0123456", true, "_____-____"},
                 {"", true, "_____-____"}};
    for (const bool fax : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((fax ? "fax " : "telephone ") + c.typed.toStdString());
            auto& f = newForm();
            ui::MaskEdBox* field = fax ? f.txtNFAX : f.txtntelfnemprs;
            if (!c.accepted)
                dialogs->expectMessage(fax ? QStringLiteral("Preenchimento Incorreto do FAX")
                                           : QStringLiteral("Preenchimento Incorreto do Telefone"),
                                       ui::Ok, kCritical, QStringLiteral("VEQ"));
            typeAndLeave(f, field, c.typed, f.txtDEMAIL);
            dialogs->verifyDone();
            if (c.accepted) {
                EXPECT_EQ(field->Text(), c.shown);
            }
            EXPECT_EQ(field->hasFocus(), !c.accepted);
        }
    }
}

// Whatever the purpose, the CNPJ takes only digits, typed or pasted, and at most fourteen: its
// punctuation changes nothing and is taken out quietly; a letter or a fifteenth digit is refused
// with words, and a paste holding one is refused whole.
TEST_F(EstablishmentFieldsTest, CnpjTakesOnlyDigitsAndShowsPunctuated) {
    const auto paste = [](QLineEdit* field, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        test::settle();
    };
    for (const int objetivo : {0, 3}) {
        SCOPED_TRACE(objetivo);
        common::state().Objetivo = objetivo;
        auto& f = newForm();
        test::focus(f.cmdFechar);
        test::type(f.txtcCnpj, QStringLiteral("11a"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11"));
        EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::kDigitsOnlyMessage));
        test::clickAtCaret(f.txtcCnpj);
        test::type(f.txtcCnpj, QStringLiteral(".222"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11222"));
        paste(f.txtcCnpj, QStringLiteral("x333/0001-81"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11222"));
        EXPECT_EQ(test::refusalShown(), ui::forWholeText(ui::kDigitsOnlyMessage));
        paste(f.txtcCnpj, QStringLiteral("333/0001-81999"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11222"));
        EXPECT_EQ(test::refusalShown(), ui::tooManyDigitsMessage(14, false));
        paste(f.txtcCnpj, QStringLiteral(".333/0001-81"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11222333000181"));
        test::leaveTo(f.txtNANP);
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11.222.333/0001-81"));
        test::focus(f.txtcCnpj);
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("11222333000181"));
    }
}

// A full CNPJ must stay editable: Backspace and Delete remove one digit, both right after the
// fourteenth digit is typed and when the operator comes back to the field later.
TEST_F(EstablishmentFieldsTest, BackspaceAndDeleteWorkOnAFullCnpj) {
    for (const bool comingBack : {false, true}) {
        SCOPED_TRACE(comingBack ? "coming back to the field" : "right after typing");
        auto& f = newForm();
        test::focus(f.cmdFechar);
        test::type(f.txtcCnpj, QStringLiteral("11222333000181"));
        if (comingBack) {
            test::leaveTo(f.txtNANP);
            test::focus(f.txtcCnpj);
        }
        ASSERT_EQ(f.txtcCnpj->text(), QStringLiteral("11222333000181"));
        QTest::keyClick(f.txtcCnpj, Qt::Key_End);
        QTest::keyClick(f.txtcCnpj, Qt::Key_Backspace);
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("1122233300018"));
        QTest::keyClick(f.txtcCnpj, Qt::Key_Home);
        QTest::keyClick(f.txtcCnpj, Qt::Key_Delete);
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("122233300018"));
        // The removed digits can be typed again, up to fourteen.
        QTest::keyClick(f.txtcCnpj, Qt::Key_End);
        test::type(f.txtcCnpj, QStringLiteral("199"));
        EXPECT_EQ(f.txtcCnpj->text(), QStringLiteral("12223330001819"));
    }
}

TEST_F(EstablishmentFieldsTest, StateRegistrationOfZerosIsRefused) {
    auto& f = newForm();
    dialogs->expectMessage(QStringLiteral("Preenchimento Incorreto da Inscrição Estadual"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    typeAndLeave(f, f.txtNINSCRESTDL, QStringLiteral("000"), f.txtNINSCRMUNCP);
    EXPECT_TRUE(f.txtNINSCRESTDL->hasFocus());
}

TEST_F(EstablishmentFieldsTest, TextsAreUpperCasedAndApostrophesBecomeBackquotes) {
    auto& f = newForm();
    typeAndLeave(f, f.txtDRAZAOSOCIL, QStringLiteral("posto d'ouro"), f.txtDFANTS);
    EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO D`OURO"));
    typeAndLeave(f, f.txtDEMAIL, QStringLiteral("Posto@Mail.com"), f.txtqLattd);
    EXPECT_EQ(f.txtDEMAIL->text(), QStringLiteral("Posto@Mail.com"));
}

TEST_F(EstablishmentFieldsTest, ChangesEnableOkAndCancelarUntilTheyAreUndone) {
    auto& f = newForm();
    EXPECT_EQ(f.TipodoVurez, QStringLiteral("R"));
    EXPECT_TRUE(f.picDMUNCP->isEnabled());
    EXPECT_FALSE(f.cmkOk->isEnabled());
    EXPECT_FALSE(f.cmdCancelar->isEnabled());
    EXPECT_TRUE(f.cmdFechar->isEnabled());
    typeAndLeave(f, f.txtDBANDR, QStringLiteral("br"), f.txtDLOGRD);
    EXPECT_TRUE(f.cmkOk->isEnabled());
    EXPECT_TRUE(f.cmdCancelar->isEnabled());
    EXPECT_FALSE(f.cmdFechar->isEnabled());
    f.txtDBANDR->clear();
    test::focus(f.txtDBANDR);
    test::leaveTo(f.txtDLOGRD);
    EXPECT_FALSE(f.cmkOk->isEnabled());
    EXPECT_TRUE(f.cmdFechar->isEnabled());
}

TEST_F(EstablishmentFieldsTest, MunicipalityListHoldsTheHomeStateAndChecksThePostalCode) {
    auto& f = newForm();
    test::focus(f.cmbDMUNCP);
    ASSERT_GT(f.cmbDMUNCP->count(), 0);
    for (int i = 0; i < f.cmbDMUNCP->count(); ++i)
        EXPECT_GE(f.cmbDMUNCP->itemData(i).toInt(), 100);
    EXPECT_EQ(f.cmbDMUNCP->currentIndex(), -1);
    // Postal code still empty: the choice is refused and the focus goes to it.
    dialogs->expectMessage(QStringLiteral("CEP Inválido para o Município"), ui::Ok, ui::OkOnly);
    f.cmbDMUNCP->setCurrentIndex(f.cmbDMUNCP->findText(QStringLiteral("SÃO PAULO")));
    test::settle();
    dialogs->verifyDone();
    EXPECT_TRUE(f.txtCCEP->hasFocus());
    EXPECT_EQ(f.pegaNMUNCP, 100);
    f.txtCCEP->setText(QStringLiteral("01310100"));
    test::focus(f.cmbDMUNCP);
    f.cmbDMUNCP->setCurrentIndex(-1);
    f.cmbDMUNCP->setCurrentIndex(f.cmbDMUNCP->findText(QStringLiteral("SÃO PAULO")));
    test::settle();
    EXPECT_TRUE(f.txtndddemprs->hasFocus());
}

// Opening the municipality list changes nothing, however it is opened; Esc closes it and the
// field holds what it held before it opened (nothing chosen, or the municipality chosen).
TEST_F(EstablishmentFieldsTest, OpeningTheMunicipalityListAndEscChangeNothing) {
    const std::pair<const char*, std::function<void(QComboBox*)>> ways[] = {
        {"F4", [](QComboBox* c) { QTest::keyClick(c, Qt::Key_F4); }},
        {"Alt+Down", [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier); }},
        {"mouse",
         [](QComboBox* c) {
             QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 6, c->height() / 2));
         }},
    };
    for (const QString& held : {QString(), QStringLiteral("SÃO PAULO")}) {
        for (const auto& [name, open] : ways) {
            SCOPED_TRACE(name + (" holding " + held.toStdString()));
            auto& f = newForm();
            f.txtCCEP->setText(QStringLiteral("01310100"));
            test::focus(f.cmbDMUNCP);
            if (!held.isEmpty()) {
                f.cmbDMUNCP->setCurrentIndex(f.cmbDMUNCP->findText(held));
                test::settle();
                test::focus(f.cmbDMUNCP);
            }
            const int index = f.cmbDMUNCP->currentIndex();
            open(f.cmbDMUNCP);
            test::settle();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(f.cmbDMUNCP->currentText(), held);
            EXPECT_EQ(f.cmbDMUNCP->currentIndex(), index);
            QTest::keyClick(popup, Qt::Key_Escape);
            test::settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(f.cmbDMUNCP->currentText(), held);
            EXPECT_EQ(f.cmbDMUNCP->currentIndex(), index);
            EXPECT_TRUE(f.cmbDMUNCP->hasFocus());
            // Left as it is, by a click into the next field: nothing is chosen for the
            // operator, and no postal code is refused for a municipality never chosen.
            QTest::mouseClick(f.mskACADST, Qt::LeftButton);
            test::settle();
            EXPECT_TRUE(f.mskACADST->hasFocus());
            EXPECT_EQ(f.cmbDMUNCP->currentText(), held);
            EXPECT_EQ(f.cmbDMUNCP->currentIndex(), index);
            dialogs->verifyDone();
        }
    }
}

// A name typed into the municipality list is taken as its entry, case and accents aside; a name
// that is no entry is refused and kept: no other municipality is chosen for the operator.
TEST_F(EstablishmentFieldsTest, ATypedMunicipalityIsItsEntryOrRefused) {
    struct {
        QString typed;
        QString message; // empty: taken
        QString shown;
    } const cases[] = {
        {QStringLiteral("sao paulo"), QString(), QStringLiteral("SÃO PAULO")},
        {QStringLiteral("Sao Paulo "), QString(), QStringLiteral("SÃO PAULO")},
        {QStringLiteral("SAO PAOLO"),
         QStringLiteral("Município não encontrado na lista: escolha o município na lista."),
         QStringLiteral("SAO PAOLO")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto& f = newForm();
        f.txtCCEP->setText(QStringLiteral("01310100"));
        test::type(f.cmbDMUNCP, c.typed);
        if (!c.message.isEmpty())
            dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical,
                                   QStringLiteral("VEQ"));
        QTest::mouseClick(f.mskACADST, Qt::LeftButton);
        test::settle();
        dialogs->verifyDone();
        EXPECT_EQ(f.cmbDMUNCP->currentText(), c.shown);
        if (c.message.isEmpty()) {
            EXPECT_EQ(f.cmbDMUNCP->currentIndex(),
                      f.cmbDMUNCP->findText(QStringLiteral("SÃO PAULO")));
            EXPECT_EQ(f.pegaNMUNCP, 100);
        } else {
            EXPECT_TRUE(f.cmbDMUNCP->hasFocus());
            EXPECT_EQ(f.cmbDMUNCP->currentIndex(), -1);
        }
    }
}

// A name typed into the municipality list and the list left: by Tab, the postal code is checked
// against the municipality and the keys go on to the area code, or back to the postal code that
// does not fit it; by a click at the end of another field, the same check speaks, and the keys go
// where the click was.
TEST_F(EstablishmentFieldsTest, ATypedMunicipalityLeadsOnByTabAndAClickTakesTheKeys) {
    for (const bool fits : {true, false}) {
        for (const bool byTab : {true, false}) {
            SCOPED_TRACE(std::string(fits ? "fitting CEP, " : "CEP of elsewhere, ") +
                         (byTab ? "Tab" : "click"));
            auto& f = newForm();
            test::type(f.txtDRAZAOSOCIL, QStringLiteral("POSTO"));
            f.txtCCEP->setText(fits ? QStringLiteral("01310100") : QStringLiteral("99999999"));
            test::type(f.cmbDMUNCP, QStringLiteral("sao paulo"));
            if (!fits)
                dialogs->expectMessage(QStringLiteral("CEP Inválido para o Município"), ui::Ok,
                                       ui::OkOnly);
            if (byTab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                test::settle();
                EXPECT_EQ(QApplication::focusWidget(),
                          fits ? static_cast<QWidget*>(f.txtndddemprs) : f.txtCCEP);
            } else {
                test::clickAt(f.txtDRAZAOSOCIL, static_cast<int>(f.txtDRAZAOSOCIL->text().size()));
                test::typeWhereTheKeysGo(QStringLiteral(" A"));
                EXPECT_EQ(QApplication::focusWidget(), f.txtDRAZAOSOCIL);
                EXPECT_EQ(f.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO A"));
                EXPECT_EQ(f.txtndddemprs->text(), QString());
            }
            dialogs->verifyDone();
            EXPECT_EQ(f.cmbDMUNCP->currentText(), QStringLiteral("SÃO PAULO"));
            EXPECT_EQ(f.pegaNMUNCP, 100);
        }
    }
}

} // namespace
