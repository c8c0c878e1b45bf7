/*
 * Builds OFX and QIF text in memory by appending one record per row between fixed header and
 * footer text, with both formats taking their amounts from one helper.
 */
#include "StatementSamples.h"

#include "Money/MoneyFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

QString plainAmount(qint64 amount)
{
    // The rupee is fixed here, so it has to agree with the CURDEF that bankOFX writes.
    return MoneyFormat::plain(amount, Currency::inr());
}

} // namespace

QString bankOFX(const QList<StatementRow>& rows)
{
    QString out = u"OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"
                  "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>INR<BANKTRANLIST>\n"_s;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StatementRow& row = rows.at(i);
        // A zero amount counts as CREDIT. Dropping the dashes and adding noon turns 2025-06-15
        // into 20250615120000.
        out += u"<STMTTRN><TRNTYPE>"_s + (row.amount < 0 ? u"DEBIT"_s : u"CREDIT"_s) + u"<DTPOSTED>"_s
            + row.day.iso().remove(u'-') + u"120000<TRNAMT>"_s + plainAmount(row.amount) + u"<FITID>F"_s
            + QString::number(i) + u"<NAME>"_s + row.narration + u"</STMTTRN>\n"_s;
    }
    out += u"</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n"_s;
    return out;
}

QString bankQIF(const QList<StatementRow>& rows)
{
    QString out = u"!Type:Bank\n"_s;
    for (const StatementRow& row : rows) {
        // The ^ line ends each record, so empty input leaves only the type header.
        out += u'D' + row.day.formatted(u"MM/dd/yyyy") + u"\nT"_s + plainAmount(row.amount) + u"\nP"_s + row.narration
            + u"\n^\n"_s;
    }
    return out;
}

} // namespace Fixtures
