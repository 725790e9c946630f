#pragma once

class QLineEdit;

namespace veq::common {

// The field helpers applied to a text field. A field's display mask is its "Tag" property
// (field->setProperty("Tag", "@@.@@@.@@@/@@@@-@@")).

// Upper-cases the field's text unless it is blank (LostFocus).
void Converter_Maiusculas(QLineEdit* field);
// Removes the mask's literals from the field's text (GotFocus).
void Retirar_Mascara(QLineEdit* field);
// Formats the field's text with its mask and sets its maximum length to the mask's (LostFocus).
void Aplicar_Mascara(QLineEdit* field);

} // namespace veq::common
