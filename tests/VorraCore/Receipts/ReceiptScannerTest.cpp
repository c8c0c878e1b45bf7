/*
 * Runs ReceiptScanner over files written to a private folder and over e-mail messages built in
 * memory, and checks the guessed fields together with the files handed back. scan starts from a
 * path; scanMail starts from a parsed message and the location it came from. Both take the order
 * for numeric dates and the current day. Attachments decide the guess first, and the body and the
 * sender fill in what is left. Some cases point TMPDIR at a folder of their own, so that files
 * left behind can be seen.
 */
#include "Receipts/ReceiptScanner.h"
#include "ReceiptPictures.h"
#include "ReceiptTestFiles.h"
#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptReader.h"
#include "Support/FileError.h"
#include "support/TestValues.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The guess the short test receipt should give, however it is read.
ReceiptGuess shortReceiptGuess()
{
    ReceiptGuess guess;
    guess.vendor = u"Lotus Paper Mart"_s;
    guess.date = Day(2025, 3, 12);
    // Amounts are whole hundredths of the currency unit: 118000 is 1,180.00. The 18000 of tax is
    // the sum of the two 9000 parts in the split.
    guess.total = 118000;
    guess.tax = 18000;
    guess.taxSplit = { 9000, 9000, 0, 0 };
    guess.gstin = ReceiptPictures::shopGSTIN();
    guess.currency = u"INR"_s;
    return guess;
}

// Everything but the text, which depends on how the receipt was read.
void expectFields(const ReceiptGuess& actual, const ReceiptGuess& expected)
{
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(actual.vendor.toStdString(), expected.vendor.toStdString());
    EXPECT_EQ(isoDay(actual.date), isoDay(expected.date));
    EXPECT_EQ(actual.total, expected.total);
    EXPECT_EQ(actual.tax, expected.tax);
    EXPECT_EQ(actual.taxSplit, expected.taxSplit);
    EXPECT_EQ(actual.gstin.toStdString(), expected.gstin.toStdString());
    EXPECT_EQ(actual.currency, expected.currency);
}

EmailReceipt::Part textAttachment(const QString& name, const QString& text)
{
    return { name, text.toUtf8(), u"text/plain"_s };
}

// The temporary folder of this test, so that the attachments' files can be watched.
class TemporaryFolder {
public:
    // m_dir already exists when the body runs, so it is created in the former temporary folder,
    // and only then does TMPDIR name it. The variable belongs to the whole process, so everything
    // that asks for a temporary folder during the test is redirected too.
    TemporaryFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toUtf8());
    }
    // The body runs before the members are destroyed, so TMPDIR no longer names m_dir when
    // QTemporaryDir removes it.
    ~TemporaryFolder() { qputenv("TMPDIR", m_old); }
    // Without NoDotAndDotDot the list would hold "." and ".." and could never be empty, which is
    // what the tests ask for.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private:
    QByteArray m_old;
    QTemporaryDir m_dir;
};

} // namespace

TEST(ReceiptScanner, ReadsAFileAndReturnsItByLocation)
{
    ReceiptFolder folder;
    // The extension is in capitals to show that its case does not matter.
    const QString text = folder.write(u"Lotus.TXT"_s, "LOTUS PAPER MART\nDate: 12/03/2025\nTotal Rs. 590.00\n");
    const ReceiptScanner::Result result = ReceiptScanner::scan(text, DateOrder::dmy, kToday);
    EXPECT_EQ(result.guess.vendor, u"Lotus Paper Mart"_s);
    EXPECT_EQ(result.guess.total, 59000);
    // A file on disk comes back with its name and its location but without bytes: the nullopt in
    // the middle is the data.
    EXPECT_EQ(result.files, (QList<ReceiptScanner::File> { { u"Lotus.TXT"_s, std::nullopt, text } }));

    // The order settles numeric dates.
    const QString american = folder.write(u"us.txt"_s, "Date: 03/05/2025\n");
    // Both 03 and 05 can be a month, so the text alone could not decide between 5 March and 3 May.
    EXPECT_EQ(isoDay(ReceiptScanner::scan(american, DateOrder::mdy, kToday).guess.date), "2025-03-05");
    EXPECT_EQ(isoDay(ReceiptScanner::scan(american, DateOrder::dmy, kToday).guess.date), "2025-05-03");

    // The name promises a PDF but the bytes are none. A file scanned by itself then ends in an
    // error, whereas an unreadable attachment of an e-mail is skipped.
    EXPECT_THROW(
        ReceiptScanner::scan(folder.write(u"x.pdf"_s, "nothing"), DateOrder::dmy, kToday), ReceiptReader::ReadError);
    // Nothing readable is no error: the guess is empty.
    const ReceiptScanner::Result blank
        = ReceiptScanner::scan(folder.write(u"blank.txt"_s, "\n\n"), DateOrder::dmy, kToday);
    EXPECT_FALSE(blank.guess.foundAnything());
    // The file is still handed back, though nothing was read from it.
    EXPECT_EQ(blank.files.size(), 1);
}

