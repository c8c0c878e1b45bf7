/*
 * Feeds arbitrary statement text to the CSV reader, which may refuse it with a missing-column
 * error or one that any statement can meet.
 */
#include "FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    try {
        const BankImport::Parsed parsed
            = BankImport::csv(BankImport::statementText(input.bytes), input.order, input.currency);
        // A zero amount in a returned line fails the run.
        FuzzStatement::check(parsed, "CSV", false);
    } catch (const BankImport::ImportError& error) {
        if (error.kind() != BankImport::ImportError::Kind::columns && !FuzzStatement::isRefusalOfAnyStatement(error))
            FuzzStatement::fail("the CSV reader threw another error than a missing column");
    }
    return 0;
}
