#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <vector>

namespace veq::db {

// Whether a stored value is the word older imports and the original program's database keep
// for a missing text: "Null" in any case, blanks around it aside.
bool isMissingWord(const QVariant& stored);

// One value of a row. NULL is told apart from empty text. The word older files kept for a missing
// value reads as missing (isNull, toString and the other readers), so that no screen or print
// shows it; value() is the value as the engine holds it, for whatever carries or compares stored
// values as they are.
class Field {
public:
    Field() = default;
    explicit Field(QVariant value) : value_(std::move(value)) {}

    bool isNull() const { return value_.isNull() || !value_.isValid() || isMissingWord(value_); }
    const QVariant& value() const { return value_; }
    QString toString() const { return isNull() ? QString() : value_.toString(); }
    int toInt() const { return isNull() ? 0 : value_.toInt(); }
    long long toLongLong() const { return isNull() ? 0 : value_.toLongLong(); }
    double toDouble() const { return isNull() ? 0.0 : value_.toDouble(); }
    QDate toDate() const;
    QTime toTime() const;
    // Yes/no columns hold -1 (yes) and 0 (no).
    bool toYesNo() const { return !isNull() && value_.toLongLong() != 0; }

private:
    QVariant value_;
};

// Rows of a query read into memory; a snapshot and a dynaset behave alike.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, std::vector<std::vector<QVariant>> rows);

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    bool eof() const { return position_ >= recordCount(); }
    bool bof() const { return position_ < 0 || rows_.empty(); }
    void moveFirst() { position_ = 0; }
    void moveNext() { ++position_; }
    void movePrevious() { --position_; }
    void moveLast() { position_ = recordCount() - 1; }
    int position() const { return position_; }
    void setPosition(int row) { position_ = row; }

    int fieldCount() const { return static_cast<int>(columns_.size()); }
    const QStringList& columnNames() const { return columns_; }
    // Index of a column by name, ignoring case; -1 when there is none.
    int indexOf(const QString& name) const;

    // Fields of the current row; a missing column name throws EngineError.
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }
    Field operator[](int index) const { return field(index); }

    // Direct access without moving the cursor.
    Field at(int row, int column) const;
    Field at(int row, const QString& name) const;

private:
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    int position_ = 0;
};

} // namespace veq::db
