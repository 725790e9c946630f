#include "platform/ui/MaskEdBox.h"

#include "platform/ui/ValueRules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace veq::ui {

QString qtInputMaskFor(const QString& mask) {
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    for (const QChar ch : mask) {
        if (ch == QLatin1Char('#')) {
            out += QLatin1Char('9');
        } else {
            if (special.contains(ch))
                out += QLatin1Char('\\');
            out += ch;
        }
    }
    return out + QStringLiteral(";_");
}

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::inputRejected, this, &MaskEdBox::rejected);
}

MaskEdBox::MaskEdBox(const QString& mask, QWidget* parent) : MaskEdBox(parent) {
    setMask(mask);
}

void MaskEdBox::offered(const QString& text) {
    offered_ = text;
}

// Qt refuses the characters a mask cannot take; the operator hears of those that are no digit
// and no literal of the mask (a "/" typed over its place, or a digit past the last place, is
// no loss).
void MaskEdBox::rejected() {
    if (mask_.isEmpty())
        return;
    for (const QChar ch : offered_) {
        if (ch.isDigit() || mask_.contains(ch) || ch == kPrompt || ch.isSpace())
            continue;
        tellRefused(this, kDigitsOnlyMessage);
        return;
    }
}

void MaskEdBox::keyPressEvent(QKeyEvent* event) {
    offered(event->matches(QKeySequence::Paste)
                ? QGuiApplication::clipboard()->text(QClipboard::Clipboard)
                : event->text());
    QLineEdit::keyPressEvent(event);
    offered_.clear();
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* event) {
    offered(event->commitString());
    QLineEdit::inputMethodEvent(event);
    offered_.clear();
}

void MaskEdBox::dropEvent(QDropEvent* event) {
    offered(event->mimeData() ? event->mimeData()->text() : QString());
    QLineEdit::dropEvent(event);
    offered_.clear();
}

// A click into a blank box starts at its first place, not where the click fell.
void MaskEdBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!mask_.isEmpty() && isBlank() && event->button() == Qt::LeftButton)
        setCursorPosition(0);
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (!mask_.isEmpty() && isBlank() && !hasSelectedText())
        setCursorPosition(0);
}

void MaskEdBox::setMask(const QString& mask) {
    mask_ = mask;
    holdMask(this, !mask.isEmpty());
    QLineEdit::setInputMask(mask.isEmpty() ? QString() : qtInputMaskFor(mask));
    QLineEdit::setText(QString());
    setCursorPosition(0);
}

QString MaskEdBox::Text() const {
    return mask_.isEmpty() ? QLineEdit::text() : displayText();
}

QString MaskEdBox::ClipText() const {
    if (mask_.isEmpty())
        return QLineEdit::text();
    const QString shown = displayText();
    QString digits;
    for (int i = 0; i < mask_.size() && i < shown.size(); ++i)
        if (mask_.at(i) == QLatin1Char('#') && shown.at(i).isDigit())
            digits += shown.at(i);
    return digits;
}

void MaskEdBox::setText(const QString& text) {
    const QString before = Text();
    {
        // One change for the whole value, not one per character.
        const QSignalBlocker quiet(this);
        QLineEdit::setText(QString());
        setCursorPosition(0);
        if (!text.isEmpty())
            typeIn(text);
    }
    if (Text() != before)
        emit textChanged(QLineEdit::text());
}

void MaskEdBox::typeIn(const QString& text) {
    if (mask_.isEmpty()) {
        insert(text);
        return;
    }
    // Typed input starts at the first unfilled place.
    const QString shown = displayText();
    int first = 0;
    while (first < mask_.size() &&
           (mask_.at(first) != QLatin1Char('#') || shown.at(first) != kPrompt))
        ++first;
    if (first >= mask_.size())
        return;
    setCursorPosition(first);
    for (const QChar ch : text)
        if (ch.isDigit())
            insert(QString(ch));
}

bool MaskEdBox::isComplete() const {
    if (mask_.isEmpty())
        return true;
    return ClipText().size() == static_cast<int>(mask_.count(QLatin1Char('#')));
}

} // namespace veq::ui
