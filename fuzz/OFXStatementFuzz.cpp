#include "FuzzStatement.h"

// The OFX reader throws nothing of its own: any other exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    try {
        const BankImport::Parsed parsed = BankImport::ofx(BankImport::statementText(input.bytes), input.currency);
        FuzzStatement::check(parsed, "OFX", true);
    } catch (const BankImport::ImportError& error) {
        if (!FuzzStatement::isRefusalOfAnyStatement(error))
            FuzzStatement::fail("the OFX reader threw an error of its own");
    }
    return 0;
}
