/*
 * Checks that a Library and its JSON text turn into each other without loss, and that the written
 * text has one fixed form. smallLibrary() and library-small.json describe the same data: encode
 * must give the file's bytes and decode must give an equal library, so a change to one needs the
 * matching change in the other. Tests of odd input change the golden text, by byte replacement or
 * through edited(), and look at the decoded records or at the DecodeError. The long-list tests
 * take their data from makeLargeLibrary() and expect one result whether the bytes are read as a
 * copy, in place or in parts through a callback.
 */
#include "ModelTestSupport.h"

#include "Models/JSON/JSONWriter.h"
#include "support/LargeLibrary.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ModelTest;

namespace {

QByteArray golden()
{
    return readBytes(testData(u"library-small.json"_s));
}

// The keys of every object in the text in the order they stand, checked to ascend; returns the
// first object whose keys do not.
QString firstUnsortedObject(const simdjson::dom::element& value, const QString& where)
{
    if (value.is_object()) {
        // A view into the parser's own storage, not a copy, so the parser that made the element
        // must outlive this walk.
        std::string_view previous;
        // Needed because an object may begin with an empty key, which is not less than the empty
        // `previous` and would be reported as unsorted.
        bool first = true;
        const simdjson::dom::object object = value.get_object().value_unsafe();
        for (const auto member : object) {
            // The comparison is strict and by bytes, so a key that stands twice is reported as
            // well as one out of order.
            if (!first && !(previous < member.key))
                return where;
            first = false;
            previous = member.key;
            // The path grows with each level, so a failure names its place, as in
            // library.documents[0].lines[1].
            const QString inner = firstUnsortedObject(
                member.value, where + u'.' + QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
            if (!inner.isEmpty())
                return inner;
        }
    } else if (value.is_array()) {
        // Elements of an array have no order to check; they are walked just to reach the objects
        // inside them, and the index serves the path.
        qsizetype index = 0;
        const simdjson::dom::array array = value.get_array().value_unsafe();
        for (const auto element : array) {
            const QString inner = firstUnsortedObject(element, where + u'[' + QString::number(index++) + u']');
            if (!inner.isEmpty())
                return inner;
        }
    }
    // An empty path means that nothing was out of order, which is why the caller has to pass a
    // name that is not empty for the root. Numbers, texts, booleans and nulls end here too.
    return QString();
}

// The keys of the first element of a list of the written library.
QStringList keysOfFirst(const Library& library, const char* list)
{
    // The keys come from freshly written text rather than from the golden file, so a test can ask
    // about any library it builds.
    const QByteArray bytes = LibraryJSON::encode(library);
    simdjson::dom::parser parser;
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    QStringList keys;
    // A missing list or an empty one carries its error along the chain until value() throws, so
    // the list asked for must hold at least one record.
    const simdjson::dom::object object = root[list].at(0).get_object().value();
    for (const auto member : object)
        keys.append(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
    return keys;
}

} // namespace

TEST(LibraryJSON, WritesTheGoldenFile)
{
    const QByteArray expected = golden();
    // Stops at an empty golden text, so that a file that gave no bytes is reported as that and not
    // as a difference in the encoding.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(LibraryJSON::encode(smallLibrary()), expected);
}

TEST(LibraryJSON, PartsJoinToTheSameBytes)
{
    // The parts are a second way to the same text: joined in order, with nothing put between them,
    // they must equal what encode gives in one piece.
    EXPECT_EQ(LibraryJSON::encodeInParts(smallLibrary()).join(), golden());
    const Library empty;
    EXPECT_EQ(LibraryJSON::encodeInParts(empty).join(), LibraryJSON::encode(empty));

    // Long lists are cut into runs of records written apart: lists of one run, of several runs
    // of unequal length, and an empty one.
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 1'301;
    size.documents = 200;
    size.bankLines = 10;
    Library library = makeLargeLibrary(size);
    // The generator was asked for ten bank lines; clearing them gives the empty list among the
    // long ones.
    library.transactions.clear();
    const QList<QByteArray> parts = LibraryJSON::encodeInParts(library);
    // Shows that the lists really were cut. A writer that returned everything as one part would
    // pass the joining check below without testing it.
    EXPECT_GT(parts.size(), 5);
    EXPECT_EQ(parts.join(), LibraryJSON::encode(library));
}

TEST(LibraryJSON, ReadsTheGoldenFileBackEqual)
{
    const Library library = LibraryJSON::decode(golden());
    EXPECT_EQ(library, smallLibrary());
    // Equality alone does not cover the hash; two equal libraries with different hashes would
    // break any hashed container that held them.
    EXPECT_EQ(qHash(library), qHash(smallLibrary()));
    EXPECT_EQ(LibraryJSON::encode(library), golden());
}

TEST(LibraryJSON, MembersOfEveryObjectStandInKeyOrder)
{
    simdjson::dom::parser parser;
    const QByteArray bytes = golden();
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    // A failure prints the path of the first object out of order, since the result is compared
    // with the empty string that stands for sorted.
    EXPECT_EQ(firstUnsortedObject(root, u"library"_s), QString());
    // Ascending order alone would still pass if a key were lost, so the full set is spelled out
    // for a category here and for the top level below.
    EXPECT_EQ(keysOfFirst(smallLibrary(), "categories"),
        (QStringList { u"claimsTax"_s, u"colorHex"_s, u"id"_s, u"name"_s, u"symbol"_s }));
    QStringList top;
    const simdjson::dom::object object = root.get_object().value();
    for (const auto member : object)
        top.append(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
    EXPECT_EQ(top,
        (QStringList { u"accounts"_s, u"business"_s, u"categories"_s, u"clients"_s, u"documents"_s, u"expenses"_s,
            u"items"_s, u"onboarded"_s, u"projects"_s, u"rates"_s, u"recurring"_s, u"rules"_s, u"series"_s,
            u"transactions"_s, u"version"_s }));
}

TEST(LibraryJSON, NewRecordsWriteRequiredKeysAndNoNull)
{
    // Records are made with little more than their constructors' arguments, so optional fields
    // stay absent and the counts below are of the keys that are written regardless.
    Library library;
    library.clients = { Client(u"A"_s) };
    // The two projects differ by the id given to the second one, which adds one key: three are
    // expected for the first and four for the second.
    library.projects = { Project(u"P"_s), Project(u"Q"_s, QUuid::createUuid()) };
    library.items = { CatalogItem(u"I"_s) };
    Document document(DocKind::estimate, Day(2025, 4, 1), Day(2025, 5, 1));
    document.payments = { Payment(Day(2025, 4, 2), 100, 0, PaymentMethod::upi) };
    document.lines = { Line(u"L"_s, 1000, 100, 1800) };
    library.documents = { document };
    library.expenses = { Expense(Day(2024, 5, 1)) };
    library.transactions = { BankTransaction(Day(2025, 4, 1), u"T"_s, 5) };
    library.recurring = { RecurringExpense(Expense(Day(2024, 5, 1)), Frequency::monthly, Day(2024, 5, 1)) };

    // A new required key, or an absent optional that starts to be written, changes these counts,
    // so they must be brought up to date together with the record's fields.
    EXPECT_EQ(keysOfFirst(library, "clients").size(), 12);
    EXPECT_FALSE(keysOfFirst(library, "clients").contains(u"stateCode"_s));
    EXPECT_EQ(keysOfFirst(library, "projects"), (QStringList { u"archived"_s, u"id"_s, u"name"_s }));
    EXPECT_EQ(keysOfFirst(library, "items").size(), 7);
    EXPECT_EQ(keysOfFirst(library, "documents").size(), 18);
    EXPECT_EQ(keysOfFirst(library, "expenses").size(), 18);
    EXPECT_EQ(keysOfFirst(library, "transactions").size(), 7);
    EXPECT_EQ(keysOfFirst(library, "recurring").size(), 6);

    const QByteArray bytes = LibraryJSON::encode(library);
    // Searching the whole text works because none of the names and texts set above contains the
    // word.
    EXPECT_FALSE(bytes.contains("null"));
    EXPECT_TRUE(bytes.contains("\"clients\": [\n"));
    // An empty list closes on the line it opens on, while one with records breaks the line after
    // its bracket, as the clients do above.
    EXPECT_TRUE(bytes.contains("\"rules\": []"));

    simdjson::dom::parser parser;
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    EXPECT_EQ(root["business"].get_object().value().size(), 27u);
    EXPECT_EQ(root["projects"].at(1).get_object().value().size(), 4u);
    EXPECT_EQ(root["documents"].at(0)["lines"].at(0).get_object().value().size(), 9u);
    EXPECT_EQ(root["documents"].at(0)["payments"].at(0).get_object().value().size(), 6u);
}

TEST(LibraryJSON, NullOrMissingOptionalReadsAbsentAndIsNotWrittenBack)
{
    const QByteArray bytes = edited(golden(), [](QJsonObject& top) {
        editElement(top, u"expenses"_s, 0, [](QJsonObject& e) {
            // QJsonValue() is a JSON null, so this key stays in the object with no value, while
            // remove() below takes the key out altogether. Both must read as absent.
            e[u"categoryID"_s] = QJsonValue();
            e[u"ocrText"_s] = QJsonValue();
            e.remove(u"bankTxnID"_s);
        });
        editMember(top, u"business"_s, [](QJsonObject& b) { b[u"logoFile"_s] = QJsonValue(); });
        editElement(top, u"clients"_s, 0, [](QJsonObject& c) { c[u"dueDays"_s] = QJsonValue(); });
        editElement(top, u"documents"_s, 0, [](QJsonObject& d) {
            d[u"number"_s] = QJsonValue();
            editElement(d, u"lines"_s, 1, [](QJsonObject& l) { l[u"expenseID"_s] = QJsonValue(); });
            editElement(d, u"payments"_s, 0, [](QJsonObject& p) { p[u"bankTxnID"_s] = QJsonValue(); });
        });
        editElement(top, u"recurring"_s, 0, [](QJsonObject& r) { r[u"endDate"_s] = QJsonValue(); });
    });
    const Library library = LibraryJSON::decode(bytes);
    const Expense& expense = library.expenses.first();
    EXPECT_EQ(expense.categoryID, std::nullopt);
    EXPECT_EQ(expense.ocrText, std::nullopt);
    EXPECT_EQ(expense.bankTxnID, std::nullopt);
    EXPECT_EQ(library.business.logoFile, std::nullopt);
    EXPECT_EQ(library.clients.first().dueDays, std::nullopt);
    // The document is asked for its display number, which is "Draft" when the number is absent, so
    // the null must not have turned into an empty number.
    EXPECT_EQ(library.documents.first().displayNumber(), u"Draft"_s);
    EXPECT_EQ(library.documents.first().lines[1].expenseID, std::nullopt);
    EXPECT_EQ(library.documents.first().payments[0].bankTxnID, std::nullopt);
    EXPECT_EQ(library.recurring.first().endDate, std::nullopt);

    const QByteArray written = LibraryJSON::encode(library);
    EXPECT_FALSE(written.contains("null"));
    // Shows that the pattern really occurs in the golden text, without which the opposite check on
    // the next line would prove nothing. The key that follows is part of the pattern because the
    // category rule in smallLibrary() refers to the same category id.
    EXPECT_TRUE(golden().contains("\"categoryID\": \"00000000-0000-4000-8000-000000000006\",\n      \"claimTax\""));
    EXPECT_FALSE(written.contains("\"categoryID\": \"00000000-0000-4000-8000-000000000006\",\n      \"claimTax\""));
    // These names can be searched for in the whole text because in the golden library no more than
    // one record has a value for each of them, and that value was set to null above.
    EXPECT_FALSE(written.contains("logoFile"));
    EXPECT_FALSE(written.contains("dueDays"));
    EXPECT_FALSE(written.contains("ocrText"));
    // A due-days of 0 is a value, written as 0.
    EXPECT_TRUE(golden().contains("\"dueDays\": 0"));
}

TEST(LibraryJSON, UnknownKeysAreIgnoredAndDropped)
{
    const QByteArray bytes = edited(golden(), [](QJsonObject& top) {
        // The top level has fifteen keys of its own. Unknown ones are added at each depth, as a
        // text, an object, a boolean and a null, because the reader has to step over values of
        // different shapes.
        top[u"sixteenth"_s] = u"x"_s;
        editElement(top, u"categories"_s, 0, [](QJsonObject& c) { c[u"extra"_s] = QJsonObject { { u"a"_s, 1 } }; });
        editMember(top, u"business"_s, [](QJsonObject& b) {
            b[u"legacy"_s] = true;
            editMember(b, u"bank"_s, [](QJsonObject& k) { k[u"branch"_s] = u"Baner"_s; });
        });
        editElement(top, u"clients"_s, 0, [](QJsonObject& c) { c[u"fax"_s] = QJsonValue(); });
    });
    const Library library = LibraryJSON::decode(bytes);
    EXPECT_EQ(library, smallLibrary());
    // The unknown keys are not carried along in the library, so writing it again gives the golden
    // bytes without them.
    EXPECT_EQ(LibraryJSON::encode(library), golden());
}

TEST(LibraryJSON, SlashesAreWrittenEscapedAndReadBack)
{
    const QByteArray bytes = golden();
    // JSON allows a slash to be written bare or as \/ and the writer uses the second form. The raw
    // string literals show the backslash as it stands in the file.
    EXPECT_TRUE(bytes.contains(R"("pattern": "INV\/{FY}\/{###}")"));
    EXPECT_TRUE(bytes.contains(R"("path": "Receipts\/2025-04\/2025-04-01-cafe.jpg")"));
    EXPECT_TRUE(bytes.contains(R"("website": "https:\/\/asha.example.in\/")"));
    const Library library = LibraryJSON::decode(bytes);
    EXPECT_EQ(library.series.first().pattern, u"INV/{FY}/{###}"_s);
    EXPECT_EQ(library.expenses.first().attachments.first().path, u"Receipts/2025-04/2025-04-01-cafe.jpg"_s);
}

// Every text is written escaped as JSON asks, whatever it holds; a bank line's narration and a name
// are read back as a box of one line keeps them.
TEST(LibraryJSON, TextsAreEscapedAsJSONAndKeptWhole)
{
    // The same text goes into a bank line and into the business name, so the writer's escapes and
    // the one-line reading are checked in two places.
    Library library;
    const QString tricky = u"quote \" backslash \\ slash / tab \t line\nreturn \r nul "_s + QChar(u'\0')
        + u" bell \u0007 del \u007f \u00e9 \u20b9 \U0001F35B \u2028"_s;
    library.transactions = { BankTransaction(Day(2025, 4, 1), tricky, -100) };
    library.business.name = tricky;
    const QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains(
        "\"text\": \"quote \\\" backslash \\\\ slash \\/ tab \\t line\\nreturn \\r nul \\u0000 bell \\u0007 del \x7f "
        "\xc3\xa9 \xe2\x82\xb9 \xf0\x9f\x8d\x9b \xe2\x80\xa8\""));
    const Library read = LibraryJSON::decode(bytes);
    // The line feed between "line" and "return" comes back as a space. Tab, return, nul, bell, DEL
    // and U+2028, which each follow a space here, come back as nothing, which leaves the doubled
    // spaces.
    const std::string oneLine
        = QString(u"quote \" backslash \\ slash / tab  line return  nul  bell  del  \u00e9 \u20b9 \U0001F35B "_s)
              .toStdString();
    EXPECT_EQ(read.transactions.first().text.toStdString(), oneLine);
    EXPECT_EQ(read.business.name.toStdString(), oneLine);
}

TEST(LibraryJSON, InstantsAreWrittenInUTCWithWholeSeconds)
{
    Library library;
    Expense expense(Day(2025, 4, 1));
    // The 250 milliseconds are dropped on writing, so the expense read back is at 09:30:00 exactly
    // and no longer equals the one that was saved.
    expense.createdAt = utc(2025, 4, 1, 9, 30, 0, 250);
    library.expenses = { expense };
    const QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains("\"createdAt\": \"2025-04-01T09:30:00Z\""));
    const Library back = LibraryJSON::decode(bytes);
    EXPECT_EQ(back.expenses.first().createdAt, utc(2025, 4, 1, 9, 30, 0));
    EXPECT_NE(back.expenses.first(), expense);

    // A local time is written as the same moment in UTC.
    library.expenses.first().createdAt = QDateTime(QDate(2025, 4, 1), QTime(15, 0, 0), Qt::LocalTime);
    // 15:00 is 09:30 UTC where clocks are 5:30 ahead, so the expected text needs the process to
    // run in such a local time zone.
    EXPECT_TRUE(LibraryJSON::encode(library).contains("\"createdAt\": \"2025-04-01T09:30:00Z\""));
}

TEST(LibraryJSON, InstantFormsRead)
{
    // Rows without an instant must be refused. Offsets are taken off the local time: 15:00 at
    // +05:30 and 04:30 at -05 are both 09:30 UTC, and 00:10 at +01:00 falls on the day before, at
    // 23:10. Digits past the millisecond are cut, not rounded, so .9999 gives 999 and does not
    // carry into the next second. Among the refused are a text with no zone, hour 24, second 60,
    // 29 February of a common year, a point with no digits after it, a trailing space and the year
    // 0.
    const std::pair<const char*, std::optional<QDateTime>> rows[] = {
        { "2025-04-01T09:30:00Z", utc(2025, 4, 1, 9, 30, 0) },
        { "2025-04-01t09:30:00z", utc(2025, 4, 1, 9, 30, 0) },
        { "2025-04-01T09:30:00.250Z", utc(2025, 4, 1, 9, 30, 0, 250) },
        { "2025-04-01T09:30:00.9999Z", utc(2025, 4, 1, 9, 30, 0, 999) },
        { "2025-04-01T15:00:00+05:30", utc(2025, 4, 1, 9, 30, 0) },
        { "2025-04-01T15:00:00+0530", utc(2025, 4, 1, 9, 30, 0) },
        { "2025-04-01T04:30:00-05", utc(2025, 4, 1, 9, 30, 0) },
        { "2025-04-01T00:10:00+01:00", utc(2025, 3, 31, 23, 10, 0) },
        { "2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59) },
        { "0001-01-01T00:00:00Z", utc(1, 1, 1, 0, 0, 0) },
        { "2025-04-01T09:30:00", std::nullopt },
        { "2025-04-01 09:30:00Z", std::nullopt },
        { "2025-04-01T09:30Z", std::nullopt },
        { "2025-04-01T24:00:00Z", std::nullopt },
        { "2025-04-01T09:30:60Z", std::nullopt },
        { "2023-02-29T09:30:00Z", std::nullopt },
        { "2025-04-01T09:30:00.Z", std::nullopt },
        { "2025-04-01T09:30:00+24:00", std::nullopt },
        { "2025-04-01T09:30:00Z ", std::nullopt },
        { "0000-01-01T00:00:00Z", std::nullopt },
        { "2025-04-01", std::nullopt },
    };
    const QByteArray base = golden();
    for (const auto& [text, instant] : rows) {
        SCOPED_TRACE(text);
        QByteArray bytes = base;
        // replace() changes every match, and in the golden text this instant belongs to the first
        // expense alone, so the check can look at that one record.
        bytes.replace("\"createdAt\": \"2025-04-01T09:30:00Z\"", "\"createdAt\": \"" + QByteArray(text) + '"');
        if (instant) {
            EXPECT_EQ(LibraryJSON::decode(bytes).expenses.first().createdAt, *instant);
        } else {
            // The message names the key, quotes the text as it stood in the file and gives the
            // record by its place in the list, counted from 0.
            EXPECT_EQ(decodeError(bytes),
                u"\"createdAt\": bad date-time \""_s + QString::fromLatin1(text) + u"\" in expenses[0]"_s);
        }
    }

    Library library;
    Expense old(Day(2025, 4, 1));
    // Half a second before 1970 is -500 milliseconds. Dividing that towards zero would give
    // 1970-01-01T00:00:00, so the writer has to round down to reach 23:59:59.
    old.createdAt = utc(1969, 12, 31, 23, 59, 59, 500);
    library.expenses = { old };
    EXPECT_TRUE(LibraryJSON::encode(library).contains("\"createdAt\": \"1969-12-31T23:59:59Z\""));
}

TEST(LibraryJSON, UUIDsReadInEitherCaseAndAreWrittenUpperCase)
{
    Library library;
    Client client(u"A"_s);
    client.id = QUuid(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_s);
    library.clients = { client };
    const QByteArray upper = LibraryJSON::encode(library);
    EXPECT_TRUE(upper.contains("\"id\": \"0F8FAD5B-D9CB-469F-A165-70867728950E\""));
    QByteArray lower = upper;
    // The lower-case text is made from the writer's own output, so the case of the id is the one
    // difference between the two files.
    lower.replace("0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e");
    const Library back = LibraryJSON::decode(lower);
    EXPECT_EQ(back.clients.first().id, client.id);
    EXPECT_EQ(LibraryJSON::encode(back), upper);
}

TEST(LibraryJSON, WholeNumbersInOtherFormsAndAnyVersionRead)
{
    QByteArray bytes = golden();
    // 1.18e4 is 11800, a whole number in another form. These replacements match the beginning of a
    // number, so a golden tax of 18000 would become 1800.00 and still be changed.
    bytes.replace("\"amount\": 11800", "\"amount\": 1.18e4");
    bytes.replace("\"tax\": 1800", "\"tax\": 1800.0");
    bytes.replace("\"version\": 1", "\"version\": 7");
    const Library library = LibraryJSON::decode(bytes);
    EXPECT_EQ(library.expenses.first().amount, 11800);
    EXPECT_EQ(library.expenses.first().tax, 1800);
    EXPECT_EQ(library.version, 7);
    // The version read is kept and written back, not reset to 1. It is the last key, so the
    // closing brace follows it directly.
    EXPECT_TRUE(LibraryJSON::encode(library).contains("\"version\": 7\n}"));
}

TEST(LibraryJSON, MapKeysStandSortedAndCompareAsAMap)
{
    const QByteArray bytes = golden();
    // smallLibrary() sets "25-26" before "2024", yet the file has them sorted: both begin with 2,
    // and 0 comes before 5.
    EXPECT_TRUE(bytes.contains("\"next\": {\n        \"2024\": 7,\n        \"25-26\": 2\n      }"));
    QByteArray swapped = bytes;
    swapped.replace("\"2024\": 7,\n        \"25-26\": 2", "\"25-26\": 2,\n        \"2024\": 7");
    // The order of the keys in the file must not matter to equality, since the same years with the
    // same numbers are the same map.
    EXPECT_EQ(LibraryJSON::decode(swapped).series.first(), smallLibrary().series.first());
}

// Texts that are not valid Unicode must not make the library unreadable once they are saved.
TEST(LibraryJSON, InvalidUnicodeIsSavedAndReadAsReplacementCharacters)
{
    Library library = smallLibrary();
    // A high surrogate with no partner has no UTF-8 form, so the writer puts U+FFFD in its place,
    // the bytes EF BF BD.
    library.expenses[0].vendor = u"Caf"_s + QChar(0xD800) + u" Mocha"_s;
    // A marker in plain ASCII that is swapped below for broken bytes, which could not be put into
    // the text through a QString.
    library.expenses[1].notes = u"NOTES-HERE"_s;
    QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains("\"vendor\": \"Caf\xef\xbf\xbd Mocha\""));
    // The notes as a file from elsewhere would hold them: bytes that are not UTF-8.
    bytes.replace("NOTES-HERE", "bad \xff\xfe and cut \xe2\x82");

    const Library back = LibraryJSON::decode(bytes);
    EXPECT_EQ(back.expenses[0].vendor, u"Caf\ufffd Mocha"_s);
    // Just the start and one later place are checked, so the number of replacement characters made
    // from the two bad bytes is left open.
    EXPECT_TRUE(back.expenses[1].notes.startsWith(u"bad \ufffd"_s));
    EXPECT_TRUE(back.expenses[1].notes.contains(u"and cut \ufffd"_s));
    EXPECT_FALSE(back.expenses[1].notes.contains(QChar(0xD800)));
    const QByteArray again = LibraryJSON::encode(back);
    // The damage is settled by the first read: from then on writing and reading give the same
    // bytes each time.
    EXPECT_EQ(LibraryJSON::encode(LibraryJSON::decode(again)), again);

    // A hand-written escape of a lone surrogate reads as U+FFFD, in either case; a pair reads as its
    // character.
    QByteArray escaped = LibraryJSON::encode(smallLibrary());
    escaped.replace("Trip to Mumbai", R"(Trip \ud800 to \uDC00 \uD83C\udf5b\/)");
    const Library escapedBack = LibraryJSON::decode(escaped);
    // The pair D83C DF5B gives 0x10000 + 0x3C * 0x400 + 0x35B, which is U+1F35B.
    EXPECT_EQ(escapedBack.expenses[1].vendor, u"Trip \ufffd to \ufffd \U0001F35B/"_s);
}

namespace {

// The books read from their file in parts, as the library store reads them.
Library decodeFromFile(const QByteArray& file)
{
    // The reader chooses the pieces: for each it passes a buffer to fill, the number of bytes and
    // where they begin in the file. The check holds each piece within the file's bounds.
    return LibraryJSON::decodeFile(file.size(), [&file](char* into, qsizetype size, qsizetype offset) {
        EXPECT_TRUE(offset >= 0 && size >= 0 && offset + size <= file.size());
        std::memcpy(into, file.constData() + offset, size_t(size));
    });
}

} // namespace

TEST(LibraryJSON, ByteOrderMarkIsSkipped)
{
    const QByteArray marked = "\xef\xbb\xbf" + golden();
    EXPECT_EQ(LibraryJSON::decode(marked), smallLibrary());
    EXPECT_EQ(decodeFromFile(marked), smallLibrary());
    // Borrowed bytes, with no room of their own after the text, are not read past their end.
    const std::unique_ptr<char[]> exact(new char[size_t(marked.size())]);
    std::memcpy(exact.get(), marked.constData(), size_t(marked.size()));
    // fromRawData() borrows the array without copying it, so the array has to outlive the call. It
    // has no terminating zero, which a QByteArray that owns its bytes would have.
    EXPECT_EQ(LibraryJSON::decode(QByteArray::fromRawData(exact.get(), marked.size())), smallLibrary());
}

TEST(LibraryJSON, LargeLibraryIsTheSameForASeedAndSurvivesTheFile)
{
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 400;
    size.documents = 120;
    size.bankLines = 200;
    const Library library = makeLargeLibrary(size);
    EXPECT_EQ(library.expenses.size(), 400);
    EXPECT_EQ(library.documents.size(), 120);
    EXPECT_EQ(library.transactions.size(), 200);
    const QByteArray bytes = LibraryJSON::encode(library);
    // The generator is run a second time with the same sizes and seed, so anything random or taken
    // from the clock in its records would show up here.
    EXPECT_EQ(LibraryJSON::encode(makeLargeLibrary(size)), bytes);
    EXPECT_EQ(LibraryJSON::decode(bytes), library);
    // Guards the check above, which a generator that ignored its seed would also pass.
    size.seed += 1;
    EXPECT_NE(LibraryJSON::encode(makeLargeLibrary(size)), bytes);
}

TEST(LibraryJSON, LongListsReadInSeveralRunsComeBackWholeAndInOrder)
{
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 9'000;
    size.documents = 1'500;
    size.bankLines = 2'000;
    const Library library = makeLargeLibrary(size);
    QByteArray bytes = LibraryJSON::encode(library);
    ASSERT_GT(bytes.size(), 10 * 1024 * 1024); // the expenses alone are read in more than one run
    EXPECT_EQ(LibraryJSON::decode(bytes), library);
    EXPECT_EQ(decodeFromFile(bytes), library);

    // Text the reader may change is read where it lies, the runs' brackets written into it; it is as
    // it was afterwards, however the read ends.
    const auto decodeInPlace = [](QByteArray& text) {
        // Leaves at least 64 bytes of room behind the text, and the capacity passed along tells
        // the reader how far it may go beyond the end.
        text.reserve(text.size() + 64);
        return LibraryJSON::decode(std::span<char>(text.data(), size_t(text.size())), text.capacity());
    };
    // Shares its storage with `bytes` until the reserve() or data() call in decodeInPlace gives
    // `bytes` its own, so the later comparison is against text that the reader could not have
    // touched.
    const QByteArray written = bytes;
    EXPECT_EQ(decodeInPlace(bytes), library);
    EXPECT_EQ(bytes, written);
    // A key no record has, in the last expense, sends the read from the quick road to the thorough
    // one once every run has been bracketed.
    const qsizetype endOfExpenses = bytes.indexOf("\n  \"items\": [");
    QByteArray unknownKey = bytes;
    // "items" follows "expenses" in key order, so searching backwards from it finds the last
    // expense. The colon in the pattern keeps "vendorTaxID" from matching, and the new key sorts
    // before "vendor".
    unknownKey.insert(unknownKey.lastIndexOf("\"vendor\": ", endOfExpenses), "\"unknown\": 1,\n      ");
    const QByteArray unknownWritten = unknownKey;
    EXPECT_EQ(decodeInPlace(unknownKey), library);
    EXPECT_EQ(unknownKey, unknownWritten);
    EXPECT_EQ(decodeFromFile(unknownKey), library);

    // A bad value in the last expense fails the whole read with the words of a record-by-record read.
    const qsizetype method = bytes.lastIndexOf("\"method\": \"", endOfExpenses) + qsizetype(strlen("\"method\": \""));
    // `method` points just behind the opening quote, and the distance to the next quote is the
    // length of the old value, whatever it was.
    bytes.replace(method, bytes.indexOf('"', method) - method, "Cash");
    const QByteArray bad = bytes;
    enum class Read { copied, inPlace, fromFile };
    // The three ways in must fail alike, so each gets the same bad bytes and the same expected
    // message.
    for (const Read how : { Read::copied, Read::inPlace, Read::fromFile }) {
        try {
            how == Read::inPlace      ? decodeInPlace(bytes)
                : how == Read::copied ? LibraryJSON::decode(bytes)
                                      : decodeFromFile(bytes);
            FAIL() << "read a bad library";
        } catch (const LibraryJSON::DecodeError& error) {
            // 8999 is the last of 9,000 expenses counted from 0 through the whole list, so the
            // position must not be given within a run.
            EXPECT_EQ(error.description(), u"\"method\": unknown value \"Cash\" in expenses[8999]"_s);
        }
        // Checked after the exception as well, because a read in place has to put back what it
        // wrote even when it fails.
        EXPECT_EQ(bytes, bad);
    }
}

// A receipt's recognised text is kept as the file writes it until it is read: it reads back as the
// text, writes back as the same bytes, and compares as text with one the program set. One that holds
// what a text of several lines does not keep is read as such a text keeps it.
TEST(LibraryJSON, ReceiptTextsKeptAsWrittenReadAndWriteBackTheSame)
{
    // In the last two rows the text read differs from the one set: U+0001, U+001F, the backspace,
    // U+200B and U+202E are dropped, and the form feed and U+2028 become line feeds.
    const struct {
        QString text;
        QString read;
    } texts[] = {
        { u"plain"_s, u"plain"_s },
        { u"TOTAL 118.00\n\tGST \"5%\" a/b\\c"_s, u"TOTAL 118.00\n\tGST \"5%\" a/b\\c"_s },
        { u"Caf\u00e9 \u20b9 \U0001F35B"_s, u"Caf\u00e9 \u20b9 \U0001F35B"_s },
        { QString(), QString() },
        { u"\u0001\u001f\bTOTAL\fGST\r"_s, u"TOTAL\nGST\r"_s },
        { u"KITE\u200B TRADERS\u2028TOTAL\u202E 1.00"_s, u"KITE TRADERS\nTOTAL 1.00"_s },
    };
    for (const auto& [text, read] : texts) {
        SCOPED_TRACE(text.toStdString());
        Library library = smallLibrary();
        library.expenses[0].ocrText = text;
        const QByteArray bytes = LibraryJSON::encode(library);
        // Read by the quick reader, and by the thorough one, which reads a file holding a key no
        // record has.
        QByteArray unusual = bytes;
        unusual.insert(unusual.indexOf('{') + 1, "\n  \"aKeyNoRecordHas\": 0,");
        const Library quick = LibraryJSON::decode(bytes);
        const Library thorough = LibraryJSON::decode(unusual);
        for (const Library* back : { &quick, &thorough }) {
            const std::optional<StoredText>& ocrText = back->expenses[0].ocrText;
            // The row with an empty text must come back as present and empty, not as absent.
            ASSERT_TRUE(ocrText);
            EXPECT_EQ(ocrText->text(), read);
            EXPECT_EQ(ocrText->isEmpty(), read.isEmpty());
            // Such a text cannot equal the one that was set, so what is asked of it is that
            // another write and read change nothing more.
            if (read != text) {
                EXPECT_EQ(LibraryJSON::decode(LibraryJSON::encode(*back)), *back);
                continue;
            }
            // Just the quick reader is required to keep the written form; the thorough one need
            // only give an equal text and the same bytes.
            if (back == &quick) {
                EXPECT_TRUE(ocrText->isKeptAsWritten());
            }
            EXPECT_EQ(back->expenses[0], library.expenses[0]);
            EXPECT_EQ(LibraryJSON::encode(*back), bytes);
        }
    }

    // Contents in any other form than the writer's are read the thorough way, as texts.
    const struct {
        std::string_view contents;
        bool writers;
    } forms[] = { { "a\\nb\\u001f\\/\\\\\\\"", true }, { "a/b", false }, { "\\u00e9", false }, { "\\u000a", false },
        { "\\u001F", false }, { "\\x41", false }, { "end\\", false } };
    for (const auto& form : forms)
        EXPECT_EQ(JSONWriter::isWrittenForm(form.contents), form.writers) << form.contents;
    // The same at every place of contents longer than the blocks they are looked at in.
    const std::string plain(40, 'x');
    // Runs to 40 inclusive, so each piece also stands at the very end, and a piece of several
    // bytes falls across every possible block edge.
    for (size_t at = 0; at <= plain.size(); ++at) {
        for (const auto& form : { std::pair<std::string_view, bool> { "\\n", true }, { "\\u001f", true },
                 { "\xc3\xa9", true }, { "\"", false }, { "\n", false }, { "/", false }, { "\\u00e9", false } }) {
            std::string contents = plain;
            contents.insert(at, form.first);
            EXPECT_EQ(JSONWriter::isWrittenForm(contents), form.second) << contents;
        }
        // A backslash with nothing behind it is an unfinished escape; at 0 it is the whole
        // contents.
        EXPECT_FALSE(JSONWriter::isWrittenForm(plain.substr(0, at) + '\\')) << at;
    }
    QByteArray other = golden();
    other.replace("\"ocrText\": \"CAFE MOCHA\\nTOTAL 118.00\"", "\"ocrText\": \"CAF\\u00c9 a/b\"");
    // Stops if the pattern was not found, since the rest would then look at the unchanged text.
    ASSERT_NE(other, golden());
    const Library read = LibraryJSON::decode(other);
    const auto withText = std::find_if(read.expenses.cbegin(), read.expenses.cend(),
        [](const Expense& expense) { return expense.ocrText.has_value(); });
    ASSERT_NE(withText, read.expenses.cend());
    // The escaped letter and the bare slash are not the writer's forms, so the contents are turned
    // into text at once and would be written back differently.
    EXPECT_FALSE(withText->ocrText->isKeptAsWritten());
    EXPECT_EQ(withText->ocrText->text(), u"CAF\u00c9 a/b"_s);
}
