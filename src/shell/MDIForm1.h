#pragma once

#include <QMainWindow>

class QMdiArea;
class QMenu;
class QAction;

namespace veq::shell {

// The multiple-document frame that holds the statement list, the establishment record and the
// data-entry forms. Every load opens the shared connection dbVurez anew.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    MDIForm1();
    ~MDIForm1() override;

    // Loads the frame (opens dbVurez) unless it is loaded with its connection; with showList, the
    // load also shows the statement list, as a load of its own does. False when the connection
    // cannot be opened: the operator is told, and the frame stays (or goes) closed.
    bool Load(bool showList = true);
    bool isLoaded() const { return loaded_; }
    // Closes every form in the frame (closeForms), then the frame; the frame stays open, with the
    // forms not yet asked, when one form stays.
    void Unload();
    // Closes every form in the frame, each asking over a record typed and not saved, and leaves
    // the frame open; false at the first form that stays open. True when the frame is not loaded.
    bool closeForms();

    QMdiArea* area() const { return area_; }

    QMenu* zMenuArquivo = nullptr;
    QAction* zMenuSair = nullptr;

signals:
    void unloaded();

public slots:
    void zMenuArquivo_Click();
    void zMenuSair_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillWindowList();
    // Opens dbVurez; false, the operator told why, when it cannot be opened.
    bool abrirConexao();

    QMdiArea* area_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;
};

// The frame of the run, created at first use.
MDIForm1& mdiFrame();
// Deletes the frame (tests, and the program before it ends).
void destroyMdiFrame();
// Closes the frame of the run, when there is one, as its own Sair does (each form asking over
// what was typed in it): true when it closed or there was none, false when a form stayed open.
bool closeMdiFrame();

} // namespace veq::shell
