/*
 * Turns signed amounts into CSV lines by carrying a running balance from row to row, so the order
 * of the rows decides each closing balance.
 */
#include "SampleStatements.h"

#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

QString grouped(qint64 amount)
{
    return MoneyFormat::string(amount, Currency::inr(), { .symbol = false });
}

// "REF" and the size of the amount modulo 99991: a debit and a credit of one size share it.
QString reference(qint64 amount)
{
    // Negating as unsigned keeps the lowest qint64 in range. An amount of -100000 has the size
    // 100000, which leaves 9 and gives "REF9".
    const quint64 size = amount < 0 ? 0 - quint64(amount) : quint64(amount);
    return u"REF"_s + QString::number(size % 99991u);
}

} // namespace

QString bankCSV(const QList<StatementRow>& rows)
{
    QString out = u"Example Bank — Statement of account\n"
                  "Account: XXXXXX6789\n"
                  "\n"
                  "Txn Date,Narration,Chq/Ref No,Withdrawal Amt,Deposit Amt,Closing Balance\n"_s;
    qint64 balance = 50'000'000;
    for (const StatementRow& row : rows) {
        balance = MoneyMath::saturatingAdd(balance, row.amount);
        // A zero amount leaves both columns empty. The amounts are quoted because their digit
        // grouping uses commas.
        const QString withdrawal = row.amount < 0 ? grouped(MoneyMath::saturatingSub(0, row.amount)) : QString();
        const QString deposit = row.amount > 0 ? grouped(row.amount) : QString();
        out += row.day.formatted(u"dd/MM/yyyy") + u",\""_s + row.narration + u"\","_s + reference(row.amount) + u",\""_s
            + withdrawal + u"\",\""_s + deposit + u"\",\""_s + grouped(balance) + u"\"\n"_s;
    }
    return out;
}

} // namespace Fixtures
