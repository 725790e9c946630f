#include "platform/ui/Refusals.h"

#include "platform/ui/FormScope.h"
#include "platform/ui/Placement.h"
#include "platform/win/NumberReader.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace veq::ui {

namespace {

const char* const kValueRule = "veqValueRule";
const char* const kNeedsCorrection = "veqNeedsCorrection";
const char* const kToolTipBefore = "veqToolTipBefore";
// The words beside a field (a label of its form), the field's own note of them, and the mark of
// words put in the line at the form's foot.
const char* const kNoteName = "veqRefusalNote";
const char* const kRefusalWords = "veqRefusalWords";
const char* const kInStatusLine = "veqInStatusLine";

// The field whose own handlers run as it is left (FieldBeingLeft).
QPointer<QWidget> beingLeft;

} // namespace

bool typesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

FieldBeingLeft::FieldBeingLeft(QWidget* field) : previous_(beingLeft) {
    beingLeft = field;
}

FieldBeingLeft::~FieldBeingLeft() {
    beingLeft = previous_;
}

QString forWholeText(const QString& refusal) {
    QString words = refusal;
    return words
        .replace(QStringLiteral("O caractere não foi aceito"),
                 QStringLiteral("Os caracteres não foram aceitos"))
        .replace(QStringLiteral("continue a digitar sem ele"),
                 QStringLiteral("digite ou cole o texto sem ele"))
        .replace(QStringLiteral("use só algarismos"),
                 QStringLiteral("digite ou cole só algarismos"));
}

QString refusedCharacterMessage(const QString& character) {
    return QStringLiteral("Este campo não aceita o caractere \"%1\". O caractere não foi aceito: "
                          "continue a digitar sem ele.")
        .arg(character);
}

QString otherDigitMessage(const QString& character) {
    return QStringLiteral("O caractere \"%1\" não é um dos algarismos de 0 a 9, os únicos que este "
                          "campo aceita. O caractere não foi aceito: use só algarismos de 0 a 9.")
        .arg(character);
}

QString unreadValueMessage(const QString& given, const QString& shape) {
    // A long text is named by its start: the words stay readable beside the field.
    constexpr qsizetype kShownAtMost = 20;
    const QString named =
        given.size() > kShownAtMost ? given.left(kShownAtMost) + QStringLiteral("…") : given;
    return QStringLiteral("O valor \"%1\" não foi aceito: este campo recebe %2. Digite ou cole o "
                          "valor nesse formato.")
        .arg(named, shape);
}

QString tooLongMessage(int characters) {
    return QStringLiteral("Este campo aceita no máximo %1 caractere%2. O texto não foi aceito.")
        .arg(characters)
        .arg(characters == 1 ? QString() : QStringLiteral("s"));
}

QString tooManyDigitsMessage(int digits, bool beforeDecimalMark) {
    return QStringLiteral("Este campo aceita no máximo %1 algarismo%2%3. O número não foi aceito.")
        .arg(digits)
        .arg(digits == 1 ? QString() : QStringLiteral("s"))
        .arg(beforeDecimalMark ? QStringLiteral(" antes da vírgula") : QString());
}

QString noPlaceAfterCaretMessage() {
    return QStringLiteral("Não há mais lugar para algarismos depois do cursor. O algarismo não foi "
                          "aceito: para mudar um algarismo, selecione-o e digite o novo.");
}

namespace {

// A number mark as the words name it: "O ponto" / "do ponto", "A vírgula" / "da vírgula".
QString markName(QChar mark, bool capital) {
    if (mark == QLatin1Char('.'))
        return capital ? QStringLiteral("O ponto") : QStringLiteral("do ponto");
    if (mark == QLatin1Char(','))
        return capital ? QStringLiteral("A vírgula") : QStringLiteral("da vírgula");
    if (mark == QLatin1Char(' '))
        return capital ? QStringLiteral("O espaço") : QStringLiteral("do espaço");
    return (capital ? QStringLiteral("O sinal \"%1\"") : QStringLiteral("do sinal \"%1\""))
        .arg(mark);
}

} // namespace

