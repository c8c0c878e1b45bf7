/*
 * Turns a document and the books into the strings the invoices screens show. The functions keep
 * nothing between calls, so a caller asks again after the document or the library changes. Amounts
 * go through money(), which looks up the currency by its code, and balanceLine() builds on it; the
 * rest choose words by the document's state, its kind or a count.
 */
#include "DocTexts.h"

#include "Books/Numbering.h"
#include "Money/MoneyFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace DocTexts {

QString money(qint64 amount, const QString& currency)
{
    return MoneyFormat::string(amount, Currency::of(currency));
}

QString longDay(const Day& day)
{
    return day.formatted(u"d MMM yyyy");
}

QString shortDay(const Day& day)
{
    return day.formatted(u"d MMM");
}

std::optional<QString> party(const Library& library, const Document& document)
{
    if (document.billTo)
        return document.billTo->name;
    if (const std::optional<Client> client = library.client(document.clientID))
        return client->name;
    return std::nullopt;
}

QString title(const Document& document)
{
    if (document.state == DocState::draft)
        return u"Draft "_s + ::title(document.kind).toLower();
    // The leading :: names the global title(DocKind), not DocTexts::title, which takes a whole
    // Document.
    return ::title(document.kind) + u' ' + document.displayNumber();
}

std::optional<NumberPreview> numberPreview(const Library& library, const Document& draft)
{
    std::optional<NumberSeries> series;
    if (draft.seriesID) {
        for (const NumberSeries& candidate : library.series) {
            if (candidate.id == *draft.seriesID) {
                series = candidate;
                break;
            }
        }
    }
    // A draft with no series id ends up here just like one whose id matches nothing in the
    // library.
    if (!series)
        series = library.defaultSeries(draft.kind);
    if (!series)
        return std::nullopt;
    // The text depends on the issue date and on fyStart, so it goes stale when either changes.
    const QString shortText = u"Will be numbered "_s + Numbering::preview(*series, draft.issueDate, library.fyStart());
    return NumberPreview { shortText + u" when issued"_s, shortText };
}

QString balanceLine(qint64 balance, const QString& currency, qint64 remindersSent)
{
    QString line = u"Balance "_s + money(balance, currency);
    // A count of zero or less leaves the balance alone.
    if (remindersSent > 0) {
        line += u" · "_s + QString::number(remindersSent)
            + (remindersSent == 1 ? u" reminder sent"_s : u" reminders sent"_s);
    }
    return line;
}

QString standingNote(DocKind kind)
{
    const QString kept = u"Issued documents can’t be edited, so what the client received stays on record. "_s;
    switch (kind) {
    case DocKind::invoice:
        return kept + u"Use a credit note to adjust, or void it and duplicate."_s;
    case DocKind::estimate:
        return kept + u"To revise an estimate, duplicate it and send the copy."_s;
    case DocKind::creditNote:
        return kept + u"To correct a credit note, void it and make a new one from its invoice."_s;
    }
    return kept;
}

QString dayCount(qint64 days)
{
    // Both 1 and -1 take the singular; 0 gives "0 days".
    return QString::number(days) + (days == 1 || days == -1 ? u" day"_s : u" days"_s);
}

} // namespace DocTexts
