#pragma once

// The manual: an HTML file in the program folder shown in the program's own help window.
//
//   openManual()          shows the help window with the manual (one window for the program,
//                         brought to the front when it is open already); this is what F1 and the
//                         main screen's manual label do. When the file is missing or cannot be
//                         read, a message box says so and no window opens.
//   installHelpKey(w)     F1 anywhere in window w (the main screen, the MDI frame with all its
//                         children) opens the manual.
//   setHelpFile(path)     the file the manual is read from; by default the program folder
//                         joined with "Manual-VEQ-Vurez.html" (the build copies it there).
//   helpWindow()          the help window while it exists (null before the first opening).

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace veq::ui {

inline const QString kManualFileName = QStringLiteral("Manual-VEQ-Vurez.html");

void setHelpFile(const QString& path);
QString helpFile();
void openManual();
void installHelpKey(QWidget* window);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Loads an HTML file; false (and nothing shown) when it cannot be read.
    bool open(const QString& path);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

HelpWindow* helpWindow();

} // namespace veq::ui
