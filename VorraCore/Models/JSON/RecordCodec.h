#pragma once

// The machinery behind the library file's JSON form. Each record lists its fields once, in
// declaration order (RecordFields<R>::list); that one table drives writing (members in ascending
// key order, optional fields only when present), strict reading (every field looked up by key in
// declaration order, the first failure ending the read) and hashing.

#include "JSONValues.h"
#include "JSONWriter.h"
#include "Models/LibraryJSON.h"
#include "Models/MemberTypes.h"
#include "Models/TextRules.h"

#include <QByteArrayView>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <algorithm>
#include <array>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <type_traits>
#include <vector>

namespace RecordCodec {

using Element = simdjson::dom::element;

// Where a value stands in the file: a member of an object (key) or an element of a list (index),
// linked to its container; the root is the library itself.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    qsizetype index = -1;
};

// "library", "expenses[3]", "expenses[3].attachments[0]", "business.bank".
QString describe(const Path& at);
// The failure of the value at a path: `"method": unknown value "Cash" in expenses[3]` for a member,
// `Expected an object, found text at expenses[3].attachments[0]` for a list element.
[[noreturn]] void failValue(const Path& at, const QString& problem);
[[noreturn]] void failMissing(const Path& at);
// A key that stands twice in the object at `at`: the file says two things of one field, and
// reading either would drop the other without a word.
[[noreturn]] void failTwice(const Path& at, std::string_view key);
// Throws failTwice when a key no record has stands twice among `keys` (those met so far, `key` last).
void refuseUnknownTwice(std::vector<std::string_view>& keys, std::string_view key, const Path& at);
// "expected a whole number, found text".
QString typeProblem(const char* expected, const Element& found);
// A value from the file quoted in a message, cut when long.
QString quoted(std::string_view text);

template <typename R>
struct RecordFields; // specialised for every record: static constexpr std::array list

template <typename T>
concept Record = requires
{
    RecordFields<T>::list;
};

using MemberTypes::IsList;
using MemberTypes::IsOptional;
using MemberTypes::MemberOf;

// Whether a text field is read as one shared copy per distinct text: for texts that many records
// repeat (codes, units, vendors, a client's details in every document), which saves memory and
// the time of making each copy.
enum class Sharing { none, shared };

// The text read by its field's rule (TextRules), so that books written before a box kept out what
// no one sees read as the box keeps it now; the same text, uncopied, when the rule changes nothing.
void readByRule(QString& text, TextRule rule);

// The distinct texts read so far while one library is read.
class SharedTexts {
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

    // The text of the UTF-8 bytes, shared with earlier reads of the same bytes.
    QString text(std::string_view utf8);
    // The instance of the read in progress on this thread, if any.
    static SharedTexts* current();

private:
    QHash<QByteArrayView, QString> m_texts;
    SharedTexts* m_previous;
};

// A field of a record: how it is written, read, hashed and compared, and how it keeps its texts
// (TextRules::Keeping) wherever a record enters the books.
template <typename R>
struct Field : TextRules::Keeping<R> {
    std::string_view key;
    bool optional;
    void (*write)(JSONWriter& writer, const R& record, std::string_view key);
    // value is null when the key is missing.
    void (*read)(const Element* value, R& record, const Path& at);
    // The quick reading of a value in the form the writer gives it (FastRecordReader.h).
    void (*readFast)(simdjson::ondemand::value& value, R& record);
    size_t (*hash)(const R& record, size_t seed);
    bool (*equal)(const R& a, const R& b);
};

// The case names of an enumeration in UTF-8, indexed by case.
template <typename E>
const QList<QByteArray>& enumTexts()
{
    static const QList<QByteArray> texts = [] {
        QList<QByteArray> list;
        for (E value : allCases<E>()) {
            const qsizetype index = qsizetype(value);
            if (list.size() <= index)
                list.resize(index + 1);
            list[index] = rawValue(value).toUtf8();
        }
        return list;
    }();
    return texts;
}

// A record made without a random id or a reading of the clock; reading starts a record that has no
// constructor for reading from a copy of it, and then sets every field.
template <typename R>
const R& blank()
{
    static const R record;
    return record;
}

