#pragma once

#include "Models/Business.h"
#include "Money/Currency.h"
#include "Money/MoneyFormat.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The cell forms the export tables share.
namespace ExportCells {

inline QString money(qint64 amount, const Currency& currency)
{
    return MoneyFormat::plain(amount, currency);
}

inline QString flag(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Currency::of for the codes of many records, each code looked up once.
class Currencies {
public:
    const Currency& of(const QString& code)
    {
        auto found = m_known.constFind(code);
        if (found == m_known.cend())
            found = m_known.insert(code, Currency::of(code));
        return *found;
    }

private:
    QHash<QString, Currency> m_known;
};

// Business::writtenTaxID for the tax IDs of many records, each text worked out once: a client's or
// a vendor's ID repeats on many rows.
class TaxIDs {
public:
    explicit TaxIDs(const Business& business)
        : m_business(business)
    {
    }

    QString of(const QString& taxID)
    {
        if (taxID.isEmpty())
            return taxID;
        auto found = m_known.constFind(taxID);
        if (found == m_known.cend())
            found = m_known.insert(taxID, m_business.writtenTaxID(taxID));
        return *found;
    }

private:
    const Business& m_business;
    QHash<QString, QString> m_known;
};

// "09 · Karnataka"-style text of a GST state code; empty for a missing or unknown code.
QString state(const std::optional<QString>& code);

// The name of each record by id; where two records share an id the first one counts, as a lookup
// by id in the books finds the first.
template <typename Record, typename Name>
QHash<QUuid, QString> namesByID(const QList<Record>& records, Name name)
{
    QHash<QUuid, QString> names;
    names.reserve(records.size());
    for (const Record& record : records) {
        if (!names.contains(record.id))
            names.insert(record.id, name(record));
    }
    return names;
}

inline QString nameOf(const QHash<QUuid, QString>& names, const std::optional<QUuid>& id)
{
    return id ? names.value(*id) : QString();
}

} // namespace ExportCells
