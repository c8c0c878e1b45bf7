/*
 * Times the receipt heuristics alone on a fixed list of text lines, so no picture, PDF or text
 * recognition enters the measurement. The lines and the day taken as today are made once before
 * the loop, and every iteration parses the same input.
 */
#include "Receipts/ReceiptParser.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lines text recognition gives for a one-page shop receipt.
QStringList onePageReceipt()
{
    // The figures agree with one another, so keep them in step when changing a line: the items add
    // up to 5,296.00, less 264.80 is 5,031.20, plus 360.08 of GST is 5,391.28, and the round-off
    // of -0.28 gives 5,391.00. The quantities 1, 2, 1, 3 and 1 make the 8.
    return {
        u"TAX INVOICE"_s,
        u"KESAR TEXTILE HOUSE"_s,
        u"Shop 14, Linking Road, Bandra West"_s,
        u"Mumbai - 400050, Maharashtra"_s,
        u"Ph: 022-2645 1180  Mob 98200 12345"_s,
        u"GSTIN: 27AAPFU0939F1ZV"_s,
        u"FSSAI Lic No 11521998000123"_s,
        u"Bill No: KT/24-25/01873"_s,
        u"Date: 12/03/2025   Time: 18:42"_s,
        u"Cashier: Priya   Counter 2"_s,
        u"--------------------------------------------"_s,
        u"Item                 Qty    Rate    Amount"_s,
        u"--------------------------------------------"_s,
        u"Cotton Saree Blue     1   1,250.00  1,250.00"_s,
        u"HSN 5208  GST 5%"_s,
        u"Silk Dupatta          2     450.00    900.00"_s,
        u"HSN 5007  GST 5%"_s,
        u"Kurta Set (M)         1   1,899.00  1,899.00"_s,
        u"HSN 6204  GST 12%"_s,
        u"Handloom Stole        3     299.00    897.00"_s,
        u"Tailoring Charges     1     350.00    350.00"_s,
        u"HSN 9988  GST 18%"_s,
        u"--------------------------------------------"_s,
        u"Total Qty: 8       Total Items: 5"_s,
        u"Sub Total                          5,296.00"_s,
        u"Discount 5%                         -264.80"_s,
        u"Taxable Value                      5,031.20"_s,
        u"CGST @ 2.5%                           82.39"_s,
        u"SGST @ 2.5%                           82.39"_s,
        u"CGST @ 6%                             97.65"_s,
        u"SGST @ 6%                             97.65"_s,
        u"Total GST                            360.08"_s,
        u"Round Off                             -0.28"_s,
        u"Grand Total                     ₹ 5,391.00"_s,
        u"Paid by UPI  Ref 408712345678"_s,
        u"Amount Paid                        5,391.00"_s,
        u"You saved Rs. 264.80 today!"_s,
        u"Goods once sold will not be taken back."_s,
        u"Exchange within 7 days with bill."_s,
        u"Thank you, visit again!"_s,
        u"www.kesartextiles.in"_s,
    };
}

void parseOnePageReceipt(benchmark::State& state)
{
    const QStringList lines = onePageReceipt();
    // A fixed day keeps the input the same whenever the benchmark runs. It falls after the
    // receipt's date, which day-first order reads as 12 March 2025.
    const Day today(2025, 6, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReceiptParser::parse(lines, DateOrder::dmy, today));
}
BENCHMARK(parseOnePageReceipt)->Unit(benchmark::kMicrosecond);

} // namespace
