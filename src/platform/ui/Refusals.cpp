#include "platform/ui/Refusals.h"

#include "platform/ui/FormScope.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Watched.h"
#include "platform/win/NumberReader.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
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

// The field whose own handlers re-write it (FieldShowingItsOwn).
QPointer<QWidget> showingItsOwn;

// The operator's acts seen so far (a key, a commit, a click, a drop: TypingWatch counts them), so
// that a text the act bringing some words put in is told apart from the next edit taken.
quint64 actsSeen = 0;

} // namespace

namespace {

bool isControlCharacter(QChar c) {
    return c.category() == QChar::Other_Control;
}

} // namespace

QString textOfKey(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), isControlCharacter))
        return {};
    const QChar first = text.at(0);
    // Half of a character beyond the first 65,536 alone types nothing, as in Qt.
    if (first.isLowSurrogate() ||
        (first.isHighSurrogate() && (text.size() < 2 || !text.at(1).isLowSurrogate())))
        return {};
    // Qt types a format character (a joiner, a direction mark) whatever the modifiers: some
    // layouts give it with Ctrl and Shift.
    if (first.category() == QChar::Other_Format)
        return text;
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if ((modifiers & Qt::MetaModifier) || modifiers == Qt::ControlModifier ||
        modifiers == Qt::AltModifier)
        return {};
    // As the box will hold it: composed.
    return composedText(text);
}

QString characterText(char32_t code) {
    if (QChar::requiresSurrogates(code))
        return QString(QChar(QChar::highSurrogate(code))) + QChar(QChar::lowSurrogate(code));
    return QString(QChar(static_cast<char16_t>(code)));
}

