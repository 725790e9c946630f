#include "common/FieldHelpers.h"

#include <gtest/gtest.h>

using namespace veq::common;

namespace {

const QString kCnpjMask = QStringLiteral("@@.@@@.@@@/@@@@-@@");

TEST(FieldHelpersTest, KeyFilters) {
    struct {
        int key;
        int apostrofo;
        int numero;
    } const cases[] = {
        {39, 96, 0},  {96, 96, 0}, {8, 8, 8},   {13, 13, 13}, {48, 48, 48},
        {57, 57, 57}, {44, 44, 0}, {46, 46, 0}, {65, 65, 0},  {97, 97, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int key = c.key;
        Trocar_Apostrofo(key);
        EXPECT_EQ(key, c.apostrofo);
        key = c.key;
        Digitar_Numero(key);
        EXPECT_EQ(key, c.numero);
    }
}

TEST(FieldHelpersTest, UpperCaseLeavesBlankTextAlone) {
    struct {
        QString in, out;
    } const cases[] = {
        {QStringLiteral("  abc "), QStringLiteral("  ABC ")},
        {QStringLiteral("   "), QStringLiteral("   ")},
        {QString(), QString()},
        {QStringLiteral("ação rua"), QStringLiteral("AÇÃO RUA")},
        // Upper-cased only where the upper case is one character the declaration carries: "ß"
        // (upper case "SS"), "µ" (a Greek capital), "ŉ", "ǰ" and "ﬁ" stay as typed; "ÿ" has "Ÿ".
        {QStringLiteral("joß"), QStringLiteral("JOß")},
        {QStringLiteral("sáµo"), QStringLiteral("SÁµO")},
        {QStringLiteral("ŉaǰoﬁm"), QStringLiteral("ŉAǰOﬁM")},
        {QStringLiteral("hÿ"), QStringLiteral("HŸ")},
        {QStringLiteral("a😀b"), QStringLiteral("A😀B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converter_Maiusculas(c.in), c.out) << c.in.toStdString();
}

TEST(FieldHelpersTest, CountersAndSpaces) {
    EXPECT_EQ(Contar_VirgulaPonto(QStringLiteral("1.234,5")), 2);
    EXPECT_EQ(Contar_VirgulaPonto(QString()), 0);
    EXPECT_EQ(Contar_PontoBarra(QStringLiteral("12.345.678/0001")), 3);
    EXPECT_EQ(Contar_PontoBarra(QString()), 0);

    QString text = QStringLiteral("  1 2  3 ");
    EXPECT_EQ(Retirar_Espacos(text), QStringLiteral("123"));
    EXPECT_EQ(text, QStringLiteral("123"));
    QString null;
    EXPECT_TRUE(Retirar_Espacos(null).isNull());
    EXPECT_TRUE(null.isNull());
}

TEST(FieldHelpersTest, Masks) {
    struct {
        const char* name;
        QString text, mask, withoutMask;
    } const removals[] = {
        {"cnpj", QStringLiteral("12.345.678/0001-95"), kCnpjMask, QStringLiteral("12345678000195")},
        {"moved character not looked at", QStringLiteral("1..2"), QStringLiteral("@.@"),
         QStringLiteral("1.2")},
        {"mask without literals", QStringLiteral("1.2"), QStringLiteral("@@@"),
         QStringLiteral("1.2")},
        {"no mask", QStringLiteral("1-2"), QString(), QStringLiteral("1-2")},
    };
    for (const auto& c : removals)
        EXPECT_EQ(Retirar_Mascara(c.text, c.mask), c.withoutMask) << c.name;

    struct {
        const char* name;
        QString text, mask, masked;
    } const applications[] = {
        {"cnpj", QStringLiteral("12345678000195"), kCnpjMask, QStringLiteral("12.345.678/0001-95")},
        {"short text fills from the right", QStringLiteral("123"), kCnpjMask,
         QStringLiteral(".   .   /   1-23")},
        {"empty text", QString(), kCnpjMask, QStringLiteral(".   .   /    -")},
        {"text longer than the mask keeps every character", QStringLiteral("1234"),
         QStringLiteral("@-@@"), QStringLiteral("12-34")},
    };
    for (const auto& c : applications)
        EXPECT_EQ(Aplicar_Mascara(c.text, c.mask), c.masked) << c.name;
}

} // namespace

TEST(FieldHelpersTest, TypedDateIsARealDayFrom1900To2100) {
    const struct {
        const char* shown;
        QDate date; // null: refused
    } cases[] = {
        {"01/01/1900", QDate(1900, 1, 1)},
        {"31/12/2100", QDate(2100, 12, 31)},
        {"31/12/1899", QDate()},
        {"01/01/2101", QDate()},
        {"15/06/0001", QDate()},
        {"29/02/2001", QDate()},
        {"29/02/2000", QDate(2000, 2, 29)},
        {"15/06/____", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedDate(QString::fromLatin1(c.shown)), c.date) << c.shown;
}