QString tooManyDecimalsMessage(int decimals) {
    // Said to the operator who typed a decimal too many, often a thousands separator taken for
    // the decimal mark: the words say which mark is which, with an example of each.
    const win::NumberMarks marks = win::NumberMarks::regional();
    const QString example =
        QStringLiteral("12") + marks.decimal + QStringLiteral("3456789").left(decimals);
    return QStringLiteral("Digite no máximo %1 casa%2 decima%3, depois %4 (exemplo: %5). ")
               .arg(decimals)
               .arg(decimals == 1 ? QString() : QStringLiteral("s"))
               .arg(decimals == 1 ? QStringLiteral("l") : QStringLiteral("is"))
               .arg(markName(marks.decimal, false), example) +
           markName(marks.thousand, true) + QStringLiteral(" separa os milhares: 12") +
           marks.thousand + QStringLiteral("345 é doze mil trezentos e quarenta e cinco.");
}

QString misplacedThousandsMessage() {
    const win::NumberMarks marks = win::NumberMarks::regional();
    return markName(marks.thousand, true) +
           QStringLiteral(" separa os milhares e só vale entre grupos de três algarismos, como "
                          "em 4") +
           marks.thousand + QStringLiteral("500. As casas decimais vêm depois ") +
           markName(marks.decimal, false) + QStringLiteral(". O número não foi aceito.");
}

void markNeedsCorrection(QWidget* field, const QString& refusal) {
    if (!field->property(kNeedsCorrection).toBool()) {
        field->setProperty(kToolTipBefore, field->toolTip());
        field->setProperty(kNeedsCorrection, true);
    }
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xd8, 0xd8));
    field->setPalette(palette);
    field->setToolTip(refusal);
}

void unmarkNeedsCorrection(QWidget* field) {
    if (!field->property(kNeedsCorrection).toBool())
        return;
    field->setProperty(kNeedsCorrection, false);
    field->setPalette(QPalette());
    field->setToolTip(field->property(kToolTipBefore).toString());
}

QLineEdit* textBoxOf(const QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(const_cast<QWidget*>(field)))
        return edit;
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

bool hasValueRule(const QWidget* field) {
    return field->property(kValueRule).toBool();
}

void setHasValueRule(QWidget* field, bool ruled) {
    field->setProperty(kValueRule, ruled);
}

namespace {

// The words of a field's refusal: a label inside the field's form, placed where it covers no
// other control (nor the words of another field), never taking a click or a key (a click on it
// reaches what lies under it). Each field has its own: a refusal in another field or another form
// leaves them. They go for good when the field is corrected (its text changes) or left, or when
// the field goes; while the field is hidden (its window minimised, the form's window minimised in
// the frame) they are hidden with it, and shown again when it is.
class RefusalNote : public QObject {
public:
    static RefusalNote* of(const QWidget* field) {
        return field ? field->findChild<RefusalNote*>(QLatin1String(kRefusalWords),
                                                      Qt::FindDirectChildrenOnly)
                     : nullptr;
    }

    static RefusalNote& on(QWidget* field) {
        RefusalNote* note = of(field);
        return note ? *note : *new RefusalNote(field);
    }

    // The words shown last that are still shown, empty when none are.
    static QString lastShown() {
        for (auto it = shownOrder().rbegin(); it != shownOrder().rend(); ++it)
            if (*it && !(*it)->shown().isEmpty())
                return (*it)->shown();
        return {};
    }

