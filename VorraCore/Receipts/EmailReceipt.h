#pragma once

#include "Money/Day.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Reads a saved e-mail message (an "eml" file, or an "emlx" file with its byte-count line first)
// into its subject, sender, date, plain body text and the PDF and image attachments that the
// receipt scanner reads as receipts. A practical subset of the message and MIME formats: encoded
// words and text parts are read in their declared charsets (UTF-8 when a charset is missing or
// unknown), and file names are decoded in each form mail programs write them: encoded words, the
// extended form in one piece or continued over numbered pieces. Nothing here fails: any bytes
// give a message, possibly an empty one. Pure functions, no state.
namespace EmailReceipt {

// One PDF or image part of a message.
struct Part {
    // As the message gives it, decoded (it may hold anything but control characters), with the
    // extension of its type when it has none. When it gives none, or nothing but an extension,
    // "receipt" with the extension of its type:
    // "receipt.pdf", "receipt.png", "receipt.jpg", "receipt.gif" and so on.
    QString name;
    QByteArray data; // the content with its transfer encoding undone
    QString mime; // the whole Content-Type value, lower-cased, parameters included

    bool operator==(const Part&) const = default;
};

// Its subject and sender are kept as texts of one line, its body text as one of several lines
// (ReceiptTextFields.h), as the books keep the texts made of them.
struct Message {
    QString subject;
    QString from;
    std::optional<Day> date;
    // The text of the plain-text parts, each followed by a line feed; or the text of the first HTML
    // part when no plain text came before it. A plain part of nothing but white space counts as none.
    QString bodyText;
    QList<Part> attachments; // in the order they stand in the message

    bool operator==(const Message&) const = default;
};

// Guards against hostile messages; ordinary messages stay far inside them.
inline constexpr int kDeepestNesting = 20; // multipart levels read; deeper parts are ignored
inline constexpr qsizetype kMostAttachments = 100; // later attachments are ignored
inline constexpr qsizetype kLongestBodyText = 1'000'000; // characters; the rest is cut off

Message parse(const QByteArray& data);
// Whether the bytes begin as a saved message does, with a header line (after the byte count of an
// emlx file or the "From " line of a mailbox copy). A file that does not is no e-mail.
bool beginsWithHeaders(QByteArrayView data);

// A vendor name from a From text: the display name, else the capitalised first label of the
// address's domain, else the text itself.
QString senderName(const QString& from);

// The steps of reading a message, open for their own tests.

// A header block to a map from lower-cased header name to value; folded lines are joined with one
// space and the last of two equally named headers wins.
QHash<QString, QString> headers(const QString& block);
enum class ParameterForm {
    any, // «name=value» or the extended «name*=value», whichever comes first
    plainOnly, // «name=value» only
};
// The value of a parameter ("boundary", "filename", "name") in a header value, trimmed of quotes
// and spaces and kept undecoded; absent when the header does not carry it.
std::optional<QString> parameter(const QString& headerValue, QStringView name, ParameterForm form = ParameterForm::any);
// Quoted-printable text decoded: soft line breaks removed, "=XX" escapes to bytes, read as UTF-8.
QString quotedPrintable(const QString& text);
// The same on bytes, giving bytes.
QByteArray quotedPrintableBytes(QByteArrayView encoded);
// A parameter in its extended form: in one piece («filename*=utf-8''b%C3%BCro.pdf»), or continued
// over numbered pieces («filename*0*=utf-8''a%20; filename*1=b.pdf») joined from piece 0 up to the
// first missing one; percent-encoded text is decoded in the charset the first piece names. Absent
// when the header has neither form or the value is empty.
std::optional<QString> extendedParameter(const QString& headerValue, QStringView name);
// The file name a part's headers give: the disposition's "filename", else the type's "name", each
// in its extended form first, else plain with encoded words decoded; absent when neither is given.
std::optional<QString> partName(const QString& disposition, const QString& contentType);
// The name an attachment is filed and read under: the given name without control characters, with
// the extension its PDF or picture type implies added when the name has none; "receipt" with that
// extension when no name was given, or only an extension (`lowerType` is the lower-cased
// Content-Type).
QString attachmentFileName(const std::optional<QString>& name, const QString& lowerType);
// A header value with its encoded words (Base64 "B" and quoted-printable "Q") decoded, each in its
// declared charset.
QString decodeHeader(const QString& text);
// Bytes in a declared charset as text: UTF-8 for an absent, unknown or ASCII charset, Windows-1252
// for Latin-1, and any other charset Qt knows through ICU.
QString textInCharset(QByteArrayView bytes, QStringView charset);
// The day, in the local time zone, of a Date header's moment; absent when it cannot be read.
std::optional<Day> parseRFCDate(const QString& text);
// HTML to plain text: script and style elements dropped, line-breaking tags to line feeds, other
// tags to spaces, character references decoded, lines trimmed and empty lines dropped.
QString stripHTML(const QString& html);
// HTML character references decoded in one pass: the named ones of HTML 4 and numeric ones
// (decimal or hexadecimal, 128 to 159 read as Windows-1252, nothing or no character as U+FFFD); a
// no-break space becomes a plain space, and anything else that is no reference stays as written.
QString decodeHTMLEntities(QStringView text);

} // namespace EmailReceipt
