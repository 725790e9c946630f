#include "import/ui/FolderLists.h"

#include "import/BatchImport.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>

namespace veq::import::ui {

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    }
    roots.removeDuplicates();
    roots.sort();
    roots.removeAll(QDir::rootPath());
    roots.prepend(QDir::rootPath());
    addItems(roots);
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
}

void DriveListBox::setDriveOf(const QString& path) {
    const QString root = QStorageInfo(path).rootPath();
    int index = findText(root.isEmpty() ? QDir::rootPath() : root);
    if (index < 0) {
        addItem(root);
        index = count() - 1;
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, &DirListBox::open);
}

bool DirListBox::setPath(const QString& path) {
    const QDir dir(path);
    if (!dir.exists() || !QFileInfo(dir.absolutePath()).isReadable())
        return false;
    path_ = QDir::cleanPath(dir.absolutePath());
    clear();
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    emit Change();
    return true;
}

void DirListBox::open(QListWidgetItem* item) {
    if (item)
        setPath(QDir(path_).filePath(item->text()));
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void FileListBox::setPath(const QString& path) {
    path_ = path;
    clear();
    addItems(listTextFiles(path));
}

QString FileListBox::List(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

QStringList FileListBox::names() const {
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all << item(i)->text();
    return all;
}

} // namespace veq::import::ui
