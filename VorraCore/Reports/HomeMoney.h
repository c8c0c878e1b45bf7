#pragma once

#include "Models/Library.h"
#include "Money/Currency.h"
#include "Money/MoneyMath.h"
#include "Tax/TaxSplit.h"

#include <QString>

// Brings amounts of documents and expenses into the home currency, each at the rate stored on its
// own record (never the library's table of rates). Amounts already in the home currency pass
// unchanged without a look-up, which keeps the reports over many years of books quick.
class HomeMoney {
public:
    explicit HomeMoney(const Library& library)
        : m_code(library.business.homeCurrency)
        , m_home(Currency::of(library.business.homeCurrency))
    {
    }

    qint64 operator()(qint64 amount, const QString& currency, qint64 rateMicros) const
    {
        if (currency == m_code || amount == 0)
            return amount;
        return MoneyMath::convert(amount, Currency::of(currency), m_home, rateMicros);
    }

    template <typename Record>
    qint64 of(const Record& record, qint64 amount) const
    {
        return (*this)(amount, record.currency, record.rateMicros);
    }

    // Component by component, so the converted parts need not add up to the converted whole.
    template <typename Record>
    TaxSplit of(const Record& record, const TaxSplit& tax) const
    {
        TaxSplit result;
        result.cgst = of(record, tax.cgst);
        result.sgst = of(record, tax.sgst);
        result.igst = of(record, tax.igst);
        result.other = of(record, tax.other);
        return result;
    }

private:
    QString m_code;
    Currency m_home;
};

// Sums kept wider than the books' amounts and brought back into range once, at the end.
struct WideSum {
    __int128 value = 0;

    void add(qint64 amount) { value += amount; }
    void subtract(qint64 amount) { value -= amount; }
    qint64 result() const { return MoneyMath::saturate(value); }
};

struct WideSplit {
    WideSum cgst, sgst, igst, other;

    void add(const TaxSplit& tax)
    {
        cgst.add(tax.cgst);
        sgst.add(tax.sgst);
        igst.add(tax.igst);
        other.add(tax.other);
    }
    void subtract(const TaxSplit& tax)
    {
        cgst.subtract(tax.cgst);
        sgst.subtract(tax.sgst);
        igst.subtract(tax.igst);
        other.subtract(tax.other);
    }
    TaxSplit result() const { return { cgst.result(), sgst.result(), igst.result(), other.result() }; }
};

inline bool isIssuedOf(const Document& document, DocKind kind)
{
    return document.kind == kind && document.state == DocState::issued;
}
