#pragma once

#include "Models/Enumerations.h"
#include "Money/Day.h"
#include "PDFReading/BoundedPDF.h"
#include "Receipts/EmailReceipt.h"
#include "Receipts/ReceiptGuess.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The one entry point of receipt reading: one receipt file in, what could be read from it and the
// files to attach to the expense out. It keeps no state and may run on any thread; the application
// reads one file at a time in the background.
namespace ReceiptScanner {

// A file to attach to the expense: either the scanned file itself, by location, or an e-mail
// attachment, by its bytes. Exactly one of `data` and `url` is present.
struct File {
    QString name; // the file name with its extension
    std::optional<QByteArray> data;
    std::optional<QString> url; // a local path

    bool operator==(const File&) const = default;
};

struct Result {
    ReceiptGuess guess;
    QList<File> files; // in order; never empty

    bool operator==(const Result&) const = default;
};

// Reads the file at `path`. `order` settles numeric dates such as 05/06/24 and `today` is the
// current day, both passed to the receipt heuristics. A saved e-mail ("eml", "emlx" in any case)
// is read through its attachments, its body text and its sender; any other file through its lines.
// Throws what reading the file throws (ReceiptReader::ReadError, FileError, RecognitionError), and
// ReadError's notAnEmail for a saved e-mail that does not begin with header lines. A
// file with nothing readable on it is no error: the guess is then empty or partial. The guess's texts
// are kept as the books keep them (ReceiptTextFields.h). PDFs are read within `limits`.
Result scan(const QString& path, DateOrder order, const Day& today, const BoundedPDF::Limits& limits = {});

// The e-mail reading of `scan` on a message already taken apart; `mailPath` is the saved e-mail.
// Each attachment is written to a temporary file of its own while it is read; the first one that
// gives a vendor, a date or a total decides the guess, and later ones are not read. The attachments
// share one allowance of time, the wait of one PDF reading (`limits.waitSeconds`, unless
// `limits.deadline` is set): a PDF is read only within what is left of it, and once it has passed
// no further attachment is read, so a message of a hundred unreadable PDFs takes no longer than
// one. The body text fills what the attachments left open when they gave no total, the sender
// names the vendor and the Date header gives a missing date. Every attachment is returned, as
// bytes, in order; an e-mail without attachments returns itself. Throws FileError when a temporary
// file cannot be written.
Result scanMail(const EmailReceipt::Message& mail, const QString& mailPath, DateOrder order, const Day& today,
    const BoundedPDF::Limits& limits = {});

} // namespace ReceiptScanner
