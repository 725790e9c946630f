#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veq::import {

// Text of a file in the Windows ANSI code page (Windows-1252), as the submission and per-table
// files are written: every byte becomes one character, the 0xAC separator becomes U+00AC.
QString decodeWindows1252(const QByteArray& bytes);

// The lines of a text file read forward: a line ends at CR LF, at a lone CR or at a lone LF (the
// files travel between machines that end lines each their own way), and the ending is not part
// of it. A final line ending does not make an extra empty line.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual bool atEnd() const = 0;
    virtual QString readLine() = 0;
    // 1-based number of the line last read (0 before the first).
    virtual int lineNumber() const = 0;
};

class TextLines : public LineSource {
public:
    // Splits decoded text.
    explicit TextLines(const QString& text);
    // Splits bytes in the Windows ANSI code page.
    static TextLines fromBytes(const QByteArray& bytes) {
        return TextLines(decodeWindows1252(bytes));
    }

    bool atEnd() const override { return next_ >= lines_.size(); }
    QString readLine() override;
    int lineNumber() const override { return static_cast<int>(next_); }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

} // namespace veq::import
