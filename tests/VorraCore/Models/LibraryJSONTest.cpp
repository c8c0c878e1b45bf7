#include "ModelTestSupport.h"

#include "Fixtures/LargeLibrary.h"

#include <simdjson.h>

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
        std::string_view previous;
        bool first = true;
        const simdjson::dom::object object = value.get_object().value_unsafe();
        for (const auto member : object) {
            if (!first && !(previous < member.key))
                return where;
            first = false;
            previous = member.key;
            const QString inner = firstUnsortedObject(
                member.value, where + u'.' + QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
            if (!inner.isEmpty())
                return inner;
        }
    } else if (value.is_array()) {
        qsizetype index = 0;
        const simdjson::dom::array array = value.get_array().value_unsafe();
        for (const auto element : array) {
            const QString inner = firstUnsortedObject(element, where + u'[' + QString::number(index++) + u']');
            if (!inner.isEmpty())
                return inner;
        }
    }
    return QString();
}

// The keys of the first element of a list of the written library.
QStringList keysOfFirst(const Library& library, const char* list)
{
    const QByteArray bytes = LibraryJSON::encode(library);
    simdjson::dom::parser parser;
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    QStringList keys;
    const simdjson::dom::object object = root[list].at(0).get_object().value();
    for (const auto member : object)
        keys.append(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
    return keys;
}

} // namespace

TEST(LibraryJSON, WritesTheGoldenFile)
{
    const QByteArray expected = golden();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(LibraryJSON::encode(smallLibrary()), expected);
}

TEST(LibraryJSON, ReadsTheGoldenFileBackEqual)
{
    const Library library = LibraryJSON::decode(golden());
    EXPECT_EQ(library, smallLibrary());
    EXPECT_EQ(qHash(library), qHash(smallLibrary()));
    EXPECT_EQ(LibraryJSON::encode(library), golden());
}

TEST(LibraryJSON, MembersOfEveryObjectStandInKeyOrder)
{
    simdjson::dom::parser parser;
    const QByteArray bytes = golden();
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    EXPECT_EQ(firstUnsortedObject(root, u"library"_s), QString());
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
    Library library;
    library.clients = { Client(u"A"_s) };
    library.projects = { Project(u"P"_s), Project(u"Q"_s, QUuid::createUuid()) };
    library.items = { CatalogItem(u"I"_s) };
    Document document(DocKind::estimate, Day(2025, 4, 1), Day(2025, 5, 1));
    document.payments = { Payment(Day(2025, 4, 2), 100, 0, PaymentMethod::upi) };
    document.lines = { Line(u"L"_s, 1000, 100, 1800) };
    library.documents = { document };
    library.expenses = { Expense(Day(2024, 5, 1)) };
    library.transactions = { BankTransaction(Day(2025, 4, 1), u"T"_s, 5) };
    library.recurring = { RecurringExpense(Expense(Day(2024, 5, 1)), Frequency::monthly, Day(2024, 5, 1)) };

    EXPECT_EQ(keysOfFirst(library, "clients").size(), 12);
    EXPECT_FALSE(keysOfFirst(library, "clients").contains(u"stateCode"_s));
    EXPECT_EQ(keysOfFirst(library, "projects"), (QStringList { u"archived"_s, u"id"_s, u"name"_s }));
    EXPECT_EQ(keysOfFirst(library, "items").size(), 7);
    EXPECT_EQ(keysOfFirst(library, "documents").size(), 18);
    EXPECT_EQ(keysOfFirst(library, "expenses").size(), 18);
    EXPECT_EQ(keysOfFirst(library, "transactions").size(), 7);
    EXPECT_EQ(keysOfFirst(library, "recurring").size(), 6);

    const QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_FALSE(bytes.contains("null"));
    EXPECT_TRUE(bytes.contains("\"clients\": [\n"));
    EXPECT_TRUE(bytes.contains("\"rules\": []"));

    simdjson::dom::parser parser;
    const simdjson::dom::element root = parser.parse(bytes.constData(), size_t(bytes.size())).value();
    EXPECT_EQ(root["business"].get_object().value().size(), 27u);
    EXPECT_EQ(root["projects"].at(1).get_object().value().size(), 4u);
    EXPECT_EQ(root["documents"].at(0)["lines"].at(0).get_object().value().size(), 9u);
    EXPECT_EQ(root["documents"].at(0)["payments"].at(0).get_object().value().size(), 6u);
}

