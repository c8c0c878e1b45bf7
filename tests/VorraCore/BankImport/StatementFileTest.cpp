#include "BankImport/BankImport.h"
#include "BankImport/StatementEncoding.h"
#include "StatementTestSupport.h"
#include "support/Patience.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class StatementFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static BankImport::Parsed read(const QString& path, DateOrder order = DateOrder::dmy)
    {
        return BankImport::read(path, order, Currency::inr());
    }

    QTemporaryDir m_folder;
};

const QByteArray kOFX = QByteArrayLiteral("<STMTTRN><DTPOSTED>20240315<TRNAMT>-4.50<NAME>Cafe</STMTTRN>");
const QByteArray kQIF = QByteArrayLiteral("!Type:Bank\nD2024-03-15\nT-4.50\nPCafe\n^\n");
const QByteArray kCSV = QByteArrayLiteral("Date,Description,Amount\n2024-03-15,Cafe,-4.50\n");
const QByteArray kJSON
    = QByteArrayLiteral("[{\"date\": \"2024-03-15\", \"amount\": \"-4.50\", \"details\": \"Cafe\"}]");

} // namespace

TEST_F(StatementFile, ChoosesTheReaderByExtensionThenContent)
{
    struct Case {
        QString name;
        QByteArray bytes;
        QString format; // empty: the text of the error
        QString error = {};
    };
    const QString noRows = u"No transactions were found in that file."_s;
    const QString unknown
        = u"Vorra doesn\u2019t recognise that file. Export a CSV, OFX or QIF statement from your bank."_s;
    const QString noHeader = u"Vorra couldn\u2019t find the date and amount column. Check the file has a header row."_s;
    const Case cases[] = {
        { u"statement.QFX"_s, kOFX, u"OFX"_s },
        { u"statement.ofx"_s, QByteArrayLiteral("nothing here"), {}, noRows },
        { u"statement.csv"_s, kOFX, u"OFX"_s },
        { u"statement.csv"_s, QByteArrayLiteral("<OFX>\n") + kCSV, {}, noRows },
        { u"statement.txt"_s, kQIF, u"QIF"_s },
        { u"statement.txt"_s, QByteArrayLiteral(" ") + kQIF, {}, noHeader },
        { u"statement.QIF"_s, QByteArrayLiteral("D2024-03-15\nT-4.50\nPCafe\n^\n"), u"QIF"_s },
        { u"statement.json"_s, kJSON, u"Gridform JSON"_s },
        { u"statement.txt"_s, kJSON, {}, noRows },
        { u"statement.json"_s, kCSV, {}, u"That file isn\u2019t valid JSON: "_s },
        { u"statement.csv"_s, kCSV, u"CSV"_s },
        { u"statement.tsv"_s, QByteArrayLiteral("Date\tAmount\n2024-03-15\t-4.50\n"), u"CSV"_s },
        { u"statement.dat"_s, kCSV, u"CSV"_s },
        { u"statement.dat"_s, QByteArrayLiteral("Date Amount\n"), {}, unknown },
        { u"statement"_s, QByteArrayLiteral("nothing"), {}, unknown },
        { u"statement.csv"_s, QByteArrayLiteral("Date,Amount\nsomeday,1\n"), {}, noRows },
        { u"statement.csv"_s, QByteArrayLiteral("Date,Amount\n"), {}, noRows },
        { u"empty.csv"_s, QByteArray(), {}, noHeader },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name.toStdString() + " " + row.bytes.toStdString());
        const QString path = write(row.name, row.bytes);
        if (row.format.isEmpty()) {
            EXPECT_TRUE(failureOf([&] { read(path); }).startsWith(row.error));
            continue;
        }
        const BankImport::Parsed parsed = read(path);
        EXPECT_EQ(parsed.format, row.format);
        ASSERT_EQ(parsed.transactions.size(), 1);
        EXPECT_EQ(parsed.transactions[0].amount, -450);
        EXPECT_EQ(parsed.transactions[0].source, row.name);
    }
}

TEST_F(StatementFile, ReadsWindows1252WhenTheBytesAreNotUTF8)
{
    const BankImport::Parsed parsed = read(statementPath("latin1-narration.csv"));
    ASSERT_EQ(parsed.transactions.size(), 1);
    EXPECT_EQ(parsed.transactions[0].text, u"Caf\u00E9 Mocha"_s);
    EXPECT_EQ(parsed.transactions[0].source, u"latin1-narration.csv"_s);

    const BankImport::Parsed utf8 = read(
        write(u"utf8.csv"_s, QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray(kCSV).replace("Cafe", "Caf\xC3\xA9")));
    EXPECT_EQ(utf8.transactions.at(0).text, u"Caf\u00E9"_s);
}

