// The profit-and-loss and tax summary tables: sums and differences of report figures only.
#include "ExportCells.h"
#include "Exporter.h"

#include "Money/MoneyMath.h"
#include "Reports/Reports.h"
#include "Tax/TaxRegime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kJoin = u" \u00B7 "_s;

// A title row of the GSTR-1 sections: the title and five empty cells.
QStringList titleRow(const QString& title)
{
    return { title, QString(), QString(), QString(), QString(), QString() };
}

void writeGSTLayout(CSV& csv, const Reports& reports, const Period& period, const Currency& home)
{
    const auto money = [&home](qint64 amount) { return ExportCells::money(amount, home); };
    csv.header = { u"Section"_s, u"Taxable"_s, u"IGST"_s, u"CGST"_s, u"SGST/UTGST"_s, u"Total tax"_s };

    const GSTR3B g = reports.gstr3b(period);
    const TaxSplit net = g.netPayable();
    csv.add({ u"3.1(a) Outward taxable supplies"_s, money(g.outwardTaxable), money(g.outwardTax.igst),
        money(g.outwardTax.cgst), money(g.outwardTax.sgst), money(g.outwardTax.total()) });
    csv.add({ u"3.1(b) Zero-rated (exports, SEZ)"_s, money(g.zeroRatedTaxable), money(g.zeroRatedIGST), u"0.00"_s,
        u"0.00"_s, money(g.zeroRatedIGST) });
    csv.add({ u"3.1(c) Nil-rated / exempt"_s, money(g.nilExemptTaxable), QString(), QString(), QString(), QString() });
    csv.add({ u"4(A)(5) Input tax credit (all other ITC)"_s, QString(), money(g.itc.igst), money(g.itc.cgst),
        money(g.itc.sgst), money(g.itc.total()) });
    const qint64 netTotal
        = MoneyMath::saturate(static_cast<__int128>(net.igst) + static_cast<__int128>(net.cgst) + net.sgst);
    csv.add({ u"Net (before set-off rules)"_s, QString(), money(net.igst), money(net.cgst), money(net.sgst),
        money(netTotal) });
    csv.add({});

    const GSTR1 r1 = reports.gstr1(period);
    // The invoice's date and value, which the return asks for beside each row, come last so that
    // the columns before them stay where they were.
    csv.add({ u"GSTR-1 B2B (invoice, GSTIN, rate)"_s, u"Taxable"_s, u"IGST"_s, u"CGST"_s, u"SGST"_s,
        u"Place of supply"_s, u"Invoice date"_s, u"Invoice value"_s });
    for (const GSTR1::B2B& row : r1.b2b) {
        csv.add({ QStringList { row.number, row.gstin, MoneyFormat::rate(row.rateBP) }.join(kJoin), money(row.taxable),
            money(row.tax.igst), money(row.tax.cgst), money(row.tax.sgst), row.pos, row.date.iso(), money(row.value) });
    }
    // B2CL and export rows end with their invoice's date and value too, and an export's with its
    // rate, which tells apart the rows of one invoice sold at two rates.
    csv.add(titleRow(u"GSTR-1 B2CL"_s) + QStringList { u"Invoice date"_s, u"Invoice value"_s });
    for (const GSTR1::B2B& row : r1.b2cl) {
        csv.add({ row.number + kJoin + MoneyFormat::rate(row.rateBP), money(row.taxable), money(row.tax.igst),
            QString(), QString(), row.pos, row.date.iso(), money(row.value) });
    }
    csv.add(titleRow(u"GSTR-1 B2CS (place of supply, rate)"_s));
    for (const GSTR1::B2CS& row : r1.b2cs) {
        csv.add({ row.pos + kJoin + MoneyFormat::rate(row.rateBP), money(row.taxable), money(row.tax.igst),
            money(row.tax.cgst), money(row.tax.sgst), row.pos });
    }
    csv.add(titleRow(u"GSTR-1 Exports"_s) + QStringList { u"Invoice date"_s, u"Invoice value"_s, u"Rate"_s });
    for (const GSTR1::Export& row : r1.exports) {
        csv.add({ row.number + kJoin + (row.withPayment ? u"WPAY"_s : u"WOPAY"_s), money(row.taxable), money(row.igst),
            QString(), QString(), u"96"_s, row.date.iso(), money(row.value), MoneyFormat::rate(row.rateBP) });
    }
    // The note's number, date and value and the invoice it credits, each in a cell of its own as the
    // return asks for them, come last, like the invoice's date and value of B2B.
    const auto noteTitleRow = [](const QString& title) {
        return titleRow(title)
            + QStringList { u"Note number"_s, u"Note date"_s, u"Note value"_s, u"Against invoice"_s };
    };
    const auto noteRow = [&money](const QString& label, const GSTR1::Note& row) {
        return QStringList { label, money(row.taxable), money(row.tax.igst), money(row.tax.cgst), money(row.tax.sgst),
            QString(), row.number, row.date.iso(), money(row.value), row.against };
    };
    csv.add(noteTitleRow(u"GSTR-1 Credit notes (registered)"_s));
    for (const GSTR1::Note& row : r1.cdnr)
        csv.add(noteRow(row.number + u" against "_s + row.against + kJoin + row.gstin, row));
    csv.add(noteTitleRow(u"GSTR-1 Credit notes (unregistered)"_s));
    // The kind of sale credited: B2CL, EXPWP or EXPWOP.
    for (const GSTR1::Note& row : r1.cdnur)
        csv.add(noteRow(row.number + u" against "_s + row.against + kJoin + row.type, row));
    csv.add(titleRow(u"HSN summary (HSN \u00B7 rate \u00B7 qty)"_s));
    // Services read "NA" where goods read their quantity and unit.
    for (const HSNGroup& row : r1.hsn) {
        csv.add({ QStringList { row.hsn, MoneyFormat::rate(row.rateBP), GSTR1::quantityText(row) }.join(kJoin),
            money(row.taxable), money(row.tax.igst), money(row.tax.cgst), money(row.tax.sgst), QString() });
    }
}

