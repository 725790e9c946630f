#include "platform/ui/ValueRules.h"

#include "platform/ui/Form.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace veq::ui {

namespace {

const char* const kValueRule = "veqValueRule";
const int kNoLimit = 32767;

// The verdict on a whole text: empty when it is taken, else why not.
struct NumberShape {
    int integerDigits = 0;
    int decimals = 0;
    // A quantity (even one without decimals): a point in it is a decimal mark, as the comma is;
    // in a plain digits field (a document's number) a point is a thousands separator.
    bool quantity = false;
    // A document number (CNPJ, CPF): the punctuation it is written with.
    bool documentNumber = false;

    static bool isPunctuation(QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') ||
               c == QLatin1Char(' ');
    }

    // `editing`: the operator's edit, whose document punctuation is taken out (it changes
    // nothing); the program's own text (a CNPJ shown with its mask) keeps it.
    QString refusal(QString& text, int& cursor, bool editing) const {
        if (documentNumber) {
            qsizetype digits = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    ++digits;
                else if (!isPunctuation(c))
                    return kDigitsOnlyMessage;
            }
            if (digits > integerDigits)
                return tooManyDigitsMessage(integerDigits, false);
            if (editing) {
                for (qsizetype i = text.size() - 1; i >= 0; --i)
                    if (isPunctuation(text.at(i))) {
                        text.remove(i, 1);
                        if (i < cursor)
                            --cursor;
                    }
            }
            return {};
        }
        qsizetype mark = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (c != QLatin1Char(',') && c != QLatin1Char('.'))
                return decimals > 0 ? kNumberOnlyMessage : kDigitsOnlyMessage;
            if (decimals == 0)
                return kNoDecimalsMessage;
            if (mark >= 0)
                return kOneDecimalMarkMessage;
            mark = i;
        }
        const qsizetype integerPart = mark < 0 ? text.size() : mark;
        if (integerPart > integerDigits)
            return tooManyDigitsMessage(integerDigits, decimals > 0);
        if (mark >= 0 && text.size() - mark - 1 > decimals)
            return tooManyDecimalsMessage(decimals);
        if (mark >= 0)
            text[mark] = QLatin1Char(',');
        return {};
    }
};

// Judges every change of the field's text; tells the operator when it refuses an edit of
// theirs (a text the program puts in is not theirs to be told about).
class NumberValidator : public QValidator {
public:
    NumberValidator(QLineEdit* field, NumberShape shape)
        : QValidator(field), field_(field), shape_(shape) {
        field->installEventFilter(this);
    }

    State validate(QString& input, int& cursor) const override {
        const bool operatorsEdit = field_->hasFocus() || dropping_;
        if (operatorsEdit && continuesRefusedDecimals(input)) {
            tellRefused(field_, kNoDecimalsMessage);
            return Invalid;
        }
        refusedMarkAt_ = -1;
        const QString refusal = shape_.refusal(input, cursor, operatorsEdit);
        if (refusal.isEmpty()) {
            held_ = input;
            return Acceptable;
        }
        if (operatorsEdit) {
            tellRefused(field_, refusal);
            rememberRefusedMark(input, cursor, refusal);
        }
        return Invalid;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A length set since (a mask shown while the field was left) would cut a paste.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::DragEnter)
            field_->setMaxLength(kNoLimit);
        if (event->type() == QEvent::Drop) {
            dropping_ = true;
            QTimer::singleShot(0, this, [this] { dropping_ = false; });
        }
        // Anything but typing more digits ends the refused decimals (see below).
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.isEmpty() || !text.at(0).isDigit())
                refusedMarkAt_ = -1;
        }
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress)
            refusedMarkAt_ = -1;
        return false;
    }