TEST_F(StatementFile, ReadsWindows1252PunctuationAsWritten)
{
    // A Windows export: curly quotes, an em dash, the euro sign and an ellipsis, which Latin-1 would
    // turn into invisible control characters. The five bytes Windows-1252 leaves unassigned stay
    // as Latin-1 reads them.
    const BankImport::Parsed parsed = read(statementPath("windows1252-narration.csv"));
    ASSERT_EQ(parsed.transactions.size(), 2);
    EXPECT_EQ(parsed.transactions[0].text, u"\u201CCaf\u00E9\u201D \u2014 \u20AC 12 \u2026 Mocha"_s);
    EXPECT_EQ(parsed.transactions[1].text, u"Odd \u0081\u008D byte"_s);
    EXPECT_EQ(BankImport::statementText(QByteArrayLiteral("\x80\x9F\xFF")), u"\u20AC\u0178\u00FF"_s);
}

// A spreadsheet's "Unicode text" is UTF-16, with a byte-order mark or without one.
TEST_F(StatementFile, ReadsUTF16Statements)
{
    const auto utf16 = [](const QString& text, QSysInfo::Endian order, bool mark) {
        QByteArray bytes = mark ? (order == QSysInfo::LittleEndian ? "\xFF\xFE"_ba : "\xFE\xFF"_ba) : QByteArray();
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes.append(order == QSysInfo::LittleEndian ? low : high);
            bytes.append(order == QSysInfo::LittleEndian ? high : low);
        }
        return bytes;
    };
    const QString tabs = u"Date\tDescription\tAmount\r\n15/03/2024\tCaf\u00E9 \u20B9 \U0001F600\t-4.50\r\n"_s;
    // Mostly Devanagari: the ASCII of dates, amounts and separators still shows the bytes as UTF-16.
    const QString hindiText = u"\u0915\u093F\u0924\u093E\u092C \u0915\u0940 \u0926\u0941\u0915\u093E\u0928 "_s
        + u"\u0938\u0947 \u0916\u0930\u0940\u0926"_s;
    const QString hindi = u"Date,Description,Amount\n15/03/2024,"_s + hindiText + u",-4.50\n"_s;
    // Mostly Devanagari: fewer than one code unit in four is ASCII, and those still show the bytes.
    const QString hindiLongText = u"\u0915\u093F\u0924\u093E\u092C\u094B\u0902\u0915\u0940\u0926\u0941\u0915\u093E"
                                  "\u0928\u0938\u0947\u0916\u0930\u0940\u0926\u093E\u0930\u0940"_s.repeated(8);
    const QString hindiLong = u"Date,Description,Amount\n15/03/2024,"_s + hindiLongText + u",-4.50\n"_s;
    const QString ofx = u"<OFX><STMTTRN><DTPOSTED>20240315<TRNAMT>-4.50<NAME>Caf\u00E9 \u20B9 \U0001F600</OFX>"_s;
    const QString json = u"[{\"date\": \"2024-03-15\", \"amount\": -4.5, \"details\": \"Caf\u00E9\"}]"_s;
    const struct {
        QString name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        { u"le.txt"_s, utf16(tabs, QSysInfo::LittleEndian, true), u"Caf\u00E9 \u20B9 \U0001F600"_s },
        { u"be.txt"_s, utf16(tabs, QSysInfo::BigEndian, true), u"Caf\u00E9 \u20B9 \U0001F600"_s },
        { u"le-unmarked.txt"_s, utf16(tabs, QSysInfo::LittleEndian, false), u"Caf\u00E9 \u20B9 \U0001F600"_s },
        { u"be-unmarked.csv"_s, utf16(tabs, QSysInfo::BigEndian, false), u"Caf\u00E9 \u20B9 \U0001F600"_s },
        { u"hindi.csv"_s, utf16(hindi, QSysInfo::LittleEndian, false), hindiText },
        { u"hindi-long-le.csv"_s, utf16(hindiLong, QSysInfo::LittleEndian, false), hindiLongText },
        { u"hindi-long-be.csv"_s, utf16(hindiLong, QSysInfo::BigEndian, false), hindiLongText },
        { u"statement.ofx"_s, utf16(ofx, QSysInfo::LittleEndian, true), u"Caf\u00E9 \u20B9 \U0001F600"_s },
        { u"statement.json"_s, utf16(json, QSysInfo::BigEndian, true), u"Caf\u00E9"_s },
        // A half of a character reads as the replacement character, the rest as written.
        { u"broken.csv"_s, utf16(tabs, QSysInfo::LittleEndian, true).replace("\x3D\xD8\x00\xDE"_ba, "\x3D\xD8x\x00"_ba),
            u"Caf\u00E9 \u20B9 \uFFFDx"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const BankImport::Parsed parsed = read(write(c.name, c.bytes));
        ASSERT_EQ(parsed.transactions.size(), 1);
        EXPECT_EQ(parsed.transactions[0].date, Day(2024, 3, 15));
        EXPECT_EQ(parsed.transactions[0].amount, -450);
        EXPECT_EQ(parsed.transactions[0].text, c.text);
    }

    // UTF-32 is not read, and the refusal says why.
    for (const QByteArray& mark : { "\xFF\xFE\0\0"_ba, "\0\0\xFE\xFF"_ba })
        EXPECT_EQ(failureOf([&] { read(write(u"wide.csv"_s, mark + "D\0\0\0"_ba)); }),
            u"Vorra can\u2019t read that file: its text is written in UTF-32. Save it as UTF-8 and import it again."_s);
}

