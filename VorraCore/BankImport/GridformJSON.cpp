#include "BankImport.h"
#include "Money/MoneyFormat.h"
#include "StatementText.h"
#include "Support/JSONProblem.h"

#include <QLocale>
#include <simdjson.h>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

QString fromUTF8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool isNumberDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a token is a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJSONNumber(QByteArrayView token)
{
    qsizetype at = 0;
    const auto digits = [&]() {
        const qsizetype start = at;
        while (at < token.size() && isNumberDigit(token[at]))
            ++at;
        return at - start;
    };
    if (at < token.size() && token[at] == '-')
        ++at;
    const qsizetype whole = at;
    if (digits() == 0 || (token[whole] == '0' && at - whole > 1))
        return false;
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (digits() == 0)
            return false;
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == token.size();
}

// Whether the parser refuses a number written as JSON writes it: only an integer beyond 64 bits or a
// value beyond a double's range can be refused, and only a long token or one with an exponent can be
// either; the parser itself judges those.
bool isOutOfRange(QByteArrayView token, simdjson::dom::parser& judge)
{
    if (token.size() < 19 && !token.contains('e') && !token.contains('E'))
        return false;
    if (!isJSONNumber(token))
        return false;
    element value;
    return judge.parse(token.data(), size_t(token.size())).get(value) != simdjson::SUCCESS;
}

// The document with every number the parser cannot hold («99999999999999999999», «1e400») written
// as a string, so that it reads as an unreadable amount and costs only its row. Strings and
// everything else are copied as they are; a malformed number stays, for the parser to refuse.
QByteArray withNumbersOutOfRangeQuoted(QByteArrayView json)
{
    simdjson::dom::parser judge;
    QByteArray result;
    result.reserve(json.size());
    qsizetype at = 0;
    while (at < json.size()) {
        const char c = json[at];
        qsizetype end = at + 1;
        if (c == '"') {
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, json.size());
        } else if (c == '-' || isNumberDigit(c)) {
            while (end < json.size() && (isNumberDigit(json[end]) || QByteArrayView("+-.eE").contains(json[end])))
                ++end;
            const QByteArrayView token = json.sliced(at, end - at);
            if (isOutOfRange(token, judge)) {
                result += '"';
                result += token;
                result += '"';
                at = end;
                continue;
            }
        }
        result += json.sliced(at, end - at);
        at = end;
    }
    return result;
}

// A value as text: a string as it is, a number in plain decimals («12.5», never an exponent),
// true and false as 1 and 0; anything else, and no value at all, as empty text.
QString str(const std::optional<element>& value)
{
    if (!value)
        return {};
    switch (value->type()) {
    case element_type::STRING:
        return fromUTF8(std::string_view(*value));
    case element_type::INT64:
        return QString::number(int64_t(*value));
    case element_type::UINT64:
        return QString::number(uint64_t(*value));
    case element_type::DOUBLE:
        return QString::number(double(*value), 'f', QLocale::FloatingPointShortest);
    case element_type::BOOL:
        return bool(*value) ? u"1"_s : u"0"_s;
    case element_type::NULL_VALUE:
    case element_type::ARRAY:
    case element_type::OBJECT:
        return {};
    }
    return {};
}

bool isArrayOfObjects(const element& value)
{
    simdjson::dom::array list;
    if (value.get_array().get(list) != simdjson::SUCCESS)
        return false;
    for (element item : list) {
        if (!item.is_object())
            return false;
    }
    return true;
}