TEST(ReceiptScanner, ReadsAReceiptPDFByItsTextLayer)
{
    ReceiptFolder folder;
    const QString pdf
        = folder.write(u"lotus.pdf"_s, ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520));
    const ReceiptScanner::Result result = ReceiptScanner::scan(pdf, DateOrder::dmy, kToday);
    expectFields(result.guess, shortReceiptGuess());
    // The text keeps the capitals of the print, while the vendor in the guess has been put into
    // mixed case.
    EXPECT_TRUE(result.guess.text.startsWith(u"LOTUS PAPER MART\n12 MG Road"_s)) << result.guess.text.toStdString();
}

TEST(ReceiptScanner, TheFirstAttachmentThatGivesAnythingDecides)
{
    TemporaryFolder temporary;
    EmailReceipt::Message mail;
    // The second attachment has another vendor and a larger total, so merging the two or taking
    // the larger amount would fail the checks below.
    mail.attachments = {
        textAttachment(u"first.txt"_s, u"Lotus Paper Mart\nTotal 590.00\nCGST 45.00\nSGST 45.00"_s),
        textAttachment(u"second.txt"_s, u"City Bakery\nTotal 999.00"_s),
    };
    // The body is not read at all once an attachment gave a total.
    mail.bodyText = u"Grand Total 700.00\nIGST 100.00\nGSTIN 29ABCDE1234F1Z5"_s;
    const ReceiptScanner::Result result
        = ReceiptScanner::scanMail(mail, u"/mail/receipt.eml"_s, DateOrder::dmy, kToday);
    EXPECT_EQ(result.guess.vendor, u"Lotus Paper Mart"_s);
    EXPECT_EQ(result.guess.total, 59000);
    EXPECT_EQ(result.guess.tax, 9000);
    EXPECT_EQ(result.guess.taxSplit, (TaxSplit { 4500, 4500, 0, 0 }));
    // The body has a GSTIN and an IGST amount. The empty field here and the zeros in the split
    // show that neither was taken over.
    EXPECT_TRUE(result.guess.gstin.isEmpty());
    // Every attachment is returned, by its bytes, in order; no temporary file is left behind.
    ASSERT_EQ(result.files.size(), 2);
    // An attachment is the reverse of a file on disk: its bytes are set and its location is
    // nullopt.
    EXPECT_EQ(result.files[0], (ReceiptScanner::File { u"first.txt"_s, mail.attachments[0].data, std::nullopt }));
    EXPECT_EQ(result.files[1], (ReceiptScanner::File { u"second.txt"_s, mail.attachments[1].data, std::nullopt }));
    EXPECT_TRUE(temporary.entries().isEmpty());
}

TEST(ReceiptScanner, TheBodyFillsWhatTheAttachmentsLeftOpen)
{
    TemporaryFolder temporary;
    EmailReceipt::Message mail;
    mail.from = u"\"Lotus Stores\" <bills@lotus.example>"_s;
    mail.date = Day(2025, 3, 20);
    mail.attachments = {
        // Cannot be read: skipped, still attached.
        { u"damaged.pdf"_s, "%PDF-1.4 damaged", u"application/pdf"_s },
        // Gives only a date: it decides, and the next attachment is not read.
        textAttachment(u"a.txt"_s, u"12/03/2025"_s),
        textAttachment(u"b.txt"_s, u"Total 999.00"_s),
        // A name that tries to leave the temporary folder stays inside it.
        textAttachment(u"../../escape.txt"_s, u"Total 1.00"_s),
    };
    mail.bodyText = u"City Bakery\nDate 01/01/2025\nCGST 10.00\nSGST 10.00\nTotal Rs. 220.00\nGSTIN "_s
        + ReceiptPictures::shopGSTIN();
    // The damaged PDF fails and is passed over, then a.txt gives a date but no total. The body is
    // therefore read for the total, the tax and the GSTIN.
    const ReceiptScanner::Result result
        = ReceiptScanner::scanMail(mail, u"/mail/receipt.eml"_s, DateOrder::dmy, kToday);
    // The sender's display name names the vendor, never the body; the attachment's date stays.
    EXPECT_EQ(result.guess.vendor, u"Lotus Stores"_s);
    // Three dates compete: 12 March in the attachment, 1 January in the body and 20 March in the
    // header. The attachment's comes first.
    EXPECT_EQ(isoDay(result.guess.date), "2025-03-12");
    // 220.00 is the body's amount; the 999.00 and 1.00 of the later attachments play no part.
    EXPECT_EQ(result.guess.total, 22000);
    EXPECT_EQ(result.guess.tax, 2000);
    EXPECT_EQ(result.guess.taxSplit, (TaxSplit { 1000, 1000, 0, 0 }));
    EXPECT_EQ(result.guess.gstin, ReceiptPictures::shopGSTIN());
    EXPECT_EQ(result.guess.currency, u"INR"_s);
    // The text stays that of the deciding attachment, even though the body supplied most of the
    // fields.
    EXPECT_EQ(result.guess.text, u"12/03/2025"_s);
    EXPECT_EQ(result.files.size(), 4);
    // The name is handed back unchanged, path parts included, so it must not be used as a path as
    // it stands.
    EXPECT_EQ(result.files[3].name, u"../../escape.txt"_s);
    EXPECT_TRUE(temporary.entries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(u"../../escape.txt"_s)));
}

