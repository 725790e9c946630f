#pragma once

// The manual: an HTML file in the program folder shown in the program's own help window.
//
//   openManual(topic)     shows the help window with the manual at the topic's anchor (one window
//                         for the program, brought to the front when it is open already); this
//                         is what F1 and the main screen's manual label do. When the file is
//                         missing or cannot be read, a message box says so and no window opens.
//   topicInUse()          the topic of the screen in use: the active form's helpTopic() (its
//                         class name, as the manual's anchors name the screens), else the main
//                         screen's "TelaPrincipal".
//   installHelpKey(w)     F1 anywhere in window w (the main screen, the MDI frame with all its
//                         children) opens the manual at the topic in use.
//   setHelpFile(path)     the file the manual is read from; by default the program folder
//                         joined with "Manual-VEQ-Vurez.html" (the build copies it there).
//   helpWindow()          the help window while it exists (null before the first opening).

#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;

namespace veq::ui {

inline const QString kManualFileName = QStringLiteral("Manual-VEQ-Vurez.html");

void setHelpFile(const QString& path);
QString helpFile();
inline const QString kMainScreenTopic = QStringLiteral("TelaPrincipal");

void openManual(const QString& topic = {});
QString topicInUse();
void installHelpKey(QWidget* window);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Loads an HTML file at the topic's anchor; false (and nothing shown) when it cannot be read.
    bool open(const QString& path, const QString& topic = {});
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
};

HelpWindow* helpWindow();

} // namespace veq::ui
