#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace veq::test {

// A reader of Internet messages for the tests, written apart from the composer so that the two
// check each other: headers unfolded, multipart split, bodies and header words decoded.
struct MimeEntity {
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    static MimeEntity parse(const QByteArray& raw);
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // A parameter of a header ("boundary" of Content-Type); RFC 2231 "name*" values are decoded.
    QString parameter(const QByteArray& headerName, const QByteArray& name) const;
    QList<MimeEntity> parts() const;
    // The body with its transfer encoding undone.
    QByteArray decodedBody() const;
    // The decoded body read in the charset of its Content-Type.
    QString text() const;
};

// Header text with its RFC 2047 encoded words decoded.
QString decodeHeaderText(const QByteArray& value);

} // namespace veq::test
