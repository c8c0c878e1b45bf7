// Every member of every record of the books is a row of its record's field table, and its own row:
// equality, hashing, the writer and both readers all go through those tables, so a member left out
// of its table would be compared, hashed and saved by none of them, without a word. RecordMembers.h
// checks that each record has as many members as its table has rows; here each member, reached from
// the library down, is changed in turn, and the change must be seen by its own row alone, by the
// record's and the books' equality and hash, and come back from the file through either reader.

#include "ModelTestSupport.h"
#include "RecordMembers.h"

// Not FastRecordReader.h: the tables' quick reading is the core's own, made where the tables are;
// made here, without optimisation, simdjson's reader would take another shape than the core's.
#include "Models/JSON/FastLibraryReader.h"
#include "Models/JSON/RecordFieldLists.h"

#include <simdjson.h>

#include <string>
#include <utility>
#include <vector>

using namespace ModelTest;

namespace {

using RecordCodec::IsList;
using RecordCodec::IsOptional;
using RecordCodec::Record;
using RecordCodec::RecordFields;

// Another value of the member's type that the file keeps: a record with its first member changed,
// an optional value taken away or given, a list one record longer.
template <typename T>
T changedValue(const T& value)
{
    if constexpr (std::is_same_v<T, qint64>) {
        return value + 1;
    } else if constexpr (std::is_same_v<T, bool>) {
        return !value;
    } else if constexpr (std::is_same_v<T, QString>) {
        return value + u"x"_s;
    } else if constexpr (std::is_same_v<T, StoredText>) {
        return StoredText(value.text() + u"x"_s);
    } else if constexpr (std::is_same_v<T, Day>) {
        return value.addingDays(1);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return QUuid::createUuid();
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return value.addSecs(61);
    } else if constexpr (std::is_enum_v<T>) {
        const QList<T>& cases = allCases<T>();
        return cases.at((cases.indexOf(value) + 1) % cases.size());
    } else if constexpr (std::is_same_v<T, QMap<QString, qint64>>) {
        T more = value;
        more.insert(u"changed"_s, 1);
        return more;
    } else if constexpr (IsOptional<T>::value) {
        return value ? T() : T(changedValue(typename T::value_type()));
    } else if constexpr (IsList<T>::value) {
        T more = value;
        more.append(value.first());
        return more;
    } else {
        static_assert(Record<T>, "a member of a type this test cannot change");
        T other = value;
        withRecordMembers(other, [](auto& first, auto&...) { first = changedValue(first); });
        return other;
    }
}

std::string keyOf(std::string_view key)
{
    return std::string(key);
}

template <typename T>
std::string firstDifference(const T& a, const T& b, const std::string& at);

template <typename T, std::size_t... index>
std::string firstMemberDifference(const T& a, const T& b, const std::string& at, std::index_sequence<index...>)
{
    std::string found;
    const auto& rows = RecordFields<T>::list;
    ((found = found.empty()
             ? firstDifference(recordMember<index>(a), recordMember<index>(b), at + '.' + keyOf(rows[index].key))
             : found),
        ...);
    return found;
}

// Where two values first differ, member by member down to the plain values, without the field
// tables; empty when they do not.
template <typename T>
std::string firstDifference(const T& a, const T& b, const std::string& at)
{
    if constexpr (IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return at + " (there or not)";
        return a ? firstDifference(*a, *b, at) : std::string();
    } else if constexpr (IsList<T>::value) {
        if (a.size() != b.size())
            return at + " (its length)";
        for (qsizetype index = 0; index < a.size(); ++index) {
            const std::string found = firstDifference(a.at(index), b.at(index), at + '[' + std::to_string(index) + ']');
            if (!found.empty())
                return found;
        }
        return {};
    } else if constexpr (Record<T>) {
        return firstMemberDifference(a, b, at, std::make_index_sequence<kRecordRows<T>>());
    } else {
        return a == b ? std::string() : at;
    }
}

// The text of the books as the quick reader may read it: with room to read past its end.
QByteArray padded(const QByteArray& written)
{
    QByteArray text = written;
    text.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    return text;
}

std::optional<RecordCodec::QuickRead> readQuickly(const QByteArray& text)
{
    return RecordCodec::readLibraryFast(
        simdjson::padded_string_view(text.constData(), size_t(text.size()), size_t(text.capacity())));
}

// The same books with a key no record has put first: a file the quick reader leaves to the thorough
// one, which reads it as the books.
QByteArray withUnknownKeyFirst(const QByteArray& written)
{
    QByteArray text = written;
    text.insert(text.indexOf('{') + 1, "\n  \"aKeyNoRecordHas\": 0,");
    return text;
}

// Whether the books come back from their file, member by member, through the reader.
enum class Reader { thorough, quick };
void expectReadBack(const Library& books, Reader reader)
{
    const QByteArray written = LibraryJSON::encode(books);
    if (reader == Reader::quick) {
        const std::optional<RecordCodec::QuickRead> read = readQuickly(padded(written));
        ASSERT_TRUE(read.has_value()) << "the quick reader left the file to the thorough one";
        EXPECT_EQ(firstDifference(read->library, books, "library"), "") << "read otherwise by the quick reader";
        return;
    }
    try {
        EXPECT_EQ(firstDifference(LibraryJSON::decode(withUnknownKeyFirst(written)), books, "library"), "")
            << "read otherwise by the thorough reader";
    } catch (const LibraryJSON::DecodeError& error) {
        ADD_FAILURE() << "unreadable: " << qPrintable(error.description());
    }
}

template <typename R, typename Reach>
void checkEveryMember(const Library& books, const Reach& reach, const std::string& path);

// Changes one member of the record that `reach` finds in a copy of the books, then goes into the
// records the member holds. The quick reader, slower to start, reads the record with all its
// members changed at once (checkEveryMember).
template <typename R, std::size_t index, typename Reach>
void checkMember(const Library& books, const Reach& reach, const std::string& path)
{
    const auto& rows = RecordFields<R>::list;
    const std::string at = path + '.' + keyOf(rows[index].key);
    SCOPED_TRACE(at);
    Library changedBooks = books;
    R& record = reach(changedBooks);
    const R before = record;
    auto& member = recordMember<index>(record);
    using T = std::remove_reference_t<decltype(member)>;
    if constexpr (IsList<T>::value) {
        ASSERT_FALSE(member.isEmpty()) << "give the books a record in this list";
    }
    member = changedValue(member);

    for (std::size_t other = 0; other < rows.size(); ++other)
        EXPECT_EQ(rows[other].equal(before, record), other != index) << "the row of " << keyOf(rows[other].key);
    EXPECT_NE(rows[index].hash(before, 0), rows[index].hash(record, 0));
    EXPECT_FALSE(before == record);
    EXPECT_NE(RecordCodec::hashRecord(before, 0), RecordCodec::hashRecord(record, 0));
    EXPECT_FALSE(books == changedBooks);
    EXPECT_NE(qHash(books), qHash(changedBooks));
    expectReadBack(changedBooks, Reader::thorough);

    if constexpr (Record<T>) {
        checkEveryMember<T>(
            books, [reach](Library& library) -> T& { return recordMember<index>(reach(library)); }, at);
    } else if constexpr (IsOptional<T>::value) {
        using Held = typename T::value_type;
        if constexpr (Record<Held>) {
            Library held = books;
            ASSERT_TRUE(recordMember<index>(reach(held)).has_value()) << "give the books one here";
            checkEveryMember<Held>(
                books, [reach](Library& library) -> Held& { return *recordMember<index>(reach(library)); }, at);
        }
    } else if constexpr (IsList<T>::value) {
        using Element = typename T::value_type;
        static_assert(Record<Element>, "lists hold records");
        checkEveryMember<Element>(
            books, [reach](Library& library) -> Element& { return recordMember<index>(reach(library))[0]; },
            at + "[0]");
    }
}

template <typename R, typename Reach>
void checkEveryMember(const Library& books, const Reach& reach, const std::string& path)
{
    [&]<std::size_t... index>(std::index_sequence<index...>)
    {
        (checkMember<R, index>(books, reach, path), ...);
    }
    (std::make_index_sequence<kRecordRows<R>>());
    if (::testing::Test::HasFatalFailure())
        return;
    SCOPED_TRACE(path + ", every member at once");
    Library changedBooks = books;
    withRecordMembers(reach(changedBooks), [](auto&... members) { ((members = changedValue(members)), ...); });
    expectReadBack(changedBooks, Reader::quick);
}

} // namespace

TEST(RecordFields, EveryMemberIsInItsRecordsTableAndSeenSavedAndReadBack)
{
    // The small library holds a record in every list and both forms of every optional; the
    // recurring expense's template is given an attachment, so that an attachment's members are
    // changed there too.
    Library books = smallLibrary();
    books.recurring[0].template_.attachments = books.expenses.at(0).attachments;
    ASSERT_FALSE(readQuickly(padded(withUnknownKeyFirst(LibraryJSON::encode(books)))).has_value());
    for (const Reader reader : { Reader::quick, Reader::thorough })
        expectReadBack(books, reader);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the books themselves are not read back";

    checkEveryMember<Library>(
        books, [](Library& library) -> Library& { return library; }, "library");
}
