#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::common {

// The field helpers applied to a text field. A field's display mask is its "Tag" property
// (field->setProperty("Tag", "@@.@@@.@@@/@@@@-@@")).

// Upper-cases the field's text unless it is blank (LostFocus).
void Converter_Maiusculas(QLineEdit* field);
// Removes the mask's literals from the field's text (GotFocus).
void Retirar_Mascara(QLineEdit* field);
// Formats the field's text with its mask and sets its maximum length to the mask's (LostFocus).
void Aplicar_Mascara(QLineEdit* field);

// A telephone, fax, mobile or pager box (kTelefoneMask) made in `parent`: its number of seven to
// nine digits is kept as a number, so no 0 may come first, and such a number given whole at the
// box's first place replaces the one it shows.
ui::MaskEdBox* telephoneBox(QWidget* parent);
// A masked box made in `parent` with the rule of its mask's kind: a telephone's (telephoneBox); a
// date (kDateMask) given whole as it is written reads a day and a month of one digit or two and a
// year of four ("7/8/2005" is 07/08/2005); a time (kTimeMask) hours of one digit or two and
// minutes of two ("8:45" is 08:45); any other mask's value, all its places.
ui::MaskEdBox* maskedBox(const QString& mask, QWidget* parent);

} // namespace veq::common
