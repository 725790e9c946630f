#include "export/ui/MailSettingsDialog.h"

#include "common/PartFiles.h"
#include "platform/mail/MailSession.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placement.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace veq::exporting::ui {

namespace {

namespace Key = win::SettingKey;

bool looksLikeAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral("^[^@\\s<>]+@[^@\\s<>]+\\.[^@\\s<>]+$"));
    return address.match(text).hasMatch();
}

} // namespace

MailSettingsDialog::MailSettingsDialog(const mail::MailSettings& current, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Configuração do e-mail"));
    auto* intro = new QLabel(QStringLiteral("Para enviar o VEQ por e-mail, informe o servidor de "
                                            "e-mail do posto e os endereços abaixo.\nEles ficam "
                                            "gravados no arquivo de configurações do programa\n%1")
                                 .arg(QDir::toNativeSeparators(win::Settings::iniPath())),
                             this);
    intro->setWordWrap(true);
    const auto field = [this](const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setMinimumWidth(280);
        return edit;
    };
    txtServidor = field(current.server);
    txtPorta = field(current.port > 0 ? QString::number(current.port) : QStringLiteral("587"));
    txtPorta->setValidator(new QIntValidator(1, 65535, txtPorta));
    txtRemetente = field(current.sender);
    txtUsuario = field(current.user);
    txtCaixaOrgao = field(current.agencyMailbox);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Servidor de e-mail (SMTP):"), txtServidor);
    form->addRow(QStringLiteral("&Porta:"), txtPorta);
    form->addRow(QStringLiteral("&E-mail do posto (remetente):"), txtRemetente);
    form->addRow(QStringLiteral("&Usuário (se o servidor pedir):"), txtUsuario);
    form->addRow(QStringLiteral("Caixa postal do ó&rgão ambiental:"), txtCaixaOrgao);
    auto* password =
        new QLabel(QStringLiteral("A senha não é gravada: ela é pedida a cada envio."), this);
    lblAviso = new QLabel(this);
    lblAviso->setStyleSheet(QStringLiteral("color: #b00000"));
    lblAviso->setWordWrap(true);
    lblAviso->hide();
    auto* buttons = new QDialogButtonBox(this);
    cmdOk = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdCancelar = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cmdOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &MailSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MailSettingsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(password);
    layout->addWidget(lblAviso);
    layout->addWidget(buttons);
    veq::ui::makeOneSizeDialog(this);
    // The first field still to be filled takes the focus.
    for (QLineEdit* edit : {txtServidor, txtPorta, txtRemetente, txtCaixaOrgao})
        if (edit->text().isEmpty()) {
            edit->setFocus();
            break;
        }
}

bool MailSettingsDialog::refuse(QLineEdit* field, const QString& why) {
    lblAviso->setText(why);
    lblAviso->show();
    field->setFocus();
    field->selectAll();
    return false;
}

void MailSettingsDialog::accept() {
    const QString server = txtServidor->text().trimmed();
    const QString sender = txtRemetente->text().trimmed();
    const QString mailbox = txtCaixaOrgao->text().trimmed();
    bool portOk = false;
    const int port = txtPorta->text().trimmed().toInt(&portOk);
    if (server.isEmpty() || server.contains(QRegularExpression(QStringLiteral("[\\s/?#@]"))))
        return void(refuse(txtServidor, QStringLiteral("Informe o nome do servidor de e-mail, "
                                                       "por exemplo smtp.provedor.com.br.")));
    if (!portOk || port < 1 || port > 65535)
        return void(refuse(txtPorta, QStringLiteral("Informe a porta do servidor de e-mail, um "
                                                    "número de 1 a 65535 (em geral 587 ou 465).")));
    if (!looksLikeAddress(sender))
        return void(refuse(txtRemetente, QStringLiteral("Informe o e-mail do posto, por exemplo "
                                                        "posto@provedor.com.br.")));
    if (!looksLikeAddress(mailbox))
        return void(refuse(txtCaixaOrgao, QStringLiteral("Informe o e-mail da caixa postal do "
                                                         "órgão ambiental que recebe o VEQ.")));
    // Every value at once, or none: a failure leaves the file as it was.
    const win::IniWritten written = common::saveSettings({
        {QLatin1String(Key::SmtpServer), server},
        {QLatin1String(Key::SmtpPort), QString::number(port)},
        {QLatin1String(Key::SmtpSender), sender},
        {QLatin1String(Key::SmtpUser), txtUsuario->text().trimmed()},
        {QLatin1String(Key::AgencyMailbox), mailbox},
    });
    if (!written.ok())
        return void(refuse(
            txtServidor,
            QStringLiteral("Não foi possível gravar o arquivo de configurações %1: "
                           "%2.\nNenhuma configuração foi alterada. %3 e clique em OK de "
                           "novo, ou em Cancelar para não enviar.")
                .arg(QDir::toNativeSeparators(win::Settings::iniPath()), written.failure,
                     written.remedy.isEmpty() ? QStringLiteral("Resolva isso") : written.remedy)));
    if (!written.notice.isEmpty())
        veq::ui::MsgBox(written.notice, veq::ui::OkOnly | veq::ui::Exclamation,
                        veq::ui::kApplicationTitle);
    QDialog::accept();
}

bool completeMailSettings(QWidget* parent) {
    const mail::MailSettings current = mail::MailSettings::fromSettings();
    if (!current.server.isEmpty() && !current.sender.isEmpty())
        return true;
    MailSettingsDialog dialog(current, parent ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace veq::exporting::ui
