#include "BankImport.h"
#include "Money/MoneyFormat.h"
#include "StatementText.h"
#include "Support/DecimalInteger.h"
#include "Support/XMLEntities.h"

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

// The value of a tag in one transaction block: the text after the first "<NAME>" (any case) up to
// the next "<" or line break, its character references («&amp;») decoded, trimmed. A CDATA section
// («<![CDATA[A & B]]>») is part of the value, read as it is written and whole, line breaks and "<"
// included. Empty when the tag is absent.
QString tag(QStringView block, QStringView name)
{
    static constexpr QStringView cdataOpening = u"<![CDATA[";
    static constexpr QStringView cdataClosing = u"]]>";
    const QString opening = u'<' + name.toString() + u'>';
    const qsizetype at = block.indexOf(opening, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString value;
    qsizetype start = at + opening.size();
    while (true) {
        qsizetype end = start;
        while (end < block.size() && block[end] != u'<' && block[end] != u'\n' && block[end] != u'\r')
            ++end;
        value += XMLEntities::decoded(block.sliced(start, end - start));
        if (!block.sliced(end).startsWith(cdataOpening))
            break;
        const qsizetype textStart = end + cdataOpening.size();
        const qsizetype textEnd = block.indexOf(cdataClosing, textStart);
        if (textEnd < 0)
            break;
        value += block.sliced(textStart, textEnd - textStart);
        start = textEnd + cdataClosing.size();
    }
    return StatementText::trimSpacesAndTabs(value).toString();
}

// YYYYMMDD at the start of an OFX date; what follows (time, zone) is ignored. Only a real
// Gregorian day of the years 1 to 9999 is a date: anything else could not be stored in the books.
std::optional<Day> postedDay(QStringView text)
{
    if (text.size() < 8)
        return std::nullopt;
    const std::optional<qint64> year = decimalInteger(text.sliced(0, 4));
    const std::optional<qint64> month = decimalInteger(text.sliced(4, 2));
    const std::optional<qint64> day = decimalInteger(text.sliced(6, 2));
    if (!year || !month || !day)
        return std::nullopt;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > Day::daysIn(*year, *month))
        return std::nullopt;
    return Day(*year, *month, *day);
}

std::optional<BankTransaction> readBlock(QStringView block, const Currency& currency)
{
    const std::optional<Day> date = postedDay(tag(block, u"DTPOSTED"));
    if (!date)
        return std::nullopt;
    const QString amountText = tag(block, u"TRNAMT");
    if (amountText.isEmpty())
        return std::nullopt;
    const std::optional<qint64> amount = MoneyFormat::parse(amountText, currency);
    if (!amount)
        return std::nullopt;

    // A memo that only repeats the name adds nothing to the narration.
    QStringList parts;
    for (QString part : { tag(block, u"NAME"), tag(block, u"MEMO") }) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(std::move(part));
    }
    BankTransaction line(*date, parts.join(u" \u00B7 "_s), *amount);
    line.reference = tag(block, u"FITID");
    return line;
}

} // namespace

Parsed ofx(QStringView text, const Currency& currency)
{
    Parsed parsed;
    parsed.format = u"OFX"_s;
    const QStringView opening = u"<STMTTRN>";
    const QStringView closing = u"</STMTTRN>";
    qsizetype entries = 0;
    qsizetype at = text.indexOf(opening);
    while (at >= 0) {
        countEntry(entries);
        const qsizetype start = at + opening.size();
        const qsizetype next = text.indexOf(opening, start);
        QStringView block = text.sliced(start, (next < 0 ? text.size() : next) - start);
        if (const qsizetype end = block.indexOf(closing); end >= 0)
            block = block.first(end);
        if (std::optional<BankTransaction> line = readBlock(block, currency))
            parsed.transactions.append(std::move(*line));
        else
            ++parsed.skipped;
        at = next;
    }
    return parsed;
}

} // namespace BankImport
