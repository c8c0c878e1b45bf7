#include "FuzzFail.h"

#include "Receipts/ReceiptParser.h"

#include <cstdint>

// Any text gives a guess that keeps the guess's own promises (a total may be negative: a line such as
// "Net Amount -45.00" is read as written). The first byte picks the date order;
// the rest is the receipt's text, one line per line feed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const DateOrder orders[] = { DateOrder::dmy, DateOrder::mdy, DateOrder::ymd };
    const DateOrder order = orders[data[0] % 3];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const Day today(2025, 6, 15);

    const ReceiptGuess guess = ReceiptParser::parse(text.split(u'\n'), order, today);
    if (guess.date && (*guess.date < Day(2000, 1, 1) || today.addingDays(2) < *guess.date))
        fuzzFail("a receipt date before 2000 or days after today");
    if (guess.tax && (*guess.tax <= 0 || !guess.total || *guess.tax >= *guess.total))
        fuzzFail("a tax that is not above 0 and below the total");
    if (!guess.tax && guess.taxSplit != TaxSplit())
        fuzzFail("a tax split without a tax");
    if (!guess.gstin.isEmpty() && (guess.gstin.size() != 15 || guess.gstin != guess.gstin.toUpper()))
        fuzzFail("a GSTIN that is not fifteen upper-case characters");
    return 0;
}
