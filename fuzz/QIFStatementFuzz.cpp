#include "FuzzStatement.h"

// The QIF reader throws nothing of its own: any exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    const BankImport::Parsed parsed
        = BankImport::qif(BankImport::statementText(input.bytes), input.order, input.currency);
    FuzzStatement::check(parsed, "QIF", false);
    return 0;
}
