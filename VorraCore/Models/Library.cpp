/*
 * Answers lookups over one library: by id, by document kind, by currency code and by day. The id
 * lookups share firstWithID, which walks a list from the front and returns a copy, so changing the
 * result leaves the library as it was. The business settings steer rate and fy.
 */
#include "Library.h"

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename List>
std::optional<typename List::value_type> firstWithID(const List& records, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (const auto& record : records) {
        if (record.id == *id)
            return record;
    }
    return std::nullopt;
}

} // namespace

std::optional<Client> Library::client(const std::optional<QUuid>& id) const
{
    return firstWithID(clients, id);
}

std::optional<Document> Library::document(const std::optional<QUuid>& id) const
{
    return firstWithID(documents, id);
}

std::optional<Expense> Library::expense(const std::optional<QUuid>& id) const
{
    return firstWithID(expenses, id);
}

std::optional<Category> Library::category(const std::optional<QUuid>& id) const
{
    return firstWithID(categories, id);
}

std::optional<Project> Library::project(const std::optional<QUuid>& id) const
{
    return firstWithID(projects, id);
}

std::optional<NumberSeries> Library::defaultSeries(DocKind kind) const
{
    for (const NumberSeries& entry : series) {
        if (entry.kind == kind)
            return entry;
    }
    return std::nullopt;
}

std::optional<qint64> Library::rate(const QString& currency) const
{
    // Tested before the list, so a stored rate for the home currency is never used.
    if (currency == business.homeCurrency)
        return 1'000'000;
    for (const FXRate& entry : rates) {
        if (entry.currency == currency)
            return entry.rateMicros;
    }
    return std::nullopt;
}

FinancialYear Library::fy(const Day& day) const
{
    const qint64 start = business.fyStartMonth;
    // With a start of 4, February 2025 falls in 2024, as 4 > 2, and April 2025 in 2025. A start of
    // 1 gives the calendar year.
    return { start > day.m ? day.y - 1 : day.y, start };
}

QList<NumberSeries> Library::defaultSeriesList()
{
    return {
        NumberSeries(DocKind::invoice, u"Invoices"_s, u"INV/{FY}/{###}"_s),
        NumberSeries(DocKind::estimate, u"Estimates"_s, u"EST/{FY}/{###}"_s),
        NumberSeries(DocKind::creditNote, u"Credit notes"_s, u"CN/{FY}/{###}"_s),
    };
}
