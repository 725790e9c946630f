#include "platform/ui/MaskEdBox.h"

#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace veq::ui {

namespace {

// What a place takes: the digits 0 to 9. Qt's mask would take any character it counts as a
// number ("²", a fullwidth "３", other scripts' digits), which the box would show and no save
// could read as the digit it looks like.
bool isPlaceDigit(QChar ch) {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// The first character of `text` that Qt counts as a number and is none of the digits 0 to 9 (a
// character beyond the first 65,536 whole), or "" when there is none.
QString otherDigitIn(const QString& text) {
    for (const char32_t ch : text.toUcs4())
        if (QChar::isNumber(ch) && (ch < U'0' || ch > U'9'))
            return characterText(ch);
    return {};
}

// The text without the blanks, tabs and line breaks a copied value brings at its ends (a space of
// another width is a character the box judges).
QString withoutBlanksAtEnds(const QString& text) {
    const auto blank = [](QChar ch) {
        return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
               ch == QLatin1Char('\n');
    };
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && blank(text.at(first)))
        ++first;
    while (end > first && blank(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

// Digits given at once at the first place of a box showing a value, fewer than a whole value:
// laid there, they would leave the old value's last digits after them.
QString partOfAValueMessage(const QString& given, const QString& shape) {
    return QStringLiteral("O valor \"%1\" não foi aceito: não é um valor inteiro deste campo, que "
                          "recebe %2, e posto no início deixaria no campo os últimos algarismos "
                          "do valor que estava nele. Cole o valor inteiro, ou selecione só os "
                          "algarismos que quer trocar.")
        .arg(given, shape);
}

} // namespace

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
    watchTyping();
    connect(this, &QLineEdit::inputRejected, this, &MaskEdBox::rejected);
}

MaskEdBox::MaskEdBox(const QString& mask, QWidget* parent) : MaskEdBox(parent) {
    setMask(mask);
}

void MaskEdBox::offered(const QString& text) {
    offered_ = text;
}

// Qt refuses the keys a mask cannot take; the box judged them before (refusedTyped, a digit with
// no place), but for a literal of the mask or a blank typed off its place, which Qt passes over
// quietly, and any edit of Qt's own the box did not foresee, told as a digit with no place.
void MaskEdBox::rejected() {
    if (mask_.isEmpty())
        return;
    for (const QChar ch : offered_) {
        if (isPlaceDigit(ch)) {
            tellRefused(this, noRoomWords());
            return;
        }
    }
}

// A digit with no place for it: the box is full, or its blank places are all before the caret.
QString MaskEdBox::noRoomWords() const {
    return isComplete() ? tooManyDigitsMessage(placeCount(), false) : noPlaceAfterCaretMessage();
}

bool MaskEdBox::isSign(QChar ch) const {
    return (ch == QLatin1Char('+') || ch == QLatin1Char('-')) && !mask_.contains(ch);
}

int MaskEdBox::placeCount() const {
    return static_cast<int>(mask_.count(QLatin1Char('#')));
}

// A text given at once (pasted, dropped, committed by an input method) goes in whole or not at
// all: it is one value. Written as the field writes its values, with the mask's literals between
// its digits ("1:30", "7/8/2005"), it is a whole value, read by the box's rule (readWritten) and
// put in every place, wherever it is given. Bare digits that make a whole value (a digit for every
// place, or a number the box takes whole at its first place: takeWholeNumbersFrom) are the box's
// new value; others fill the places from `at` on (a selection's places, a blank box from its
// first place), but never from the first place over a value whose last digits they would leave
// behind ("130" over "06:00" would be 13:00): that is refused. A character the mask cannot take,
// a digit other than 0 to 9, a written value the rule cannot read or digits with no places left
// refuse it with words and leave the box as it was.
bool MaskEdBox::insertWhole(const QString& offered, int at, bool replaceSelection) {
    if (isReadOnly())
        return false;
    // The line break or blanks a copied value brings at its ends; any other character is judged.
    const QString text = withoutBlanksAtEnds(offered);
    if (text.isEmpty())
        return false;
    const QList<uint> codes = text.toUcs4();
    const bool several = codes.size() > 1; // one character may be two halves
    if (const QString other = otherDigitIn(text); !other.isEmpty()) {
        const QString words = otherDigitMessage(other);
        tellRefused(this, several ? forWholeText(words) : words);
        return false;
    }
    if (const QString words = foreignCharacterWords(text, several); !words.isEmpty()) {
        tellRefused(this, words);
        return false;
    }
    QString digits;
    bool literals = false;
    for (const uint code : codes) {
        const QChar ch = QChar(static_cast<char16_t>(code));
        if (isPlaceDigit(ch))
            digits += ch;
        else if (code == kPrompt.unicode())
            digits += kPrompt; // an unfilled place, copied from a box as it shows
        else
            literals = true;
    }
    const bool written = literals && !digits.isEmpty() && !digits.contains(kPrompt);
    if (written) {
        const std::optional<QString> read = readWritten(text);
        if (!read) {
            tellRefused(this, unreadValueMessage(text, shapeWords()));
            return false;
        }
        digits = *read;
    }
    QString shown = displayText();
    const bool selection = replaceSelection && hasSelectedText();
    const bool atFirstPlace = !selection && mask_.indexOf(QLatin1Char('#')) >= at;
    const bool bare = !written && !digits.contains(kPrompt);
    // A number of fewer digits than places is whole too when the box holds such numbers (a
    // telephone of 7 or 8 digits in 9 places) and it is given at the box's first place.
    const bool wholeNumber =
        fewestDigits_ > 0 && atFirstPlace && bare && digits.size() >= fewestDigits_;
    if (written || digits.size() == qsizetype(placeCount()) || wholeNumber) {
        // A whole value (a CEP, a date, a telephone) is the box's new value.
        at = 0;
        for (int i = 0; i < mask_.size() && i < shown.size(); ++i)
            if (mask_.at(i) == QLatin1Char('#'))
                shown[i] = kPrompt;
    } else if (selection) {
        at = selectionStart();
        for (int i = at; i < selectionEnd() && i < mask_.size(); ++i)
            if (mask_.at(i) == QLatin1Char('#'))
                shown[i] = kPrompt;
    } else if (isBlank()) {
        // Into a blank box a text goes from its first place, as a click there puts the caret.
        at = 0;
    } else if (atFirstPlace && bare && digitAfter(shown, placeAfter(0, digits.size()))) {
        tellRefused(this, partOfAValueMessage(text, shapeWords()));
        return false;
    }
    int place = at;
    for (const QChar digit : digits) {
        while (place < mask_.size() && mask_.at(place) != QLatin1Char('#'))
            ++place;
        if (place >= mask_.size()) {
            // More digits than the box has places, or than a full box takes at its end; else no
            // place left for them after the caret (a value that fits, given within a full box).
            const bool fits = digits.size() <= qsizetype(placeCount()) &&
                              !(isComplete() && mask_.indexOf(QLatin1Char('#'), at) < 0);
            tellRefused(this, fits ? noPlaceAfterCaretMessage(true)
                                   : tooManyDigitsMessage(placeCount(), false));
            return false;
        }
        shown[place++] = digit;
    }
    if (beginsWithRefusedZero(shown)) {
        tellRefused(this, leadingZeroWords_, GoOn::Anew);
        return false;
    }
    const State before{displayText(), cursorPosition()};
    showPlaces(shown, place);
    remember(before);
    emit textEdited(QLineEdit::text());
    return true;
}

// The words refusing a text given at once for a character no place takes, "" when it has none:
// one that shows nothing or shows apart from its letter (a format character such as U+FEFF, a
// mark, a space of another width, a control) named by its code; a visible one in a value of
// digits ("2005-08-07" in a date, "13h30" in a time) a way of writing it the box does not read,
// with the way it does; else (no digit at all) the character named.
QString MaskEdBox::foreignCharacterWords(const QString& text, bool several) const {
    const auto foreign = [this](char32_t code) {
        if (code >= 0x10000)
            return true;
        const QChar ch(static_cast<char16_t>(code));
        return !isPlaceDigit(ch) && ch != kPrompt &&
               (ch == QLatin1Char('#') || !mask_.contains(ch));
    };
    const auto shows = [](char32_t code) {
        switch (QChar::category(code)) {
        case QChar::Separator_Space:
            return code == U' ';
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return false;
        default:
            return true;
        }
    };
    std::optional<char32_t> first;
    bool digit = false;
    for (const char32_t code : text.toUcs4()) {
        digit = digit || (code >= U'0' && code <= U'9');
        if (!foreign(code))
            continue;
        if (!shows(code))
            return notADigitMessage(characterText(code), false, several);
        if (!first)
            first = code;
    }
    if (!first)
        return {};
    if (several && digit)
        return unreadValueMessage(text, shapeWords());
    return notADigitMessage(characterText(*first), false, several);
}

// The index just after the place `count` places on from `from` (its first place counted), or the
// mask's length when there are not so many.
int MaskEdBox::placeAfter(int from, qsizetype count) const {
    int place = from;
    for (qsizetype taken = 0; taken < count; ++place) {
        if (place >= mask_.size())
            return static_cast<int>(mask_.size());
        if (mask_.at(place) == QLatin1Char('#'))
            ++taken;
    }
    return place;
}

// Whether `shown` holds a digit in a place at `from` or after it.
bool MaskEdBox::digitAfter(const QString& shown, int from) const {
    for (int i = from; i < mask_.size() && i < shown.size(); ++i)
        if (mask_.at(i) == QLatin1Char('#') && isPlaceDigit(shown.at(i)))
            return true;
    return false;
}

// The digits of a value written as the field writes it, for its places from the first: a number
// the box holds with fewer digits than places (a telephone) is its digits, whatever stands
// between them (more than the places are refused as they are placed); else the text's groups of
// digits, between the mask's literals, each of the digits its group takes (a shorter one the
// number written without its leading zeros). None when the rule cannot read it.
std::optional<QString> MaskEdBox::readWritten(const QString& text) const {
    if (fewestDigits_ > 0) {
        QString digits;
        for (const QChar ch : text)
            if (isPlaceDigit(ch))
                digits += ch;
        return digits;
    }
    QString digits;
    qsizetype from = 0;
    size_t group = 0;
    for (qsizetype i = 0; i < mask_.size();) {
        qsizetype end = i;
        const bool places = mask_.at(i) == QLatin1Char('#');
        while (end < mask_.size() && (mask_.at(end) == QLatin1Char('#')) == places)
            ++end;
        const qsizetype length = end - i;
        if (places) {
            qsizetype last = from;
            while (last < text.size() && isPlaceDigit(text.at(last)))
                ++last;
            const qsizetype given = last - from;
            const qsizetype fewest = group < fewestInGroup_.size()
                                         ? std::clamp<qsizetype>(fewestInGroup_[group], 1, length)
                                         : length;
            if (given < fewest || given > length)
                return std::nullopt;
            digits += QString(length - given, QLatin1Char('0')) + text.mid(from, given);
            from = last;
            ++group;
        } else if (text.mid(from, length) == mask_.mid(i, length)) {
            from += length;
        } else if (i > 0 && end < mask_.size()) {
            return std::nullopt; // the literal between two groups is no part of the value
        }
        i = end;
    }
    if (from != text.size())
        return std::nullopt;
    return digits;
}

void MaskEdBox::readWrittenValues(std::vector<int> fewest, const QString& shape) {
    fewestInGroup_ = std::move(fewest);
    shape_ = shape;
}

// How the box's values are written, for the words of one it cannot read.
QString MaskEdBox::shapeWords() const {
    if (!shape_.isEmpty())
        return shape_;
    QString written = mask_;
    written.replace(QLatin1Char('#'), QLatin1Char('0'));
    return QStringLiteral("o valor inteiro, no formato %1").arg(written);
}

// Whether the box, showing `shown`, would hold a number beginning with a zero it refuses.
bool MaskEdBox::beginsWithRefusedZero(const QString& shown) const {
    if (leadingZeroWords_.isEmpty())
        return false;
    for (int i = 0; i < mask_.size() && i < shown.size(); ++i)
        if (mask_.at(i) == QLatin1Char('#') && isPlaceDigit(shown.at(i)))
            return shown.at(i) == QLatin1Char('0');
    return false;
}

// Puts `shown` (the mask's text, "_" in unfilled places) in the box, the caret at `caret`,
// with one change.
void MaskEdBox::showPlaces(const QString& shown, int caret) {
    const QString before = Text();
    {
        const QSignalBlocker quiet(this);
        QLineEdit::setText(QString());
        for (int i = 0; i < mask_.size() && i < shown.size(); ++i) {
            if (mask_.at(i) != QLatin1Char('#') || !isPlaceDigit(shown.at(i)))
                continue;
            setCursorPosition(i);
            QLineEdit::insert(QString(shown.at(i)));
        }
        setCursorPosition(std::min(caret, static_cast<int>(mask_.size())));
    }
    if (Text() != before)
        emit textChanged(QLineEdit::text());
}

void MaskEdBox::showRightAligned(const QString& digits) {
    if (mask_.isEmpty() || static_cast<int>(digits.size()) > placeCount()) {
        setText(digits);
        return;
    }
    QString shown(mask_.size(), kPrompt);
    int next = static_cast<int>(digits.size()) - 1;
    for (int i = static_cast<int>(mask_.size()) - 1; i >= 0; --i) {
        if (mask_.at(i) != QLatin1Char('#'))
            shown[i] = mask_.at(i);
        else
            shown[i] = next >= 0 ? digits.at(next--) : kPrompt;
    }
    showPlaces(shown, static_cast<int>(mask_.size()));
    forgetEdits();
}

namespace {

// A box of the same mask, text, selection and caret, on which a key is tried before the box
// takes it: a refused key then never touches the box, whose selection, caret and undo stay. It
// shows the very text the box shows, its blank places where they are ("_3456-7890"; QLineEdit's
// text() leaves them out, and set again it would move the digits to the first places).
class TrialBox : public QLineEdit {
public:
    explicit TrialBox(const MaskEdBox& box) {
        setInputMask(box.inputMask());
        const QString shown = box.displayText();
        const QString& mask = box.Mask();
        for (int i = 0; i < mask.size() && i < shown.size(); ++i) {
            if (mask.at(i) != QLatin1Char('#') || !isPlaceDigit(shown.at(i)))
                continue;
            setCursorPosition(i);
            insert(QString(shown.at(i)));
        }
        if (box.hasSelectedText()) {
            const int start = box.selectionStart();
            const int end = box.selectionEnd();
            // The caret stays at the end the selection was made towards.
            if (box.cursorPosition() == start)
                setSelection(end, start - end);
            else
                setSelection(start, end - start);
        } else {
            setCursorPosition(box.cursorPosition());
        }
        connect(this, &QLineEdit::inputRejected, this, [this] { rejected = true; });
    }
    void type(const QKeyEvent* event) {
        // What a cut leaves, without touching the clipboard the operator may paste from.
        if (event->matches(QKeySequence::Cut)) {
            if (hasSelectedText())
                del();
            return;
        }
        if (event->matches(QKeySequence::DeleteEndOfLine)) {
            end(true);
            if (hasSelectedText())
                del();
            return;
        }
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), ushort(event->count()));
        keyPressEvent(&copy);
    }
    bool rejected = false;
};

// A key that may change the text other than by typing a character: Backspace and Delete, with
// any modifier (Ctrl+Backspace a word, Shift+Delete a cut), Ctrl+X, Ctrl+K... Any of them may
// leave a 0 first ("3056" with its 3 deleted). Copying changes nothing, and Qt's own undo is
// never reached (Ctrl+Z and Ctrl+Y are the box's).
bool mayEdit(const QKeyEvent* event) {
    return !event->matches(QKeySequence::Copy) && !event->matches(QKeySequence::SelectAll) &&
           event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control &&
           event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta;
}

} // namespace

