#include "platform/mail/MimeMessage.h"

#include <QUuid>

namespace veq::mail {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + kCrLf;
    return out;
}

// Header text as UTF-8 "B" encoded words, folded so that no line grows long; a word never splits
// a character, as readers decode each word on its own.
QByteArray encodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    constexpr qsizetype kMaxBytes = 39; // 52 base64 characters, 64 with the word's markers
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = qMin(start + kMaxBytes, utf8.size());
        while (end < utf8.size() && end > start + 1 && (uchar(utf8.at(end)) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += kCrLf + ' ';
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

bool isPlainToken(const QString& text) {
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7E || c == u'"' || c == u'\\')
            return false;
    }
    return !text.isEmpty();
}

// Content-Type and Content-Disposition of the attachment; a name outside plain ASCII goes as an
// RFC 2231 parameter.
QByteArray attachmentHeaders(const QString& name) {
    QByteArray type = "Content-Type: application/octet-stream;" + kCrLf;
    QByteArray disposition = "Content-Disposition: attachment;" + kCrLf;
    if (isPlainToken(name)) {
        type += " name=\"" + name.toLatin1() + '"';
        disposition += " filename=\"" + name.toLatin1() + '"';
    } else {
        const QByteArray encoded = "UTF-8''" + name.toUtf8().toPercentEncoding("", "", '%');
        type += " name*=" + encoded;
        disposition += " filename*=" + encoded;
    }
    return type + kCrLf + "Content-Transfer-Encoding: base64" + kCrLf + disposition + kCrLf;
}

QByteArray domainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(u'@');
    return at < 0 ? QByteArrayLiteral("localhost") : address.mid(at + 1).toLatin1();
}

} // namespace

QByteArray newBoundary() {
    return "=_veq_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray composeMime(const MimeContent& content, const QByteArray& boundary) {
    QByteArray out;
    out += "Date: " + content.date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    out += "From: " + content.sender.toLatin1() + kCrLf;
    out += "To: " + content.recipient.toLatin1() + kCrLf;
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' +
           domainOf(content.sender) + '>' + kCrLf;
    out += "Subject:";
    if (!content.subject.isEmpty())
        out += ' ' + encodedWords(content.subject);
    out += kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;
    out += "Content-Type: multipart/mixed;" + kCrLf + " boundary=\"" + boundary + '"' + kCrLf;
    out += kCrLf;

    out += "--" + boundary + kCrLf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
    out += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
    out += base64Lines(content.noteText.toUtf8());

    if (!content.attachmentName.isEmpty()) {
        out += "--" + boundary + kCrLf;
        out += attachmentHeaders(content.attachmentName) + kCrLf;
        out += base64Lines(content.attachment);
    }
    out += "--" + boundary + "--" + kCrLf;
    return out;
}

} // namespace veq::mail