// A new record at the end of a list, for reading to fill in: made in place by its constructor for
// reading where it has one (the records of the long lists do), else copied from the blank one.
template <typename List>
typename List::value_type& appendForReading(List& list)
{
    using R = typename List::value_type;
    if constexpr (std::is_constructible_v<R, ForReading>)
        return list.emplaceBack(ForReading {});
    else
        return list.emplaceBack(blank<R>());
}

template <typename R>
void writeRecord(JSONWriter& writer, const R& record);
template <typename R>
void readRecord(const Element& value, R& record, const Path& at);
template <typename R>
size_t hashRecord(const R& record, size_t seed);
template <auto Member, Sharing sharing, TextRule rule>
void readFastMember(simdjson::ondemand::value& value, typename MemberOf<decltype(Member)>::RecordType& record);

void readInteger(const Element& value, qint64& out, const Path& at);
void readBoolean(const Element& value, bool& out, const Path& at);
void readText(const Element& value, QString& out, const Path& at);
void readSharedText(const Element& value, QString& out, const Path& at);
void readDay(const Element& value, Day& out, const Path& at);
void readUUID(const Element& value, QUuid& out, const Path& at);
void readInstant(const Element& value, QDateTime& out, const Path& at);
std::string_view readString(const Element& value, const Path& at, const char* expected);
void writeCounters(JSONWriter& writer, const QMap<QString, qint64>& counters);
void readCounters(const Element& value, QMap<QString, qint64>& out, const Path& at);
[[noreturn]] void failEnum(const Path& at, std::string_view text);

