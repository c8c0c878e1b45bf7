/*
 * Turns the text of a delimited bank statement into bank lines. Rows pass through csv() one at a
 * time: those above the first header row are dropped, the header's titles are matched with lists
 * of synonyms to settle which column plays which part, and every later row goes to a RowReader
 * built on those columns. A row without a readable date or a non-zero amount is counted as skipped
 * and the reading goes on, while a header without a usable column for the date or the money ends
 * it with an error.
 */
#include "BankImport.h"
#include "Export/CSV.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "StatementText.h"

#include <QHash>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

using StatementText::magnitude;
using StatementText::trimSpacesAndTabs;

// One list of title synonyms, tried in order, and the words that rule a title out when it only
// contains a synonym.
struct Role {
    // Compared with titles from normalisedTitle, so they must be lower-case, with spaces in place
    // of underscores.
    QStringList names;
    // Looked at only when a title merely contains a synonym; a title equal to one is taken
    // whatever stands here.
    QStringList exclude;
};

const Role& dateRole()
{
    // «value date» stands in both lists: a title of just those words can be the date, but «value
    // date (dmy)» cannot be taken for containing «date», so a booking date beside it is preferred.
    static const Role role { { u"date"_s, u"transaction date"_s, u"txn date"_s, u"value date"_s, u"posting date"_s },
        { u"value date"_s } };
    return role;
}

const Role& dateFallbackRole()
{
    static const Role role { { u"date"_s }, {} };
    return role;
}

const Role& descriptionRole()
{
    static const Role role { { u"description"_s, u"narration"_s, u"details"_s, u"particulars"_s, u"remarks"_s,
                                 u"payee"_s, u"memo"_s, u"transaction details"_s, u"name"_s },
        {} };
    return role;
}

const Role& debitRole()
{
    // «credit» is ruled out so that a «debit/credit» column, which holds a direction and no money,
    // is not read as debits; creditRole rules out «debit» for the same reason.
    static const Role role {
        { u"debit"_s, u"withdrawal"_s, u"paid out"_s, u"dr"_s, u"withdrawal amt"_s, u"money out"_s }, { u"credit"_s }
    };
    return role;
}

const Role& creditRole()
{
    static const Role role { { u"credit"_s, u"deposit"_s, u"paid in"_s, u"cr"_s, u"deposit amt"_s, u"money in"_s },
        { u"debit"_s } };
    return role;
}

const Role& amountRole()
{
    // Without the excluded word, a title such as «balance amount» would be read as the amount of
    // the line.
    static const Role role { { u"amount"_s, u"transaction amount"_s, u"amount (inr)"_s, u"amt"_s }, { u"balance"_s } };
    return role;
}

const Role& typeRole()
{
    static const Role role { { u"type"_s, u"dr/cr"_s, u"cr/dr"_s, u"debit/credit"_s, u"d/c"_s, u"c/d"_s }, {} };
    return role;
}

const Role& balanceRole()
{
    static const Role role { { u"balance"_s, u"closing balance"_s, u"running balance"_s }, {} };
    return role;
}

const Role& referenceRole()
{
    static const Role role { { u"reference"_s, u"ref no"_s, u"chq/ref"_s, u"cheque"_s, u"ref"_s, u"utr"_s }, {} };
    return role;
}

// The words that, with a title containing "date", make a row the header.
const QStringList& amountWords()
{
    static const QStringList words { u"amount"_s, u"debit"_s, u"credit"_s, u"withdrawal"_s, u"deposit"_s, u"paid out"_s,
        u"paid in"_s, u"dr"_s, u"cr"_s };
    return words;
}

const std::array<QString, 6>& gridformTitles()
{
    static const std::array<QString, 6> titles { u"date"_s, u"value date"_s, u"description"_s, u"reference"_s,
        u"debit"_s, u"credit"_s };
    return titles;
}

// A header title as it is compared: lower-cased, trimmed of spaces and tabs, "_" read as a space.
QString normalisedTitle(const QString& cell)
{
    // Trimmed before the underscores are replaced, so «_date» becomes « date» with its space: it
    // still contains «date» but no longer equals it.
    QString title = trimSpacesAndTabs(cell.toLower()).toString();
    title.replace(u'_', u' ');
    return title;
}

// The abbreviations "dr", "cr", "d/c" and "c/d" only count as whole words of a title («Dr/Cr», «Cr»,
// «D/C flag»); inside a word («description», «address», «id/card») they are letters, not a column's
// name.
bool isWholeWordName(const QString& name)
{
    return name == u"dr"_s || name == u"cr"_s || name == u"d/c"_s || name == u"c/d"_s;
}

bool containsWord(const QString& title, const QString& word)
{
    // For «dr» in «address dr», the match at 2 follows a letter and is passed over; the one at 8
    // follows a space and ends the title, so it counts.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = title.indexOf(word, from);
        if (at < 0)
            return false;
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !title[at - 1].isLetterOrNumber();
        const bool endsWord = end == title.size() || !title[end].isLetterOrNumber();
        if (startsWord && endsWord)
            return true;
        from = at + 1;
    }
}

