#pragma once

// The e-mail settings the sending needs, asked of the operator when the server or the sender is
// not set up yet (as the workstation's mail sign-on asked for its profile), and kept in the
// program's settings file. No password is kept: the sending asks for it each time.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veq::mail {
struct MailSettings;
}

namespace veq::exporting::ui {

class MailSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MailSettingsDialog(const mail::MailSettings& current, QWidget* parent = nullptr);

    QLineEdit* txtServidor = nullptr;
    QLineEdit* txtPorta = nullptr;
    QLineEdit* txtRemetente = nullptr;
    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtCaixaOrgao = nullptr;
    QLabel* lblAviso = nullptr; // why Ok was refused
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // Checks the fields, writes them into the settings file and closes; a field missing or
    // wrong keeps the dialog open with a word on it, and so does a settings file that cannot
    // be written.
    void accept() override;

private:
    bool refuse(QLineEdit* field, const QString& why);
};

// True when the server and the sender are set up, or the operator has just set them up in the
// dialog; false when he cancelled it.
bool completeMailSettings(QWidget* parent = nullptr);

} // namespace veq::exporting::ui