private:
    // The digits typed right after a decimal comma refused by a whole-number field are the
    // decimals it began: taking them would run them into the number ("4,5" held as 45), so they
    // are refused with the comma's words until the operator does anything else (erases, moves
    // the caret, leaves the field). In a quantity the point is a decimal mark too ("4.5" is 4,5
    // where decimals are allowed); in a plain digits field it is the thousands separator
    // ("12.345" is 12345), so the digits after it are taken.
    void rememberRefusedMark(const QString& input, int cursor, const QString& refusal) const {
        if (refusal != kNoDecimalsMessage)
            return;
        const int at = cursor - 1;
        if (at < 0 || input.size() != held_.size() + 1)
            return;
        const QChar mark = input.at(at);
        if (mark != QLatin1Char(',') && !(shape_.quantity && mark == QLatin1Char('.')))
            return;
        if (input != held_.left(at) + mark + held_.mid(at))
            return;
        refusedMarkAt_ = at;
    }

    // Whether `input` is the held text with digits put in where the refused mark would have gone.
    bool continuesRefusedDecimals(const QString& input) const {
        if (refusedMarkAt_ < 0 || input.size() <= held_.size())
            return false;
        const qsizetype added = input.size() - held_.size();
        if (input.left(refusedMarkAt_) != held_.left(refusedMarkAt_) ||
            input.mid(refusedMarkAt_ + added) != held_.mid(refusedMarkAt_))
            return false;
        const QString digits = input.mid(refusedMarkAt_, added);
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    }

    QLineEdit* field_;
    NumberShape shape_;
    bool dropping_ = false;
    // The text last taken, and where a decimal mark refused since would have gone (-1: none).
    mutable QString held_;
    mutable qsizetype refusedMarkAt_ = -1;
};

void hold(QLineEdit* field, NumberShape shape) {
    delete field->validator();
    field->setValidator(new NumberValidator(field, shape));
    field->setMaxLength(kNoLimit);
    field->setAcceptDrops(true);
    field->setProperty(kValueRule, true);
}

} // namespace

QString tooManyDigitsMessage(int digits, bool beforeDecimalMark) {
    return QStringLiteral("Este campo aceita no máximo %1 algarismo%2%3. O número não foi aceito.")
        .arg(digits)
        .arg(digits == 1 ? QString() : QStringLiteral("s"))
        .arg(beforeDecimalMark ? QStringLiteral(" antes da vírgula") : QString());
}

QString tooManyDecimalsMessage(int decimals) {
    if (decimals == 2)
        return QStringLiteral("Digitar apenas 2 casas decimais. Não use separador de milhar: o "
                              "ponto e a vírgula marcam o início das casas decimais.");
    return QStringLiteral("Digitar apenas %1 casa%2 decimal%3.")
        .arg(decimals)
        .arg(decimals == 1 ? QString() : QStringLiteral("s"))
        .arg(decimals == 1 ? QString() : QStringLiteral("is"));
}

void holdDigits(QLineEdit* field, int digits) {
    hold(field, {.integerDigits = digits});
}

void holdQuantity(QLineEdit* field, int integerDigits, int decimals) {
    hold(field, {.integerDigits = integerDigits, .decimals = decimals, .quantity = true});
}

void holdDocumentNumber(QLineEdit* field, int digits) {
    hold(field, {.integerDigits = digits, .documentNumber = true});
}

bool hasValueRule(const QWidget* field) {
    return field->property(kValueRule).toBool();
}

void holdMask(QLineEdit* field, bool held) {
    field->setProperty(kValueRule, held);
}

namespace {

// The words of the last refusal: a label inside the field's form, placed where it covers no
// other control, never taking a click or a key (a click on it reaches what lies under it). It
// goes when the field is corrected (its text changes) or left, or when the form goes.
class RefusalNote : public QObject {
public:
    static RefusalNote& get() {
        static auto* note = new RefusalNote; // lives for the run
        return *note;
    }