    // `untilCorrected`: the words go once the field's text changes; else (a text whose one
    // character was refused, typed on) they stay while the operator types on, until he leaves.
    void show(const QString& message, bool untilCorrected = true) {
        hide();
        words_ = message;
        showLabel();
        // In a frame made smaller than the form, the area scrolls to the words.
        if (label_)
            bringIntoView(label_);
        auto& order = shownOrder();
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [this](const QPointer<RefusalNote>& note) {
                                       return !note || note == this;
                                   }),
                    order.end());
        order.emplace_back(this);
        // A masked box reports a change for a refused character too: only a text that differs
        // from the one refused is a correction, and not what the field shows of its own as it
        // is left ("12," as "12,00").
        if (QLineEdit* edit = textBoxOf(field_); edit && untilCorrected)
            corrected_ = connect(edit, &QLineEdit::textChanged, this,
                                 [this, held = edit->text()](const QString& text) {
                                     if (text != held && beingLeft != field_)
                                         hide();
                                 });
    }

    // The words go for good, and their label with them.
    void hide() {
        disconnect(corrected_);
        words_.clear();
        hideLabel();
        delete label_.data();
    }

    QString shown() const { return label_ && !label_->isHidden() ? label_->text() : QString(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        // The words of an entry still pending stay when the field is left: the field keeps its
        // old value, and they are all that says what was not taken. The keyboard gone elsewhere
        // (another window, a box, a menu, another form) leaves no field.
        case QEvent::FocusOut:
            if (pendingRefusal(field_).isEmpty() &&
                leavesTheField(field_, static_cast<QFocusEvent*>(event)))
                hide();
            break;
        case QEvent::Hide:
            hideLabel();
            break;
        case QEvent::Show:
            if (!words_.isEmpty())
                showLabel();
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit RefusalNote(QWidget* field) : QObject(field), field_(field) {
        setObjectName(QLatin1String(kRefusalWords));
        field->installEventFilter(this);
    }

    ~RefusalNote() override { delete label_.data(); }

    static std::vector<QPointer<RefusalNote>>& shownOrder() {
        static std::vector<QPointer<RefusalNote>> order;
        return order;
    }

    // The words put where they cover nothing, in the field's form as it is now.
    void showLabel() {
        QWidget* scope = scopeOf(field_);
        if (!label_ || label_->parentWidget() != scope) {
            delete label_.data();
            label_ = new QLabel(scope);
            label_->setObjectName(QLatin1String(kNoteName));
            label_->setAttribute(Qt::WA_TransparentForMouseEvents);
            label_->setFocusPolicy(Qt::NoFocus);
            label_->setWordWrap(true);
            label_->setAutoFillBackground(true);
            label_->setFrameShape(QFrame::Box);
            label_->setMargin(2);
            QPalette palette = label_->palette();
            palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
            palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
            label_->setPalette(palette);
        }
        hideLabel();
        label_->setText(words_);
        const QRect place = placeFor(field_, scope);
        if (place.isEmpty())
            placeInStatusLine(scope);
        else
            label_->setGeometry(place);
        label_->raise();
        label_->show();
    }

    void hideLabel() {
        if (!label_)
            return;
        label_->hide();
        if (label_->property(kInStatusLine).toBool()) {
            label_->setProperty(kInStatusLine, false);
            layOutStatusLine(lineForm_);
        }
    }

    // Where the words cover no other control: under the field, beside it, above it, or to its
    // left, in the first such place with room in the form; else the free place of the form
    // nearest the field; the captions are kept clear while a place allows it. An empty place
    // when the form has no free place at all.
    QRect placeFor(QWidget* field, QWidget* scope) const {
        const QRect area = scope->rect();
        const QRect at(field->mapTo(scope, QPoint(0, 0)), field->size());
        const QSize size = sizeFor(std::max(at.width(), 240), area);
        const QList<QRect> beside = {
            QRect(QPoint(at.left(), at.bottom() + 2), size),
            QRect(QPoint(at.right() + 4, at.top()), size),
            QRect(QPoint(at.left(), at.top() - 2 - size.height()), size),
            QRect(QPoint(at.left() - 4 - size.width(), at.top()), size),
            QRect(QPoint(at.right() - size.width() + 1, at.bottom() + 2), size),
            QRect(QPoint(at.right() - size.width() + 1, at.top() - 2 - size.height()), size),
        };
        const QList<QRect> controls = controlsBeside(field, scope, false);
        const QList<QRect> controlsAndCaptions = controlsBeside(field, scope, true);
        for (const QList<QRect>* obstacles : {&controlsAndCaptions, &controls}) {
            for (const QRect& candidate : beside)
                if (area.contains(candidate) && isFree(candidate, *obstacles))
                    return candidate;
            if (const QRect nearest = nearestFree(at, area, *obstacles); !nearest.isEmpty())
                return nearest;
        }
        return {};
    }

    // The words' size at a width, within the form.
    QSize sizeFor(int width, const QRect& area) const {
        width = std::min(width, std::max(area.width() - 8, 60));
        const int height = label_->heightForWidth(width);
        return {width, height > 0 ? height : label_->sizeHint().height()};
    }

    static bool isFree(const QRect& place, const QList<QRect>& obstacles) {
        return std::none_of(obstacles.begin(), obstacles.end(),
                            [&](const QRect& r) { return r.intersects(place); });
    }

    // The free place of the form nearest the field, the words as narrow as the usual place or
    // wider (and so lower) where only a wide strip is free; empty when none is.
    QRect nearestFree(const QRect& at, const QRect& area, const QList<QRect>& obstacles) const {
        const int step = 6;
        QRect best;
        qint64 bestDistance = 0;
        for (const int width : {240, 400, area.width() - 8}) {
            const QSize size = sizeFor(width, area);
            for (int y = area.top() + 2; y + size.height() <= area.bottom() - 1; y += step)
                for (int x = area.left() + 4; x + size.width() <= area.right() - 3; x += step) {
                    const QRect candidate(QPoint(x, y), size);
                    const QPoint gap = candidate.center() - at.center();
                    const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
                    if ((best.isEmpty() || distance < bestDistance) &&
                        isFree(candidate, obstacles)) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
        }
        return best;
    }

    // The other controls of the form and the words of its other fields, in its coordinates; with
    // `labels`, the captions too.
    QList<QRect> controlsBeside(QWidget* field, QWidget* scope, bool labels) const {
        QList<QRect> rects;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if (w == label_ || w->isWindow() || !w->isVisibleTo(scope) || w == field ||
                w->isAncestorOf(field) || field->isAncestorOf(w))
                continue;
            const bool control = w->focusPolicy() != Qt::NoFocus;
            const bool words = w->objectName() == QLatin1String(kNoteName);
            const bool caption = labels && qobject_cast<QLabel*>(w);
            if (control || words || caption)
                rects.append(QRect(w->mapTo(scope, QPoint(0, 0)), w->size()));
        }
        return rects;
    }

    // A form with no free place for the words: they go to a line at its foot, which the form
    // makes room for, under the words of its other fields there. Outside forms, under the field.
    void placeInStatusLine(QWidget* scope) {
        const QSize size = sizeFor(scope->width() - 8, scope->rect());
        if (asFormScope(scope)) {
            label_->resize(size);
            label_->setProperty(kInStatusLine, true);
            lineForm_ = scope;
            layOutStatusLine(scope);
            return;
        }
        const QRect at(field_->mapTo(scope, QPoint(0, 0)), field_->size());
        const QSize beside = sizeFor(std::max(at.width(), 240), scope->rect());
        QRect under(QPoint(at.left(), at.bottom() + 2), beside);
        under.moveLeft(std::clamp(under.left(), 0, std::max(scope->width() - beside.width(), 0)));
        label_->setGeometry(under);
    }

    // The line at the form's foot, as high as the words it holds, one under the other (none: the
    // form gives the room back).
    static void layOutStatusLine(QWidget* scope) {
        FormScope* form = scope ? asFormScope(scope) : nullptr;
        if (!form)
            return;
        QList<QLabel*> inLine;
        int height = 0;
        for (QLabel* label :
             scope->findChildren<QLabel*>(QLatin1String(kNoteName), Qt::FindDirectChildrenOnly))
            if (label->property(kInStatusLine).toBool()) {
                inLine.append(label);
                height += label->height() + 4;
            }
        const QRect line = form->reserveStatusLine(height);
        int top = line.top();
        for (QLabel* label : inLine) {
            label->move(line.left() + 4, top + 2);
            top += label->height() + 4;
        }
    }

    QWidget* field_;
    QPointer<QLabel> label_;
    // The form whose foot line holds the words (the label may have left it as the form unloads).
    QPointer<QWidget> lineForm_;
    QString words_;
    QMetaObject::Connection corrected_;
};

const char* const kPendingRefusal = "veqPendingRefusal";

// Keys that change nothing by themselves: Shift, Control, Alt and the like, a dead key (its
// letter comes next), and Alt with a letter (a button's accelerator, which no field takes).
bool goesOnWithTheEntry(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return true;
    default:
        break;
    }
    if (key->key() >= Qt::Key_Dead_Grave && key->key() <= Qt::Key_Dead_Longsolidusoverlay)
        return true;
    return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier);
}

