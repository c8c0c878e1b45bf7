#pragma once

#include "Money/Day.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Reads a saved e-mail message (an "eml" file, or an "emlx" file with its byte-count line first)
// into its subject, sender, date, plain body text and the PDF and image attachments that the
// receipt scanner reads as receipts. A practical subset of the message and MIME formats: charsets
// are not honoured (all text is read as UTF-8) and encoded attachment names are kept as written.
// Nothing here fails: any bytes give a message, possibly an empty one. Pure functions, no state.
namespace EmailReceipt {

// One PDF or image part of a message.
struct Part {
    QString name; // as the message gives it (it may hold anything); "receipt.pdf" when it gives none
    QByteArray data; // the content with its transfer encoding undone
    QString mime; // the whole Content-Type value, lower-cased, parameters included

    bool operator==(const Part&) const = default;
};

struct Message {
    QString subject;
    QString from;
    std::optional<Day> date;
    // The text of the plain-text parts, each followed by a line feed; or the text of the first HTML
    // part when no plain text came before it.
    QString bodyText;
    QList<Part> attachments; // in the order they stand in the message

    bool operator==(const Message&) const = default;
};

// Guards against hostile messages; ordinary messages stay far inside them.
inline constexpr int kDeepestNesting = 20; // multipart levels read; deeper parts are ignored
inline constexpr qsizetype kMostAttachments = 100; // later attachments are ignored
inline constexpr qsizetype kLongestBodyText = 1'000'000; // characters; the rest is cut off

Message parse(const QByteArray& data);

// A vendor name from a From text: the display name, else the capitalised first label of the
// address's domain, else the text itself.
QString senderName(const QString& from);

// The steps of reading a message, open for their own tests.

// A header block to a map from lower-cased header name to value; folded lines are joined with one
// space and the last of two equally named headers wins.
QHash<QString, QString> headers(const QString& block);
// The value of a parameter ("boundary", "filename", "name") in a header value, trimmed of quotes
// and spaces and kept undecoded; absent when the header does not carry it.
std::optional<QString> parameter(const QString& headerValue, QStringView name);
// Quoted-printable text decoded: soft line breaks removed, "=XX" escapes to bytes, read as UTF-8.
QString quotedPrintable(const QString& text);
// The same on bytes, giving bytes.
QByteArray quotedPrintableBytes(QByteArrayView encoded);
// A header value with its encoded words (Base64 "B" and quoted-printable "Q") decoded as UTF-8.
QString decodeHeader(const QString& text);
// The day, in the local time zone, of a Date header's moment; absent when it cannot be read.
std::optional<Day> parseRFCDate(const QString& text);
// HTML to plain text: script and style elements dropped, line-breaking tags to line feeds, other
// tags to spaces, a few entities decoded, lines trimmed and empty lines dropped.
QString stripHTML(const QString& html);

} // namespace EmailReceipt
