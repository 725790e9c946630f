#include "MimeReader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace veq::test {

namespace {

QString decodeCharset(const QByteArray& bytes, const QByteArray& charset) {
    QStringDecoder decoder(charset.isEmpty() ? "US-ASCII" : charset.constData());
    if (!decoder.isValid())
        return QStringLiteral("<unknown charset %1>").arg(QString::fromLatin1(charset));
    return decoder.decode(bytes);
}

QByteArray decodeQuotedPrintable(const QByteArray& in, bool underscoreIsSpace) {
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size() && in.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
        } else if (c == '=' && i + 2 < in.size()) {
            out += QByteArray::fromHex(in.mid(i + 1, 2));
            i += 2;
        } else if (c == '_' && underscoreIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

MimeEntity MimeEntity::parse(const QByteArray& raw) {
    MimeEntity entity;
    qsizetype end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? raw : raw.left(end);
    entity.body = end < 0 ? QByteArray() : raw.mid(end + 4);
    QByteArray name;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if ((l.startsWith(' ') || l.startsWith('\t')) && !name.isEmpty()) {
            entity.headers[name] += l; // unfolding keeps the whitespace
        } else if (const qsizetype colon = l.indexOf(':'); colon > 0) {
            name = l.left(colon).trimmed().toLower();
            entity.headers[name] = l.mid(colon + 1).trimmed();
        }
    }
    return entity;
}

QString MimeEntity::parameter(const QByteArray& headerName, const QByteArray& name) const {
    const QList<QByteArray> pieces = header(headerName).split(';');
    for (const QByteArray& piece : pieces) {
        const QByteArray p = piece.trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = p.left(eq).trimmed().toLower();
        QByteArray value = p.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (key == name.toLower())
            return decodeHeaderText(value);
        if (key == name.toLower() + '*') { // charset'language'percent-encoded
            const QList<QByteArray> fields = value.split('\'');
            return decodeCharset(QByteArray::fromPercentEncoding(fields.value(2)), fields.value(0));
        }
    }
    return QString();
}

QList<MimeEntity> MimeEntity::parts() const {
    QList<MimeEntity> result;
    const QByteArray boundary = parameter("Content-Type", "boundary").toLatin1();
    if (boundary.isEmpty())
        return result;
    const QByteArray delimiter = "--" + boundary;
    QList<QByteArray> lines = body.split('\n');
    QByteArray current;
    bool inside = false;
    for (QByteArray line : lines) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        if (bare == delimiter || bare == delimiter + "--") {
            if (inside)
                result.append(parse(current.chopped(qMin<qsizetype>(2, current.size()))));
            current.clear();
            inside = bare == delimiter;
            continue;
        }
        if (inside)
            current += line + '\n';
    }
    return result;
}

QByteArray MimeEntity::decodedBody() const {
    const QByteArray encoding = header("Content-Transfer-Encoding").trimmed().toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
    if (encoding == "quoted-printable")
        return decodeQuotedPrintable(body, false);
    return body;
}

QString MimeEntity::text() const {
    return decodeCharset(decodedBody(), parameter("Content-Type", "charset").toLatin1());
}

QString decodeHeaderText(const QByteArray& value) {
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype at = 0;
    bool lastWasWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between; // whitespace between two encoded words is not text
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).toUpper() == u"B"
                                     ? QByteArray::fromBase64(payload)
                                     : decodeQuotedPrintable(payload, true);
        out += decodeCharset(bytes, m.captured(1).toLatin1());
        at = m.capturedEnd();
        lastWasWord = true;
    }
    return out + text.mid(at);
}

} // namespace veq::test
