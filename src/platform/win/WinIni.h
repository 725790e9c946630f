#pragma once

#include <QString>

namespace veq::win {

// The stand-in for WIN.INI in the Windows folder, a file in the Windows code page. Reads a value
// as GetPrivateProfileStringA would: blanks around and the quotes around it taken off; the given
// default ("&" by convention) when the section or key is missing.
QString readProfileString(const QString& section, const QString& key,
                          const QString& defaultValue = QStringLiteral("&"));

// Regional settings of the INTL section. Where WIN.INI, its section or the key is missing, the
// regional settings of the machine the program was made for apply:
// "," decimals, "." thousands, "dd/MM/yyyy".
QString intlDecimal();
QString intlThousand();
QString intlShortDate();

QString winIniPath();

} // namespace veq::win
