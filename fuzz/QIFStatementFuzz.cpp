#include "FuzzStatement.h"

// The QIF reader throws nothing of its own: any other exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    try {
        const BankImport::Parsed parsed
            = BankImport::qif(BankImport::statementText(input.bytes), input.order, input.currency);
        FuzzStatement::check(parsed, "QIF", false);
    } catch (const BankImport::ImportError& error) {
        if (!FuzzStatement::isRefusalOfAnyStatement(error))
            FuzzStatement::fail("the QIF reader threw an error of its own");
    }
    return 0;
}