template <typename T>
void writeValue(JSONWriter& writer, const T& value)
{
    if constexpr (std::is_same_v<T, qint64>) {
        writer.integer(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.boolean(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        writer.string(value);
    } else if constexpr (std::is_same_v<T, StoredText>) {
        if (value.isKeptAsWritten())
            writer.writtenString(value.asWritten());
        else
            writer.string(value.text());
    } else if constexpr (std::is_same_v<T, Day>) {
        JSONValues::writeDay(writer, value);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        JSONValues::writeUUID(writer, value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        JSONValues::writeInstant(writer, value);
    } else if constexpr (std::is_enum_v<T>) {
        const QByteArray& text = enumTexts<T>().at(qsizetype(value));
        writer.plainString(std::string_view(text.constData(), size_t(text.size())));
    } else if constexpr (std::is_same_v<T, QMap<QString, qint64>>) {
        writeCounters(writer, value);
    } else if constexpr (IsList<T>::value) {
        writer.beginArray();
        for (const auto& element : value) {
            writer.element();
            writeValue(writer, element);
        }
        writer.endArray();
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        writeRecord(writer, value);
    }
}

template <typename T, Sharing sharing = Sharing::none, TextRule rule = TextRule::asStored>
void readValue(const Element& value, T& out, const Path& at)
{
    static_assert(rule == TextRule::asStored || std::is_same_v<T, QString> || std::is_same_v<T, StoredText>,
        "only texts have a rule");
    if constexpr (sharing == Sharing::shared) {
        static_assert(std::is_same_v<T, QString>, "only texts are shared");
        readSharedText(value, out, at);
        if constexpr (rule != TextRule::asStored)
            readByRule(out, rule);
    } else if constexpr (std::is_same_v<T, qint64>) {
        readInteger(value, out, at);
    } else if constexpr (std::is_same_v<T, bool>) {
        readBoolean(value, out, at);
    } else if constexpr (std::is_same_v<T, QString>) {
        readText(value, out, at);
        if constexpr (rule != TextRule::asStored)
            readByRule(out, rule);
    } else if constexpr (std::is_same_v<T, StoredText>) {
        QString text;
        readText(value, text, at);
        if constexpr (rule != TextRule::asStored)
            readByRule(text, rule);
        out = std::move(text);
    } else if constexpr (std::is_same_v<T, Day>) {
        readDay(value, out, at);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        readUUID(value, out, at);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        readInstant(value, out, at);
    } else if constexpr (std::is_enum_v<T>) {
        const std::string_view text = readString(value, at, "text");
        const QList<QByteArray>& texts = enumTexts<T>();
        for (qsizetype index = 0; index < texts.size(); ++index) {
            if (std::string_view(texts[index].constData(), size_t(texts[index].size())) == text) {
                out = T(index);
                return;
            }
        }
        failEnum(at, text);
    } else if constexpr (std::is_same_v<T, QMap<QString, qint64>>) {
        readCounters(value, out, at);
    } else if constexpr (IsList<T>::value) {
        using ElementType = typename T::value_type;
        static_assert(Record<ElementType>, "lists hold records");
        simdjson::dom::array array;
        if (value.get(array) != simdjson::SUCCESS)
            failValue(at, typeProblem("a list", value));
        out = T();
        out.reserve(qsizetype(array.size()));
        qsizetype index = 0;
        for (const Element element : array) {
            const Path elementPath { &at, {}, index++ };
            readRecord(element, appendForReading(out), elementPath);
        }
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        readRecord(value, out, at);
    }
}

// Texts are equal when they are the same Unicode text: canonically equivalent spellings (a
// precomposed letter, or the letter followed by its combining mark) are equal.
bool sameText(const QString& a, const QString& b);
// A hash of the text that canonically equivalent spellings share.
size_t textHash(const QString& text, size_t seed);

template <typename T>
bool equalValue(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, QString>) {
        return sameText(a, b);
    } else if constexpr (std::is_same_v<T, StoredText>) {
        return a == b;
    } else if constexpr (IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || equalValue(*a, *b));
    } else {
        return a == b;
    }
}

constexpr size_t combine(size_t seed, size_t hash)
{
    return seed ^ (hash + 0x9E3779B9 + (seed << 6) + (seed >> 2));
}

template <typename T>
size_t hashValue(const T& value, size_t seed)
{
    if constexpr (std::is_enum_v<T>) {
        return combine(seed, qHash(int(value)));
    } else if constexpr (IsOptional<T>::value) {
        // A mark of presence, then the value.
        if (!value)
            return combine(seed, 0);
        return hashValue(*value, combine(seed, 1));
    } else if constexpr (IsList<T>::value) {
        for (const auto& element : value)
            seed = hashValue(element, seed);
        return combine(seed, qHash(value.size()));
    } else if constexpr (std::is_same_v<T, QMap<QString, qint64>>) {
        // A map's entries come in key order, whatever order they were put in.
        for (auto entry = value.cbegin(); entry != value.cend(); ++entry)
            seed = combine(combine(seed, qHash(entry.key())), qHash(entry.value()));
        return combine(seed, qHash(value.size()));
    } else if constexpr (Record<T>) {
        return hashRecord(value, seed);
    } else if constexpr (std::is_same_v<T, QString>) {
        return combine(seed, textHash(value, 0));
    } else if constexpr (std::is_same_v<T, StoredText>) {
        return combine(seed, textHash(value.text(), 0));
    } else {
        return combine(seed, qHash(value));
    }
}

template <auto Member>
void writeMember(
    JSONWriter& writer, const typename MemberOf<decltype(Member)>::RecordType& record, std::string_view key)
{
    using T = typename MemberOf<decltype(Member)>::Value;
    const T& value = record.*Member;
    if constexpr (IsOptional<T>::value) {
        if (!value)
            return;
        writer.key(key);
        writeValue(writer, *value);
    } else {
        writer.key(key);
        writeValue(writer, value);
    }
}

template <auto Member, Sharing sharing, TextRule rule>
void readMember(const Element* value, typename MemberOf<decltype(Member)>::RecordType& record, const Path& at)
{
    using T = typename MemberOf<decltype(Member)>::Value;
    T& out = record.*Member;
    if constexpr (IsOptional<T>::value) {
        if (!value || value->is_null()) {
            out.reset();
            return;
        }
        if (!out)
            out.emplace();
        readValue<typename T::value_type, sharing, rule>(*value, *out, at);
    } else {
        if (!value)
            failMissing(at);
        readValue<T, sharing, rule>(*value, out, at);
    }
}

template <auto Member>
size_t hashMember(const typename MemberOf<decltype(Member)>::RecordType& record, size_t seed)
{
    return hashValue(record.*Member, seed);
}

template <auto Member>
bool equalMember(
    const typename MemberOf<decltype(Member)>::RecordType& a, const typename MemberOf<decltype(Member)>::RecordType& b)
{
    return equalValue(a.*Member, b.*Member);
}

template <auto Member, Sharing sharing = Sharing::none, TextRule rule = TextRule::asStored>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> field(std::string_view key)
{
    using T = typename MemberOf<decltype(Member)>::Value;
    return { TextRules::keeping<Member, rule>(), key, IsOptional<T>::value, &writeMember<Member>,
        &readMember<Member, sharing, rule>, &readFastMember<Member, sharing, rule>, &hashMember<Member>,
        &equalMember<Member> };
}

// A text field read by the rule of the box that edits it.
template <auto Member, TextRule rule>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> textField(std::string_view key)
{
    return field<Member, Sharing::none, rule>(key);
}

// A text field that many records repeat.
template <auto Member, TextRule rule = TextRule::asStored>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> sharedField(std::string_view key)
{
    return field<Member, Sharing::shared, rule>(key);
}

} // namespace RecordCodec