// A key that acts on the field's text where the words ask for it: a deletion, a caret moved, a
// selection, a paste, an undo. Keys that leave the field or press a button (Tab, Enter, Esc)
// are no act on the words.
bool actsInTheField(const QKeyEvent* key) {
    if (goesOnWithTheEntry(key) || typesCharacter(key))
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        return true;
    }
}

// The refused entry a field keeps pending (Refusals.h): its words, until the operator acts in
// the field, the text changes, or the save has told it.
class PendingEntry : public QObject {
public:
    static void set(QWidget* field, const QString& words) {
        auto* pending = field->findChild<PendingEntry*>(QLatin1String(kPendingRefusal),
                                                        Qt::FindDirectChildrenOnly);
        if (!pending)
            pending = new PendingEntry(field);
        pending->words_ = words;
        // The text as the refusal left it: another one is an edit taken, or the program's.
        if (QLineEdit* edit = textBoxOf(field))
            pending->held_ = edit->text();
    }

    static PendingEntry* of(const QWidget* field) {
        return field ? field->findChild<PendingEntry*>(QLatin1String(kPendingRefusal),
                                                       Qt::FindDirectChildrenOnly)
                     : nullptr;
    }

    const QString& words() const { return words_; }
    void forget() { words_.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (actsInTheField(static_cast<QKeyEvent*>(event)))
                words_.clear();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            words_.clear();
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit PendingEntry(QWidget* field) : QObject(field) {
        setObjectName(QLatin1String(kPendingRefusal));
        field->installEventFilter(this);
        // A refused edit leaves the text as it was (a masked box reports a change then too); the
        // field showing what it holds as it is left ("12," as "12,00") is no other entry.
        if (QLineEdit* edit = textBoxOf(field))
            connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
                if (text == held_)
                    return;
                if (beingLeft == field)
                    held_ = text;
                else
                    words_.clear();
            });
    }

    QString words_;
    QString held_;
};

