#include "common/ui/FieldWidgets.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace veq;
using namespace veq::common;

namespace {

TEST(FieldWidgetsTest, MaskIsTakenOffOnEntryAndPutBackOnLeaving) {
    QLineEdit field;
    field.setProperty("Tag", QStringLiteral("@@.@@@.@@@/@@@@-@@"));
    field.setText(QStringLiteral("12345678000195"));
    Aplicar_Mascara(&field);
    EXPECT_EQ(field.text(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(field.maxLength(), 18);
    Retirar_Mascara(&field);
    EXPECT_EQ(field.text(), QStringLiteral("12345678000195"));

    // Eighteen digits typed into the unmasked field are all kept.
    field.setText(QStringLiteral("123456789012345678"));
    Aplicar_Mascara(&field);
    Retirar_Mascara(&field);
    EXPECT_EQ(field.text(), QStringLiteral("123456789012345678"));
}

TEST(FieldWidgetsTest, TooManyDecimalsAreRefusedAndTheLastKeyTakenBack) {
    test::DialogScript dialogs;
    QLineEdit field;
    field.setText(QStringLiteral("12,34"));
    Consistir_Decimais(&field, 2);
    test::settle();
    EXPECT_EQ(field.text(), QStringLiteral("12,34"));

    dialogs->expectMessage(QStringLiteral("Digitar apenas 2 casas decimais"), ui::Ok, 16,
                           QStringLiteral("VEQ"));
    field.setText(QStringLiteral("12,345"));
    Consistir_Decimais(&field, 2);
    test::settle();
    EXPECT_EQ(field.text(), QStringLiteral("12,34"));
}

TEST(FieldWidgetsTest, CommaSetsTheMaximumLength) {
    test::TestProgramFolder folder;
    QLineEdit field;
    field.setText(QStringLiteral("12"));
    int key = ',';
    Digitar_Decimal(&field, 15, key);
    EXPECT_EQ(key, ',');
    EXPECT_EQ(field.maxLength(), 15);

    // A longer text already in the field is not cut.
    field.setMaxLength(32767);
    field.setText(QStringLiteral("12345678901234567"));
    key = ',';
    Digitar_Decimal(&field, 15, key);
    EXPECT_EQ(field.text(), QStringLiteral("12345678901234567"));
}

TEST(FieldWidgetsTest, UpperCaseOnLeaving) {
    QLineEdit field;
    field.setText(QStringLiteral(" rua ação "));
    Converter_Maiusculas(&field);
    EXPECT_EQ(field.text(), QStringLiteral(" RUA AÇÃO "));
}

} // namespace
