// The small rules and hashes of the report rows.
#include "AgingRow.h"
#include "CategoryRow.h"
#include "GSTR1.h"
#include "MonthRow.h"
#include "TaxSummary.h"

#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

// A row without a category gets the fixed id "none", which can't equal the text of a UUID.
QString CategoryRow::id() const
{
    return categoryID ? categoryID->toString(QUuid::WithoutBraces).toUpper() : u"none"_s;
}

// Sets the four parts off against each other as one figure, so surplus credit in one part lowers
// what is owed in another; owed 900 with 1200 claimed gives -300.
qint64 TaxSummary::payable() const
{
    const TaxSplit net = netOutput();
    // The cast widens the first term, and with it the whole sum, so nothing can overflow before
    // the final saturate.
    const __int128 owed = static_cast<__int128>(net.cgst) + net.sgst + net.igst + net.other;
    const __int128 claimed = static_cast<__int128>(input.cgst) + input.sgst + input.igst + input.other;
    return MoneyMath::saturate(owed - claimed);
}

// Nets each part only against its own credit, unlike TaxSummary::payable(): cgst 100 with credit
// 150 stays at -50 and lowers no other part. Zero-rated IGST joins the igst part alone.
TaxSplit GSTR3B::netPayable() const
{
    TaxSplit net;
    net.cgst = outwardTax.cgst - itc.cgst;
    net.sgst = outwardTax.sgst - itc.sgst;
    net.igst = outwardTax.igst + zeroRatedIGST - itc.igst;
    return net;
}

// The rate is all digits, so the last bar marks where pos ends and two different pairs can't run
// together into one id.
QString GSTR1::B2CS::id() const
{
    return pos + u'|' + QString::number(rateBP);
}

bool GSTR1::isService(const QString& code)
{
    return code.startsWith(u"99");
}

// A service row shows the service unit alone; its quantity and own unit are left out.
QString GSTR1::quantityText(const HSNGroup& row)
{
    if (isService(row.hsn))
        return serviceUnit();
    return MoneyFormat::quantity(row.qtyMilli) + u' ' + row.unit;
}

size_t qHash(const MonthRow& row, size_t seed) noexcept
{
    return qHashMulti(seed, row.month, row.income, row.expenses);
}

size_t qHash(const CategoryRow& row, size_t seed) noexcept
{
    // Hashing has_value() as well tells a missing category from one whose id is the null UUID,
    // since value_or() gives the same value for both.
    return qHashMulti(seed, row.categoryID.has_value(), row.categoryID.value_or(QUuid()), row.name, row.symbol,
        row.colorHex, row.amount, row.count);
}

size_t qHash(const TaxSummary& summary, size_t seed) noexcept
{
    // Each result seeds the next hash, so the same split counts differently as output, credit note
    // or input.
    seed = qHash(summary.output, qHashMulti(seed, summary.outputTaxable));
    seed = qHash(summary.creditNotes, qHashMulti(seed, summary.creditNotesTaxable));
    return qHash(summary.input, qHashMulti(seed, summary.inputCount));
}

size_t qHash(const GSTR3B& summary, size_t seed) noexcept
{
    seed = qHash(summary.outwardTax, qHashMulti(seed, summary.outwardTaxable));
    seed = qHashMulti(seed, summary.zeroRatedTaxable, summary.zeroRatedIGST, summary.nilExemptTaxable);
    return qHash(summary.itc, seed);
}

size_t qHash(const GSTR1::B2B& row, size_t seed) noexcept
{
    // The inner hash of the plain fields becomes the seed for the tax split's own hash, which
    // joins both into one value.
    return qHash(row.tax,
        qHashMulti(
            seed, row.id, row.gstin, row.name, row.number, row.date, row.value, row.pos, row.rateBP, row.taxable));
}

size_t qHash(const GSTR1::B2CS& row, size_t seed) noexcept
{
    return qHash(row.tax, qHashMulti(seed, row.pos, row.rateBP, row.taxable));
}

size_t qHash(const GSTR1::Export& row, size_t seed) noexcept
{
    return qHashMulti(
        seed, row.id, row.number, row.date, row.value, row.withPayment, row.rateBP, row.taxable, row.igst);
}

size_t qHash(const GSTR1::Note& row, size_t seed) noexcept
{
    return qHash(row.tax,
        qHashMulti(
            seed, row.id, row.number, row.date, row.value, row.gstin, row.name, row.against, row.taxable, row.type));
}

size_t qHash(const AgingRow& row, size_t seed) noexcept
{
    return qHashMulti(seed, row.label, row.amount, row.count);
}

size_t qHash(const ClientIncome& row, size_t seed) noexcept
{
    return qHashMulti(seed, row.name, row.amount);
}
