#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace veq::mail {

// One message as the dispatch composes it: one recipient, a subject, a note text and at most one
// attached file (an empty path attaches nothing).
struct MailMessage {
    QString recipient;
    QString subject;
    QString noteText;
    QString attachmentPath;
};

// What goes on the wire, with the attachment already read.
struct MimeContent {
    QString sender;
    QString recipient;
    QString subject;
    QString noteText;
    QString attachmentName; // empty: no attachment part
    QByteArray attachment;
    QDateTime date;
};

// The message as an Internet message (CR LF line ends): multipart/mixed, the note as UTF-8 text and
// the attachment as application/octet-stream, both base64, so that every byte (a CR without LF
// in the note, the 0xAC separators of a submission file) arrives unchanged. The subject is sent
// as UTF-8 encoded words. The boundary cannot occur in base64 text.
QByteArray composeMime(const MimeContent& content, const QByteArray& boundary);

// A fresh boundary for composeMime.
QByteArray newBoundary();

} // namespace veq::mail
