#pragma once

#include <QDate>
#include <QString>

namespace veq::common {

// Key codes of a KeyPress as the forms receive them.
enum KeyCode : int {
    kKeyBackspace = 8,
    kKeyEnter = 13,
    kKeyApostrophe = 39,
    kKeyComma = 44,
    kKeyZero = 48,
    kKeyNine = 57,
    kKeyBackquote = 96,
};

// Key filters: they get the key by reference and set it to 0 to discard it.

// An apostrophe becomes a backquote; every other key passes.
void Trocar_Apostrofo(int& KeyAscii);
// Digits, backspace and Enter only.
void Digitar_Numero(int& KeyAscii);

// The text upper-cased, unless it is blank (then unchanged). A character is upper-cased only
// where its upper case is one character the declaration carries (Windows-1252); else it stays as
// typed ("ß", "µ"), so the text keeps its length and every character.
QString Converter_Maiusculas(const QString& text);
// The mask of telephones, fax and mobile numbers: eight or nine digits (mobiles have nine); a
// shorter number is shown in the last places.
inline const QString kTelefoneMask = QStringLiteral("#####-####");
// No Brazilian telephone number begins with 0 (the area code has a field of its own); kept as a
// number, such a number would lose its zero.
inline const QString kTelefoneLeadingZeroMessage =
    QStringLiteral("Nenhum número de telefone começa com 0. O número não foi aceito: apague o "
                   "número e digite-o sem o zero (o DDD vai no seu próprio campo).");
// The same, said at a save of a telephone that shows a 0 first all the same.
inline const QString kTelefoneLeadingZeroAtSaveMessage =
    QStringLiteral("Nenhum número de telefone começa com 0, e guardado como número ele perderia "
                   "o zero: apague o zero ou digite o número sem ele (o DDD vai no seu próprio "
                   "campo).");

// The masks of a date (day/month/year) and of a time of day (hours:minutes).
inline const QString kDateMask = QStringLiteral("##/##/####");
inline const QString kTimeMask = QStringLiteral("##:##");

// A CEP refused for its length: the form's own words, then what to type instead.
QString cepIncorrectMessage(const QString& formWords);

// The years a date typed on any form may fall in.
inline constexpr int kFirstDateYear = 1900;
inline constexpr int kLastDateYear = 2100;
// A date as a masked box shows it (dd/mm/yyyy): null unless it is a real day of those years.
QDate typedDate(const QString& shownText);
// A date refused as no real day of those years: the form's own words, then what to type instead.
QString dateIncorrectMessage(const QString& formWords);

// Counts of "," and "." (respectively "." and "/") characters.
int Contar_VirgulaPonto(const QString& text);
int Contar_PontoBarra(const QString& text);
// Removes every space, in place, and returns the result; a null text stays null.
QString Retirar_Espacos(QString& text);

// A mask keeps "@" for each character of the field and any other character as a literal.
// Removes the mask's literals from the text, one left-to-right pass per literal.
QString Retirar_Mascara(const QString& text, const QString& mask);
// Formats the text with the mask (characters fill the "@" places from the right, places left
// over become spaces) and trims the result. The field's maximum length becomes the mask's.
QString Aplicar_Mascara(const QString& text, const QString& mask);

// Whether the text is a number under the regional separators, as the old run time judged it:
// sign, digits with thousands separators, at most one decimal separator, spaces around.
bool isNumeric(const QString& text);

} // namespace veq::common
