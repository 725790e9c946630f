#include "export/Dispatch.h"
#include "export/Merger.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/MailSettingsDialog.h"
#include "export/ui/Receipt.h"
#include "platform/db/Database.h"
#include "platform/mail/MailSession.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkWindow.h"
#include "platform/win/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace veq::exporting::ui {

namespace {

using veq::ui::MsgBox;

const QString kCrLf = QStringLiteral("\r\n");

// Failures up to the sending: what it means and what to do, then its number.
void showDispatchError(int number, const QString& reason = QString()) {
    const QString code =
        QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código: ") +
        errorNumberText(number);
    MsgBox(reason.isEmpty() ? code : reason + kCrLf + kCrLf + code, veq::ui::OkOnly);
}

// What the engine's refusal of the database at `databasePath` during `act` means, in the
// operator's words, as a cause within a sentence.
QString refusalCause(const db::EngineError& e, win::FileAct act, const QString& databasePath) {
    return win::databaseRefusalText(e, act, QFileInfo(databasePath).absolutePath());
}

// A merge that failed has left the older submission file as it was: the operator is told why and
// that it is still there.
void showMergeFailure(const ExportRun& run, const DestinationError& error) {
    const QString older = pathInFolder(run.folder, submissionFileName(run.ccgcExtr));
    QString text = destinationMessage(error, submissionFolder(run));
    if (QFileInfo::exists(older))
        text += kCrLf + kCrLf +
                QStringLiteral("O arquivo de envio anterior, \"%1\", foi mantido sem alteração.")
                    .arg(QDir::toNativeSeparators(older));
    MsgBox(text, veq::ui::OkOnly | veq::ui::Critical, veq::ui::kApplicationTitle);
}

// The password when the settings name a user (empty when none is needed); nothing when the
// operator cancelled the box.
std::optional<QString> askPassword(const mail::MailSession& session) {
    if (!session.settings().needsLogin())
        return QString();
    QString password = veq::ui::dialogs().inputBox(
        QStringLiteral("Senha do e-mail %1:").arg(session.settings().user),
        veq::ui::kApplicationTitle, QString(),
        /*masked=*/true);
    if (password.isEmpty())
        return std::nullopt;
    return password;
}

// The one dialogue with the server, off the interface thread, behind a window with Cancelar.
std::optional<mail::MailError> sendBehindWindow(mail::MailSession& session,
                                                const mail::MailMessage& message) {
    mail::MailCancellation cancellation;
    std::optional<mail::MailError> outcome;
    veq::ui::runCancellable(
        veq::ui::kApplicationTitle,
        QStringLiteral("Enviando o VEQ por e-mail para %1.\nAguarde ou clique em Cancelar.")
            .arg(message.recipient),
        [&] { outcome = session.send(message, &cancellation); }, [&] { cancellation.cancel(); });
    return outcome;
}

// Prints the receipt, or writes it to a PDF file and says where. A receipt that cannot be
// produced is reported; after a sending the text says that the mail has gone and that the receipt
// can be printed again from the list.
void printReceipt(ReceiptPrinter& printer, db::Database& db, const ReceiptRun& receipt,
                  bool afterSending) {
    QString reason;
    try {
        const ReceiptOutput output = printer.print(db, receipt);
        if (!output.pdfPath.isEmpty())
            MsgBox(output.outcome.isEmpty()
                       ? QStringLiteral("O protocolo de envio foi gravado no arquivo") + kCrLf +
                             output.pdfPath
                       : output.outcome,
                   veq::ui::OkOnly | veq::ui::Information, veq::ui::kApplicationTitle);
        return;
    } catch (const report::ReportError& e) {
        reason = e.description();
    } catch (const db::EngineError& e) {
        reason = refusalCause(e, win::FileAct::Read, db.path());
        reason[0] = reason[0].toUpper();
        reason +=
            QStringLiteral(". ") + win::databaseRemedy(e, win::FileAct::Read) + QLatin1Char('.');
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    const QString what =
        afterSending
            ? QStringLiteral("O VEQ foi enviado por e-mail, mas não foi possível imprimir o "
                             "protocolo de envio.")
            : QStringLiteral("Não foi possível imprimir o protocolo de envio.");
    const QString next = afterSending ? QStringLiteral("Para imprimi-lo, selecione o VEQ na lista "
                                                       "de declarações e clique em Imprimir.")
                                      : QStringLiteral("Confira a impressora ou a pasta dos "
                                                       "arquivos PDF e tente novamente.");
    MsgBox(what + kCrLf + kCrLf + reason + kCrLf + kCrLf + next,
           veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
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
    int notFlushed = -1;
    QString accessRefused;
    try {
        attachment = mergeSubmission(run, fs, &notFlushed, &accessRefused);
    } catch (const DestinationError& e) {
        veq::ui::restorePointer();
        showMergeFailure(run, e);
        hidePanel();
        return;
    }
    if (!accessRefused.isEmpty()) {
        veq::ui::restorePointer();
        MsgBox(accessRefused, veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
    }
    if (notFlushed >= 0) {
        veq::ui::restorePointer();
        MsgBox(win::notConfirmedWords(
                   QStringLiteral("O novo arquivo de envio \"%1\" já está na pasta")
                       .arg(QDir::toNativeSeparators(attachment)),
                   submissionFolder(run), notFlushed, QStringLiteral("ele pode se perder."),
                   QStringLiteral("e não retire o disco (ou pendrive) sem antes ejetá-lo pelo "
                                  "sistema; se depois o arquivo não estiver lá, exporte o VEQ de "
                                  "novo")),
               veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
    }
    // Exported only now that the submission file is in place.
    try {
        markExported(run);
    } catch (const db::EngineError& e) {
        veq::ui::restorePointer();
        MsgBox(QStringLiteral("O arquivo de envio \"%1\" foi gravado, mas o VEQ não foi marcado "
                              "como exportado: %2. %3")
                   .arg(QDir::toNativeSeparators(attachment),
                        refusalCause(e, win::FileAct::Write, run.databasePath),
                        win::databaseRemedy(e, win::FileAct::Write,
                                            QStringLiteral("exporte o VEQ novamente"))),
               veq::ui::OkOnly | veq::ui::Critical, veq::ui::kApplicationTitle);
        hidePanel();
        return;
    }
    // The submission file is written and the statement marked: the export is whole, and the
    // bar says so behind the closing question.
    ProgressBarFollower(panel.pBar1).complete();
    veq::ui::restorePointer();

    // The export is whole whatever follows: words about the e-mail say so first.
    const QString exported = QStringLiteral("O arquivo de envio \"%1\" foi gravado e o VEQ foi "
                                            "marcado como exportado, mas ")
                                 .arg(QDir::toNativeSeparators(attachment));
    if (!panel.dbform) {
        MsgBox(exported + QStringLiteral("o e-mail não pode ser preparado: o banco de dados da "
                                         "tela principal não está aberto. Para enviá-lo por "
                                         "e-mail, feche o programa, abra-o de novo e exporte o "
                                         "VEQ novamente."),
               veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
        hidePanel();
        return;
    }
    try {
        firstSending = isFirstSending(readStatus(*panel.dbform, run.key));
        if (MsgBox(questionText(firstSending, attachment),
                   veq::ui::YesNo | veq::ui::Question | veq::ui::DefaultButton1,
                   veq::ui::kApplicationTitle) != veq::ui::Yes)
            return;
        // The answer is about the statement exported: another program may have changed it while
        // the question was open. Nothing goes, nor is marked, in another's name.
        if (const QString refused = panel.escolhida.recusa(
                *panel.dbform,
                QStringLiteral("nada foi enviado por e-mail nem marcado como enviado"),
                panel.oQueFazer);
            !refused.isEmpty()) {
            MsgBox(refused, veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
            hidePanel();
            return;
        }
        purpose = readPurpose(*panel.dbform);
    } catch (const db::EngineError& e) {
        // Nothing was sent: the operator exports again to send it.
        MsgBox(exported +
                   QStringLiteral("o que o e-mail precisa não pôde ser lido do banco de dados: "
                                  "%1. Nada foi enviado. %2")
                       .arg(refusalCause(e, win::FileAct::Read, panel.dbform->path()),
                            win::databaseRemedy(e, win::FileAct::Read,
                                                QStringLiteral("exporte o VEQ novamente para "
                                                               "enviá-lo por e-mail"))),
               veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
        hidePanel();
        return;
    }

    // Without a server or a sender the operator is asked for them, as the mail sign-on did.
    if (!completeMailSettings())
        return; // cancelled: nothing was sent, nothing changes
    mail::MailSession session;
    std::optional<QString> password = askPassword(session);
    if (!password)
        return; // the operator changed his mind: nothing was sent, nothing changes
    const std::optional<mail::MailError> refused = session.signOn(*password);
    password->fill(QLatin1Char('\0'));
    password.reset();
    if (refused) {
        showDispatchError(refused->number, refused->text);
        hidePanel();
        return;
    }

    mail::MailMessage message;
    message.recipient = session.settings().agencyMailbox;
    message.subject = mailSubject(purpose, firstSending);
    message.noteText = mailText(purpose, firstSending, run.razaoSocialExtr, run.ccgcExtr);
    message.attachmentPath = attachment;

    const std::optional<mail::MailError> failed = sendBehindWindow(session, message);
    session.signOff();
    if (failed) {
        if (failed->number == mail::MailErrorNumber::UserAbort) {
            // Cancelar: the operator knows; the status stays as it was.
        } else if (failed->category == mail::MailErrorCategory::SignOn) {
            showDispatchError(failed->number, failed->text);
        } else {
            MsgBox(failed->text + kCrLf + kCrLf +
                       QStringLiteral("Um erro ocorreu durante a emissão: ") +
                       errorNumberText(failed->number),
                   veq::ui::OkOnly);
        }
        hidePanel();
        return;
    }

    // The mail is gone: a status that cannot be recorded is told, never sent again.
    try {
        raiseSentStatus(*panel.dbform, run.key, firstSending);
    } catch (const db::EngineError& e) {
        MsgBox(QStringLiteral("O VEQ foi enviado por e-mail, mas a situação dele não foi "
                              "registrada como enviada: %1. Não é necessário enviá-lo "
                              "novamente. %2.")
                   .arg(refusalCause(e, win::FileAct::Write, panel.dbform->path()),
                        win::databaseRemedy(e, win::FileAct::Write)),
               veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
    }

    if (purpose.receipt) {
        ReceiptRun receipt;
        receipt.key = run.key;
        receipt.datahora = receiptDateTime(QDateTime::currentDateTime(), Regional::current());
        if (!firstSending)
            receipt.tiporel = QString();
        QString notKept;
        try {
            notKept = keepReceipt(*panel.dbform, receipt);
        } catch (const db::EngineError&) {
            // Not kept, the receipt cannot be offered again from the list; it is still printed.
        }
        if (!notKept.isEmpty())
            MsgBox(notKept, veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
        printReceipt(panel.receipt ? *panel.receipt : receiptReport(), *panel.dbform, receipt,
                     /*afterSending=*/true);
    }
    hidePanel();
}

bool offerReceiptReprint(db::Database& db, const common::ChosenStatement& escolhida,
                         const QString& oQueFazer, ReceiptPrinter& printer) {
    const std::optional<ReceiptRun> kept = keptReceipt(db, escolhida.key());
    if (!kept)
        return false;
    const veq::ui::MsgResult answer = MsgBox(
        QStringLiteral("Este VEQ foi enviado por e-mail em %1.").arg(kept->datahora) + kCrLf +
            kCrLf +
            QStringLiteral("Deseja imprimir o protocolo de envio? Clique em Sim para o protocolo "
                           "ou em Não para imprimir o VEQ."),
        veq::ui::YesNoCancel | veq::ui::Question, veq::ui::kApplicationTitle);
    if (answer == veq::ui::No)
        return false;
    if (answer != veq::ui::Yes)
        return true;
    // The answer is about the statement chosen: another program may have changed it while the
    // question was open.
    if (const QString refused =
            escolhida.recusa(db, QStringLiteral("nada foi impresso"), oQueFazer);
        !refused.isEmpty()) {
        MsgBox(refused, veq::ui::OkOnly | veq::ui::Exclamation, veq::ui::kApplicationTitle);
        return true;
    }
    printReceipt(printer, db, *kept, /*afterSending=*/false);
    return true;
}

} // namespace veq::exporting::ui
