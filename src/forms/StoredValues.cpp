#include "forms/StoredValues.h"

#include "platform/db/Recordset.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/win/NumberReader.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace veq::forms {

namespace {

const char* const kMaskBefore = "veqMaskBefore";
const char* const kLimitBefore = "veqLimitBefore";
// Set once a box has its handler that gives it back its mask, or its limit.
const char* const kRemasks = "veqRemasks";
const char* const kLimitWatched = "veqLimitWatched";

QString tooLongHeldMessage(int limit, qsizetype length) {
    return QStringLiteral("Este campo aceita no máximo %1 caracteres, e o texto guardado nele tem "
                          "%2: encurte-o.")
        .arg(limit)
        .arg(length);
}

int placesOf(const QString& mask) {
    return static_cast<int>(mask.count(QLatin1Char('#')));
}

bool digitsOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

// Whether the mask's places take the text: digits only, no more than the places.
bool maskTakes(const QString& mask, const QString& text) {
    return text.size() <= placesOf(mask) && digitsOnly(text);
}

QString maskRefusal(const QString& mask, const QString& text) {
    if (!digitsOnly(text))
        return QStringLiteral("Este campo aceita apenas algarismos, sem sinal nem outros "
                              "caracteres: apague o que não for algarismo.");
    if (text.size() > placesOf(mask))
        return QStringLiteral("Este campo aceita no máximo %1 algarismos, e o valor guardado "
                              "nele tem %2: digite-o de novo com %1 algarismos ou menos.")
            .arg(placesOf(mask))
            .arg(text.size());
    return {};
}

// A value the mask cannot take is shown whole in the box without its mask, marked. The
// operator's edit that leaves digits the mask takes gives the box its mask back, with them.
void showUnmasked(ui::MaskEdBox* box, const QString& whole, const db::Field& stored) {
    const QString mask = box->property(kMaskBefore).toString().isEmpty()
                             ? box->Mask()
                             : box->property(kMaskBefore).toString();
    box->setProperty(kMaskBefore, mask);
    box->setMask(QString());
    box->setText(whole);
    ui::holdStored(box, stored.value(), [box, mask] {
        return box->Mask().isEmpty() ? maskRefusal(mask, box->ClipText()) : QString();
    });
    if (box->property(kRemasks).toBool())
        return;
    box->setProperty(kRemasks, true);
    QObject::connect(box, &QLineEdit::textEdited, box, [box, mask](const QString& text) {
        if (!box->Mask().isEmpty() || !maskTakes(mask, text))
            return;
        box->setMask(mask);
        box->setText(text);
    });
}

// Gives a box shown without its mask its mask back, before a value is shown in it.
void restoreMask(ui::MaskEdBox* box) {
    const QString mask = box->property(kMaskBefore).toString();
    if (!mask.isEmpty() && box->Mask().isEmpty())
        box->setMask(mask);
}

} // namespace

QString storedNumberText(const db::Field& stored, Zero zero) {
    if (stored.isNull())
        return {};
    const double value = stored.toDouble();
    if (value == 0 && zero == Zero::Empty)
        return {};
    // A whole number is shown with every digit, however wide (a double keeps only 15 or so).
    if (const auto kind = stored.value().typeId();
        kind == QMetaType::LongLong || kind == QMetaType::Int || kind == QMetaType::Long)
        return QString::number(stored.toLongLong());
    // The shortest text that reads back as the same number, never in exponent form.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
}

void showNumber(QLineEdit* box, const db::Field& stored, Zero zero) {
    box->setText(storedNumberText(stored, zero));
    ui::holdStored(box, stored.value());
}

void showText(QLineEdit* box, const db::Field& stored) {
    const QString text = stored.toString();
    // The box's own limit, kept while it shows a longer text held.
    const QVariant before = box->property(kLimitBefore);
    const int limit = before.isValid() ? before.toInt() : box->maxLength();
    box->setProperty(kLimitBefore, limit);
    box->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
    box->setText(text);
    if (text.size() <= limit) {
        box->setMaxLength(limit);
        ui::holdStored(box, stored.value());
        return;
    }
    ui::holdStored(box, stored.value(), [box, limit] {
        return box->text().size() > limit ? tooLongHeldMessage(limit, box->text().size())
                                          : QString();
    });
    // Shortened within its limit, the box takes no more than the limit again.
    if (box->property(kLimitWatched).toBool())
        return;
    box->setProperty(kLimitWatched, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, limit](const QString& now) {
        if (now.size() <= limit && box->maxLength() != limit)
            box->setMaxLength(limit);
    });
}

void showDigits(ui::MaskEdBox* box, const db::Field& stored, DigitsFrom from, int width) {
    restoreMask(box);
    QString digits = stored.isNull() ? QString() : stored.value().toString().trimmed();
    if (!digits.isEmpty() && digits.size() < width && maskTakes(box->Mask(), digits))
        digits = digits.rightJustified(width, QLatin1Char('0'));
    if (!box->Mask().isEmpty() && !maskTakes(box->Mask(), digits)) {
        showUnmasked(box, digits, stored);
        return;
    }
    if (from == DigitsFrom::Last)
        box->showRightAligned(digits);
    else
        box->setText(digits);
    ui::holdStored(box, stored.value());
}

void showTime(ui::MaskEdBox* box, const db::Field& stored) {
    const QTime time = stored.toTime();
    box->setText(time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString());
    ui::holdStored(box, stored.value());
}

void showDate(ui::MaskEdBox* box, const db::Field& stored) {
    const QDate date = stored.toDate();
    box->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    ui::holdStored(box, stored.value());
}

void forgetShown(QWidget* field) {
    ui::forgetStored(field);
    if (auto* masked = qobject_cast<ui::MaskEdBox*>(field)) {
        restoreMask(masked);
    } else if (auto* box = qobject_cast<QLineEdit*>(field)) {
        const QVariant limit = box->property(kLimitBefore);
        if (limit.isValid() && box->text().size() <= limit.toInt())
            box->setMaxLength(limit.toInt());
    }
}

void holdShown(QWidget* field, const db::Field& stored) {
    ui::holdStored(field, stored.value());
}

namespace {

// The held value as a save writes it: the word older files kept for a missing value is written
// as the missing value it stands for.
db::Param heldParam(const QWidget* field) {
    const QVariant held = ui::heldValue(field);
    return db::isMissingWord(held) ? db::Param() : db::Param::fromVariant(held);
}

} // namespace

db::Param kept(const QWidget* field, const db::Param& typed) {
    return ui::showsStored(field) ? heldParam(field) : typed;
}

db::Param kept(const QList<QAbstractButton*>& fields, const db::Param& typed) {
    if (fields.isEmpty())
        return typed;
    for (const QAbstractButton* field : fields)
        if (!ui::showsStored(field))
            return typed;
    return heldParam(fields.first());
}

} // namespace veq::forms
