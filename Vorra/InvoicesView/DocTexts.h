#pragma once

#include "Models/Library.h"

#include <QString>

#include <optional>

// The texts the invoices screens show for a document, worked out from the document and the books.
namespace DocTexts {

// An amount of a document in its own currency, with the symbol and the decimals.
QString money(qint64 amount, const QString& currency);
// "d MMM yyyy": 5 Mar 2025.
QString longDay(const Day& day);
// "d MMM": 5 Mar.
QString shortDay(const Day& day);

// Whom the document is made out to: the bill-to name frozen at issue, else its client's name as
// it is now; none when there is neither.
std::optional<QString> party(const Library& library, const Document& document);

// The detail pane's title: "Draft invoice" for a draft, else the kind's title and the number.
QString title(const Document& document);
// "Will be numbered INV-… when issued": the number of the draft's series (or of the kind's first
// series when its own is gone); none when there is no series. Its short form, for a narrow place,
// leaves out " when issued".
struct NumberPreview {
    QString text;
    QString shortText;
};
std::optional<NumberPreview> numberPreview(const Library& library, const Document& draft);
// "Balance ₹1,000.00", then " · 2 reminders sent" when reminders went out.
QString balanceLine(qint64 balance, const QString& currency, qint64 remindersSent);
// Why an issued document can't be changed, and what to do instead, in the words of its kind.
QString standingNote(DocKind kind);
// "7 days": a count of days, negative when the second day is the earlier.
QString dayCount(qint64 days);

} // namespace DocTexts
