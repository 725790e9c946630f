#pragma once

#include "platform/win/FileFailure.h"

#include "platform/win/Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace veq::import {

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
    // Splits bytes in the Windows ANSI code page, as the submission and per-table files are
    // written: every byte becomes one character, the 0xAC separator U+00AC.
    static TextLines fromBytes(const QByteArray& bytes) {
        return TextLines(win::cp1252::decode(bytes));
    }

    bool atEnd() const override { return next_ >= lines_.size(); }
    QString readLine() override;
    int lineNumber() const override { return static_cast<int>(next_); }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

// The lines of a file read as they are needed, a block at a time: a file of any size is read
// once and never held whole. A failed read raises win::RunTimeError naming the file; a line
// longer than the limit raises MalformedLine (with lineNumber() on that line) as soon as its
// length passes it, so that a file without line ends is not taken in whole.
class FileLines : public LineSource {
public:
    explicit FileLines(qsizetype lineLimit = 1 << 20) : lineLimit_(lineLimit) {}
    // Opens the file; false when it cannot be opened (failure() says why). A read the system
    // refuses later raises win::RunTimeError, with that refusal (RunTimeError::systemFailure()).
    bool open(const QString& path);
    // The system's refusal of the last open(); its number 0 when none.
    const win::FileFailure& failure() const { return failure_; }

    bool atEnd() const override;
    QString readLine() override;
    int lineNumber() const override { return number_; }

private:
    // Reads the next block behind what is left of the buffer; false at the end of the file.
    bool fill() const;

    qsizetype lineLimit_;
    QString path_;
    mutable QFile file_;
    mutable QByteArray buffer_;
    mutable qsizetype next_ = 0; // first unread byte of the buffer
    mutable bool ended_ = false; // nothing more to read from the file
    int number_ = 0;
    win::FileFailure failure_;
};

} // namespace veq::import