std::optional<element> member(const element& object, std::string_view key)
{
    simdjson::dom::object fields;
    element value;
    if (object.get_object().get(fields) != simdjson::SUCCESS || fields.at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

// The rows of the accepted shapes: a list of objects; {"statements": [{"transactions": [...]}]};
// {"transactions": [...]} or else {"rows": [...]}.
std::optional<QList<element>> rowsOf(const element& document)
{
    QList<element> rows;
    const auto appendAll = [&rows](const element& value) {
        simdjson::dom::array list;
        if (value.get_array().get(list) != simdjson::SUCCESS)
            return;
        for (element item : list)
            rows.append(item);
    };
    if (document.is_array()) {
        if (!isArrayOfObjects(document))
            return std::nullopt;
        appendAll(document);
        return rows;
    }
    if (!document.is_object())
        return std::nullopt;
    if (const auto statements = member(document, "statements"); statements && isArrayOfObjects(*statements)) {
        simdjson::dom::array statementList;
        if (statements->get_array().get(statementList) != simdjson::SUCCESS)
            return std::nullopt;
        for (element statement : statementList) {
            if (const auto list = member(statement, "transactions"); list && isArrayOfObjects(*list))
                appendAll(*list);
        }
        return rows;
    }
    std::optional<element> list = member(document, "transactions");
    if (!list)
        list = member(document, "rows");
    if (!list || !isArrayOfObjects(*list))
        return std::nullopt;
    appendAll(*list);
    return rows;
}

// One row's values under their keys lower-cased, trimmed and with "_" read as a space. Keys that
// coincide after that («Date» and «date») give the first of them in the row.
class RowFields {
public:
    explicit RowFields(const element& row)
    {
        simdjson::dom::object object;
        if (row.get_object().get(object) != simdjson::SUCCESS)
            return;
        for (const auto field : object) {
            QString key = StatementText::trimSpacesAndTabs(fromUTF8(field.key).toLower()).toString();
            key.replace(u'_', u' ');
            if (std::none_of(m_fields.begin(), m_fields.end(), [&](const auto& known) { return known.first == key; }))
                m_fields.append({ key, field.value });
        }
    }

    // The value of the first of the keys the row has, even an empty or null one.
    std::optional<element> value(std::initializer_list<QStringView> keys) const
    {
        for (QStringView key : keys) {
            for (const auto& [name, value] : m_fields) {
                if (name == key)
                    return value;
            }
        }
        return std::nullopt;
    }

    QString text(std::initializer_list<QStringView> keys) const { return str(value(keys)); }

private:
    QList<std::pair<QString, element>> m_fields;
};

std::optional<BankTransaction> readRow(const element& row, DateOrder order, const Currency& currency, const Day& today)
{
    using StatementText::magnitude;
    const RowFields fields(row);
    const std::optional<Day> date = parseDate(fields.text({ u"date", u"transaction date", u"txn date" }), order, today);
    if (!date)
        return std::nullopt;

    const QString direction = fields.text({ u"direction" }).toLower();
    const std::optional<qint64> written = MoneyFormat::parse(fields.text({ u"amount" }), currency);
    qint64 amount = 0;
    if (written && !direction.isEmpty()) {
        amount = direction == u"debit"_s ? -magnitude(*written) : magnitude(*written);
    } else if (written) {
        amount = *written;
    } else {
        const qint64 debit = MoneyFormat::parse(fields.text({ u"debit", u"withdrawal" }), currency).value_or(0);
        const qint64 credit = MoneyFormat::parse(fields.text({ u"credit", u"deposit" }), currency).value_or(0);
        amount = magnitude(credit) - magnitude(debit);
    }
    if (amount == 0)
        return std::nullopt;

    BankTransaction line(*date, fields.text({ u"description", u"narration", u"details" }), amount);
    line.balance = MoneyFormat::parse(fields.text({ u"balance" }), currency);
    line.reference = fields.text({ u"reference", u"ref" });
    if (QString hint = fields.text({ u"category" }); !hint.isEmpty())
        line.categoryHint = std::move(hint);
    if (QString party = fields.text({ u"counterparty" }); !party.isEmpty())
        line.counterparty = std::move(party);
    return line;
}

} // namespace

Parsed gridformJSON(const QByteArray& data, DateOrder order, const Currency& currency, const Day& today)
{
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // An empty file has no data pointer at all, which the parser must not be given.
    if (bytes.isEmpty())
        throw JSONError(jsonProblemText(simdjson::EMPTY));
    simdjson::dom::parser parser;
    element document;
    auto error = parser.parse(bytes.data(), size_t(bytes.size())).get(document);
    // A number too large for the parser refuses the whole document; read as text, it is one row's
    // unreadable amount instead, as a number too large for an amount is.
    QByteArray quoted;
    if (error == simdjson::NUMBER_ERROR) {
        quoted = withNumbersOutOfRangeQuoted(bytes);
        if (quoted != bytes)
            error = parser.parse(quoted.constData(), size_t(quoted.size())).get(document);
    }
    if (error != simdjson::SUCCESS)
        throw JSONError(jsonProblemText(error));

    const std::optional<QList<element>> rows = rowsOf(document);
    if (!rows)
        throw ImportError(ImportError::Kind::unknownFormat);

    Parsed parsed;
    parsed.format = u"Gridform JSON"_s;
    qsizetype entries = 0;
    for (const element& row : *rows) {
        countEntry(entries);
        if (std::optional<BankTransaction> line = readRow(row, order, currency, today))
            parsed.transactions.append(std::move(*line));
        else
            ++parsed.skipped;
    }
    return parsed;
}

} // namespace BankImport