// UTF-16 without a byte-order mark is known by its NULs, nearly all on one side of the byte pairs;
// text in UTF-8 or Windows-1252, whatever its script, is never taken for it.
TEST_F(StatementFile, TellsUTF16ByTheSideItsNULsFallOn)
{
    const QString devanagari
        = u"\u0915\u093F\u0924\u093E\u092C\u094B\u0902 \u0915\u0940 \u0926\u0941\u0915\u093E\u0928"_s;
    const QString statement = u"Date,Description,Amount\n15/03/2024,"_s + devanagari.repeated(20) + u",-4.50\n"_s;
    const auto utf16 = [](const QString& text, QSysInfo::Endian order) {
        QByteArray bytes;
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes.append(order == QSysInfo::LittleEndian ? low : high);
            bytes.append(order == QSysInfo::LittleEndian ? high : low);
        }
        return bytes;
    };
    const QByteArray utf8 = statement.toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
        BankImport::TextEncoding encoding;
        QString text; // what the decoded text begins with
    } cases[] = {
        { "Devanagari, UTF-16 little-endian", utf16(statement, QSysInfo::LittleEndian),
            BankImport::TextEncoding::utf16LE, statement },
        { "Devanagari, UTF-16 big-endian", utf16(statement, QSysInfo::BigEndian), BankImport::TextEncoding::utf16BE,
            statement },
        { "Devanagari, UTF-8", utf8, BankImport::TextEncoding::utf8, statement },
        // The literal breaks after "\x93": a hex escape runs on through every hex digit, and would take "Caf" in.
        { "Windows-1252",
            "Date,Description,Amount\n15/03/2024,\x93"
            "Caf\xE9\x94 \x96 \x80 12,-4.50\n"_ba,
            BankImport::TextEncoding::windows1252,
            u"Date,Description,Amount\n15/03/2024,\u201CCaf\u00E9\u201D \u2013 \u20AC 12,-4.50\n"_s },
        // Stray NULs, on one side, are not enough: too few in all, or too few for the length.
        { "UTF-8, seven NULs", utf8 + "\0a\0a\0a\0a\0a\0a\0a"_ba, BankImport::TextEncoding::utf8, statement },
        { "UTF-8, eight NULs in a longer text", utf8.repeated(2) + "\0a"_ba.repeated(8), BankImport::TextEncoding::utf8,
            statement },
        { "NULs on both sides", utf8 + QByteArray(64, '\0'), BankImport::TextEncoding::utf8, statement },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BankImport::DecodedStatement decoded = BankImport::decodeStatement(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_TRUE(decoded.text.startsWith(c.text)) << qPrintable(decoded.text.left(80));
    }
}

// However small its rows, a statement of more entries than any real one is refused while it is read.
TEST_F(StatementFile, AStatementOfTooManyEntriesIsRefused)
{
    const qsizetype most = BankImport::kMostStatementEntries;
    const auto repeated = [](const QByteArray& head, const QByteArray& entry, qsizetype count,
                              const QByteArray& tail = {}) { return head + entry.repeated(count) + tail; };
    const QString refusal = u"That file has too many transactions for a bank statement (more than 100,000). "
                            "Export a shorter period from your bank."_s;
    const struct {
        QString name;
        QByteArray bytes;
        QString error; // empty: read
    } cases[] = {
        { u"most.csv"_s, repeated("Date,Description,Amount\n", "1/1/26,a,1\n", most), {} },
        { u"more.csv"_s, repeated("Date,Description,Amount\n", "1/1/26,a,1\n", most + 1), refusal },
        // Entries skipped count as entries read.
        { u"unreadable.csv"_s, repeated("Date,Description,Amount\n1/1/26,a,1\n", "x,a,1\n", most), refusal },
        { u"more.ofx"_s, repeated("<OFX>", "<STMTTRN><DTPOSTED>20260101<TRNAMT>1", most + 1), refusal },
        { u"more.qif"_s, repeated("!Type:Bank\n", "D2026-01-01\nT1\n^\n", most + 1), refusal },
        { u"more.json"_s, repeated("[", "{\"date\":\"2026-01-01\",\"amount\":1},", most, "{}]"), refusal },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = write(c.name, c.bytes);
        if (c.error.isEmpty())
            EXPECT_EQ(read(path).transactions.size(), most);
        else
            EXPECT_EQ(failureOf([&] { read(path); }), c.error);
    }
}

