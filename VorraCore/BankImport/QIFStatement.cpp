#include "BankImport.h"
#include "Money/MoneyFormat.h"
#include "StatementText.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The record being read, up to its "^".
struct Record {
    std::optional<Day> date;
    std::optional<qint64> amount;
    QString payee;
    QString memo;
    QString number;
};

// The text of a D line as the date reader takes it. From 2000 on the year follows an apostrophe
// («1/05'24» is 1/05/24), and a month or day of one digit is padded to two places with a space
// («1/ 1'00»): a space between a separator and a digit is that padding, no part of the date.
QString qifDate(QStringView value)
{
    static const QRegularExpression padding(uR"(([/\-.]) +(?=[0-9]))"_s);
    QString date = value.toString();
    date.replace(u'\'', u'/');
    date.replace(padding, u"\\1"_s);
    return date;
}

} // namespace

Parsed qif(QStringView text, DateOrder order, const Currency& currency, const Day& today)
{
    Parsed parsed;
    parsed.format = u"QIF"_s;
    Record record;
    qsizetype entries = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView line = StatementText::trimSpacesAndTabs(text.sliced(start, end - start));
        start = end + 1;
        if (line.isEmpty())
            continue;

        const QStringView code = StatementText::firstCharacter(line);
        const QStringView value = line.sliced(code.size());
        if (code == u"D") {
            record.date = parseDate(qifDate(value), order, today);
        } else if (code == u"T" || code == u"U") {
            record.amount = MoneyFormat::parse(value, currency);
        } else if (code == u"P") {
            record.payee = value.toString();
        } else if (code == u"M") {
            record.memo = value.toString();
        } else if (code == u"N") {
            record.number = value.toString();
        } else if (code == u"^") {
            countEntry(entries);
            if (record.date && record.amount && *record.amount != 0) {
                QStringList parts;
                for (const QString& part : { record.payee, record.memo }) {
                    if (!part.isEmpty())
                        parts.append(part);
                }
                BankTransaction entry(*record.date, parts.join(u" \u00B7 "_s), *record.amount);
                entry.reference = record.number;
                parsed.transactions.append(std::move(entry));
            } else {
                ++parsed.skipped;
            }
            record = Record();
        }
    }
    // A record without its closing "^" is dropped uncounted.
    return parsed;
}

} // namespace BankImport
