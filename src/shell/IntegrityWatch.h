#pragma once

#include <QObject>
#include <QString>
#include <mutex>
#include <thread>

namespace veq::db {
class Database;
}

namespace veq::shell {

// Reads the whole operator's database once on a thread of its own, right after the main screen
// shows, so that a damaged page, or a disk that fails to read it, is told before the operator
// builds work on it, without making the start wait for every page to be read. Ends its reading
// when destroyed. `lastSavesRead`: the start read into the file the saves a program interrupted
// left in its log, which then only the file holds (the words for damage say so).
class IntegrityWatch : public QObject {
    Q_OBJECT
public:
    IntegrityWatch(QString path, QString key, bool lastSavesRead = false,
                   QObject* parent = nullptr);
    ~IntegrityWatch() override;

signals:
    // The file cannot be read whole (damaged, or its disk failed to read it, from the first read
    // on): the message for the operator. Raised on the object's own thread.
    void unreadable(const QString& message);
    void finished();

private:
    void run();

    QString path_;
    QString key_;
    bool lastSavesRead_ = false;
    std::mutex mutex_; // guards reading_ and stopping_
    db::Database* reading_ = nullptr;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace veq::shell
