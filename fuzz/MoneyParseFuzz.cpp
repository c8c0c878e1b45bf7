#include "FuzzFail.h"

#include "Money/MoneyFormat.h"

#include <cstdint>

// Any text gives an amount or nothing; an amount reads back from every form the system writes it
// in. Quantities are never negative and rates always above 0. The first byte picks the currency.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char16_t* codes[] = { u"INR", u"JPY", u"KWD", u"USD", u"EUR" };
    const Currency currency = Currency::of(QString::fromUtf16(codes[data[0] % 5]));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    if (const std::optional<qint64> amount = MoneyFormat::parse(text, currency)) {
        for (const bool symbol : { true, false }) {
            if (MoneyFormat::parse(MoneyFormat::string(*amount, currency, { .symbol = symbol }), currency) != amount)
                fuzzFail("an amount that does not read back from its written form");
        }
        if (MoneyFormat::parse(MoneyFormat::plain(*amount, currency), currency) != amount)
            fuzzFail("an amount that does not read back from its plain form");
    }
    if (const std::optional<qint64> quantity = MoneyFormat::parseQuantity(text); quantity && *quantity < 0)
        fuzzFail("a negative quantity");
    if (const std::optional<qint64> rate = MoneyFormat::parseFXRate(text); rate && *rate <= 0)
        fuzzFail("a rate that is not above 0");
    return 0;
}