TEST(LibraryJSON, BrokenFilesFailWithWhatAndWhere)
{
    const QByteArray base = golden();
    auto expense = [](const std::function<void(QJsonObject&)>& change) {
        return [change](QJsonObject& top) { editElement(top, u"expenses"_s, 0, change); };
    };
    auto document = [](const std::function<void(QJsonObject&)>& change) {
        return [change](QJsonObject& top) { editElement(top, u"documents"_s, 0, change); };
    };
    auto business = [](const std::function<void(QJsonObject&)>& change) {
        return [change](QJsonObject& top) { editMember(top, u"business"_s, change); };
    };
    struct Row {
        std::function<void(QJsonObject&)> change;
        QString description;
    };
    const Row rows[] = {
        { [](QJsonObject& top) { top.remove(u"expenses"_s); }, u"Missing key \"expenses\" in library"_s },
        { [](QJsonObject& top) { top.remove(u"onboarded"_s); }, u"Missing key \"onboarded\" in library"_s },
        { [](QJsonObject& top) { top[u"onboarded"_s] = 1; },
            u"\"onboarded\": expected true or false, found a number in library"_s },
        { [](QJsonObject& top) { top[u"version"_s] = u"1"_s; },
            u"\"version\": expected a whole number, found text in library"_s },
        { [](QJsonObject& top) { top[u"rules"_s] = QJsonValue(); },
            u"\"rules\": expected a list, found null in library"_s },
        { expense([](QJsonObject& e) { e[u"method"_s] = u"Cash"_s; }),
            u"\"method\": unknown value \"Cash\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"method"_s] = u"card "_s; }),
            u"\"method\": unknown value \"card \" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"kind"_s] = u"Regular"_s; }),
            u"\"kind\": unknown value \"Regular\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e.remove(u"billable"_s); }), u"Missing key \"billable\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"vendor"_s] = QJsonValue(); }),
            u"\"vendor\": expected text, found null in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"date"_s] = u"2024-02-30"_s; }),
            u"\"date\": Bad day 2024-02-30 in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"id"_s] = u"not-a-uuid"_s; }),
            u"\"id\": bad UUID \"not-a-uuid\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"id"_s] = u"{00000000-0000-4000-8000-000000000008}"_s; }),
            u"\"id\": bad UUID \"{00000000-0000-4000-8000-000000000008}\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"createdAt"_s] = u"yesterday"_s; }),
            u"\"createdAt\": bad date-time \"yesterday\" in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"amount"_s] = 2.5; }),
            u"\"amount\": 2.5 is not a whole number in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"amount"_s] = u"118"_s; }),
            u"\"amount\": expected a whole number, found text in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"clientID"_s] = 5; }),
            u"\"clientID\": expected a UUID as text, found a number in expenses[0]"_s },
        { expense([](QJsonObject& e) { editMember(e, u"taxSplit"_s, [](QJsonObject& s) { s.remove(u"other"_s); }); }),
            u"Missing key \"other\" in expenses[0].taxSplit"_s },
        { expense([](QJsonObject& e) {
             QJsonArray files = e[u"attachments"_s].toArray();
             QJsonObject file = files[0].toObject();
             file.remove(u"addedAt"_s);
             files[0] = file;
             e[u"attachments"_s] = files;
         }),
            u"Missing key \"addedAt\" in expenses[0].attachments[0]"_s },
        { expense([](QJsonObject& e) { e[u"attachments"_s] = QJsonArray { u"x"_s }; }),
            u"Expected an object, found text at expenses[0].attachments[0]"_s },
        { business([](QJsonObject& b) { b.remove(u"distanceUnit"_s); }),
            u"Missing key \"distanceUnit\" in business"_s },
        { business([](QJsonObject& b) { b[u"regime"_s] = u"GST"_s; }),
            u"\"regime\": unknown value \"GST\" in business"_s },
        { business([](QJsonObject& b) { b[u"receiptDateOrder"_s] = u"DMY"_s; }),
            u"\"receiptDateOrder\": unknown value \"DMY\" in business"_s },
        { business([](QJsonObject& b) { b[u"fyStartMonth"_s] = u"4"_s; }),
            u"\"fyStartMonth\": expected a whole number, found text in business"_s },
        { business([](QJsonObject& b) { editMember(b, u"bank"_s, [](QJsonObject& k) { k.remove(u"swift"_s); }); }),
            u"Missing key \"swift\" in business.bank"_s },
        { business([](QJsonObject& b) { b[u"bank"_s] = u"none"_s; }),
            u"\"bank\": expected an object, found text in business"_s },
        { business([](QJsonObject& b) { b[u"logoFile"_s] = 7; }),
            u"\"logoFile\": expected text, found a number in business"_s },
        { [](QJsonObject& top) { editElement(top, u"clients"_s, 0, [](QJsonObject& c) { c.remove(u"archived"_s); }); },
            u"Missing key \"archived\" in clients[0]"_s },
        { [](QJsonObject& top) { editElement(top, u"clients"_s, 1, [](QJsonObject& c) { c.remove(u"country"_s); }); },
            u"Missing key \"country\" in clients[1]"_s },
        { [](QJsonObject& top) { editElement(top, u"projects"_s, 1, [](QJsonObject& p) { p.remove(u"archived"_s); }); },
            u"Missing key \"archived\" in projects[1]"_s },
        { [](QJsonObject& top) { editElement(top, u"items"_s, 0, [](QJsonObject& i) { i.remove(u"unit"_s); }); },
            u"Missing key \"unit\" in items[0]"_s },
        { document([](QJsonObject& d) { d[u"state"_s] = u"sent"_s; }),
            u"\"state\": unknown value \"sent\" in documents[0]"_s },
        { document([](QJsonObject& d) { d.remove(u"lines"_s); }), u"Missing key \"lines\" in documents[0]"_s },
        { document([](QJsonObject& d) { d[u"issueDate"_s] = 20250403; }),
            u"\"issueDate\": expected a day as text, found a number in documents[0]"_s },
        { document(
              [](QJsonObject& d) { editElement(d, u"lines"_s, 0, [](QJsonObject& l) { l.remove(u"discountBP"_s); }); }),
            u"Missing key \"discountBP\" in documents[0].lines[0]"_s },
        { document(
              [](QJsonObject& d) { editElement(d, u"payments"_s, 0, [](QJsonObject& p) { p.remove(u"tds"_s); }); }),
            u"Missing key \"tds\" in documents[0].payments[0]"_s },
        { document([](QJsonObject& d) { editMember(d, u"billTo"_s, [](QJsonObject& s) { s.remove(u"country"_s); }); }),
            u"Missing key \"country\" in documents[0].billTo"_s },
        { [](QJsonObject& top) {
             editElement(top, u"recurring"_s, 0, [](QJsonObject& r) { r[u"frequency"_s] = u"Monthly"_s; });
         },
            u"\"frequency\": unknown value \"Monthly\" in recurring[0]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"recurring"_s, 0,
                 [](QJsonObject& r) { editMember(r, u"template"_s, [](QJsonObject& t) { t.remove(u"claimTax"_s); }); });
         },
            u"Missing key \"claimTax\" in recurring[0].template"_s },
        { [](QJsonObject& top) {
             editElement(top, u"categories"_s, 1, [](QJsonObject& c) { c.remove(u"claimsTax"_s); });
         },
            u"Missing key \"claimsTax\" in categories[1]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"series"_s, 0, [](QJsonObject& s) {
                 s[u"next"_s] = QJsonObject { { u"25-26"_s, u"2"_s } };
             });
         },
            u"\"25-26\": expected a whole number, found text in series[0].next"_s },
        { [](QJsonObject& top) { editElement(top, u"series"_s, 2, [](QJsonObject& s) { s[u"kind"_s] = u"bill"_s; }); },
            u"\"kind\": unknown value \"bill\" in series[2]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"transactions"_s, 1, [](QJsonObject& t) { t.remove(u"source"_s); });
         },
            u"Missing key \"source\" in transactions[1]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"transactions"_s, 0, [](QJsonObject& t) { t[u"ignored"_s] = u"no"_s; });
         },
            u"\"ignored\": expected true or false, found text in transactions[0]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"rates"_s, 0, [](QJsonObject& r) { r[u"updated"_s] = u"2025-13-01"_s; });
         },
            u"\"updated\": Bad day 2025-13-01 in rates[0]"_s },
        { [](QJsonObject& top) {
             editElement(top, u"rules"_s, 0, [](QJsonObject& r) { r[u"categoryID"_s] = QJsonValue(); });
         },
            u"\"categoryID\": expected a UUID as text, found null in rules[0]"_s },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description.toStdString());
        EXPECT_EQ(decodeError(edited(base, row.change)).toStdString(), row.description.toStdString());
    }

    // Texts that are no library at all.
    QByteArray tooLarge = base;
    tooLarge.replace("\"amount\": 11800", "\"amount\": 9223372036854775808");
    const std::pair<QByteArray, QString> texts[] = {
        { tooLarge, u"\"amount\": 9223372036854775808 is too large for a whole number in expenses[0]"_s },
        { "[1, 2, 3]", u"Expected an object, found a list at the top of the file"_s },
        { "null", u"Expected an object, found null at the top of the file"_s },
        { "", u"The file is not valid JSON: the file is empty"_s },
        { "{", u"The file is not valid JSON: a bracket, brace, comma, colon or quote is missing or out of place"_s },
        { base.left(base.indexOf("Nimbus") + 3), u"The file is not valid JSON: a text is not closed"_s },
        { base.left(base.size() / 2),
            u"The file is not valid JSON: a bracket, brace, comma, colon or quote is missing or out of place"_s },
        { "{\"version\": 1e999}", u"The file is not valid JSON: a number is malformed or too large"_s },
        { "\xff\xfe{}",
            u"The file is not valid JSON: a bracket, brace, comma, colon or quote is missing or out of place"_s },
    };
    for (const auto& [bytes, description] : texts) {
        SCOPED_TRACE(description.toStdString());
        EXPECT_EQ(decodeError(bytes).toStdString(), description.toStdString());
    }
}