TEST(ReceiptScanner, AnEmailWithoutAttachmentsIsItsOwnReceipt)
{
    EmailReceipt::Message mail;
    mail.from = u"bills@lotus.example"_s;
    mail.date = Day(2025, 3, 20);
    mail.bodyText = u"Thanks for shopping\nAmount paid Rs. 450.00"_s;
    const ReceiptScanner::Result result = ReceiptScanner::scanMail(mail, u"/mail/Lotus.emlx"_s, DateOrder::dmy, kToday);
    // A bare address: its domain's first label names the vendor.
    EXPECT_EQ(result.guess.vendor, u"Lotus"_s);
    EXPECT_EQ(result.guess.total, 45000);
    // No date in the content: the Date header's day.
    EXPECT_EQ(isoDay(result.guess.date), "2025-03-20");
    EXPECT_EQ(result.guess.text, u"Thanks for shopping\nAmount paid Rs. 450.00"_s);
    // Without attachments the message file itself is the receipt, returned by its location like
    // any file on disk.
    EXPECT_EQ(result.files, (QList<ReceiptScanner::File> { { u"Lotus.emlx"_s, std::nullopt, u"/mail/Lotus.emlx"_s } }));

    // With an empty sender the attachment's vendor stays; with nothing at all, the guess is empty.
    EmailReceipt::Message unnamed;
    unnamed.attachments = { textAttachment(u"r.txt"_s, u"KESAR TEXTILE HOUSE"_s) };
    EXPECT_EQ(
        ReceiptScanner::scanMail(unnamed, u"/m.eml"_s, DateOrder::dmy, kToday).guess.vendor, u"Kesar Textile House"_s);
    const ReceiptScanner::Result empty = ReceiptScanner::scanMail({}, u"/m.eml"_s, DateOrder::dmy, kToday);
    EXPECT_EQ(empty.guess, ReceiptGuess());
    // Even a message that gives nothing is returned as the one file.
    EXPECT_EQ(empty.files.size(), 1);
}

TEST(ReceiptScanner, ReadsASavedEmailFile)
{
    // Its one attachment, a PDF without pages, cannot be read; the body has no amount.
    QFile source(QStringLiteral(VORRA_TEST_DATA) + u"/mail/pdf-attachment.eml"_s);
    // An ASSERT, because without the test data the checks below would run on an empty message.
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ReceiptFolder folder;
    const QString path = folder.write(u"BILL.EML"_s, source.readAll());
    const ReceiptScanner::Result result = ReceiptScanner::scan(path, DateOrder::dmy, kToday);
    EXPECT_EQ(result.guess.vendor, u"Hotel Example"_s);
    EXPECT_EQ(isoDay(result.guess.date), "2024-03-06");
    EXPECT_FALSE(result.guess.total);
    // As the attachment gave nothing, the body becomes the text of the guess.
    EXPECT_EQ(result.guess.text, u"Please find your bill attached."_s);
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(result.files[0].name, u"Hotel Bill.pdf"_s);
    // has_value comes first, so that a missing value fails the check instead of being
    // dereferenced.
    EXPECT_TRUE(result.files[0].data.has_value() && result.files[0].data->startsWith("%PDF-1.4"));
    EXPECT_FALSE(result.files[0].url);

    // A file that cannot be opened gives FileError, not the ReadError given for contents that
    // cannot be read.
    EXPECT_THROW(ReceiptScanner::scan(folder.path(u"missing.emlx"_s), DateOrder::dmy, kToday), FileError);
}