void writeSimpleLayout(CSV& csv, const Reports& reports, const Period& period, const Currency& home)
{
    const auto money = [&home](qint64 amount) { return ExportCells::money(amount, home); };
    const TaxSummary s = reports.taxSummary(period);
    csv.header = { QString(), u"Taxable"_s, reports.lib.business.taxName };
    csv.add({ u"Output (invoices)"_s, money(s.outputTaxable), money(s.output.total()) });
    // The summary keeps credit notes positive; the table shows them as the deduction they are.
    csv.add({ u"Credit notes"_s, u'-' + money(s.creditNotesTaxable), u'-' + money(s.creditNotes.total()) });
    csv.add({ u"Input (expenses, reclaimable)"_s, QString(), money(s.input.total()) });
    csv.add({ u"Net payable"_s, QString(), money(s.payable()) });
}

} // namespace

namespace Exporter {

CSV pnlCSV(const Library& library, const FinancialYear& year, IncomeBasis basis)
{
    const Reports reports(library, Day::today());
    const Currency home = library.home();
    const auto money = [&home](qint64 amount) { return ExportCells::money(amount, home); };
    CSV csv({ u"Month"_s, u"Income ("_s + home.code + u')', u"Expenses ("_s + home.code + u')',
        u"Profit ("_s + home.code + u')' });

    __int128 income = 0;
    __int128 expenses = 0;
    for (const MonthRow& row : reports.months(year, basis)) {
        csv.add({ row.month.formatted(u"MMM yyyy"), money(row.income), money(row.expenses),
            money(MoneyMath::saturatingSub(row.income, row.expenses)) });
        income += row.income;
        expenses += row.expenses;
    }
    csv.add({ u"Total"_s, money(MoneyMath::saturate(income)), money(MoneyMath::saturate(expenses)),
        money(MoneyMath::saturate(income - expenses)) });
    csv.add({});
    csv.add({ u"Category"_s, u"Spent ("_s + home.code + u')', u"Entries"_s, QString() });
    for (const CategoryRow& row : reports.byCategory(Period::fy(year)))
        csv.add({ row.name, money(row.amount), QString::number(row.count), QString() });
    return csv;
}

CSV taxCSV(const Library& library, const Period& period)
{
    const Reports reports(library, Day::today());
    const Currency home = library.home();
    CSV csv;
    if (isIndia(library.business.regime))
        writeGSTLayout(csv, reports, period, home);
    else
        writeSimpleLayout(csv, reports, period, home);
    return csv;
}

} // namespace Exporter
