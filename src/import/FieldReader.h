#pragma once

#include <QChar>
#include <QString>

namespace veq::import {

// The field separator of the submission and per-table files (the byte 0xAC).
inline constexpr QChar kSeparator = QChar(0x00AC);
// What the reader returns for an empty field and for every field past the last one.
inline const QString kNull = QStringLiteral("Null");

// The field reader of every text file the program reads back. The caller puts a line into
// LinhaArq and sets PosCampo to 0; each ProcuraDados then leaves the next field in CampoArq,
// exactly as it stands (no trimming), or "Null" when the field is empty or the line has no more
// fields. A field always runs to the next separator or the end of the line, however long the
// line is: nothing of a long line is cut off.
struct FieldReader {
    QString LinhaArq;
    int PosCampo = 0; // 1-based position of the separator that ended the last field
    QString CampoArq;

    void ProcuraDados();

    // A new line, ready for its first field.
    void startLine(const QString& line) {
        LinhaArq = line;
        PosCampo = 0;
        CampoArq.clear();
    }
    // The next field of the line.
    const QString& next() {
        ProcuraDados();
        return CampoArq;
    }
};

} // namespace veq::import