// A refused key refuses its own entry (GoOn): in a number, every key typed into the field after
// it is the rest of the number refused (the digits after a refused sign or decimal mark, the rest
// of a telephone whose first 0 is refused) and is refused with it, however slowly it comes:
// taking it would store a number the operator never typed ("-5" over "350" stored as 5, "12,50"
// in a whole number stored as 1250, "05" over a telephone stored as 5 and its old digits). Only an
// act of the operator's starts a new entry: a deletion, a caret moved, a selection, a paste or an
// undo (any key that types no character), a click or a drop in the field, leaving it for another
// control of the form; or the program putting another text in. Shift, a dead key (its letter comes
// next) and the like go on with the entry; so does what is no act in the field (Refusals.h). The
// repeats of a refused key held down are that key, refused with it.
class RefusalHold : public QObject {
public:
    static RefusalHold& get() {
        static auto* hold = [] {
            auto* created = new RefusalHold; // lives for the run
            qApp->installEventFilter(created);
            return created;
        }();
        return *hold;
    }

    // After a refusal in the field: only a key typed into it holds the keys of its entry (its
    // words, then said with how to type again, are returned); a text given whole (a paste, a drop)
    // is an entry of its own, and the keys after it are judged by themselves (nothing returned).
    // Each field holds its own entry: a refusal in another field or form ends none.
    QString start(QWidget* field, const QString& message, GoOn how) {
        release(field);
        if (how == GoOn::Anew)
            selectTheValue(field);
        if (how == GoOn::Typing || !lastTyped_ ||
            (lastTyped_ != field && !field->isAncestorOf(lastTyped_) &&
             !lastTyped_->isAncestorOf(field)))
            return {};
        Held& held = held_[field];
        held.field = field;
        held.words =
            how == GoOn::AfterActing ? message + QLatin1Char(' ') + kTypeAnewWords : message;
        PendingEntry::set(field, held.words);
        // A text the program puts in (a record loaded again) is no longer the entry refused; a
        // refused edit leaves the text as it was.
        if (QLineEdit* edit = textBoxOf(field))
            held.changed =
                connect(edit, &QLineEdit::textChanged, this, [this, field] { release(field); });
        held.gone =
            connect(field, &QObject::destroyed, this, [this, field] { held_.erase(field); });
        return held.words;
    }

    // The field's entry ends (an act of the operator's in it, or the save told it): the keys
    // typed into it next are judged by themselves.
    void release(const QObject* field) {
        const auto it = held_.find(field);
        if (it == held_.end())
            return;
        disconnect(it->second.changed);
        disconnect(it->second.gone);
        if (selectPending_ && selectPending_ == textBoxOf(it->second.field))
            selectPending_ = nullptr;
        held_.erase(it);
    }