    void show(QWidget* field, const QString& message) {
        hide();
        QWidget* scope = scopeOf(field);
        if (!label_ || label_->parentWidget() != scope) {
            delete label_;
            label_ = new QLabel(scope);
            label_->setObjectName(QStringLiteral("veqRefusalNote"));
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
        label_->setText(message);
        label_->setGeometry(placeFor(field, scope));
        label_->raise();
        label_->show();
        field_ = field;
        field->installEventFilter(this);
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(field))
            edit = combo->lineEdit();
        // A masked box reports a change for a refused character too: only a text that differs
        // from the one refused is a correction.
        if (edit)
            corrected_ = connect(edit, &QLineEdit::textChanged, this,
                                 [this, held = edit->text()](const QString& text) {
                                     if (text != held)
                                         hide();
                                 });
    }

    void hide() {
        if (field_)
            field_->removeEventFilter(this);
        disconnect(corrected_);
        field_ = nullptr;
        if (label_)
            label_->hide();
    }

    QString shown() const { return label_ && !label_->isHidden() ? label_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ &&
            (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            hide();
        return false;
    }

private:
    // The form (or, outside forms, the window) the field belongs to.
    static QWidget* scopeOf(QWidget* field) {
        for (QWidget* w = field; w; w = w->parentWidget())
            if (qobject_cast<Form*>(w))
                return w;
        return field->window();
    }

    // Where the words cover no other control: under the field, beside it, above it, or to its
    // left, in the first such place with room in the form; failing all, under the field (the
    // words still take no click).
    QRect placeFor(QWidget* field, QWidget* scope) const {
        const QRect area = scope->rect();
        const QRect at(field->mapTo(scope, QPoint(0, 0)), field->size());
        const int width = std::min(std::max(at.width(), 240), std::max(area.width() - 8, 60));
        const int height = label_->heightForWidth(width);
        const QSize size(width, height > 0 ? height : label_->sizeHint().height());
        const QList<QRect> candidates = {
            QRect(QPoint(at.left(), at.bottom() + 2), size),
            QRect(QPoint(at.right() + 4, at.top()), size),
            QRect(QPoint(at.left(), at.top() - 2 - size.height()), size),
            QRect(QPoint(at.left() - 4 - size.width(), at.top()), size),
            QRect(QPoint(at.right() - size.width() + 1, at.bottom() + 2), size),
            QRect(QPoint(at.right() - size.width() + 1, at.top() - 2 - size.height()), size),
        };
        const QList<QRect> controls = controlsBeside(field, scope, true);
        const QList<QRect> fields = controlsBeside(field, scope, false);
        for (const QList<QRect>* obstacles : {&controls, &fields})
            for (const QRect& candidate : candidates)
                if (area.contains(candidate) &&
                    std::none_of(obstacles->begin(), obstacles->end(),
                                 [&](const QRect& r) { return r.intersects(candidate); }))
                    return candidate;
        QRect fallback = candidates.front();
        fallback.moveLeft(std::clamp(fallback.left(), 0, std::max(area.right() - width, 0)));
        return fallback;
    }

    // The other controls of the form, in its coordinates; with `labels`, their captions too.
    QList<QRect> controlsBeside(QWidget* field, QWidget* scope, bool labels) const {
        QList<QRect> rects;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if (w == label_ || w->isWindow() || !w->isVisibleTo(scope) || w == field ||
                w->isAncestorOf(field) || field->isAncestorOf(w))
                continue;
            const bool control = w->focusPolicy() != Qt::NoFocus;
            const bool caption = labels && qobject_cast<QLabel*>(w);
            if (control || caption)
                rects.append(QRect(w->mapTo(scope, QPoint(0, 0)), w->size()));
        }
        return rects;
    }

    QPointer<QLabel> label_;
    QPointer<QWidget> field_;
    QMetaObject::Connection corrected_;
};

} // namespace

void tellRefused(QWidget* field, const QString& message) {
    QApplication::beep();
    RefusalNote::get().show(field, message);
}

QString shownRefusal() {
    return RefusalNote::get().shown();
}

} // namespace veq::ui
