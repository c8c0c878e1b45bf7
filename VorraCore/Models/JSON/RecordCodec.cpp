/*
 * Turns single parsed JSON values into the values of record fields, and words the error when one
 * does not fit. A reader takes an element, the place to write to and a Path; on a mismatch it
 * throws through failValue or one of its siblings, which follow the Path's parent links to name
 * the spot. Repeated texts can be shared through a SharedTexts object that registers itself for
 * its thread while it lives. Text comparison and hashing both go through ComposedText, so that
 * they agree on which spellings are equal.
 */
#include "RecordCodec.h"

#include "Support/ComposedText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace RecordCodec {

namespace {

// Counted in UTF-16 units after decoding, not in the file's bytes.
constexpr qsizetype kQuotedLength = 40;
// The largest whole number a JSON number with a fraction or an exponent is read as exactly.
constexpr double kExactDoubleLimit = 9007199254740992.0;

QString fromUTF8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString found(const Element& value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY:
        return u"a list"_s;
    case simdjson::dom::element_type::OBJECT:
        return u"an object"_s;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return u"a number"_s;
    case simdjson::dom::element_type::STRING:
        return u"text"_s;
    case simdjson::dom::element_type::BOOL:
        // The type is already known here, so taking the value unchecked cannot fail.
        return value.get_bool().value_unsafe() ? u"true"_s : u"false"_s;
    case simdjson::dom::element_type::NULL_VALUE:
        return u"null"_s;
    }
    return u"something else"_s;
}

} // namespace

// A text of 40 units is shown whole; one of 41 is shown as its first 40 and an ellipsis.
QString quoted(std::string_view text)
{
    QString value = fromUTF8(text);
    if (value.size() > kQuotedLength)
        value = value.first(kQuotedLength) + u'\u2026';
    return u'"' + value + u'"';
}

// The links lead from the value outwards, so the nodes are gathered innermost first and then
// written in reverse. For an attachments list in the fourth expense they are attachments, 3,
// expenses, which gives expenses[3].attachments. The root has no parent and is never gathered, so
// an empty list means the root itself.
QString describe(const Path& at)
{
    QVarLengthArray<const Path*, 8> nodes;
    for (const Path* node = &at; node->parent; node = node->parent)
        nodes.append(node);
    if (nodes.isEmpty())
        return u"library"_s;
    QString text;
    for (qsizetype position = nodes.size() - 1; position >= 0; --position) {
        const Path* node = nodes[position];
        if (node->index >= 0) {
            text += u'[' + QString::number(node->index) + u']';
        } else {
            if (!text.isEmpty())
                text += u'.';
            text += fromUTF8(node->key);
        }
    }
    return text;
}

// The test for a parent must come first, because the last form dereferences it to name the
// container.
void failValue(const Path& at, const QString& problem)
{
    if (!at.parent)
        throw LibraryJSON::DecodeError(capitalised(problem) + u" at the top of the file"_s);
    if (at.index >= 0)
        throw LibraryJSON::DecodeError(capitalised(problem) + u" at "_s + describe(at));
    throw LibraryJSON::DecodeError(quoted(at.key) + u": "_s + problem + u" in "_s + describe(*at.parent));
}

// The path must have a parent. readRecord meets this by linking each member's path to its
// record's.
void failMissing(const Path& at)
{
    throw LibraryJSON::DecodeError(u"Missing key "_s + quoted(at.key) + u" in "_s + describe(*at.parent));
}

// Here the path is that of the object holding the key, not of the key itself as in failValue.
void failTwice(const Path& at, std::string_view key)
{
    const QString predicate = u"has "_s + quoted(key) + u" twice"_s;
    if (!at.parent)
        throw LibraryJSON::DecodeError::ofTheFile(predicate);
    throw LibraryJSON::DecodeError(describe(at) + u' ' + predicate);
}

void refuseUnknownTwice(std::vector<std::string_view>& keys, std::string_view key, const Path& at)
{
    if (std::find(keys.cbegin(), keys.cend(), key) != keys.cend())
        failTwice(at, key);
    keys.push_back(key);
}

void failEnum(const Path& at, std::string_view text)
{
    failValue(at, u"unknown value "_s + quoted(text));
}

QString typeProblem(const char* expected, const Element& value)
{
    return u"expected "_s + QLatin1StringView(expected) + u", found "_s + found(value);
}

// The parser gives UINT64 only for numbers past the signed range, so 9223372036854775808 is
// refused whatever its use. No case runs on into the next after a failure, since failValue does
// not return.
void readInteger(const Element& value, qint64& out, const Path& at)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        out = value.get_int64().value_unsafe();
        return;
    case simdjson::dom::element_type::UINT64:
        failValue(at, QString::number(value.get_uint64().value_unsafe()) + u" is too large for a whole number"_s);
    case simdjson::dom::element_type::DOUBLE: {
        // 2.0 and 1e3 are whole numbers too; a fraction is not, nor is a number too large to be
        // told apart from its neighbours.
        const double number = value.get_double().value_unsafe();
        if (std::trunc(number) != number)
            failValue(at, QString::number(number, 'g', 17) + u" is not a whole number"_s);
        // Only the form with a fraction or exponent meets this limit: 1e16 is refused, while
        // 10000000000000000 arrives as INT64 and is read. The limit also keeps the cast below
        // within the range of qint64.
        if (std::fabs(number) > kExactDoubleLimit)
            failValue(at, QString::number(number, 'g', 17) + u" is too large to be read exactly"_s);
        out = qint64(number);
        return;
    }
    default:
        failValue(at, typeProblem("a whole number", value));
    }
}

