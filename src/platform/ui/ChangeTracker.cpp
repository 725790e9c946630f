#include "platform/ui/ChangeTracker.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace veq::ui {

QString trackedText(const QWidget* field) {
    if (!field)
        return {};
    if (auto* masked = qobject_cast<const MaskEdBox*>(field))
        return masked->Text();
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(field))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

ChangeTracker::ChangeTracker(QObject* parent) : QObject(parent) {}

void ChangeTracker::addField(QWidget* field) {
    QPointer<QWidget> guarded(field);
    fields_.push_back(guarded);
    parts_.push_back([guarded] { return trackedText(guarded); });
}

void ChangeTracker::addField(QWidget* field, std::function<QString()> value) {
    fields_.emplace_back(field);
    parts_.push_back(std::move(value));
}

void ChangeTracker::addFields(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields)
        addField(field);
}

void ChangeTracker::addValue(std::function<QString()> value) {
    parts_.push_back(std::move(value));
}

QStringList ChangeTracker::currentValues() const {
    QStringList values;
    values.reserve(qsizetype(parts_.size()));
    for (const auto& part : parts_)
        values.append(part());
    return values;
}

void ChangeTracker::takeSnapshot() {
    snapshot_ = currentValues();
    taken_ = true;
    emit stateChanged(false);
}

void ChangeTracker::forgetSnapshot() {
    snapshot_.clear();
    taken_ = false;
}

bool ChangeTracker::differs() const {
    return currentValues() != snapshot_ || holdsRefusedEntry();
}

bool ChangeTracker::holdsRefusedEntry() const {
    for (const auto& field : fields_) {
        if (!field)
            continue;
        if (!pendingRefusal(field).isEmpty())
            return true;
        if (const QLineEdit* box = textBoxOf(field);
            box && box != field.data() && !pendingRefusal(box).isEmpty())
            return true;
    }
    return false;
}

bool ChangeTracker::check() {
    const bool changed = differs();
    emit stateChanged(changed);
    return changed;
}

void ChangeTracker::checkOnEveryChange() {
    for (const auto& field : fields_) {
        if (!field)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(field.data()))
            connect(edit, &QLineEdit::textChanged, this, &ChangeTracker::check);
        else if (auto* combo = qobject_cast<QComboBox*>(field.data()))
            connect(combo, &QComboBox::currentTextChanged, this, &ChangeTracker::check);
        else if (auto* button = qobject_cast<QAbstractButton*>(field.data()))
            connect(button, &QAbstractButton::toggled, this, &ChangeTracker::check);
    }
}

void ChangeTracker::checkOnLeave() {
    for (const auto& field : fields_)
        if (field)
            onLostFocus(field, [this] { check(); });
}

} // namespace veq::ui
