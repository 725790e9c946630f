#pragma once

// Watched: the object an event filter watches, held so that the filter never touches it once its
// destruction has begun. A widget's destruction still sends events through its filters (it hides,
// loses the focus, its children go) after its own class's destructor ran: it is then a QWidget, or
// less, and calling a member of its class, or casting it back to that class, is undefined. The
// filter knows the object by its address alone (is()), and asks for it whole (get()) before it
// calls anything of its class.
//
//     explicit LinesGuard(QPlainTextEdit* lines) : QObject(lines), lines_(lines) { ... }
//     bool eventFilter(QObject* watched, QEvent* event) override {
//         QPlainTextEdit* lines = lines_.get();
//         if (!lines || !lines_.is(watched)) return false;    // going, or another object
//         ...
//     }
//     Watched<QPlainTextEdit> lines_;

#include <QObject>
#include <QPointer>
#include <type_traits>

namespace veq::ui {

template <class T> class Watched {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value,
                  "Watched needs a class of its own meta-object to tell it whole");

public:
    Watched() = default;
    Watched(T* object) // NOLINT(google-explicit-constructor): as a pointer is held
        : object_(object), class_(object ? object->metaObject() : nullptr) {}

    // The object watched is `other`: compared by address, nothing of it called.
    bool is(const QObject* other) const { return other && other == object_.data(); }

    // The object while it is whole; null when there is none, when it is gone, or once its
    // destruction has begun (its meta-object is then its base class's).
    T* get() const {
        QObject* object = object_.data();
        return object && object->metaObject() == class_ ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    // Held as a QObject: its members stay callable to the end of the destruction.
    QPointer<QObject> object_;
    const QMetaObject* class_ = nullptr;
};

} // namespace veq::ui
