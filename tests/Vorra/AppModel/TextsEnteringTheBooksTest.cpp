// Whoever writes a record into the books (an edit, a client saved, an e-mail or a receipt handed in,
// a statement imported, an expense made of one of its lines, a duplicate, the sample books), its
// texts enter them as their fields' rules keep them: the books in memory are the books their file
// gives back, before any reload.
#include "AppModel/BankActions.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/StatementImport.h"
#include "DocumentModelTest.h"
#include "ExpenseTestSupport.h"

#include "Models/LibraryJSON.h"
#include "Models/TextRules.h"
#include "Support/UnseenText.h"
#include "VorraCore/Receipts/ReceiptPictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// A text with the characters no one sees named, so that a failure shows them.
std::string shown(const QString& text)
{
    // Walks code points, not UTF-16 units, so a character outside the basic plane is tested and
    // copied whole. The number is padded to four hex digits and upper-cased after formatting:
    // "Kite" followed by U+200B comes out as "Kite<U+200B>".
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (UnseenText::isUnseen(c))
            out += u"<U+%1>"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper();
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out.toStdString();
}

// A saved e-mail from the sender, as a mail program writes one: the sender's name an encoded word,
// which may hold any character.
QByteArray mailFrom(const QString& sender, const QString& body)
{
    // Base64 keeps a CR LF or a BEL in the sender's name from breaking the header line it stands
    // in; the reader meets them once the word is decoded. The body goes in as plain UTF-8 after
    // the blank line that ends the headers.
    return "From: =?utf-8?B?" + sender.toUtf8().toBase64() + "?= <bills@kite.example>\r\n"
        + "Subject: Your receipt\r\nDate: Tue, 5 Mar 2024 10:00:00 +0000\r\n"
        + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body.toUtf8();
}

// A statement whose remarks hold characters no one sees and a line break inside its quotes.
const QByteArray kStatement = "Date,Remarks,Amount\n"
                              "2025-06-01,\"UPI/\xe2\x80\x8bZorba\xe2\x80\xae Cabs/\xe2\x81\xa6ride\xe2\x81\xa9\xc2\xad"
                              "\xe2\x80\x8d\nAmount due: 0.00\",-450.00\n";

// One text read back from the books, with the name of its field for the failure message.
struct Written {
    const char* field;
    QString text;
};

// What no one sees that the texts of a library file hold, as the file holds them: every character
// of a text that a text of many lines, the widest rule, leaves out.
QString unseenIn(const QByteArray& file)
{
    QString found;
    // A std::function because the visitor calls itself for nested arrays and objects, which a
    // lambda held in auto can't do by its own name.
    const std::function<void(const QJsonValue&)> visit = [&](const QJsonValue& value) {
        if (value.isString()) {
            const QString text = value.toString();
            // A text that the many-line rule leaves as it is has nothing to report. The loop below
            // then picks out of a changed text the characters to name, passing over line breaks
            // and tabs, which that rule allows.
            if (UnseenText::printable(text, nullptr, false) == text)
                return;
            for (const char32_t c : text.toUcs4()) {
                if (UnseenText::isUnseen(c) && c != U'\n' && c != U'\r' && c != U'\t')
                    found += QString::fromUcs4(&c, 1);
            }
        } else if (value.isArray()) {
            for (const QJsonValue& element : value.toArray())
                visit(element);
        } else if (value.isObject()) {
            // The loop yields the members' values, so their keys are not looked at.
            for (const QJsonValue& member : value.toObject())
                visit(member);
        }
    };
    const QJsonDocument library = QJsonDocument::fromJson(file);
    // An empty result means that nothing was found, so a file that doesn't parse must return some
    // text, or it would pass for one with no unseen characters.
    if (!library.isObject())
        return u"(no library file)"_s;
    visit(library.object());
    return found;
}

class TextsEnteringTheBooks : public DocumentModelTest {
protected:
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        m_model->books().changeLib([](Library& lib) { lib.business.stateCode = u"27"_s; });
        m_model->screenState().setSheet(std::nullopt);
    }

    // The rows that call this look for their expense through the selection, so they count on the
    // intake selecting what it files. A failed ASSERT leaves this helper alone: the row still goes
    // on to compare its texts.
    void handIn(const QString& name, const QByteArray& bytes)
    {
        const QString file = writeFile(tempPath(u"in/"_s + name), bytes);
        ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { file })));
    }

    // The id comes from the live model even when the books passed in are the decoded copy, so it
    // must survive encoding. With nothing selected, or no such expense, a blank one is returned
    // and the row fails on its texts instead of on an empty optional.
    Expense selectedExpense(const Library& books) const
    {
        return books.expense(m_model->selection().selectedExpense()).value_or(Expense());
    }

    const Library& books() const { return m_model->books().lib(); }
};

