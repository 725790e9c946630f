#include "platform/ui/GivenText.h"

#include "platform/ui/Refusals.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace veq::ui {

namespace {

const char* const kTakenOutQuietly = "veqTakenOutQuietly";

} // namespace

std::optional<QString> textGivenBy(const QWidget* box, const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        const QString typed = textOfKey(key);
        return typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    }
    case QEvent::InputMethod: {
        // A commit of nothing carries the input method's pre-edit: no text given yet.
        const QString commit = static_cast<const QInputMethodEvent*>(event)->commitString();
        return commit.isEmpty() ? std::nullopt : std::optional<QString>(commit);
    }
    case QEvent::Drop: {
        const auto* drop = static_cast<const QDropEvent*>(event);
        const auto* source = qobject_cast<const QWidget*>(drop->source());
        if (!drop->mimeData() || !drop->mimeData()->hasText() ||
            (source && (source == box || box->isAncestorOf(source))))
            return std::nullopt;
        return drop->mimeData()->text();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the window system's selection, where there is one.
        if (static_cast<const QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return std::nullopt;
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    }
    default:
        return std::nullopt;
    }
}

bool bringsNothing(const QWidget* box, const QString& given) {
    const QString quiet = box->property(kTakenOutQuietly).toString();
    return std::all_of(given.begin(), given.end(), [&quiet](QChar c) { return quiet.contains(c); });
}

bool givesNothing(const QWidget* box, const QEvent* event) {
    const std::optional<QString> given = textGivenBy(box, event);
    return given && bringsNothing(box, *given);
}

void setTakenOutQuietly(QWidget* box, const QString& characters) {
    box->setProperty(kTakenOutQuietly, characters);
}

} // namespace veq::ui
