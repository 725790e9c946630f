#pragma once

// The drive, folder and file lists of the import's folder chooser, as the old list controls
// behaved: setting a path from code raises Change, as a user's choice does.

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace veq::import::ui {

// The mounted volumes ("drives"), the root first.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    QString Drive() const { return currentText(); }
    // Selects the volume that holds the path (adding it when it is not listed).
    void setDriveOf(const QString& path);

signals:
    void Change();
};

// The subfolders of one folder; ".." goes up. A double click, or Enter, opens the folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    // Moves to the folder and raises Change; false (and no move) when it cannot be read.
    bool setPath(const QString& path);

signals:
    void Change();

private:
    void open(QListWidgetItem* item);
    QString path_;
};

// The "*.txt" files of one folder, without regard to letter case, by name.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    void setPath(const QString& path);
    int ListCount() const { return count(); }
    QString List(int index) const;
    QStringList names() const;

signals:
    void DblClick();

private:
    QString path_;
};

} // namespace veq::import::ui