TEST(LibraryJSON, NullOrMissingOptionalReadsAbsentAndIsNotWrittenBack)
{
    const QByteArray bytes = edited(golden(), [](QJsonObject& top) {
        editElement(top, u"expenses"_s, 0, [](QJsonObject& e) {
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
    EXPECT_EQ(library.documents.first().displayNumber(), u"Draft"_s);
    EXPECT_EQ(library.documents.first().lines[1].expenseID, std::nullopt);
    EXPECT_EQ(library.documents.first().payments[0].bankTxnID, std::nullopt);
    EXPECT_EQ(library.recurring.first().endDate, std::nullopt);

    const QByteArray written = LibraryJSON::encode(library);
    EXPECT_FALSE(written.contains("null"));
    EXPECT_TRUE(golden().contains("\"categoryID\": \"00000000-0000-4000-8000-000000000006\",\n      \"claimTax\""));
    EXPECT_FALSE(written.contains("\"categoryID\": \"00000000-0000-4000-8000-000000000006\",\n      \"claimTax\""));
    EXPECT_FALSE(written.contains("logoFile"));
    EXPECT_FALSE(written.contains("dueDays"));
    EXPECT_FALSE(written.contains("ocrText"));
    // A due-days of 0 is a value, written as 0.
    EXPECT_TRUE(golden().contains("\"dueDays\": 0"));
}

TEST(LibraryJSON, UnknownKeysAreIgnoredAndDropped)
{
    const QByteArray bytes = edited(golden(), [](QJsonObject& top) {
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
    EXPECT_EQ(LibraryJSON::encode(library), golden());
}

TEST(LibraryJSON, SlashesAreWrittenEscapedAndReadBack)
{
    const QByteArray bytes = golden();
    EXPECT_TRUE(bytes.contains(R"("pattern": "INV\/{FY}\/{###}")"));
    EXPECT_TRUE(bytes.contains(R"("path": "Receipts\/2025-04\/2025-04-01-cafe.jpg")"));
    EXPECT_TRUE(bytes.contains(R"("website": "https:\/\/asha.example.in\/")"));
    const Library library = LibraryJSON::decode(bytes);
    EXPECT_EQ(library.series.first().pattern, u"INV/{FY}/{###}"_s);
    EXPECT_EQ(library.expenses.first().attachments.first().path, u"Receipts/2025-04/2025-04-01-cafe.jpg"_s);
}

TEST(LibraryJSON, TextsAreEscapedAsJSONAndKeptWhole)
{
    Library library;
    const QString tricky = u"quote \" backslash \\ slash / tab \t line\nreturn \r nul "_s + QChar(u'\0')
        + u" bell \u0007 del \u007f \u00e9 \u20b9 \U0001F35B \u2028"_s;
    library.business.name = tricky;
    const QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains(
        "\"name\": \"quote \\\" backslash \\\\ slash \\/ tab \\t line\\nreturn \\r nul \\u0000 bell \\u0007 del \x7f "
        "\xc3\xa9 \xe2\x82\xb9 \xf0\x9f\x8d\x9b \xe2\x80\xa8\""));
    EXPECT_EQ(LibraryJSON::decode(bytes).business.name, tricky);
}

TEST(LibraryJSON, InstantsAreWrittenInUTCWithWholeSeconds)
{
    Library library;
    Expense expense(Day(2025, 4, 1));
    expense.createdAt = utc(2025, 4, 1, 9, 30, 0, 250);
    library.expenses = { expense };
    const QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains("\"createdAt\": \"2025-04-01T09:30:00Z\""));
    const Library back = LibraryJSON::decode(bytes);
    EXPECT_EQ(back.expenses.first().createdAt, utc(2025, 4, 1, 9, 30, 0));
    EXPECT_NE(back.expenses.first(), expense);

    // A local time is written as the same moment in UTC.
    library.expenses.first().createdAt = QDateTime(QDate(2025, 4, 1), QTime(15, 0, 0), Qt::LocalTime);
    EXPECT_TRUE(LibraryJSON::encode(library).contains("\"createdAt\": \"2025-04-01T09:30:00Z\""));
}

TEST(LibraryJSON, InstantFormsRead)
{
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
        bytes.replace("\"createdAt\": \"2025-04-01T09:30:00Z\"", "\"createdAt\": \"" + QByteArray(text) + '"');
        if (instant) {
            EXPECT_EQ(LibraryJSON::decode(bytes).expenses.first().createdAt, *instant);
        } else {
            EXPECT_EQ(decodeError(bytes),
                u"\"createdAt\": bad date-time \""_s + QString::fromLatin1(text) + u"\" in expenses[0]"_s);
        }
    }

    Library library;
    Expense old(Day(2025, 4, 1));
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
    lower.replace("0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e");
    const Library back = LibraryJSON::decode(lower);
    EXPECT_EQ(back.clients.first().id, client.id);
    EXPECT_EQ(LibraryJSON::encode(back), upper);
}

TEST(LibraryJSON, WholeNumbersInOtherFormsAndAnyVersionRead)
{
    QByteArray bytes = golden();
    bytes.replace("\"amount\": 11800", "\"amount\": 1.18e4");
    bytes.replace("\"tax\": 1800", "\"tax\": 1800.0");
    bytes.replace("\"version\": 1", "\"version\": 7");
    const Library library = LibraryJSON::decode(bytes);
    EXPECT_EQ(library.expenses.first().amount, 11800);
    EXPECT_EQ(library.expenses.first().tax, 1800);
    EXPECT_EQ(library.version, 7);
    EXPECT_TRUE(LibraryJSON::encode(library).contains("\"version\": 7\n}"));
}

TEST(LibraryJSON, MapKeysStandSortedAndCompareAsAMap)
{
    const QByteArray bytes = golden();
    EXPECT_TRUE(bytes.contains("\"next\": {\n        \"2024\": 7,\n        \"25-26\": 2\n      }"));
    QByteArray swapped = bytes;
    swapped.replace("\"2024\": 7,\n        \"25-26\": 2", "\"25-26\": 2,\n        \"2024\": 7");
    EXPECT_EQ(LibraryJSON::decode(swapped).series.first(), smallLibrary().series.first());
}

// Texts that are not valid Unicode must not make the library unreadable once they are saved.
TEST(LibraryJSON, InvalidUnicodeIsSavedAndReadAsReplacementCharacters)
{
    Library library = smallLibrary();
    library.expenses[0].vendor = u"Caf"_s + QChar(0xD800) + u" Mocha"_s;
    library.expenses[1].notes = u"NOTES-HERE"_s;
    QByteArray bytes = LibraryJSON::encode(library);
    EXPECT_TRUE(bytes.contains("\"vendor\": \"Caf\xef\xbf\xbd Mocha\""));
    // The notes as a file from elsewhere would hold them: bytes that are not UTF-8.
    bytes.replace("NOTES-HERE", "bad \xff\xfe and cut \xe2\x82");

    const Library back = LibraryJSON::decode(bytes);
    EXPECT_EQ(back.expenses[0].vendor, u"Caf\ufffd Mocha"_s);
    EXPECT_TRUE(back.expenses[1].notes.startsWith(u"bad \ufffd"_s));
    EXPECT_TRUE(back.expenses[1].notes.contains(u"and cut \ufffd"_s));
    EXPECT_FALSE(back.expenses[1].notes.contains(QChar(0xD800)));
    const QByteArray again = LibraryJSON::encode(back);
    EXPECT_EQ(LibraryJSON::encode(LibraryJSON::decode(again)), again);

    // A hand-written escape of a lone surrogate reads as U+FFFD; a pair reads as its character.
    QByteArray escaped = LibraryJSON::encode(smallLibrary());
    escaped.replace("Trip to Mumbai", R"(Trip \ud800 to \udc00 \ud83c\udf5b\/)");
    const Library escapedBack = LibraryJSON::decode(escaped);
    EXPECT_EQ(escapedBack.expenses[1].vendor, u"Trip \ufffd to \ufffd \U0001F35B/"_s);
}

TEST(LibraryJSON, ByteOrderMarkIsSkipped)
{
    EXPECT_EQ(LibraryJSON::decode("\xef\xbb\xbf" + golden()), smallLibrary());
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
    EXPECT_EQ(LibraryJSON::encode(makeLargeLibrary(size)), bytes);
    EXPECT_EQ(LibraryJSON::decode(bytes), library);
    size.seed += 1;
    EXPECT_NE(LibraryJSON::encode(makeLargeLibrary(size)), bytes);
}