// Latin-1 holds no combining marks, so two different Latin-1 texts cannot be spellings of one
// another and need no composing. An é written as e and a combining accent is not Latin-1, and so
// reaches the full comparison.
bool sameText(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (ComposedText::isLatin1(a) && ComposedText::isLatin1(b))
        return false;
    return ComposedText::of(a) == ComposedText::of(b);
}

// Must compose just as sameText does: equal texts with different hashes would break lookups in a
// hash table.
size_t textHash(const QString& text, size_t seed)
{
    return qHash(ComposedText::of(text), seed);
}

void readBoolean(const Element& value, bool& out, const Path& at)
{
    if (value.get(out) != simdjson::SUCCESS)
        failValue(at, typeProblem("true or false", value));
}

// The view points into the parsed document's memory, so it must be used or copied while that
// document lives.
std::string_view readString(const Element& value, const Path& at, const char* expected)
{
    std::string_view text;
    if (value.get(text) != simdjson::SUCCESS)
        failValue(at, typeProblem(expected, value));
    return text;
}

void readByRule(QString& text, TextRule rule)
{
    text = TextRules::kept(text, rule);
}

void readText(const Element& value, QString& out, const Path& at)
{
    const std::string_view text = readString(value, at, "text");
    // An empty text becomes a null QString, as readSharedText also makes it.
    out = text.empty() ? QString() : fromUTF8(text);
}

namespace {

// Past this many distinct texts a read stops sharing new ones: fields that turn out to hold unique
// texts cost no more than a hash lookup each.
constexpr qsizetype kMostSharedTexts = 200'000;
// Room made at the start for the distinct texts of a read: a run of a few megabytes of expenses
// holds a couple of thousand (vendors, places, categories), which the table then never outgrows.
constexpr qsizetype kSharedTextsRoom = 4096;

thread_local SharedTexts* t_currentSharedTexts = nullptr;

} // namespace

// Instances nest: each remembers the one current before it, and its destructor puts that one back.
// They must therefore end in reverse order, on the thread that made them.
SharedTexts::SharedTexts()
    : m_previous(t_currentSharedTexts)
{
    m_texts.reserve(kSharedTextsRoom);
    t_currentSharedTexts = this;
}

SharedTexts::~SharedTexts()
{
    t_currentSharedTexts = m_previous;
    // The texts of this read kept as written keep their buffers; the thread lets go of its own.
    StoredText::endKeeping();
}

SharedTexts* SharedTexts::current()
{
    return t_currentSharedTexts;
}

// The table's keys are views of the caller's bytes, not copies, so those bytes must stay in place
// and unchanged while this object is used. The QString returned shares its buffer with the one in
// the table. Once the table is full, texts already in it are still found, and new ones are simply
// decoded.
QString SharedTexts::text(std::string_view utf8)
{
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    const auto found = m_texts.constFind(bytes);
    if (found != m_texts.cend())
        return *found;
    QString text = fromUTF8(utf8);
    if (m_texts.size() < kMostSharedTexts)
        m_texts.insert(bytes, text);
    return text;
}

void readSharedText(const Element& value, QString& out, const Path& at)
{
    const std::string_view text = readString(value, at, "text");
    if (text.empty())
        out = QString();
    else if (SharedTexts* shared = SharedTexts::current())
        out = shared->text(text);
    else
        out = fromUTF8(text);
}

void readDay(const Element& value, Day& out, const Path& at)
{
    const std::string_view text = readString(value, at, "a day as text");
    const auto day = JSONValues::readDay(text);
    if (!day) {
        // Cut like quoted, but shown without quotation marks.
        const QString shown = fromUTF8(text);
        failValue(at, u"Bad day "_s + (shown.size() > kQuotedLength ? shown.first(kQuotedLength) + u'\u2026' : shown));
    }
    out = *day;
}

void readUUID(const Element& value, QUuid& out, const Path& at)
{
    const std::string_view text = readString(value, at, "a UUID as text");
    const auto id = JSONValues::readUUID(text);
    if (!id)
        failValue(at, u"bad UUID "_s + quoted(text));
    out = *id;
}

void readInstant(const Element& value, QDateTime& out, const Path& at)
{
    const std::string_view text = readString(value, at, "a date-time as text");
    auto instant = JSONValues::readInstant(text);
    if (!instant)
        failValue(at, u"bad date-time "_s + quoted(text));
    out = std::move(*instant);
}

void writeCounters(JSONWriter& writer, const QMap<QString, qint64>& counters)
{
    writer.beginObject();
    for (auto entry = counters.cbegin(); entry != counters.cend(); ++entry) {
        writer.key(QStringView(entry.key()));
        writer.integer(entry.value());
    }
    writer.endObject();
}

// Old entries are cleared first, so none survive beside those read. A failure part way leaves the
// entries read before it in the map.
void readCounters(const Element& value, QMap<QString, qint64>& out, const Path& at)
{
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        failValue(at, typeProblem("an object", value));
    out.clear();
    for (const auto member : object) {
        const Path memberPath { &at, member.key };
        qint64 counter = 0;
        readInteger(member.value, counter, memberPath);
        const QString key = fromUTF8(member.key);
        // insert would replace the earlier entry: {"a": 1, "a": 2} would quietly become 2. The
        // path given is the map's own, since failTwice names the holder.
        if (out.contains(key))
            failTwice(at, member.key);
        out.insert(key, counter);
    }
}

} // namespace RecordCodec