// A record of the books keeps its texts by the rules of its RecordFields.
template <RecordCodec::Record R>
struct TextRules::TextFields<R> {
    static constexpr const auto& list = RecordCodec::RecordFields<R>::list;
};

namespace RecordCodec {

// The positions of a record's fields in ascending order of their keys.
template <typename R>
struct KeyOrder {
    static constexpr auto& fields = RecordFields<R>::list;
    static constexpr size_t count = fields.size();
    static_assert(count <= 64);
    static constexpr std::array<quint8, count> sorted = [] {
        std::array<quint8, count> order {};
        for (size_t index = 0; index < count; ++index)
            order[index] = quint8(index);
        std::sort(order.begin(), order.end(), [](quint8 a, quint8 b) { return fields[a].key < fields[b].key; });
        return order;
    }();
};

template <typename R>
void writeRecord(JSONWriter& writer, const R& record)
{
    writer.beginObject();
    for (const quint8 index : KeyOrder<R>::sorted) {
        const auto& field = KeyOrder<R>::fields[index];
        field.write(writer, record, field.key);
    }
    writer.endObject();
}

template <typename R>
void readRecord(const Element& value, R& record, const Path& at)
{
    using Order = KeyOrder<R>;
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        failValue(at, typeProblem("an object", value));

    // One pass over the members puts each known key in its field's slot; a key twice, known or
    // not, refuses the file. Files written here list the keys in sorted order, so the next sorted
    // key is tried first.
    std::array<Element, Order::count> values;
    std::vector<std::string_view> unknownKeys;
    quint64 seen = 0;
    size_t guess = 0;
    for (const auto member : object) {
        size_t position = guess;
        if (position >= Order::count || Order::fields[Order::sorted[position]].key != member.key) {
            position = 0;
            while (position < Order::count && Order::fields[Order::sorted[position]].key != member.key)
                ++position;
            if (position == Order::count) {
                refuseUnknownTwice(unknownKeys, member.key, at);
                continue;
            }
        }
        guess = position + 1;
        const size_t index = Order::sorted[position];
        if (seen & (quint64(1) << index))
            failTwice(at, member.key);
        seen |= quint64(1) << index;
        values[index] = member.value;
    }

    for (size_t index = 0; index < Order::count; ++index) {
        const auto& field = Order::fields[index];
        const Path memberPath { &at, field.key };
        field.read((seen & (quint64(1) << index)) ? &values[index] : nullptr, record, memberPath);
    }
}

template <typename R>
bool equalRecord(const R& a, const R& b)
{
    for (const auto& field : RecordFields<R>::list) {
        if (!field.equal(a, b))
            return false;
    }
    return true;
}

template <typename R>
size_t hashRecord(const R& record, size_t seed)
{
    for (const auto& field : RecordFields<R>::list)
        seed = field.hash(record, seed);
    return seed;
}

} // namespace RecordCodec