bool titleContains(const QString& title, const QString& name)
{
    return isWholeWordName(name) ? containsWord(title, name) : title.contains(name);
}

// The two words may stand in one cell or in different ones. A line above the table that says only
// «Statement date» names no amount and is passed over.
bool isHeaderRow(const QStringList& row)
{
    bool date = false;
    bool amount = false;
    for (const QString& cell : row) {
        const QString title = normalisedTitle(cell);
        date = date || title.contains(u"date"_s);
        if (!amount) {
            for (const QString& word : amountWords()) {
                if (titleContains(title, word)) {
                    amount = true;
                    break;
                }
            }
        }
    }
    return date && amount;
}

// The column of a role: first a title equal to a synonym (the earlier synonym wins), else a title
// containing one and none of the exclude words.
std::optional<qsizetype> column(const QStringList& titles, const Role& role)
{
    // The order of the synonyms decides, not that of the columns: with «value date» at 0 and «txn
    // date» at 1, the date role gives 1.
    for (const QString& name : role.names) {
        const qsizetype at = titles.indexOf(name);
        if (at >= 0)
            return at;
    }
    for (const QString& name : role.names) {
        for (qsizetype at = 0; at < titles.size(); ++at) {
            const QString& title = titles[at];
            if (!titleContains(title, name))
                continue;
            // Of «debit/credit flag» and «debit amount», the debit role passes over the first,
            // which contains «credit», and takes the second.
            const bool excluded = std::any_of(
                role.exclude.begin(), role.exclude.end(), [&](const QString& word) { return title.contains(word); });
            if (!excluded)
                return at;
        }
    }
    return std::nullopt;
}

// For titles where containing the word is too weak a sign: «merchant category code» is not a
// category.
std::optional<qsizetype> exactColumn(const QStringList& titles, const QString& name)
{
    const qsizetype at = titles.indexOf(name);
    return at >= 0 ? std::optional<qsizetype>(at) : std::nullopt;
}

// Positions in the header row, used unchanged for the rows below it. Two parts may share a column:
// «payee name» can serve as both description and counterparty.
struct Columns {
    qsizetype date = 0;
    std::optional<qsizetype> description, debit, credit, amount, type, balance, reference, category, counterparty;
};

Columns columnsOf(const QStringList& titles)
{
    Columns columns;
    std::optional<qsizetype> date = column(titles, dateRole());
    // Reached when the exclusion left no date, as with a header whose one date title is «value
    // date (dmy)»; the second role has no exclusions and takes it.
    if (!date)
        date = column(titles, dateFallbackRole());
    if (!date)
        throw ImportError::columns(u"date"_s);
    columns.date = *date;
    columns.description = column(titles, descriptionRole());
    columns.debit = column(titles, debitRole());
    columns.credit = column(titles, creditRole());
    columns.amount = column(titles, amountRole());
    columns.type = column(titles, typeRole());
    columns.balance = column(titles, balanceRole());
    columns.reference = column(titles, referenceRole());
    columns.category = exactColumn(titles, u"category"_s);
    columns.counterparty = exactColumn(titles, u"counterparty"_s);
    if (!columns.counterparty)
        columns.counterparty = exactColumn(titles, u"payee name"_s);
    // One of the three is enough. A row of «date» and «debit/credit» passes isHeaderRow yet ends
    // here, since each money role rules that title out or does not know it.
    if (!columns.debit && !columns.credit && !columns.amount)
        throw ImportError::columns(u"amount"_s);
    return columns;
}

// The six titles must come first and in this order; further columns may follow. The answer changes
// only the format's name, not how the rows are read.
bool isGridformHeader(const QStringList& titles)
{
    const auto& expected = gridformTitles();
    // std::equal below reads as many titles as are expected, so a shorter header must be turned
    // away first.
    if (titles.size() < qsizetype(expected.size()))
        return false;
    return std::equal(expected.begin(), expected.end(), titles.begin());
}

// Reads the rows of one file with its columns, remembering the dates already read: a statement
// repeats the same few dates on many rows.
class RowReader {
public:
    RowReader(const Columns& columns, DateOrder order, const Currency& currency, const Day& today)
        : m_columns(columns)
        , m_order(order)
        , m_currency(currency)
        , m_today(today)
    {
    }