QString composedText(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool typesCharacter(const QKeyEvent* key) {
    return !textOfKey(key).isEmpty();
}

namespace {
void settleOperatorsAct(QWidget* field);
bool holdsRefusedEntry(const QWidget* field);
} // namespace

FieldShowingItsOwn::FieldShowingItsOwn(QWidget* field) : field_(field), previous_(showingItsOwn) {
    // What the operator's key did is done: what the field's handlers do from here on (a text
    // re-written, the selection taken off) is the program's, no act of his.
    settleOperatorsAct(field);
    showingItsOwn = field;
}

FieldShowingItsOwn::~FieldShowingItsOwn() {
    showingItsOwn = previous_;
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

QString characterNamed(const QString& character) {
    const QList<uint> codes = character.toUcs4();
    if (codes.isEmpty())
        return QStringLiteral("\"\"");
    const char32_t code = codes.first();
    const QString number =
        QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    // A line break and a tab show nothing of their own, but the operator knows them by name.
    if (code == U'\n' || code == U'\r')
        return number + QStringLiteral(" (uma quebra de linha)");
    if (code == U'\t')
        return number + QStringLiteral(" (uma tabulação)");
    switch (QChar::category(code)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        if (code == U' ')
            return QStringLiteral("\" \"");
        return number + QStringLiteral(" (um espaço diferente do comum)");
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return number + QStringLiteral(" (um acento ou sinal sem a sua letra)");
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return number + QStringLiteral(" (que não aparece na tela)");
    default:
        return QStringLiteral("\"%1\"").arg(character);
    }
}

QString refusedCharacterMessage(const QString& character) {
    return QStringLiteral("Este campo não aceita o caractere %1. O caractere não foi aceito: "
                          "continue a digitar sem ele.")
        .arg(characterNamed(character));
}

QString otherDigitMessage(const QString& character) {
    return QStringLiteral("O caractere %1 não é um dos algarismos de 0 a 9, os únicos que este "
                          "campo aceita. O caractere não foi aceito: use só algarismos de 0 a 9.")
        .arg(characterNamed(character));
}

QString notADigitMessage(const QString& character, bool decimalMark, bool whole) {
    const QString plain = decimalMark ? kNumberOnlyMessage : kDigitsOnlyMessage;
    const QList<uint> codes = character.toUcs4();
    // A character of the plain keyboard is seen as typed: the plain words do.
    if (codes.isEmpty() || (codes.first() >= 0x20 && codes.first() < 0x7f))
        return whole ? forWholeText(plain) : plain;
    const QString field =
        decimalMark ? QStringLiteral("Este campo aceita apenas números e a vírgula decimal.")
                    : QStringLiteral("Este campo aceita apenas números.");
    if (whole)
        return field + QStringLiteral(" O texto tem o caractere %1 e não foi aceito: digite ou "
                                      "cole só algarismos.")
                           .arg(characterNamed(character));
    return field + QStringLiteral(" O caractere %1 não foi aceito: use só algarismos.")
                       .arg(characterNamed(character));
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

QString noPlaceAfterCaretMessage(bool whole) {
    if (whole)
        return QStringLiteral("Não há lugar depois do cursor para todos os algarismos dados. Os "
                              "algarismos não foram aceitos: para mudar algarismos, selecione-os "
                              "e cole os novos, ou cole o valor inteiro no início do campo.");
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

QString aboutField(const QWidget* field) {
    const QString caption = captionOnScreen(field);
    return caption.isEmpty() ? QString() : QStringLiteral("Campo \"%1\": ").arg(caption);
}

QLineEdit* textBoxOf(const QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(const_cast<QWidget*>(field)))
        return edit;
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

void placeCaret(QLineEdit* box, int caret, int selectionStart, int selectionLength) {
    if (selectionLength == 0)
        box->setCursorPosition(caret);
    else if (caret == selectionStart)
        box->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        box->setSelection(selectionStart, selectionLength);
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
    // character was refused, or whose given text the box changed as it took it) they go with the
    // operator's next edit the field takes, the value they speak of gone: what the act that
    // brought them put in stays said.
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
        // is left ("12," as "12,00"). The words of a refused entry go when it ends (its owner,
        // RefusedEntry, says so), never with a text the program puts in meanwhile.
        const quint64 act = actsSeen;
        if (QLineEdit* edit = textBoxOf(field_.get()))
            corrected_ = connect(
                edit, &QLineEdit::textChanged, this,
                [this, held = edit->text(), act, untilCorrected](const QString& text) mutable {
                    if (!untilCorrected && actsSeen == act)
                        held = text;
                    else
                        goOnChange(text != held);
                });
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(field_.get()))
            corrected_ = connect(lines, &QPlainTextEdit::textChanged, this,
                                 [this, lines, held = lines->toPlainText(), act]() mutable {
                                     const QString text = lines->toPlainText();
                                     if (actsSeen == act)
                                         held = text;
                                     else
                                         goOnChange(text != held);
                                 });
    }

    // The field's text changed (`differs` from the one the words spoke of): a correction, unless
    // the field shows its own value anew or a refused entry still holds its keys.
    void goOnChange(bool differs) {
        if (differs && showingItsOwn != field_.get() && !holdsRefusedEntry(field_.get()))
            hide();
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
        if (!field_)
            return false;
        switch (event->type()) {
        // The words of an entry still pending stay when the field is left: the field keeps its
        // old value, and they are all that says what was not taken. The keyboard gone elsewhere
        // (another window, a box, a menu, another form) leaves no field.
        case QEvent::FocusOut:
            if (pendingRefusal(field_.get()).isEmpty() &&
                leavesTheField(field_.get(), static_cast<QFocusEvent*>(event)))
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
        QWidget* scope = scopeOf(field_.get());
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
        const QRect place = placeFor(field_.get(), scope);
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

    // Asked whole: its destruction still sends events (its focus going, its hiding) through here.
    Watched<QWidget> field_;
    QPointer<QLabel> label_;
    // The form whose foot line holds the words (the label may have left it as the form unloads).
    QPointer<QWidget> lineForm_;
    QString words_;
    QMetaObject::Connection corrected_;
};

// The field's place as the operator sees it: its text (a masked box's blank places included), its
// caret and its selection.
struct Place {
    QString text;
    int caret = 0;
    int selectionStart = -1;
    int selectionLength = 0;
    bool operator==(const Place&) const = default;
};

// A field's place before an event of the operator's that may act on it, and whether one that put
// no text in gives the caret and selection back (a paste, a drop).
struct Judging {
    Place before;
    bool givesPlaceBack = false;
};

Place placeOf(const QWidget* field) {
    const QLineEdit* box = textBoxOf(field);
    if (!box)
        return {};
    return {box->displayText(), box->cursorPosition(), box->selectionStart(),
            box->selectionLength()};
}

void givePlaceBack(QWidget* field, const Place& place) {
    QLineEdit* box = textBoxOf(field);
    if (!box)
        return;
    placeCaret(box, place.caret, place.selectionStart,
               place.selectionStart < 0 ? 0 : place.selectionLength);
}

// What an event that reaches a field holding a refused entry is to it.
enum class EntryAct {
    Keeps,   // no act in the field: the entry, its words and its caret stay
    Ends,    // an act in the field: what is typed next is a new entry
    Judged,  // a key or the field's menu, which may act on it: judged by what it did, once done
    Gives,   // a paste, a drop or a middle-click: an act only when it put a text in; one that put
             // nothing in (nothing to paste, a text refused) leaves the field as it was, its caret
             // and selection given back where the paste or the drag moved them
    Dragged, // a drag entering the field: where its caret was, for a drop that puts nothing in
    Brings,  // a text typed into the field: the rest of the entry
};

// The one list of what an event is to a refused entry (Refusals.h GoOn). A focus coming or going
// is none: the field left for another control, or given the focus back by a check, holds its
// entry as it did.
EntryAct entryActOf(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (typesCharacter(key))
            return EntryAct::Brings;
        // The act the words name, a selection of the number, whatever it changes; a paste by what
        // it put in; any other key by what it did to the text, the caret and the selection.
        if (key->matches(QKeySequence::SelectAll))
            return EntryAct::Ends;
        if (key->matches(QKeySequence::Paste))
            return EntryAct::Gives;
        return EntryAct::Judged;
    }
    case QEvent::InputMethod:
        return static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty()
                   ? EntryAct::Keeps
                   : EntryAct::Brings;
    // A click puts the caret where it falls; the middle button pastes, judged by what it put in;
    // the right one opens the menu, which acts only by a choice (Judged as the menu opens), and
    // other buttons do nothing.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (button == Qt::MiddleButton)
            return EntryAct::Gives;
        return button == Qt::LeftButton ? EntryAct::Ends : EntryAct::Keeps;
    }
    case QEvent::ContextMenu:
        return EntryAct::Judged;
    case QEvent::DragEnter:
        return EntryAct::Dragged;
    case QEvent::Drop:
        return EntryAct::Gives;
    default:
        return EntryAct::Keeps;
    }
}

// A field's refused entry (Refusals.h GoOn), and the one owner of it: in a number, every key typed
// into the field after a refused one is the rest of the number refused (the digits after a refused
// sign or decimal mark, the rest of a telephone whose first 0 is refused) and is refused with it,
// however slowly it comes and whatever came between: taking it would store a number the operator
// never typed ("-5" over "350" stored as 5, "12,50" in a whole number stored as 1250, "05" over a
// telephone stored as 5 and its old digits). It holds the words, and the field keeps what it held
// before the key. Only two things end it: an act of the operator's in the field (entryActOf, judged
// by what it did) and the save that tells it (pendingRefusal, forgetPendingRefusal). The field's
// focus going and coming (its leave, a check refusing the save and giving the focus back), a text
// the program puts in (the field showing its value anew, a check emptying it) end nothing. It is
// the field's child, and goes with it.
class RefusedEntry : public QObject {
public:
    // The entry an event to `watched` reaches: the field's, its box's, or an editable list's whose
    // box holds it; null when none is pending.
    static RefusedEntry* of(const QObject* watched) {
        if (!watched)
            return nullptr;
        const auto* list = qobject_cast<const QComboBox*>(watched);
        for (const QPointer<RefusedEntry>& entry : all()) {
            if (!entry)
                continue;
            const QLineEdit* box = textBoxOf(entry->field_);
            if (watched == entry->field_ || watched == box || (list && list->lineEdit() == box))
                return entry;
        }
        return nullptr;
    }

    // A new entry of the field, in place of one pending there.
    static void begin(QWidget* field, const QString& words) {
        for (const QPointer<RefusedEntry>& pending : pendingIn(field))
            if (pending && pending->field_ == field)
                pending->end();
        new RefusedEntry(field, words);
    }

    // The entries pending in `scope` (every one when null).
    static std::vector<QPointer<RefusedEntry>> pendingIn(const QWidget* scope) {
        std::vector<QPointer<RefusedEntry>> found;
        for (const QPointer<RefusedEntry>& entry : all())
            if (entry && (!scope || isPartOf(entry->field_, scope)))
                found.push_back(entry);
        return found;
    }

    QWidget* field() const { return field_; }
    const QString& words() const { return words_; }

    // An event of the operator's reaching the field, before the field has it: true when it is
    // refused (a key of the entry). An act ends the entry.
    bool meet(QEvent* event) {
        // The focus going or coming is no act: what a key did before it is judged now, before
        // the move takes the selection off or a check re-writes the field.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
            settle();
            return false;
        }
        const EntryAct act = entryActOf(event);
        if (act == EntryAct::Keeps)
            return false;
        // What a key or the menu did before this event, judged now that it is done.
        if (!settle())
            return false;
        switch (act) {
        case EntryAct::Keeps:
            return false;
        case EntryAct::Ends:
            end();
            return false;
        case EntryAct::Judged:
            judging_ = Judging{placeOf(field_), false};
            return false;
        case EntryAct::Dragged:
            beforeDrag_ = placeOf(field_);
            return false;
        case EntryAct::Gives: {
            // Nothing to paste: Qt would take the selection out as it puts the nothing in.
            if (event->type() == QEvent::KeyPress &&
                QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty())
                return true;
            const Place before =
                event->type() == QEvent::Drop && beforeDrag_ ? *beforeDrag_ : placeOf(field_);
            beforeDrag_.reset();
            judging_ = Judging{before, true};
            // Judged once the paste or the drop is done, before the operator's next act.
            QTimer::singleShot(0, this, [this] { settle(); });
            return false;
        }
        case EntryAct::Brings:
            refuseAgain();
            if (event->type() == QEvent::InputMethod) {
                static_cast<QInputMethodEvent*>(event)->setCommitString(QString());
                return false;
            }
            return true;
        }
        return false;
    }

    // What a key, the field's menu, a paste or a drop did is done: judged now. One that changed
    // the field's text, caret or selection acted in it, and the entry ends (its words with it
    // when the text changed: corrected); a paste or a drop that put no text in acted on nothing,
    // and the caret and the selection it moved are given back. False when the entry ended.
    bool settle() {
        const std::optional<Judging> judged = std::exchange(judging_, std::nullopt);
        if (!judged || !field_)
            return true;
        const Place now = placeOf(field_);
        if (now == judged->before)
            return true;
        if (judged->givesPlaceBack && now.text == judged->before.text) {
            givePlaceBack(field_, judged->before);
            return true;
        }
        QWidget* const field = field_;
        const bool corrected = now.text != judged->before.text;
        end();
        if (corrected)
            hideWordsOf(field);
        return false;
    }

    // Every key is done by its release.
    static void settleAll() {
        for (const QPointer<RefusedEntry>& entry : pendingIn(nullptr))
            if (entry)
                entry->settle();
    }

    // The keys typed after the refused one are not taken either, and the words say so.
    void refuseAgain();

    // The entry ends, and the keys typed into the field next are judged by themselves.
    void end();

private:
    RefusedEntry(QWidget* field, const QString& words)
        : QObject(field), field_(field), words_(words) {
        all().emplace_back(this);
    }

    ~RefusedEntry() override {
        auto& entries = all();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const QPointer<RefusedEntry>& entry) {
                                         return !entry || entry == this;
                                     }),
                      entries.end());
    }

    static std::vector<QPointer<RefusedEntry>>& all() {
        static std::vector<QPointer<RefusedEntry>> entries;
        return entries;
    }

    static void hideWordsOf(QWidget* field) {
        if (RefusalNote* note = RefusalNote::of(field))
            note->hide();
    }

    QWidget* const field_;
    // Said at the save while pending, and beside the field.
    QString words_;
    // Before a key, the field's menu, a paste or a drop that may have acted on it, until judged.
    std::optional<Judging> judging_;
    // Where the caret was as a drag entered the field.
    std::optional<Place> beforeDrag_;
};

