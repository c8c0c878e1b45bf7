#pragma once

#include "BankImport/BankImport.h"
#include "Support/XMLEntities.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every statement reader must hold to, whatever bytes it is given: it returns or throws one of
// its own errors (anything else escapes and stops the fuzzer), and every line it returns could be
// stored in the books and read back, and is known again by its fingerprint however many times its
// references were decoded.
namespace FuzzStatement {

// The reader's settings, taken from the first byte so the fuzzer explores them too.
struct Input {
    DateOrder order = DateOrder::dmy;
    Currency currency = Currency::inr();
    QByteArray bytes;
};

inline Input input(const uint8_t* data, size_t size)
{
    Input result;
    if (size == 0)
        return result;
    static const DateOrder orders[] = { DateOrder::dmy, DateOrder::mdy, DateOrder::ymd };
    result.order = orders[data[0] % 3];
    static const char16_t* codes[] = { u"INR", u"JPY", u"KWD", u"USD" };
    result.currency = Currency::of(QString::fromUtf16(codes[(data[0] / 3) % 4]));
    result.bytes = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    return result;
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "statement reader broke its promise: %s\n", what);
    std::abort();
}

// Whether an error is one any statement can meet, whatever its format: text in an encoding that is
// not read, or more entries than any statement holds.
inline bool isRefusalOfAnyStatement(const BankImport::ImportError& error)
{
    using Kind = BankImport::ImportError::Kind;
    return error.kind() == Kind::encoding || error.kind() == Kind::tooManyEntries;
}

// Checks the lines of one read. `zeroAllowed`: the OFX reader keeps lines of no amount.
inline void check(const BankImport::Parsed& parsed, const char* format, bool zeroAllowed)
{
    if (parsed.format != QString::fromUtf8(format)
        && !(QString::fromUtf8(format) == u"CSV" && parsed.format == u"Gridform CSV"))
        fail("unexpected format name");
    if (parsed.skipped < 0)
        fail("negative skip count");
    for (const BankTransaction& line : parsed.transactions) {
        // A day is stored as its text; a day that does not read back would make the books unloadable.
        if (Day::fromIso(line.date.iso()) != line.date)
            fail("a line's day cannot be stored");
        if (!zeroAllowed && line.amount == 0)
            fail("a line of no amount");
        if (!line.source.isEmpty() || line.accountID || line.expenseID || line.invoiceID || line.paymentID
            || line.ignored)
            fail("a new line with links or a source");
        if (line.categoryHint && line.categoryHint->isEmpty())
            fail("an empty category hint");
        if (line.counterparty && line.counterparty->isEmpty())
            fail("an empty counterparty");
        // Stored once with its references undecoded, the line is known again when read decoded.
        BankTransaction readAgain = line;
        readAgain.text = XMLEntities::decoded(line.text);
        readAgain.reference = XMLEntities::decoded(line.reference);
        if (readAgain.fingerprint() != line.fingerprint())
            fail("a line not known again once its references are decoded");
    }
}

} // namespace FuzzStatement
