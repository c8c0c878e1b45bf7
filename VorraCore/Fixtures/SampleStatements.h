#pragma once

#include "Money/Day.h"

#include <QList>
#include <QString>

// Bank statement files in rupees made from a few rows, one fixed shape for each format the bank
// import reads, for the self-test and the statement tests. Rows are written in the order given;
// narrations are written unchanged, never escaped.
namespace Fixtures {

struct StatementRow {
    Day day; // the posting day
    QString narration;
    qint64 amount = 0; // paise; money in is positive

    bool operator==(const StatementRow&) const = default;
};

// A bank's CSV download: four header lines, then a line per row with the day ("dd/MM/yyyy"), the
// quoted narration, a reference, quoted withdrawal and deposit columns and the quoted closing
// balance, which starts at 5,00,000.00.
QString bankCSV(const QList<StatementRow>& rows);
// OFX 1.02 in its SGML form, a line per transaction, with the ids F0, F1, … in row order.
QString bankOFX(const QList<StatementRow>& rows);
// QIF of type Bank, days month first ("MM/dd/yyyy").
QString bankQIF(const QList<StatementRow>& rows);

} // namespace Fixtures