void MaskEdBox::remember(const State& before) {
    if (before.shown == displayText())
        return;
    undone_.push_back(before);
    redone_.clear();
}

void MaskEdBox::forgetEdits() {
    undone_.clear();
    redone_.clear();
}

void MaskEdBox::undoOrRedo(bool undo) {
    std::vector<State>& from = undo ? undone_ : redone_;
    std::vector<State>& to = undo ? redone_ : undone_;
    if (from.empty() || isReadOnly())
        return;
    // Undone or redone, a number is judged as typed: a 0 it would bring first stays out.
    if (beginsWithRefusedZero(from.back().shown) && !beginsWithRefusedZero(displayText())) {
        tellRefused(this, leadingZeroWords_, GoOn::Anew);
        return;
    }
    to.push_back({displayText(), cursorPosition()});
    const State back = from.back();
    from.pop_back();
    showPlaces(back.shown, back.caret);
    emit textEdited(QLineEdit::text());
}

void MaskEdBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = textOfKey(event);
    // A key that types no character though Qt would type its text (Alt with a digit: a button's
    // accelerator) types nothing; Ctrl's are the box's commands.
    if (const QString text = event->text(); !mask_.isEmpty() && typed.isEmpty() &&
                                            !text.isEmpty() &&
                                            text.at(0).category() != QChar::Other_Control &&
                                            !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (!mask_.isEmpty() &&
        (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        undoOrRedo(event->matches(QKeySequence::Undo));
        event->accept();
        return;
    }
    const State before{displayText(), cursorPosition()};
    if (!mask_.isEmpty() && event->matches(QKeySequence::Paste)) {
        insertWhole(QGuiApplication::clipboard()->text(QClipboard::Clipboard), cursorPosition(),
                    true);
        event->accept();
        return;
    }
    // What the key brings is judged before the box changes: one that no place takes leaves the box,
    // its value and its selection as they were.
    if (!mask_.isEmpty() && !isReadOnly() && !typed.isEmpty() && refusedTyped(typed)) {
        event->accept();
        return;
    }
    if (!mask_.isEmpty() && !isReadOnly() && (!typed.isEmpty() || mayEdit(event))) {
        TrialBox trial(*this);
        trial.type(event);
        // A digit with no place left after the caret.
        if (!typed.isEmpty() && isPlaceDigit(typed.at(0)) && trial.rejected) {
            tellRefused(this, noRoomWords());
            event->accept();
            return;
        }
        // Judged on the text the box would show, blank places included: a 0 before every digit
        // (typed into a blank first place, over the first digit or over a selection, or left
        // first by a deletion or a cut, whatever the key) would be lost. The number is asked for
        // anew, its value selected to be replaced (or deleted whole).
        if (beginsWithRefusedZero(trial.displayText()) && !beginsWithRefusedZero(displayText())) {
            tellRefused(this, leadingZeroWords_, GoOn::Anew);
            event->accept();
            return;
        }
    }
    offered(event->text());
    QLineEdit::keyPressEvent(event);
    offered_.clear();
    if (!mask_.isEmpty())
        remember(before);
}

// A typed text no place takes, refused with words: all but a digit 0 to 9, and, at a caret, a
// literal of the mask or a blank (Qt moves on past it: a "/" typed over its place is no loss).
// Over a selection only a digit and the blank (which clears it, as Delete does) go on: Qt blanks a
// selection before it tries the key typed over it, and anything else would erase the selection
// and put nothing in. A sign asks for the number anew (Refusals.h GoOn).
bool MaskEdBox::refusedTyped(const QString& typed) {
    const bool one = typed.size() == 1;
    const QChar ch = typed.at(0);
    if (one && isPlaceDigit(ch))
        return false;
    if (one && ch == QLatin1Char(' '))
        return false;
    if (one && !hasSelectedText() && ch != QLatin1Char('#') &&
        (mask_.contains(ch) || ch == kPrompt))
        return false;
    if (one && isSign(ch))
        tellRefused(this, kNoSignMessage, GoOn::Anew);
    else if (const QString other = otherDigitIn(typed); !other.isEmpty())
        tellRefused(this, otherDigitMessage(other));
    else
        tellRefused(this, notADigitMessage(typed));
    return true;
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* event) {
    if (mask_.isEmpty() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    // One character committed (a dead key and its letter) is a key typed, judged as one.
    if (commit.toUcs4().size() == 1) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, commit);
        keyPressEvent(&typed);
        return;
    }
    insertWhole(commit, cursorPosition(), true);
}

