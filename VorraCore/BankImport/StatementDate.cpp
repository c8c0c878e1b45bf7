#include "BankImport.h"
#include "Receipts/ReceiptParser.h"
#include "StatementText.h"

namespace BankImport {

std::optional<Day> parseDate(QStringView text, DateOrder order, const Day& today)
{
    const QStringView trimmed = StatementText::trimSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return std::nullopt;

    // Year first only with a four-digit year and ten characters at least, so that a short
    // day-first date such as «12-03-05» is not read as the year 12.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (trimmed.size() >= 10 && std::all_of(trimmed.begin(), trimmed.begin() + 4, isDigit)
        && StatementText::characterCount(trimmed) >= 10) {
        if (const std::optional<Day> day = Day::fromIso(trimmed))
            return day;
    }

    const QList<Day> found = ReceiptParser::dates(trimmed, order, today);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace BankImport
