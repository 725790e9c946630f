#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace veq::db {
class Database;
}

namespace veq::reg {

// The field rules of the establishment record, apart from the form that shows their messages.

// Coordinates: six digits ddmmss while edited, dd:mm:ss when shown.
// Wrong when six digits hold minutes or seconds above 59 or degrees outside [grauMin, grauMax],
// or when the text is not blank and shorter than six characters.
bool coordenadaIncorreta(const QString& text, int grauMin, int grauMax);
// Six digits shown as dd:mm:ss (an empty text stays empty).
QString coordenadaExibida(const QString& digits);
// A shown dd:mm:ss back to its six digits for editing; any other text unchanged.
QString coordenadaParaEdicao(const QString& shown);

// Area code: the text it becomes when leaving is allowed (empty stays empty, others at least
// three digits with leading zeros), or nothing when it is refused (one character, or a value
// below 10, or a text that is not a number).
std::optional<QString> dddAceito(const QString& text);

// Telephone and fax: wrong when there are digits and their value does not exceed 999999.
bool telefoneIncorreto(const QString& digits);

// Dates typed dd/mm/yyyy in a masked field.
enum class ErroData { Nenhum, Obrigatoria, Incorreta };
ErroData consistirData(const QString& maskedText);
// The date of a complete dd/mm/yyyy text; a null date otherwise.
QDate dataDigitada(const QString& maskedText);

// Postal-code lookup: "" when the CEP table has a row of the municipality for the code's five
// digits, its four digits and "*" or its three digits and "**" (then `regional` is that row's
// agency), "Cep Inválido" otherwise.
QString consscep(db::Database& db, const QString& cepText, int nmuncp, int& regional);
// Regional rule of municipality 100: "sim" when the code's first five digits fall in a range
// whose agencies do not include `regional`; "" otherwise (other municipalities, codes in no
// range, texts that are not numbers).
QString consistecep100(const QString& cepText, int nmuncp, int regional);

// The 14 characters cut by position out of a CNPJ shown as 99.999.999/9999-99.
QString cnpjCortado(const QString& shown);
// The number a text starts with, as the old run time read it (digits, one decimal point).
double numeroInicial(const QString& text);
// Whether the cut CNPJ holds 14 digits and nothing else.
bool somenteDigitos(const QString& text);

// ANP registration: applies unless the purpose is 1 and the text is blank.
enum class ErroAnp { Nenhum, SiglaUF, Incorreto };
ErroAnp consistirAnp(const QString& text, int objetivo);

} // namespace veq::reg
