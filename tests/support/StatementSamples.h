#pragma once

#include "Fixtures/SampleStatements.h"

// The other statement formats the bank import reads, made from the same rows as Fixtures::bankCSV,
// for the statement tests. Narrations are written unchanged, never escaped.
namespace Fixtures {

// OFX 1.02 in its SGML form, a line per transaction, with the ids F0, F1, … in row order.
QString bankOFX(const QList<StatementRow>& rows);
// QIF of type Bank, days month first ("MM/dd/yyyy").
QString bankQIF(const QList<StatementRow>& rows);

} // namespace Fixtures
