#pragma once

// MaskEdBox: the masked edit box (dates "##/##/####", postal code "#####-###", telephone
// "####-####", time "##:##", and any mask made of "#" and literal characters).
//
//   Text()        the masked text: the mask's literals, the typed digits and "_" in every
//                 unfilled place ("12/05/____"; "__/__/____" when empty). This is what the
//                 change tracking joins.
//   ClipText()    the digits alone, without literals and unfilled places ("1205"; "" when
//                 nothing is entered). This is what the saves read.
//   setText(t)    puts a value back as typed input: its digits fill the places from the first
//                 one, skipping the literals, so "12/05/2020", "12052020" and "12/05" all work;
//                 "" empties the box. Use it to load stored values. It raises textChanged
//                 once (when the text changed), not once per character.
//   typeIn(t)     types the characters at the first unfilled place, as keystrokes would.
//   setMask(m)    changes the mask at run time (the box empties); "" makes it a plain text box.
//
// Typing is the QLineEdit's masked editing: only the digits 0 to 9 go into "#" places, the cursor
// skips the literals. The mask is the box's rule (ValueRules.h): what a key brings (Refusals.h
// textOfKey, whatever kind of character: a letter, a sign, a character Qt counts as a digit that
// is none of 0 to 9 such as "²", a fullwidth "３" or other scripts' digits, a format character such
// as a zero-width space, a mark, a space of another width, one beyond the first 65,536) is judged
// before the box changes, at a caret as over a selection: what no place takes is refused aloud,
// naming it, the box, its value and its selection as they were, and so is a digit with no place
// left (the box full, or no blank place after the caret, each said as it is); a literal typed over
// its place passes quietly. An input method's commit of one character is a key typed. The box
// holds only what it shows, and ClipText is the digits it shows. A key is judged on the text the
// box shows, its blank places included; a sign asks for the number anew (Refusals.h GoOn). Ctrl+Z
// and Ctrl+Y (and Desfazer, Refazer of the context menu) undo and redo the operator's edits, never
// the program's filling of the box, and never bring back what a refusal kept out. Every other key,
// Recortar and Excluir of the context menu included, is tried first on a copy of the box and
// judged on the text it would leave (refuseLeadingZero); the digits dragged within the box or out
// of it are judged once Qt has moved them, and put back when refused. A text given at once
// (Ctrl+V, Shift+Insert, Colar of the context menu, the middle button, a drop, an input method's
// commit of several characters) is one value: it goes in whole or is refused whole with words,
// never filtered nor cut. Written with the mask's literals between its digits ("1:30",
// "7/8/2005", "29000-123"), it is a whole value read by the box's rule (readWrittenValues)
// wherever it is given, and the box's new value; bare digits of a whole value (every place, or a
// number the box takes whole at its first place) are the new value too; fewer bare digits fill
// the places from the caret (a selection's places, a blank box from its first place), but never
// from the first place of a box showing a value whose last digits they would leave behind: that
// is refused with words. It is refused when it holds a character the mask cannot take (one that
// shows nothing named by its code; a visible one among digits, "2005-08-07" in a date, said as a
// way of writing the value the box does not read, with the one it does), is a written value the
// rule cannot read, or has more digits than places left (said as no place after the caret when
// they would fit the box, else as too many digits for the box). A click into a blank box puts the
// caret at its first place. A box entered by Tab (or by an accelerator) has its value selected, as
// a plain box has, so that a number typed then replaces it; Home or a click puts the caret before a
// place, to type over single digits. Note: setText/Text hide QLineEdit's members of the same name;
// call them on a MaskEdBox*.

#include <QLineEdit>
#include <optional>
#include <vector>

