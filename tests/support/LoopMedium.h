#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace veq::test {

// A medium that keeps its files while it is away, as a pen drive does: a small ext4 image with
// 128-byte inodes (so that, as on many such media, no birth time is kept and a freed inode number
// is given again), mounted over a folder through a loop device, taken away and mounted again.
// Only where the machine lets the test (root, a loop device, mkfs.ext4).
class LoopMedium {
public:
    explicit LoopMedium(const QString& image) : image_(image) {
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.ext4"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        QFile file(image_);
        made_ = !mkfs.isEmpty() && file.open(QIODevice::WriteOnly) && file.resize(8 << 20);
        file.close();
        made_ = made_ &&
                QProcess::execute(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"),
                                         QStringLiteral("-I"), QStringLiteral("128"), image_}) == 0;
    }
    ~LoopMedium() { takeAway(); }
    LoopMedium(const LoopMedium&) = delete;
    LoopMedium& operator=(const LoopMedium&) = delete;

    // Mounts it over `at` (made when missing); false when it cannot be mounted here.
    bool plugIn(const QString& at) {
        if (!made_ || !QDir().mkpath(at))
            return false;
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("loop"), image_, at}) != 0)
            return false;
        at_ = at;
        return true;
    }
    // Unmounts it, as the system does when a pen drive is pulled out.
    void takeAway() {
        if (at_.isEmpty())
            return;
        QProcess::execute(QStringLiteral("umount"), {at_});
        at_.clear();
    }

private:
    QString image_;
    QString at_;
    bool made_ = false;
};

} // namespace veq::test