    // Gives none for a row that is no bank line, which the caller counts as skipped. Only the date
    // and the amount can cost the row; the other cells may be missing.
    std::optional<BankTransaction> read(const QStringList& row)
    {
        const QStringView dateText = cell(row, m_columns.date);
        if (dateText.isEmpty())
            return std::nullopt;
        const std::optional<Day> date = dateOf(dateText);
        if (!date)
            return std::nullopt;
        const std::optional<qint64> amount = amountOf(row);
        // A row that moves no money, such as one giving only a balance, is not a line.
        if (!amount || *amount == 0)
            return std::nullopt;

        BankTransaction line(*date, cell(row, m_columns.description).toString(), *amount);
        const QStringView balance = cell(row, m_columns.balance);
        // A balance that cannot be read leaves the line without one but keeps the line.
        if (!balance.isEmpty())
            line.balance = MoneyFormat::parse(balance, m_currency);
        line.reference = cell(row, m_columns.reference).toString();
        if (const QStringView hint = cell(row, m_columns.category); !hint.isEmpty())
            line.categoryHint = hint.toString();
        if (const QStringView party = cell(row, m_columns.counterparty); !party.isEmpty())
            line.counterparty = party.toString();
        return line;
    }

private:
    // The view points into the row, so whatever outlives the row must be copied with toString. A
    // row shorter than the header gives empty cells, just as a missing column does.
    static QStringView cell(const QStringList& row, std::optional<qsizetype> at)
    {
        if (!at || *at >= row.size())
            return {};
        return trimSpacesAndTabs(row[*at]);
    }

    std::optional<Day> dateOf(QStringView text)
    {
        // Texts that gave no date are remembered too, as an empty value. The answers stay right
        // because the order and today are fixed for the reader's life.
        const QString key = text.toString();
        const auto known = m_dates.constFind(key);
        if (known != m_dates.constEnd())
            return *known;
        const std::optional<Day> day = parseDate(text, m_order, m_today);
        // Once full, the memory keeps what it has and further texts are parsed each time, so a
        // file of endless different dates cannot make it grow.
        if (m_dates.size() < kDateMemory)
            m_dates.insert(key, day);
        return day;
    }

    // 0 for a missing column and for an empty or unreadable cell.
    qint64 moneyIn(const QStringList& row, std::optional<qsizetype> at) const
    {
        const QStringView text = cell(row, at);
        if (text.isEmpty())
            return 0;
        return MoneyFormat::parse(text, m_currency).value_or(0);
    }

    std::optional<qint64> amountOf(const QStringList& row) const
    {
        // Debit and credit columns come before an amount column, which is asked only when both
        // give 0.
        if (m_columns.debit || m_columns.credit) {
            const qint64 debit = moneyIn(row, m_columns.debit);
            const qint64 credit = moneyIn(row, m_columns.credit);
            // The column says which way the money went; a sign written in the cell does not.
            if (debit != 0 || credit != 0)
                return MoneyMath::saturatingSub(magnitude(credit), magnitude(debit));
        }
        if (!m_columns.amount)
            return std::nullopt;
        const QStringView amountText = cell(row, m_columns.amount);
        if (amountText.isEmpty())
            return std::nullopt;
        const std::optional<qint64> amount = MoneyFormat::parse(amountText, m_currency);
        if (!amount)
            return std::nullopt;
        const QString type = cell(row, m_columns.type).toString().toLower();
        // Must come before the test for «d», since «deposit» starts with that letter and would
        // turn into money out. The «c» covers «Cr» and «Credit».
        if (type == u"deposit"_s || type.startsWith(u'c'))
            return magnitude(*amount);
        if (type.startsWith(u'd') || type == u"withdrawal"_s)
            return -magnitude(*amount);
        // No type column, or a word not known here: the sign written in the cell stands.
        return *amount;
    }

    static constexpr qsizetype kDateMemory = 4096;

    // Held by reference, as is the currency: both must outlive the reader.
    const Columns& m_columns;
    DateOrder m_order;
    const Currency& m_currency;
    Day m_today;
    QHash<QString, std::optional<Day>> m_dates;
};

} // namespace

Parsed csv(QStringView text, DateOrder order, const Currency& currency, const Day& today)
{
    // The rows are read one at a time, none held after it is read: rows above the header are
    // looked at and let go, and a file of more rows than any statement stops at the first too many.
    Parsed parsed;
    // Filled once, at the header, and left alone afterwards, because the reader refers to it.
    std::optional<Columns> columns;
    std::optional<RowReader> reader;
    qsizetype entries = 0;
    CSV::parseRows(text, [&](QStringList& row) {
        if (!reader) {
            // Only the first header row is looked for; one repeated further down is an entry like
            // any other row.
            if (!isHeaderRow(row))
                return;
            QStringList titles;
            titles.reserve(row.size());
            for (const QString& cell : std::as_const(row))
                titles.append(normalisedTitle(cell));
            columns = columnsOf(titles);
            parsed.format = isGridformHeader(titles) ? u"Gridform CSV"_s : u"CSV"_s;
            reader.emplace(*columns, order, currency, today);
            return;
        }
        // Counted before the row is read, so skipped rows use up the limit as well.
        countEntry(entries);
        if (std::optional<BankTransaction> line = reader->read(row))
            parsed.transactions.append(std::move(*line));
        else
            ++parsed.skipped;
    });
    // No header in the whole text, which includes an empty one. A header without rows below it is
    // no error here and gives an empty result.
    if (!reader)
        throw ImportError::columns(u"date and amount"_s);
    return parsed;
}

} // namespace BankImport
