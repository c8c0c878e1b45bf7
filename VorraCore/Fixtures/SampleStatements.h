#pragma once

#include "Money/Day.h"

#include <QList>
#include <QString>

// A bank statement file in rupees made from a few rows, in one fixed shape, for the self-test's
// import. Rows are written in the order given; narrations are written unchanged, never escaped.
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

} // namespace Fixtures