// What is typed and where, for the refused entries (RefusedEntry): which control the last edit
// was typed into, so that a refusal knows whether it refuses a key and begins an entry; a key held
// down, whose repeats are refused with it; the value selected after a sign. Every event of the
// program goes through it to the entry of the field it reaches.
class TypingWatch : public QObject {
public:
    static TypingWatch& get() {
        static auto* watch = [] {
            auto* created = new TypingWatch; // lives for the run
            qApp->installEventFilter(created);
            return created;
        }();
        return *watch;
    }

    // After a refusal in the field: only a key typed into it begins a refused entry (its words,
    // then said with how to type again, are returned); a text given whole (a paste, a drop) is an
    // entry of its own, and the keys after it are judged by themselves (nothing returned). Each
    // field holds its own entry: a refusal in another field or form ends none.
    QString start(QWidget* field, const QString& message, GoOn how) {
        if (how == GoOn::Anew)
            selectTheValue(field);
        // A text given whole and refused (a paste, a drop) put nothing in: an entry pending stays
        // as it was, its keys held.
        if (how == GoOn::Typing || !lastTyped_ ||
            (lastTyped_ != field && !field->isAncestorOf(lastTyped_) &&
             !lastTyped_->isAncestorOf(field)))
            return {};
        const QString words =
            how == GoOn::AfterActing ? message + QLatin1Char(' ') + kTypeAnewWords : message;
        RefusedEntry::begin(field, words);
        return words;
    }

