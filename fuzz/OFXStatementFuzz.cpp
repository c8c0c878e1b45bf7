#include "FuzzStatement.h"

// The OFX reader throws nothing of its own: any exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    const BankImport::Parsed parsed = BankImport::ofx(BankImport::statementText(input.bytes), input.currency);
    FuzzStatement::check(parsed, "OFX", true);
    return 0;
}