void MaskEdBox::dropEvent(QDropEvent* event) {
    if (mask_.isEmpty() || !event->mimeData() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (event->source() == this) {
        // Digits dragged within the box: Qt puts them where they are dropped.
        const State before{displayText(), cursorPosition()};
        QLineEdit::dropEvent(event);
        keepFromRefusedZero(before);
        return;
    }
    if (insertWhole(event->mimeData()->text(), cursorPositionAt(event->position().toPoint()),
                    false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MaskEdBox::contextMenuEvent(QContextMenuEvent* event) {
    // Recortar and Excluir as Ctrl+X and Delete, judged as those keys are; Desfazer and Refazer
    // offered by the box's own undo.
    std::optional<OwnUndo> ownUndo;
    if (!mask_.isEmpty())
        ownUndo = OwnUndo{!undone_.empty(), !redone_.empty()};
    showContextMenuPastingAsKeys(this, event->globalPos(), MenuEdits::AsKeys, ownUndo);
}

// A drag begins as the mouse moves or rests on a selection; the digits moved out of the box
// (dropped into another program that takes them) leave it as it shows then.
void MaskEdBox::mouseMoveEvent(QMouseEvent* event) {
    const State before{displayText(), cursorPosition()};
    QLineEdit::mouseMoveEvent(event);
    keepFromRefusedZero(before);
}

void MaskEdBox::timerEvent(QTimerEvent* event) {
    const State before{displayText(), cursorPosition()};
    QLineEdit::timerEvent(event);
    keepFromRefusedZero(before);
}

// After an edit Qt made itself (a drag): one that left a 0 first is undone and refused with the
// words; another is the operator's to undo.
void MaskEdBox::keepFromRefusedZero(const State& before) {
    if (mask_.isEmpty() || before.shown == displayText())
        return;
    if (beginsWithRefusedZero(displayText()) && !beginsWithRefusedZero(before.shown)) {
        showPlaces(before.shown, before.caret);
        tellRefused(this, leadingZeroWords_, GoOn::Anew);
        return;
    }
    remember(before);
}

QString MaskEdBox::valueRefusal() const {
    return beginsWithRefusedZero(displayText()) ? leadingZeroWordsAtSave_ : QString();
}

// A click into a blank box starts at its first place, not where the click fell.
void MaskEdBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!mask_.isEmpty() && isBlank() && event->button() == Qt::LeftButton)
        setCursorPosition(0);
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!mask_.isEmpty() && event->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection())
            insertWhole(QGuiApplication::clipboard()->text(QClipboard::Selection),
                        cursorPositionAt(event->position().toPoint()), false);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // (The right button opens the menu: it puts no caret.)
    if (!mask_.isEmpty() && isBlank() && !hasSelectedText() && event->button() == Qt::LeftButton)
        setCursorPosition(0);
}

void MaskEdBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (!mask_.isEmpty() && !isBlank() &&
        (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason))
        selectAll();
}

void MaskEdBox::setMask(const QString& mask) {
    mask_ = mask;
    setHasValueRule(this, !mask.isEmpty());
    QLineEdit::setInputMask(mask.isEmpty() ? QString() : qtInputMaskFor(mask));
    QLineEdit::setText(QString());
    setCursorPosition(0);
    forgetEdits();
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
        if (mask_.at(i) == QLatin1Char('#') && isPlaceDigit(shown.at(i)))
            digits += shown.at(i);
    return digits;
}

QString MaskEdBox::shownValue() const {
    if (mask_.isEmpty())
        return QLineEdit::text();
    QString shown = displayText();
    shown.remove(kPrompt);
    qsizetype first = 0;
    qsizetype end = shown.size();
    while (first < end && !isPlaceDigit(shown.at(first)))
        ++first;
    while (end > first && !isPlaceDigit(shown.at(end - 1)))
        --end;
    return shown.mid(first, end - first);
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
    forgetEdits();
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
        if (isPlaceDigit(ch))
            insert(QString(ch));
    forgetEdits();
}

bool MaskEdBox::isComplete() const {
    if (mask_.isEmpty())
        return true;
    return ClipText().size() == static_cast<int>(mask_.count(QLatin1Char('#')));
}

} // namespace veq::ui