TEST(ReceiptScanner, AttachmentsNamedInEncodedFormsAreReadAsWhatTheyAre)
{
    // Named by an encoded word, in the one-piece extended form, or without an extension: each is
    // read as the PDF it is and filed under its decoded name.
    const QByteArray pdf = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520).toBase64();
    // The first two headers write the same name in two encodings. The third name has no extension
    // and gains .pdf in the list of files.
    const std::pair<QByteArray, QString> names[] = {
        { "Content-Type: application/pdf\nContent-Disposition: attachment; "
          "filename=\"=?UTF-8?B?4KSs4KS/4KSyLnBkZg==?=\"",
            u"\u092C\u093F\u0932.pdf"_s },
        { "Content-Type: application/pdf\nContent-Disposition: attachment; "
          "filename*=UTF-8''%E0%A4%AC%E0%A4%BF%E0%A4%B2.pdf",
            u"\u092C\u093F\u0932.pdf"_s },
        { "Content-Type: application/pdf; name=\"Invoice 42\"", u"Invoice 42.pdf"_s },
    };
    ReceiptFolder folder;
    for (const auto& [headers, name] : names) {
        // The case's headers and the transfer encoding together form the header block of the part;
        // the blank line after them starts the base64 data, and "--b--" closes the message.
        const QByteArray mail = "From: Lotus <bills@lotus.example>\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
            + headers + "\nContent-Transfer-Encoding: base64\n\n" + pdf + "\n--b--\n";
        // The same file name serves every round, because write truncates what the round before
        // left there.
        const ReceiptScanner::Result result
            = ReceiptScanner::scan(folder.write(u"bill.eml"_s, mail), DateOrder::dmy, kToday);
        // The body is empty of amounts, so this total can only come from the decoded PDF.
        EXPECT_EQ(result.guess.total, 118000) << name.toStdString();
        ASSERT_EQ(result.files.size(), 1);
        EXPECT_EQ(result.files[0].name, name);
    }
}

TEST(ReceiptScanner, AWindowsSendersNameNamesTheVendor)
{
    QFile source(QStringLiteral(VORRA_TEST_DATA) + u"/mail/windows1252-sender.eml"_s);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ReceiptFolder folder;
    const ReceiptScanner::Result result
        = ReceiptScanner::scan(folder.write(u"cafe.eml"_s, source.readAll()), DateOrder::dmy, kToday);
    // The accented letters are written as escapes, so the expected name does not depend on how
    // this source file is encoded.
    EXPECT_EQ(result.guess.vendor, u"Caf\u00E9 M\u00FCller"_s);
}

TEST(ReceiptScanner, AFileNamedLikeAnEmailThatIsNoneIsRefused)
{
    // Read as a message it would give a made-up total of 737,272.00.
    QFile source(QStringLiteral(VORRA_TEST_DATA) + u"/mail/office-mail-format.eml"_s);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // parse and scanMail take these bytes without complaint; the refusal comes from scan. Code
    // that calls the two directly has to check beforehand that the bytes are an e-mail.
    EXPECT_EQ(ReceiptScanner::scanMail(EmailReceipt::parse(bytes), u"/m.eml"_s, DateOrder::dmy, kToday).guess.total,
        73727200);
    ReceiptFolder folder;
    // The first two names carry the same bytes under both e-mail extensions, one of them in
    // capitals; the third is a file without any bytes.
    for (const QString& name : { u"mail.eml"_s, u"mail.EMLX"_s, u"empty.eml"_s }) {
        const QString path = folder.write(name, name == u"empty.eml"_s ? QByteArray() : bytes);
        // Caught by hand instead of with EXPECT_THROW, because the kind and the message of the
        // error are checked too. ADD_FAILURE is reached only if scan returns, and the loop then
        // goes on with the next name.
        try {
            ReceiptScanner::scan(path, DateOrder::dmy, kToday);
            ADD_FAILURE() << name.toStdString() << " was read";
        } catch (const ReceiptReader::ReadError& error) {
            EXPECT_EQ(error.kind(), ReceiptReader::ReadError::Kind::notAnEmail);
            EXPECT_EQ(error.errorDescription(), u"That file isn’t an e-mail Vorra can read."_s);
        }
    }
}

TEST(ReceiptScanner, AnAttachmentThatCannotBeWrittenEndsTheScan)
{
    // Needed although its folder is replaced at once: its destructor puts the old TMPDIR back,
    // also when a check fails.
    TemporaryFolder temporary;
    qputenv("TMPDIR", "/nonexistent/folder");
    EmailReceipt::Message mail;
    mail.attachments = { textAttachment(u"r.txt"_s, u"Total 5.00"_s) };
    // An attachment that cannot be read is skipped, but one that cannot be written to disk ends
    // the whole scan.
    EXPECT_THROW(ReceiptScanner::scanMail(mail, u"/m.eml"_s, DateOrder::dmy, kToday), FileError);
}
