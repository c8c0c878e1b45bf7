// Every way a library file can fail to be a whole library, read through the store: the load fails
// as a whole with the unreadable text naming what is wrong and where, hands back no books, and
// leaves the file exactly as it was.

#include "StoreTestSupport.h"

#include "VorraCore/Models/ModelTestSupport.h"
#include "support/LargeLibrary.h"
#include "support/Patience.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <fcntl.h>
#include <future>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using ModelTest::editElement;
using ModelTest::editMember;
using Kind = LibraryStore::StoreError::Kind;

namespace {

// One broken library file and the part of the error text that belongs to it: what follows "read
// its library: ", without the closing full stop.
struct Row {
    QByteArray bytes;
    QString description;
};

// The library file the broken ones are made from. It must itself load, which the first test
// confirms at its end.
QByteArray golden()
{
    return ModelTest::readBytes(ModelTest::testData(u"library-small.json"_s));
}

// The golden file with a number put in place of the first expense's amount.
QByteArray withAmount(const QByteArray& number)
{
    // Changes the text rather than a JSON object, so a number reaches the file digit for digit,
    // even one that a JSON value in memory could not hold. The search text must match the golden
    // file's spacing, or nothing is replaced.
    QByteArray bytes = golden();
    bytes.replace("\"amount\": 11800", "\"amount\": " + number);
    return bytes;
}

// Collects the rows in three batches: edits made through JSON objects, whole texts and odd
// numbers, and keys written twice. Only the first can be made with QJsonObject; the other two need
// the bytes themselves.
std::vector<Row> brokenFiles()
{
    const QByteArray base = golden();
    auto change = [&base](const std::function<void(QJsonObject&)>& edit) { return ModelTest::edited(base, edit); };
    // Turns an edit of the first expense into an edit of the whole library, so all edits in the
    // table have one type. The returned function holds a copy of the edit, since it is run long
    // after the argument is gone.
    auto expense = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& top) { editElement(top, u"expenses"_s, 0, edit); };
    };
    auto document = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& top) { editElement(top, u"documents"_s, 0, edit); };
    };
    // The business is a single object and not a list, so it is reached by its key alone and its
    // errors read "in business", without an index.
    auto business = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& top) { editMember(top, u"business"_s, edit); };
    };
    struct Edit {
        std::function<void(QJsonObject&)> edit;
        QString description;
    };
    // Each edit makes one fault, so the message can only be about that. The end of a message is
    // the path to the object at fault, such as documents[0].lines[0]. Values from a fixed set must
    // match exactly: "Cash" and "card " with a trailing blank are both unknown.
    const Edit edits[] = {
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
        { expense([](QJsonObject& e) { e[u"date"_s] = u"10000-01-01"_s; }),
            u"\"date\": Bad day 10000-01-01 in expenses[0]"_s },
        { expense([](QJsonObject& e) { e[u"createdAt"_s] = u"2025-04-01 09:30:00Z"_s; }),
            u"\"createdAt\": bad date-time \"2025-04-01 09:30:00Z\" in expenses[0]"_s },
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
             // Qt's JSON arrays and objects are taken out as copies, so the changed attachment
             // must be put back into the array and the array back into the expense, or the edit
             // would be lost.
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
             // The key is missing one level further down, so the path must name the template
             // inside the recurring entry, not just the entry.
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
                 // The keys of "next" are labels of years and not fixed names, so the label itself
                 // must be named as the key at fault.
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
             // It has the form of a day but no thirteenth month exists, so the form alone must not
             // be enough to pass.
             editElement(top, u"rates"_s, 0, [](QJsonObject& r) { r[u"updated"_s] = u"2025-13-01"_s; });
         },
            u"\"updated\": Bad day 2025-13-01 in rates[0]"_s },
        { [](QJsonObject& top) {
             // A null where an id is required must be refused like any other wrong type, not taken
             // as "no category".
             editElement(top, u"rules"_s, 0, [](QJsonObject& r) { r[u"categoryID"_s] = QJsonValue(); });
         },
            u"\"categoryID\": expected a UUID as text, found null in rules[0]"_s },
    };
    std::vector<Row> rows;
    // Each edit starts again from the golden file, so faults do not add up from row to row.
    for (const Edit& edit : edits)
        rows.push_back({ change(edit.edit), edit.description });

    // Texts that are not JSON or no library at all, and numbers no edit of a JSON object can make.
    const Row texts[] = {
        { withAmount("9223372036854775808"),
            u"\"amount\": 9223372036854775808 is too large for a whole number in expenses[0]"_s },
        { withAmount("-9223372036854775809"), u"The file is not valid JSON: a number is malformed or too large"_s },
        { withAmount("1e19"), u"\"amount\": 1e+19 is too large to be read exactly in expenses[0]"_s },
        { withAmount("118.5"), u"\"amount\": 118.5 is not a whole number in expenses[0]"_s },
        { "[1, 2, 3]", u"Expected an object, found a list at the top of the file"_s },
        { "null", u"Expected an object, found null at the top of the file"_s },
        { "", u"The file is not valid JSON: the file is empty"_s },
        { "{", u"The file is not valid JSON: a bracket, brace, comma, colon or quote is missing or out of place"_s },
        { base.left(base.indexOf("Nimbus") + 3), u"The file is not valid JSON: a text is not closed"_s },
        { base.left(base.size() / 2),
            u"The file is not valid JSON: a bracket, brace, comma, colon or quote is missing or out of place"_s },
        { "{\"version\": 1e999}", u"The file is not valid JSON: a number is malformed or too large"_s },
        { "\xff\xfe{}", u"The file is not valid JSON: it does not begin with \"{\""_s },
        { QByteArray("\0\0\0{}", 5), u"The file is not valid JSON: it does not begin with \"{\""_s },
        { "\xef\xbb\xbf \r\n\t\"Books\"", u"Expected an object, found text at the top of the file"_s },
        { "[{\"expenses\": [", u"Expected an object, found a list at the top of the file"_s },
    };
    // The two overflows fail at different steps. 9223372036854775808, one above the largest
    // qint64, is still read as a number and is reported with its key and place;
    // -9223372036854775809, one below the smallest, makes the file count as invalid JSON, so no
    // place can be named.
    rows.insert(rows.end(), std::begin(texts), std::end(texts));

    // A key twice: reading either would drop what the other says without a word, and the next save
    // would make that for good. "{file}" stands for the library file's path.
    auto twice = [&base](const QByteArray& after, const QByteArray& again) {
        // Writes a second key into the text right behind a piece that is already there, since a
        // QJsonObject cannot hold the same key twice. With "{" as that piece, the new key becomes
        // the first in the whole file.
        QByteArray bytes = base;
        const qsizetype at = bytes.indexOf(after);
        // Empty when the piece is not found, which the loop below reports as a changed golden
        // file.
        return at < 0 ? QByteArray() : bytes.insert(at + after.size(), again);
    };
    const Row duplicates[] = {
        { twice("{", "\"expenses\": [],"), u"{file} has \"expenses\" twice"_s },
        { twice("{", "\"exp\\u0065nses\": [],"), u"{file} has \"expenses\" twice"_s },
        { twice("{", "\"accounts\": [],"), u"{file} has \"accounts\" twice"_s },
        { twice("\"amount\": 11800,", "\"amount\": 1,"), u"expenses[0] has \"amount\" twice"_s },
        { twice("\"amount\": 11800,", "\"note2\": 1, \"note2\": 2,"), u"expenses[0] has \"note2\" twice"_s },
        { twice("\"accountName\": \"Asha Traders\",", "\"accountName\": \"\","),
            u"business.bank has \"accountName\" twice"_s },
        { twice("\"2024\": 7,", "\"2024\": 1,"), u"series[0].next has \"2024\" twice"_s },
    };
    for (const Row& row : duplicates) {
        // An empty row would otherwise be tried as an empty file and fail with a message that
        // hides the real cause.
        EXPECT_FALSE(row.bytes.isEmpty()) << "the golden file changed: " << row.description.toStdString();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

using BrokenLibraryFile = StoreTest::StoreFixture;

TEST_F(BrokenLibraryFile, FailsTheWholeLoadAndIsLeftAlone)
{
    // A time long past: if the store wrote the file again, even with the same bytes, the changed
    // time would give it away.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The rows share one folder and each overwrites the file of the one before, so anything a load
    // left behind would still be there for the check at the end of the round.
    for (const Row& row : brokenFiles()) {
        SCOPED_TRACE(row.description.toStdString());
        StoreTest::writeBytes(store().fileURL(), row.bytes);
        {
            // Setting the time needs an open file, and ReadWrite opens it without emptying it as
            // WriteOnly would. The braces close it before the store reads.
            QFile file(store().fileURL());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        std::optional<Library> loaded;
        // The assignment happens only if load() returns, so a load that throws leaves the optional
        // empty, which is checked below.
        const auto error = StoreTest::storeError([&] { loaded = store().load(); });
        EXPECT_EQ(error.kind(), Kind::unreadable);
        // No backup has been made yet, so none is promised.
        EXPECT_EQ(error.errorDescription().toStdString(),
            (u"Vorra couldn\u2019t read its library: "_s
                + QString(row.description).replace(u"{file}"_s, store().fileURL()) + u"."_s)
                .toStdString());
        EXPECT_EQ(loaded, std::nullopt);
        EXPECT_EQ(StoreTest::readBytes(store().fileURL()), row.bytes);
        EXPECT_EQ(QFileInfo(store().fileURL()).lastModified(), old);
        // The library file alone may be in the folder: no backup, temporary file or copy set
        // aside.
        EXPECT_EQ(StoreTest::entries(libraryFolder()), QStringList { u"vorra.json"_s });
    }
    // The same folder with the golden file loads: the failures above were the edits, not the rest.
    StoreTest::writeBytes(store().fileURL(), golden());
    EXPECT_EQ(store().load(), ModelTest::smallLibrary());
}

TEST_F(BrokenLibraryFile, PromisesABackupOnlyWhenOneIsThere)
{
    StoreTest::writeBytes(store().fileURL(), "{ broken");
    // Loads again at each call, so each check below sees the folder as it is at that moment.
    const auto text = [this] { return StoreTest::storeError([&] { store().load(); }).errorDescription(); };
    const QString backupLine = u"A daily backup is in the Backups folder."_s;
    EXPECT_FALSE(text().contains(backupLine));
    // A folder or an empty file under a backup's name is no backup.
    ASSERT_TRUE(QDir().mkpath(store().backupsFolder() + u"/vorra-2024-01-01.json"_s));
    StoreTest::writeBytes(store().backupsFolder() + u"/vorra-2024-01-02.json"_s, QByteArray());
    EXPECT_FALSE(text().contains(backupLine));
    // The first entry with content. It is put beside the two false ones, so they must not hide it
    // either.
    StoreTest::writeBytes(store().backupsFolder() + u"/vorra-2024-01-03.json"_s, golden());
    // The line about the backup comes last, after the message about what is wrong with the file.
    EXPECT_TRUE(text().endsWith(backupLine)) << text().toStdString();
}

// Anything but a regular file under the library file's name, once links are followed, is refused
// before a byte is read: a named pipe would hold the load until something writes into it and a
// device such as /dev/zero would never end. Should a load wait anyway, the pipe is opened for
// writing and closed, which lets it end, so that the test fails rather than hangs.
TEST_F(BrokenLibraryFile, AnythingButARegularFileIsRefusedUnread)
{
    // The pipe that is linked to lies outside the library folder, so only the link stands under
    // the library's name.
    const QString elsewhere = scratch(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // No library file is written first in this test, so the folder for the pipe and the links has
    // to be made here.
    ASSERT_TRUE(QDir().mkpath(libraryFolder()));
    const QString pipe = elsewhere + u"/pipe"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* what;
        // Puts the file of this case at the path and tells whether that worked.
        std::function<bool(const QString& path)> make;
        QString description;
    };
    const Case cases[] = {
        { "a named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
            u"a named pipe"_s },
        { "a link to a named pipe", [&](const QString& path) { return QFile::link(pipe, path); }, u"a named pipe"_s },
        { "a link to /dev/zero", [](const QString& path) { return QFile::link(u"/dev/zero"_s, path); }, u"a device"_s },
    };
    const QString path = store().fileURL();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(test.make(path));
        // The load runs on a thread of its own, so this one can stop waiting for it.
        // std::launch::async matters: a deferred call would not start until get() and could not
        // time out.
        auto load
            = std::async(std::launch::async, [this] { return StoreTest::storeError([this] { store().load(); }); });
        if (load.wait_for(std::chrono::milliseconds(kPatientMs)) == std::future_status::timeout) {
            ADD_FAILURE() << "the load waited on the file";
            // The load may be waiting at either pipe: the one under the library's own name or the
            // one the link leads to.
            for (const QString& end : { path, pipe }) {
                // O_NONBLOCK makes the open fail at once when nobody is reading the pipe; without
                // it this thread would wait for a reader in its turn.
                const int writer = ::open(QFile::encodeName(end).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        }
        // Waits for the load to end, so it must come after the pipes have been opened and closed.
        const LibraryStore::StoreError error = load.get();
        EXPECT_EQ(error.kind(), Kind::notALibraryFile);
        // The kind of file is named as the link's target has it, but the path is the library's
        // own, not the target's.
        EXPECT_EQ(error.errorDescription(),
            u"Vorra couldn’t open its library: "_s + path + u" is "_s + test.description + u", not a file."_s);
        // isSymLink() looks at the link itself, while exists() follows it.
        EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo(path).exists()) << "it is left where it was";
        // Removes the link and not what it leads to, and frees the name: neither mkfifo nor a new
        // link can be made over an existing file.
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A file far larger than any books, or one that does not begin as an object, is refused before the
// rest of it is read: a file of a gigabyte or more of zero bytes once took many seconds and gigabytes
// of memory to be found no library. The files here are sparse, so they cost the disk nothing.
TEST_F(BrokenLibraryFile, AnOutsizedFileOrOneThatBeginsWithNoObjectIsRefusedAtOnce)
{
    const qint64 largest = LibraryJSON::kLargestFile;
    // Pins the limit at 1,073,741,824 bytes, because the sizes in the messages below follow from
    // it.
    EXPECT_EQ(largest, qint64(1) << 30);
    struct Case {
        // The full length of the file; what lies past the start is a hole that reads as zero
        // bytes.
        qint64 size;
        QByteArray start;
        QString description;
    };
    // One byte over the limit is refused for its size, even when it begins like a library. Exactly
    // at the limit the size passes and the start decides, so those two rows get the messages about
    // the first bytes. Sizes are shown in units of a thousand million bytes: 8 × 1,073,741,824 is
    // 8,589,934,592, or 8.6 GB.
    const Case cases[] = {
        { largest + 1, {}, u"{file} is 1.1 GB, larger than any books can be"_s },
        { largest + 1, "{\"version\": 1", u"{file} is 1.1 GB, larger than any books can be"_s },
        { qint64(8) << 30, {}, u"{file} is 8.6 GB, larger than any books can be"_s },
        { largest, {}, u"The file is not valid JSON: it does not begin with \"{\""_s },
        { largest, "\n\n[", u"Expected an object, found a list at the top of the file"_s },
    };
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const QString path = store().fileURL();
    for (const Case& test : cases) {
        // The size is part of the label because two cases have the same description.
        SCOPED_TRACE(test.description.toStdString() + " of " + std::to_string(test.size));
        StoreTest::writeBytes(path, test.start);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Growing the file this way adds the hole without writing it, and keeps the bytes at
            // the start.
            ASSERT_TRUE(file.resize(test.size));
            // Set after the resize, which would itself move the time on.
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QElapsedTimer timer;
        timer.start();
        const auto error = StoreTest::storeError([&] { store().load(); });
        // A guard against a hang, not a measure: refused before the rest is read, the file takes
        // no time to read.
        EXPECT_LT(timer.elapsed(), kPatientMs);
        EXPECT_EQ(error.kind(), Kind::unreadable);
        EXPECT_EQ(error.errorDescription().toStdString(),
            (u"Vorra couldn\u2019t read its library: "_s + QString(test.description).replace(u"{file}"_s, path)
                + u"."_s)
                .toStdString());
        // Size and time show that the file was left alone; comparing its bytes would mean reading
        // gigabytes.
        EXPECT_EQ(QFileInfo(path).size(), test.size);
        EXPECT_EQ(QFileInfo(path).lastModified(), old);
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A library file another program cuts short while the store reads it (a sync client putting an older
// copy in place, a disk filling up) is a file the store cannot read: the load fails as unreadable
// and the program goes on, leaving the file as the other program left it. The file is cut as soon
// as the store opens it, in the midst of its read or just before; the store may even have read it
// all by then, on a busy machine, and has the whole books.
TEST_F(BrokenLibraryFile, CutShortWhileReadIsUnreadable)
{
    // Enough records that reading the file takes a while, which gives the cut a chance to land in
    // the middle of it.
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 3'000;
    size.documents = 500;
    size.bankLines = 1'000;
    const Library library = makeLargeLibrary(size);
    const QByteArray whole = LibraryJSON::encode(library);
    // Half of the file ends inside the top object, so what is left can never be read as a smaller
    // but whole library.
    const QByteArray cut = whole.left(whole.size() / 2);
    const QByteArray path = QFile::encodeName(store().fileURL());
    // Where the cut lands is up to chance, so several rounds are run to meet more than one of the
    // possible moments.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Written before the watch is set, so that opening it for this write does not set off the
        // cut.
        StoreTest::writeBytes(store().fileURL(), whole);
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, path.constData(), IN_OPEN), 0);
        // The thread sleeps in read() until the file is opened, then cuts it by its path. The
        // watch is already in place when the thread starts, so the store's open cannot be missed.
        std::thread cutter([&] {
            // An event ends in a file name of varying length, so the buffer has room for the
            // longest; it is aligned as the structure that read() fills in needs.
            alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (::read(watch, event, sizeof event) > 0) {
                EXPECT_EQ(::truncate(path.constData(), cut.size()), 0);
            }
        });
        std::optional<Library> loaded;
        // Either outcome is allowed here, but an error must be the unreadable one.
        try {
            loaded = store().load();
        } catch (const LibraryStore::StoreError& error) {
            EXPECT_EQ(error.kind(), Kind::unreadable);
        }
        // Joined before anything else is looked at: the cut is then done, and the watch is not
        // closed while the thread still reads from it.
        cutter.join();
        ::close(watch);
        // A load that succeeded must have the whole books. A library with some of its records
        // missing is the one result that may never come back.
        if (loaded) {
            EXPECT_EQ(*loaded, library);
        }
        // The same whether the load failed or not: the file stays at its cut length, neither
        // repaired nor written back from what was read.
        EXPECT_EQ(StoreTest::readBytes(store().fileURL()), cut);
        EXPECT_EQ(StoreTest::entries(libraryFolder()), QStringList { u"vorra.json"_s });
    }
}
