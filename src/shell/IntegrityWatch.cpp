#include "shell/IntegrityWatch.h"

#include "common/DatabaseIntegrity.h"
#include "platform/db/Database.h"

#include <QMetaObject>
#include <optional>

namespace veq::shell {

IntegrityWatch::IntegrityWatch(QString path, QString key, bool lastSavesRead, QObject* parent)
    : QObject(parent), path_(std::move(path)), key_(std::move(key)), lastSavesRead_(lastSavesRead) {
    worker_ = std::thread([this] { run(); });
}

IntegrityWatch::~IntegrityWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        if (reading_)
            reading_->interrupt();
    }
    worker_.join();
}

void IntegrityWatch::run() {
    std::optional<QString> damage;
    try {
        auto db = db::Database::openReadOnly(path_, key_);
        // Declared after the connection, so that it is forgotten before it is closed.
        struct Reading {
            IntegrityWatch& watch;
            ~Reading() {
                const std::lock_guard lock(watch.mutex_);
                watch.reading_ = nullptr;
            }
        } forget{*this};
        {
            const std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            reading_ = db.get();
        }
        damage = common::damageReport(*db, lastSavesRead_);
    } catch (const db::EngineError& e) {
        // The start opened this file a moment ago with this key: a page that no longer reads is
        // damage (the first one too); a disk that fails to read it, at the open as later, is the
        // disk; an interrupted reading is nothing.
        using Refusal = db::EngineError::Refusal;
        if (e.refusal() == Refusal::Damaged || e.refusal() == Refusal::WrongKey)
            damage = common::damagedDatabaseMessage(path_, lastSavesRead_);
        else if (e.refusal() == Refusal::DiskFailure)
            damage = common::diskFailureMessage(path_);
    }
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, damage] {
            if (damage)
                emit unreadable(*damage);
            emit finished();
        },
        Qt::QueuedConnection);
}

} // namespace veq::shell