    // The key being pressed was refused: while it is held down, its repeats are refused with it.
    void refusedTheKeyPressed() { refusedKey_ = pressed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        noteEdit(watched, event);
        if (selectPending_ && watched == selectPending_ &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
            applySelection();
        if (heldDown(watched, event))
            return true;
        const auto held = held_.find(watched);
        if (held == held_.end())
            return false;
        QWidget* field = held->second.field;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (goesOnWithTheEntry(key))
                return false;
            if (typesCharacter(key)) {
                refuseAgain(field, held->second.words);
                return true;
            }
            release(field);
            return false;
        }
        case QEvent::InputMethod: {
            auto* commit = static_cast<QInputMethodEvent*>(event);
            if (commit->commitString().isEmpty())
                return false;
            commit->setCommitString(QString());
            refuseAgain(field, held->second.words);
            return false;
        }
        case QEvent::FocusOut:
            if (leavesTheField(field, static_cast<QFocusEvent*>(event)))
                release(field);
            return false;
        // A click in the field or a text dropped into it; a drag that only passes over it, the
        // field hidden with its window and shown again, are no acts in it.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            release(field);
            return false;
        default:
            return false;
        }
    }

private:
    // The value selected, so that a deletion takes it whole: at once when no edit of Qt's is
    // running, else (a validator refusing inside Qt's edit, which puts its own selection back)
    // once it ends, or before the next key at the latest.
    void selectTheValue(QWidget* field) {
        selectPending_ = textBoxOf(field);
        if (!selectPending_)
            return;
        QTimer::singleShot(0, this, [this] { applySelection(); });
    }

    void applySelection() {
        const QPointer<QLineEdit> edit = std::exchange(selectPending_, nullptr);
        if (edit && !edit->isReadOnly())
            edit->selectAll();
    }

    // Which control the edit being handled was typed into: a key typing one character or an
    // input method committing one (a dead key and its letter). A paste, a drop or a longer
    // commit is none.
    void noteEdit(QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return;
        }
        // An event goes first to the focused control, then to those it passes on to.
        if (event->type() != QEvent::Drop && event->type() != QEvent::MouseButtonRelease &&
            watched != QApplication::focusWidget())
            return;
        lastTyped_ = nullptr;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().size() == 1 && typesCharacter(key))
                lastTyped_ = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::InputMethod) {
            if (static_cast<QInputMethodEvent*>(event)->commitString().size() == 1)
                lastTyped_ = static_cast<QWidget*>(watched);
        }
    }

    // A key held down is one key: the repeats of a refused one are refused with it, silently (the
    // bell rang, the words are shown), and leave the field as it was. Its release, or another key
    // pressed, ends it.
    bool heldDown(QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
            pressed_ = {};
            return false;
        default:
            return false;
        }
        if (watched != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool refused = refusedKey_.widget == watched && refusedKey_.key == key->key();
        if (key->isAutoRepeat() && refused)
            return true;
        if (event->type() == QEvent::KeyRelease) {
            if (key->key() == pressed_.key)
                pressed_ = {};
            if (refused)
                refusedKey_ = {};
            return false;
        }
        if (!key->isAutoRepeat())
            refusedKey_ = {};
        pressed_ = {watched, key->key()};
        return false;
    }

    // The words say the held keys were not taken either; the entry stays pending with them.
    void refuseAgain(QWidget* field, const QString& heldWords) {
        refusedTheKeyPressed();
        QApplication::beep();
        const QString words = heldWords + QLatin1Char(' ') + kHeldKeysWords;
        RefusalNote::on(field).show(words);
        PendingEntry::set(field, words);
    }

    // A key by the control it was pressed in.
    struct Key {
        QPointer<QObject> widget;
        int key = 0;
    };

    // A field's entry held: the words its keys are refused with.
    struct Held {
        QWidget* field = nullptr;
        QString words;
        QMetaObject::Connection changed;
        QMetaObject::Connection gone;
    };

    std::map<const QObject*, Held> held_;
    QPointer<QLineEdit> selectPending_;
    QPointer<QWidget> lastTyped_;
    // The key down now, and the one of them refused.
    Key pressed_;
    Key refusedKey_;
};