namespace veq::ui {

class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);
    explicit MaskEdBox(const QString& mask, QWidget* parent = nullptr);

    void setMask(const QString& mask);
    const QString& Mask() const { return mask_; }

    QString Text() const;
    QString ClipText() const;
    // The value as the box shows it, for words that quote it: its digits and the literals between
    // them, without the blank places and the literals beside them ("06:00", "3456-7890" of a
    // right-aligned "_3456-7890", "12/05" of "12/05/____"); "" when blank.
    QString shownValue() const;
    void setText(const QString& text);
    void typeIn(const QString& text);
    // Shows the digits in the last places, the places before them left blank ("_3333-4444" in
    // "#####-####"); digits more than the places are shown as setText does.
    void showRightAligned(const QString& digits);

    // A number kept as a number (a telephone) loses a leading zero: the box refuses a first
    // digit 0, however it would come (typed into a blank first place, over the first digit or
    // over a selection, pasted, dropped, or left first by a deletion or a cut with any key or
    // the context menu, by a drag out or by undo and redo), with `words`, and asks for the number
    // anew (its value selected, so that a deletion takes it whole before it is typed again). One the
    // box shows all the same (put in by the program) is refused at every save with `atSave`
    // (valueRefusal): the number is never stored without it.
    void refuseLeadingZero(const QString& words, const QString& atSave) {
        leadingZeroWords_ = words;
        leadingZeroWordsAtSave_ = atSave;
    }
    // The box holds a number of `fewest` digits up to its places (a telephone: 7 to 9). Such a
    // number given whole (pasted, dropped, middle-clicked) at the box's first place, nothing
    // selected, is the box's new number: it fills the box from its first place, never leaving the
    // old number's last digits after it. (A value of every place, or one written with the mask's
    // literals, "3456-7890", is the box's new one wherever it is given.)
    void takeWholeNumbersFrom(int fewest) { fewestDigits_ = fewest; }
    // How the box reads a value given whole in its written form, the mask's literals between its
    // groups of places: each group takes from `fewest` digits (one number a group, in order) up
    // to its places, a shorter group being its number written without its leading zeros ("1:30"
    // is 01:30 when the hours take 1). `shape` says how such a value is written, for the words of
    // one the box cannot read ("uma hora no formato hh:mm, por exemplo 08:45"). Unset, each group
    // takes all its places, and the words show the mask. A box that takes whole numbers
    // (takeWholeNumbersFrom) reads a written value as the number of its digits ("456-7890"),
    // whatever stands between them.
    void readWrittenValues(std::vector<int> fewest, const QString& shape);
    // The words why the box's number cannot be stored as it shows (a 0 first it refuses); empty
    // when it can.
    QString valueRefusal() const;

    // True when every "#" place holds a digit.
    bool isComplete() const;
    // True when no "#" place holds a digit.
    bool isBlank() const { return ClipText().isEmpty(); }

    static constexpr QChar kPrompt = QLatin1Char('_');

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The box's own undo: Qt's would also undo, place by place, how the program filled the box.
    struct State {
        QString shown;
        int caret = 0;
    };
    void remember(const State& before);
    void forgetEdits();
    void undoOrRedo(bool undo);
    void keepFromRefusedZero(const State& before);

    void offered(const QString& text);
    void rejected();
    bool refusedTyped(const QString& typed);
    int placeCount() const;
    bool insertWhole(const QString& offered, int at, bool replaceSelection);
    int placeAfter(int from, qsizetype count) const;
    bool digitAfter(const QString& shown, int from) const;
    std::optional<QString> readWritten(const QString& text) const;
    QString foreignCharacterWords(const QString& text, bool several) const;
    QString shapeWords() const;
    void showPlaces(const QString& shown, int caret);
    bool beginsWithRefusedZero(const QString& shown) const;
    QString noRoomWords() const;
    bool isSign(QChar ch) const;

    QString mask_;
    QString offered_; // what the running edit tried to put in
    QString leadingZeroWords_;
    QString leadingZeroWordsAtSave_;
    int fewestDigits_ = 0;
    std::vector<int> fewestInGroup_;
    QString shape_;
    std::vector<State> undone_;
    std::vector<State> redone_;
};

// The Qt input mask for a mask of "#" and literals (literals escaped where Qt gives them a
// meaning), with "_" as the blank.
QString qtInputMaskFor(const QString& mask);

} // namespace veq::ui
