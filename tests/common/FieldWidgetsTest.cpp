#include "common/ui/FieldWidgets.h"
#include "Gui.h"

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

TEST(FieldWidgetsTest, UpperCaseOnLeaving) {
    QLineEdit field;
    field.setText(QStringLiteral(" rua ação "));
    Converter_Maiusculas(&field);
    EXPECT_EQ(field.text(), QStringLiteral(" RUA AÇÃO "));
}

} // namespace
