#include "export/Dispatch.h"
#include "export/Merger.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/Receipt.h"
#include "platform/db/Database.h"
#include "platform/mail/MailSession.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace veq::exporting::ui {

namespace {

using veq::ui::MsgBox;

// MAPI's number for a sign-on the user cancelled.
constexpr int kUserAbort = 32001;

void showDispatchError(int number) {
    MsgBox(QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código: ") +
               errorNumberText(number),
           veq::ui::OkOnly);
}

QString askPassword(const mail::MailSession& session) {
    const QString user =
        session.settings().user.isEmpty() ? session.settings().sender : session.settings().user;
    return veq::ui::dialogs().inputBox(QStringLiteral("Senha do e-mail %1:").arg(user),
                                       veq::ui::kApplicationTitle, QString(),
                                       /*masked=*/true);
}

} // namespace

void ReunirArquivos(const ExportRun& run, const ExportPanel& panel) {
    FileSystem& fs = panel.fileSystem ? *panel.fileSystem : realFileSystem();
    const auto hidePanel = [&] {
        if (panel.hidePanel)
            panel.hidePanel();
    };

    // Up to the question and the composition, a failure ends the dispatch with its number.
    QString attachment;
    bool firstSending = false;
    DispatchPurpose purpose;
    try {
        attachment = mergeSubmission(run, fs);
    } catch (const DestinationError& e) {
        veq::ui::restorePointer();
        showDispatchError(e.errorNumber());
        hidePanel();
        return;
    }
    ProgressBarFollower(panel.pBar1).advance();
    veq::ui::restorePointer();

    try {
        if (!panel.dbform)
            throw db::EngineError(db::kCannotOpenDatabase,
                                  QStringLiteral("The main screen's connection is not open."));
        firstSending = isFirstSending(readStatus(*panel.dbform, run.key));
        if (MsgBox(questionText(firstSending),
                   veq::ui::YesNo | veq::ui::Question | veq::ui::DefaultButton1,
                   veq::ui::kApplicationTitle) != veq::ui::Yes)
            return;
        purpose = readPurpose(*panel.dbform);
    } catch (const db::EngineError& e) {
        showDispatchError(e.number());
        hidePanel();
        return;
    }

    mail::MailSession session;
    QString password = askPassword(session);
    if (password.isEmpty()) {
        showDispatchError(kUserAbort);
        hidePanel();
        return;
    }
    const std::optional<mail::MailError> refused = session.signOn(password);
    password.fill(QLatin1Char('\0'));
    password.clear();
    if (refused) {
        showDispatchError(refused->number);
        if (refused->number != mail::MailErrorNumber::LoginFailure && session.sessionId() != 0)
            session.signOff();
        hidePanel();
        return;
    }

    mail::MailMessage message;
    message.recipient = session.settings().agencyMailbox;
    message.subject = mailSubject(purpose, firstSending);
    message.noteText = mailText(purpose, firstSending, run.razaoSocialExtr, run.ccgcExtr);
    message.attachmentPath = attachment;

    if (const std::optional<mail::MailError> failed = session.send(message)) {
        MsgBox(QStringLiteral("Um erro ocorreu durante a emissão: ") +
                   errorNumberText(failed->number),
               veq::ui::OkOnly);
        hidePanel();
        session.signOff();
        hidePanel();
        return;
    }

    // The mail is gone: a status that cannot be recorded is told, never sent again.
    try {
        raiseSentStatus(*panel.dbform, run.key, firstSending);
    } catch (const db::EngineError& e) {
        MsgBox(QStringLiteral("O arquivo foi enviado por e-mail, mas não foi possível registrar a "
                              "situação do VEQ (%1). Não é necessário enviá-lo novamente.")
                   .arg(e.description()),
               veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
    }

    if (purpose.receipt) {
        ReceiptRun receipt;
        receipt.key = run.key;
        receipt.datahora = receiptDateTime(QDateTime::currentDateTime(), Regional::current());
        if (!firstSending)
            receipt.tiporel = QString();
        try {
            (panel.receipt ? *panel.receipt : receiptReport()).print(*panel.dbform, receipt);
        } catch (...) {
            // After the send a failed receipt is passed over, as the sending itself stands.
        }
    }

    session.signOff();
    hidePanel();
}

} // namespace veq::exporting::ui