TEST_F(StatementFile, FixturesReadThroughTheEntryPoint)
{
    const std::pair<const char*, const char*> cases[] = {
        { "hdfc-preamble-debit-credit.csv", "CSV" },
        { "sbi-dr-cr-suffix.csv", "CSV" },
        { "gridform.csv", "Gridform CSV" },
        { "ofx1-sgml-unclosed.ofx", "OFX" },
        { "ofx2.qfx", "OFX" },
        { "quicken.qif", "QIF" },
        { "gridform.json", "Gridform JSON" },
    };
    for (const auto& [file, format] : cases) {
        const BankImport::Parsed parsed = read(statementPath(file));
        EXPECT_EQ(parsed.format.toStdString(), format) << file;
        EXPECT_FALSE(parsed.transactions.isEmpty()) << file;
    }
}

TEST_F(StatementFile, ReadsAmountsInTheGivenCurrency)
{
    const QString path = write(u"yen.csv"_s, QByteArrayLiteral("Date,Description,Amount\n2024-03-15,Cafe,\"1,250\"\n"));
    EXPECT_EQ(BankImport::read(path, DateOrder::dmy, Currency::of(u"JPY"_s)).transactions.at(0).amount, 1250);
}

TEST_F(StatementFile, FailsWithTheSystemsReasonWhenTheFileCannotBeRead)
{
    EXPECT_TRUE(failureOf([&] { read(m_folder.filePath(u"missing.csv"_s)); }).endsWith(u"No such file or directory"_s));
    EXPECT_TRUE(failureOf([&] { read(m_folder.path()); }).endsWith(u"Not a regular file"_s));

    // A pipe named like a statement fails at once instead of waiting for a writer. A read that
    // waited is let go by one after a wait that only such a read could outlast.
    const QString fifo = m_folder.filePath(u"x.csv"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto reading = std::async(std::launch::async, [&fifo] { return failureOf([&fifo] { read(fifo); }); });
    if (reading.wait_for(std::chrono::milliseconds(kPatientMs)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waited for a writer";
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_EQ(reading.get(), fifo + u": Not a regular file"_s);

    // A link is followed to the file it names.
    const QString link = m_folder.filePath(u"link.csv"_s);
    ASSERT_TRUE(QFile::link(write(u"real.csv"_s, kCSV), link));
    EXPECT_EQ(read(link).transactions.at(0).source, u"link.csv"_s);
}

TEST_F(StatementFile, AFileLargerThanAnyStatementIsRefusedUnread)
{
    // A sparse file: its size says it all, and not a byte of it is read.
    const QString huge = m_folder.filePath(u"huge.csv"_s);
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(BankImport::kLargestStatementBytes + 1));
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(failureOf([&] { read(huge); }),
        u"That file is too large for a bank statement (more than 32 MB). Export a shorter period from your bank."_s);
    // A guard against a hang, not a measure: refused by its size, the file takes no time to read.
    EXPECT_LT(timer.elapsed(), kPatientMs);
}

TEST_F(StatementFile, LongTextsOfALineAreCutAtACharacter)
{
    // 1,500 Devanagari syllables of two code units each: cut after the thousandth, never inside one.
    const QString long_ = u"\u0915\u093E"_s.repeated(1500);
    const QByteArray csv = "Date,Description,Reference,Category,Amount\n2024-03-15," + long_.toUtf8() + ","
        + QByteArray(5000, 'r') + "," + QByteArray(5000, 'c') + ",-4.50\n";
    const BankTransaction line = read(write(u"long.csv"_s, csv)).transactions.at(0);
    EXPECT_EQ(line.text, u"\u0915\u093E"_s.repeated(1000));
    EXPECT_EQ(line.reference, QString(1000, u'r'));
    EXPECT_EQ(line.categoryHint, QString(1000, u'c'));
}
