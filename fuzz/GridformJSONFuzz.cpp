/*
 * Hands raw bytes to the Gridform JSON reader without passing them through statementText; a
 * JSONError, an unknown format or a refusal that any statement can meet is an accepted outcome.
 */
#include "FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzStatement::Input input = FuzzStatement::input(data, size);
    try {
        const BankImport::Parsed parsed = BankImport::gridformJSON(input.bytes, input.order, input.currency);
        FuzzStatement::check(parsed, "Gridform JSON", false);
    } catch (const BankImport::JSONError&) {
    } catch (const BankImport::ImportError& error) {
        if (error.kind() != BankImport::ImportError::Kind::unknownFormat
            && !FuzzStatement::isRefusalOfAnyStatement(error))
            FuzzStatement::fail("the JSON reader threw another error than an unknown shape");
    }
    return 0;
}