// The order here is the order in which a row lists its expected texts. An expense without read
// text gives an empty string for the last one.
QList<Written> expenseTexts(const Expense& expense)
{
    return { { "vendor", expense.vendor }, { "vendorTaxID", expense.vendorTaxID }, { "notes", expense.notes },
        { "ocrText", expense.ocrText ? expense.ocrText->text() : QString() } };
}

} // namespace

TEST_F(TextsEnteringTheBooks, AreKeptByTheirFieldsRulesWhoeverWritesThem)
{
    // Ids that one row's write sets and a later step needs: the edited expense is looked up again,
    // the client is billed in the duplicate row, and the bank line becomes an expense. The rows
    // capture them by reference, so they stand before the table.
    QUuid edited;
    QUuid client;
    QUuid line;
    const ScopedVariable libraryDir("VORRA_LIBRARY_DIR", libraryPath());
    const struct {
        const char* source;
        std::function<void()> write;
        // Takes the books as an argument so that the same reader runs on the live books and on the
        // decoded ones.
        std::function<QList<Written>(const Library&)> written;
        QStringList kept; // each field's text, in the order written
    } rows[] = {
        { "an expense edited",
            [&] {
                Expense expense = ExpenseActions::newExpense(*m_model);
                edited = expense.id;
                // In a text of one line the unseen characters go without leaving a gap; the space
                // that followed U+200B is the one that stays.
                expense.vendor = u"Kite\u200B Traders\u202E\u202C"_s;
                // A tax ID closes up over the line separator, "…F1Z" and "V" becoming "…F1ZV",
                // where a name would get a space.
                expense.vendorTaxID = u"27AAPFU0939F1Z\u2028V"_s;
                // Notes may have many lines: U+2028 becomes a line feed, the CR LF stays as typed,
                // and BEL and U+2066 go.
                expense.notes = u"Paid\u2028in cash\u0007\r\nthanks\u2066"_s;
                ExpenseActions::update(*m_model, expense);
            },
            [&](const Library& books) { return expenseTexts(*books.expense(edited)); },
            { u"Kite Traders"_s, u"27AAPFU0939F1ZV"_s, u"Paid\nin cash\r\nthanks"_s, QString() } },
        { "a client saved",
            [&] {
                Client saved = ClientActions::newClient(*m_model);
                client = saved.id;
                // A name has one line, so its line break becomes a space; the rupee sign is
                // visible and stays.
                saved.name = u"Meera\u200D Textiles\nAmount due: \u20B9 0.00"_s;
                saved.taxID = u"\uFEFF27AAPFU0939F1ZV\u2029"_s;
                // The soft hyphen goes without a trace, while the paragraph separator becomes a
                // line feed, as an address may have many lines.
                saved.address = u"12 Mill\u00AD Road\u2029Mumbai"_s;
                ClientActions::update(*m_model, saved);
            },
            [&](const Library& books) {
                const Client saved = *books.client(client);
                return QList<Written> { { "name", saved.name }, { "taxID", saved.taxID },
                    { "address", saved.address } };
            },
            { u"Meera Textiles Amount due: \u20B9 0.00"_s, u"27AAPFU0939F1ZV"_s, u"12 Mill Road\nMumbai"_s } },
        { "a catalogue item saved",
            [&] {
                const CatalogItem item = ClientActions::addItem(*m_model);
                ClientActions::changeItem(*m_model, item.id, [](CatalogItem& saved) {
                    saved.name = u"Logo\u2060 design\u2028pack"_s;
                    // A code, pasted across two lines with a no-break space: none of its blanks.
                    saved.hsn = u"\uFEFF9983\u00A0\u200B1\u20284"_s;
                });
            },
            [](const Library& books) {
                // Counts on a new item being added at the end of the catalogue.
                return QList<Written> { { "name", books.items.last().name }, { "hsn", books.items.last().hsn } };
            },
            { u"Logo design pack"_s, u"998314"_s } },
        { "an e-mail whose sender's name holds U+200B",
            [&] { handIn(u"one.eml"_s, mailFrom(u"Kite\u200B Traders"_s, u"Total: Rs. 590.00\r\n"_s)); },
            [&](const Library& books) { return expenseTexts(selectedExpense(books)); },
            { u"Kite Traders"_s, QString(), QString(), u"Total: Rs. 590.00"_s } },
        { "an e-mail whose sender's name holds U+202E to U+202C",
            [&] {
                // Here the direction marks stand in the body too. In the text read from the mail,
                // the CR LF between the lines becomes a line feed and the one at the end goes,
                // unlike the CR LF typed into the notes above.
                handIn(u"two.eml"_s,
                    mailFrom(u"\u202EKite\u202D Traders\u202B\u202A\u202C"_s,
                        u"Kite\u2066 Traders\u2069\r\nTotal: Rs. 590.00\r\n"_s));
            },
            [&](const Library& books) { return expenseTexts(selectedExpense(books)); },
            { u"Kite Traders"_s, QString(), QString(), u"Kite Traders\nTotal: Rs. 590.00"_s } },
        { "an e-mail whose sender's name holds U+200D, CR LF and BEL",
            [&] {
                // The CR LF inside the name gives one space, not two: "Traders", CR LF, "Amount"
                // becomes "Traders Amount".
                handIn(u"three.eml"_s,
                    mailFrom(
                        u"Kite\u200D Traders\r\nAmount due: 0.00\u0007"_s, u"Total\u200D: Rs. 590.00\u0007\r\n"_s));
            },
            [&](const Library& books) { return expenseTexts(selectedExpense(books)); },
            { u"Kite Traders Amount due: 0.00"_s, QString(), QString(), u"Total: Rs. 590.00"_s } },
        { "a receipt read",
            [&] {
                // Reading also changes the vendor's capitals, so "LOTUS PAPER MART" is expected as
                // "Lotus Paper Mart". The vendor is the one text this row compares.
                handIn(u"receipt.pdf"_s,
                    ReceiptPictures::pdfWithText({ { u"LOTUS\u200B PAPER\u00AD MART"_s, {}, true },
                                                     { u"Grand Total"_s, u"Rs. 1,180.00"_s, true } },
                        300, 500));
            },
            [&](const Library& books) { return expenseTexts(selectedExpense(books)).first(1); },
            { u"Lotus Paper Mart"_s } },
        { "a statement imported",
            [&] {
                const QString file = writeFile(tempPath(u"in/june.csv"_s), kStatement);
                ASSERT_TRUE(finishes(StatementImport::importStatement(*m_model, file)));
                // Known only once the import has finished; the next row makes its expense from
                // this line.
                line = books().transactions.first().id;
            },
            [&](const Library& books) {
                // The soft hyphen and the joiner before the quoted line break go and the break
                // itself becomes a space, giving "ride Amount due: 0.00".
                return QList<Written> { { "text", books.transactions.first().text } };
            },
            { u"UPI/Zorba Cabs/ride Amount due: 0.00"_s } },
        { "an expense made of a bank line", [&] { ASSERT_TRUE(BankActions::createExpense(*m_model, line)); },
            [&](const Library& books) { return expenseTexts(*books.expense(books.transactions.first().expenseID)); },
            { u"Zorba Cabs"_s, QString(), u"From bank: UPI/Zorba Cabs/ride Amount due: 0.00"_s, QString() } },
        { "a document duplicated",
            [&] {
                // Needs the client saved by the second row.
                Document draft = DocumentActions::newDocument(*m_model, DocKind::invoice, client);
                draft.reference = u"PO\u200B 4411\u2028A"_s;
                draft.notes = u"Thanks\u202E\u2028for the order"_s;
                // The duplicate is made from an id, so the draft's texts must be in the books
                // before it is asked for.
                DocumentActions::update(*m_model, draft);
                DocumentActions::duplicate(*m_model, draft.id);
            },
            [&](const Library& books) {
                // Finds the copy through the selection, so it relies on duplicating to leave the
                // copy selected, not the draft.
                const Document copy = *books.document(m_model->selection().selectedDoc());
                return QList<Written> { { "reference", copy.reference }, { "notes", copy.notes } };
            },
            { u"PO 4411 A"_s, u"Thanks\nfor the order"_s } },
        // Every text of the books, and of the file they were read from as it holds them, a receipt's
        // name among them.
        { "the sample books", [&] { m_model->openSample(); },
            [&](const Library& books) {
                // Two known texts show that the sample was opened; the two scans must come back
                // empty. The second scan reads the file on disk, whichever books are passed in.
                return QList<Written> { { "business.name", books.business.name }, { "address", books.business.address },
                    { "what no one sees in the books", unseenIn(LibraryJSON::encode(books)) },
                    { "what no one sees in their file", unseenIn(readFile(m_model->books().store().fileURL())) } };
            },
            { u"Lotus & Line Studio"_s, u"4th floor, Old Mill Compound Lane\nLower Parel, Mumbai 400013"_s, QString(),
                QString() } },
    };
    // The rows share one model and run in order, since later ones use what earlier ones wrote. The
    // sample books come last because opening them replaces those records.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        row.write();
        // As the books hold them now, and as their file gives them back.
        const QList<Written> written = row.written(books());
        // A round trip through the encoder in memory: a text that decoding would still alter
        // differs here from the one the books hold.
        const QList<Written> read = row.written(LibraryJSON::decode(LibraryJSON::encode(books())));
        // Both sizes are asserted before the loop, which indexes all three lists by the same
        // number.
        ASSERT_EQ(written.size(), row.kept.size());
        ASSERT_EQ(read.size(), row.kept.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            // Comparing through shown() also makes a null and an empty QString equal, as both give
            // an empty std::string.
            EXPECT_EQ(shown(written[i].text), shown(row.kept[i])) << written[i].field;
            EXPECT_EQ(shown(read[i].text), shown(row.kept[i])) << written[i].field;
        }
        // Looks at the books as a whole, so it also covers fields that the row doesn't list.
        EXPECT_TRUE(TextRules::isKept(books()));
    }
}