// The bell and the words; the keys typed next are held by a refusal of a key, not by one of a
// field's leave. A key refused in a number (its entry held) is told how to type again.
void tell(QWidget* field, const QString& message, std::optional<GoOn> keys) {
    QApplication::beep();
    RefusalHold& hold = RefusalHold::get();
    if (!keys) {
        RefusalNote::on(field).show(message);
        hold.release(field);
        return;
    }
    GoOn how = *keys;
    if (how == GoOn::AsTheField)
        how = hasValueRule(field) ? GoOn::AfterActing : GoOn::Typing;
    hold.refusedTheKeyPressed();
    const QString held = hold.start(field, message, how);
    RefusalNote::on(field).show(held.isEmpty() ? message : held, how != GoOn::Typing);
}

} // namespace

void watchTyping() {
    if (qApp)
        RefusalHold::get();
}

void tellRefused(QWidget* field, const QString& message, GoOn how) {
    tell(field, message, how);
}

void tellLeaveRefused(QWidget* field, const QString& message) {
    tell(field, message, std::nullopt);
}

QString shownRefusal(const QWidget* field) {
    if (!field)
        return RefusalNote::lastShown();
    const RefusalNote* note = RefusalNote::of(field);
    return note ? note->shown() : QString();
}

QString pendingRefusal(const QWidget* field) {
    const PendingEntry* pending = PendingEntry::of(field);
    return pending ? pending->words() : QString();
}

void forgetPendingRefusal(QWidget* field) {
    if (PendingEntry* pending = PendingEntry::of(field))
        pending->forget();
    RefusalHold::get().release(field);
}

namespace {

QString captionOf(const QLabel* label) {
    QString caption = label->text().remove(QLatin1Char('&')).trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption = caption.chopped(1).trimmed();
    return caption;
}

// The label of a box at `place` (in the container's coordinates) among the container's own
// labels: the one whose right edge is nearest before the box on its row, else the one just above
// it over its width (the caption over a column of boxes), else the one just after it on its row
// (a unit after a number: "HORAS/DIA").
const QLabel* labelAt(const QWidget* container, const QRect& place) {
    const auto labels = container->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const QLabel* before = nullptr;
    for (const QLabel* label : labels) {
        const QRect at = label->geometry();
        if (at.right() > place.left() || at.bottom() < place.top() || at.top() > place.bottom())
            continue;
        if (!before || at.right() > before->geometry().right())
            before = label;
    }
    if (before)
        return before;
    // Above: ending at most a little below the box's top and no farther above it than a
    // line, overlapping the box's width.
    constexpr int kSlack = 3;
    constexpr int kGap = 20;
    const QLabel* above = nullptr;
    for (const QLabel* label : labels) {
        const QRect at = label->geometry();
        if (at.top() >= place.top() || at.bottom() > place.top() + kSlack ||
            at.bottom() < place.top() - kGap || at.right() < place.left() ||
            at.left() > place.right())
            continue;
        const auto distance = [&](const QRect& r) { return std::abs(r.left() - place.left()); };
        if (!above || at.bottom() > above->geometry().bottom() ||
            (at.bottom() == above->geometry().bottom() &&
             distance(at) < distance(above->geometry())))
            above = label;
    }
    if (above)
        return above;
    const QLabel* after = nullptr;
    for (const QLabel* label : labels) {
        const QRect at = label->geometry();
        if (at.left() < place.right() || at.bottom() < place.top() || at.top() > place.bottom())
            continue;
        if (!after || at.left() < after->geometry().left())
            after = label;
    }
    return after;
}

} // namespace

QString captionOnScreen(const QWidget* field) {
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    // A box or an option is named by its own caption.
    if (const auto* button = qobject_cast<const QAbstractButton*>(field))
        return button->text().remove(QLatin1Char('&')).trimmed();
    // The box's own container first; a plain container that only holds the box (a picture box)
    // has its caption beside it, in the frame around it.
    for (const QWidget* container = field->parentWidget(); container;
         container = container->parentWidget()) {
        const QRect place(field->mapTo(container, QPoint(0, 0)), field->size());
        if (const QLabel* label = labelAt(container, place))
            return captionOf(label);
        if (container->isWindow() || qobject_cast<const QGroupBox*>(container))
            break;
    }
    return {};
}

} // namespace veq::ui
