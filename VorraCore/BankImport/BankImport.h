#pragma once

#include "BankImport/ImportError.h"
#include "Models/BankTransaction.h"
#include "Models/Enumerations.h"
#include "Money/Currency.h"
#include "Money/Day.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading bank statement files into new bank lines. Nothing here touches the books: every reader
// returns values, and a file that cannot be read whole throws before giving anything.
//
// Amounts and balances are read in the minor units of the currency passed in, which is the
// business's home currency: «1,250» is 1,250 yen in yen books and 1,250.00 rupees in rupee books.
namespace BankImport {

// The lines of one statement file.
struct Parsed {
    QList<BankTransaction> transactions; // in file order
    QString format; // "OFX", "QIF", "CSV", "Gridform CSV" or "Gridform JSON"
    qint64 skipped = 0; // entries seen but not turned into a line

    bool operator==(const Parsed&) const = default;
};

// A statement date: a year-first date («2024-03-05», also «2024-03-05 10:15»), else the first date
// the receipt date reader finds with the given order for numeric dates and `today` for two-digit
// years (in 2026, «01/01/95» is in 1995 and «01/01/45» in 2045). Never fails.
std::optional<Day> parseDate(QStringView text, DateOrder order, const Day& today);

// The readers. Each throws only the errors named, and ImportError::tooManyEntries for a file of more
// entries than any statement (kMostStatementEntries), as soon as it meets the first too many; a bad
// entry is skipped and counted, and the lines' `source` is left empty for `read` to fill. `today`
// settles two-digit years (parseDate).
// Comma-, semicolon- or tab-separated text with a header row somewhere. Throws ImportError::columns.
Parsed csv(QStringView text, DateOrder order, const Currency& currency, const Day& today = Day::today());
// OFX or QFX, SGML (unclosed tags) or XML; texts with their character references decoded and their
// CDATA sections read as written.
Parsed ofx(QStringView text, const Currency& currency);
// Quicken interchange format.
Parsed qif(QStringView text, DateOrder order, const Currency& currency, const Day& today = Day::today());
// The statement converter's JSON export. Throws JSONError for text that is not JSON and
// ImportError::unknownFormat for JSON of another shape; a number too large to read costs its row.
Parsed gridformJSON(const QByteArray& data, DateOrder order, const Currency& currency, const Day& today = Day::today());

// A statement file's bytes as text: UTF-16 when a byte-order mark or the bytes themselves show it (a
// spreadsheet's "Unicode text"), else UTF-8 when they are valid UTF-8, else Windows-1252 (Latin-1
// with the euro sign, dashes and curly quotes in place of its control characters 0x80 to 0x9F).
// Throws ImportError::encoding for text in an encoding not read (UTF-32).
QString statementText(const QByteArray& bytes);

// The one entry point: reads the file at the path (a regular file, links followed), picks the
// reader by extension and content and names every line's source after the file. Throws FileError
// when the file cannot be read, the reader's errors, and ImportError::noRows for a file without a
// readable entry.
Parsed read(const QString& path, DateOrder order, const Currency& currency, const Day& today = Day::today());

// A vendor name made from a narration such as "UPI/BRIGHT PAPER CO/ok" ("Bright Paper Co").
QString cleanVendor(QStringView narration);
// Narration pieces that never name a vendor (compared lower-cased).
const QStringList& noiseWords();
// Bank codes that are not vendors in a narration of four or more pieces (compared exactly).
const QStringList& bankCodes();

} // namespace BankImport