    // The key being pressed was refused: while it is held down, its repeats are refused with it.
    void refusedTheKeyPressed() { refusedKey_ = pressed_; }

    // The field's entry ended: the value is selected no more on its account.
    void entryEnded(const QWidget* field) {
        if (selectPending_ && selectPending_ == textBoxOf(field))
            selectPending_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            ++actsSeen;
            break;
        default:
            break;
        }
        noteEdit(watched, event);
        if (selectPending_ && watched == selectPending_ &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
            applySelection();
        if (event->type() == QEvent::KeyRelease)
            RefusedEntry::settleAll();
        if (heldDown(watched, event))
            return true;
        RefusedEntry* entry = RefusedEntry::of(watched);
        return entry && entry->meet(event);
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

    // Which control the edit being handled was typed into: a key typing one character (two halves
    // of one beyond the first 65,536 included) or an input method committing one (a dead key and
    // its letter). A paste, a drop or a longer commit is none.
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
            if (typesCharacter(static_cast<QKeyEvent*>(event)))
                lastTyped_ = qobject_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::InputMethod) {
            if (static_cast<QInputMethodEvent*>(event)->commitString().toUcs4().size() == 1)
                lastTyped_ = qobject_cast<QWidget*>(watched);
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

    // A key by the control it was pressed in.
    struct Key {
        QPointer<QObject> widget;
        int key = 0;
    };

    QPointer<QLineEdit> selectPending_;
    QPointer<QWidget> lastTyped_;
    // The key down now, and the one of them refused.
    Key pressed_;
    Key refusedKey_;
};

void RefusedEntry::refuseAgain() {
    TypingWatch::get().refusedTheKeyPressed();
    QApplication::beep();
    if (!words_.endsWith(kHeldKeysWords))
        words_ += QLatin1Char(' ') + kHeldKeysWords;
    RefusalNote::on(field_).show(words_);
}

void RefusedEntry::end() {
    TypingWatch::get().entryEnded(field_);
    delete this;
}

// The bell and the words; the keys typed next are held by a refusal of a key, not by one of a
// field's leave. A key refused in a number (its entry held) is told how to type again.
void tell(QWidget* field, const QString& message, std::optional<GoOn> keys) {
    QApplication::beep();
    const RefusedEntry* entry = RefusedEntry::of(field);
    const QString pending = entry ? entry->words() : QString();
    if (!keys) {
        // A leave refused is no leave: an entry still pending stays, its keys held, and its words
        // are said after the leave's.
        RefusalNote::on(field).show(pending.isEmpty() ? message
                                                      : message + QLatin1Char(' ') + pending);
        return;
    }
    GoOn how = *keys;
    if (how == GoOn::AsTheField)
        how = hasValueRule(field) ? GoOn::AfterActing : GoOn::Typing;
    TypingWatch& watch = TypingWatch::get();
    watch.refusedTheKeyPressed();
    const QString held = watch.start(field, message, how);
    // A text given whole and refused while an entry is pending: both are said.
    RefusalNote::on(field).show(
        held.isEmpty() ? (pending.isEmpty() ? message : message + QLatin1Char(' ') + pending)
                       : held,
        how != GoOn::Typing);
}

} // namespace

void watchTyping() {
    if (qApp)
        TypingWatch::get();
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
    RefusedEntry* entry = RefusedEntry::of(field);
    return entry && entry->settle() ? entry->words() : QString();
}

void forgetPendingRefusal(QWidget* field) {
    if (RefusedEntry* entry = RefusedEntry::of(field))
        entry->end();
}

void endRefusedEntriesIn(QWidget* form) {
    for (const QPointer<RefusedEntry>& entry : RefusedEntry::pendingIn(form)) {
        if (!entry)
            continue;
        QWidget* field = entry->field();
        entry->end();
        if (RefusalNote* note = RefusalNote::of(field))
            note->hide();
    }
}

namespace {

void settleOperatorsAct(QWidget* field) {
    if (RefusedEntry* entry = RefusedEntry::of(field))
        entry->settle();
}

bool holdsRefusedEntry(const QWidget* field) {
    return RefusedEntry::of(field) != nullptr;
}

} // namespace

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
