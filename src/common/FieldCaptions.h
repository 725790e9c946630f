#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace veq::common {

// What the screens call the field that holds a column, for the messages that name a refused
// field ("Nº do Tanque" for TB_POSTOTANQU.NTANQU). The columns listed are those
// the engine can refuse (the keys, the unique columns, the dates and the times) and the texts
// the operator types, which the submission file may not be able to carry.
//
// The aboveground equipment's screens keep their rows in the underground equipment's tables, but
// call the tank "Reservatório" and the pump "Unidade de Abastecimento": a refusal names the field
// as the screen the operator is on shows it.
enum class Screens { Underground, Aboveground };

// fieldCaption gives the caption, or an empty text when no screen shows the column.
// screenTitle gives the title of the screen the operator types the column on (the tanks' own
// differ above the ground), or an empty text when no screen shows it.
// isProgramFilled is true for the columns the program fills itself (the statement key, the
// kind of tank): a refusal never blames the operator for them.
QString fieldCaption(QStringView table, QStringView column, Screens screens = Screens::Underground);
QString screenTitle(QStringView table, QStringView column, Screens screens = Screens::Underground);
bool isProgramFilled(QStringView table, QStringView column);

// The columns of a refusal that the operator typed or chose, in the engine's order; none for a
// key that only the program fills (the statement's one row of a table).
QStringList operatorColumns(QStringView table, const QStringList& columns);

} // namespace veq::common
