#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <sys/mount.h>

namespace veq::test {

// A real medium (a small tmpfs) mounted over a folder, where the machine lets the test mount one
// (root in a namespace that allows it); unmounted when the test ends.
class MountedMedium {
public:
    MountedMedium(const QString& at, const char* options) : at_(at) {
        mounted_ = ::mount("tmpfs", at.toLocal8Bit().constData(), "tmpfs", 0, options) == 0;
    }
    ~MountedMedium() {
        if (mounted_)
            ::umount2(at_.toLocal8Bit().constData(), MNT_DETACH);
    }
    MountedMedium(const MountedMedium&) = delete;
    MountedMedium& operator=(const MountedMedium&) = delete;

    bool mounted() const { return mounted_; }

    // Fills the medium with a file of its own (returned) until only about `roomLeft` bytes are
    // free.
    QString fillLeaving(qint64 roomLeft) const {
        const QString path = QDir(at_).filePath(QStringLiteral("outros-arquivos"));
        QFile filler(path);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return path;
        const QByteArray block(4096, 'x');
        while (QStorageInfo(at_).bytesAvailable() > roomLeft + qint64(block.size()) &&
               filler.write(block) == block.size() && filler.flush()) {
        }
        return path;
    }

private:
    QString at_;
    bool mounted_ = false;
};

} // namespace veq::test
