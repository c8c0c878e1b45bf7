// Where records enter the books their texts are kept by their fields' rules, and only what the
// change made is looked at: a record in a block the books share with those before, or a text they
// share, is kept already, and a record whose texts are kept is not copied.
#include "Models/TextRules.h"
#include "Models/Library.h"
#include "Models/LibraryJSON.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Books of 600 expenses, three blocks of their list.
Library manyExpenses()
{
    Library books;
    books.business.name = u"Lotus & Line Studio"_s;
    books.clients = { Client(u"Asha Traders"_s) };
    for (int i = 0; i < 600; ++i) {
        Expense expense(Day(2025, 4, 1));
        expense.vendor = u"Vendor "_s + QString::number(i);
        books.expenses.append(expense);
    }
    return books;
}

} // namespace

TEST(TextRules, KeepWhatAChangeMadeByEachFieldsRule)
{
    const Library before = manyExpenses();
    Library changed = before;
    changed.expenses[300].vendor = u"Kite\u200B Traders\u202E"_s;
    changed.expenses[300].notes = u"Paid\u2028in cash\u0007"_s;
    changed.expenses[300].ocrText = u"KITE\u2066 TRADERS\u2069\u2029TOTAL 1.00"_s;
    changed.expenses[300].vendorTaxID = u"27AAPFU 0939F1ZV"_s; // seen ASCII, but for its space
    changed.clients.append(Client(u"Meera\r\nTextiles"_s));
    changed.clients[1].taxID = u"27AAPFU\u00A00939F1ZV"_s;
    changed.business.taxID = u"27AAPFU0939F1Z\u2028V"_s;
    changed.transactions.append(BankTransaction(Day(2025, 4, 2), u"UPI/\u200BZORBA\u00AD\nCABS"_s, -100));
    changed.transactions[0].reference = u"\uFEFFCHQ 0042"_s;
    EXPECT_FALSE(TextRules::isKept(changed, &before));

    TextRules::keep(changed, &before);
    EXPECT_TRUE(TextRules::isKept(changed));
    EXPECT_EQ(changed.expenses[300].vendor, u"Kite Traders"_s);
    EXPECT_EQ(changed.expenses[300].notes, u"Paid\nin cash"_s);
    EXPECT_EQ(changed.expenses[300].ocrText, u"KITE TRADERS\nTOTAL 1.00"_s);
    EXPECT_EQ(changed.expenses[300].vendorTaxID, u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(changed.clients[1].name, u"Meera Textiles"_s);
    EXPECT_EQ(changed.clients[1].taxID, u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(changed.business.taxID, u"27AAPFU0939F1ZV"_s); // a code keeps no line break, as a space neither
    EXPECT_EQ(changed.transactions[0].text, u"UPI/ZORBA CABS"_s);
    EXPECT_EQ(changed.transactions[0].reference, u"CHQ 0042"_s);
    // A file's name is kept as it came.
    Expense filed(Day(2025, 4, 1));
    filed.attachments = { Attachment(u"Receipts/bill.pdf"_s, u"bill\u202Egpj.pdf"_s) };
    TextRules::keep(filed);
    EXPECT_EQ(filed.attachments[0].originalName, u"bill\u202Egpj.pdf"_s);
}

TEST(TextRules, LookOnlyAtWhatAChangeMadeAndCopyNothingKept)
{
    // Books before that hold a text no rule keeps, where a change elsewhere is made: what the
    // books before hold is not looked at again.
    Library held = manyExpenses();
    held.expenses[10].vendor = u"Held\u200B before"_s;
    Library next = held;
    next.expenses[500].amount = 1;
    TextRules::keep(next, &held);
    EXPECT_EQ(next.expenses[10].vendor, u"Held\u200B before"_s);
    // Nor where records were put among them, which moves every one after: each is lined up with
    // itself by its id.
    next = held;
    next.expenses.insert(3, Expense(Day(2025, 4, 2)));
    next.expenses.removeAt(400);
    next.expenses.insert(5, Expense(Day(2025, 4, 3)));
    next.expenses[4].vendor = u"Typed\u200B now"_s;
    TextRules::keep(next, &held);
    EXPECT_EQ(next.expenses[12].vendor, u"Held\u200B before"_s);
    EXPECT_EQ(next.expenses[4].vendor, u"Typed now"_s);

    // A change of no text copies no record: every list stays the one the change made.
    const Library before = manyExpenses();
    Library edited = before;
    edited.expenses[300].amount += 1;
    edited.clients[0].archived = true;
    const Library made = edited;
    TextRules::keep(edited, &before);
    EXPECT_TRUE(edited.expenses.isSharedWith(made.expenses));
    EXPECT_EQ(edited.clients.constData(), made.clients.constData());
}

// Every field that holds a code keeps it as one wherever it enters the books, written by whoever
// changes them or read from their file by either reader: a code pasted across two lines, or holding
// a no-break space, a tab or a character no one sees, is the code a payer or a return reads, and a
// file that holds it so still opens.
TEST(TextRules, EveryCodeKeepsNoBlankWhereverItEntersTheBooks)
{
    Library before;
    before.clients = { Client(u"Asha Traders"_s) };
    before.expenses = { Expense(Day(2025, 4, 1)) };
    before.items = { CatalogItem(u"Logo design"_s) };
    Document invoice(DocKind::invoice, Day(2025, 4, 1), Day(2025, 4, 16));
    invoice.lines = { Line(u"Logo design"_s, 1000, 500000, 1800) };
    invoice.billTo = PartySnapshot(before.clients[0]);
    invoice.seller = PartySnapshot();
    before.documents = { invoice };
    const QString gstin = u"27AAPFU0939F1ZV"_s;
    const struct {
        const char* field;
        std::function<QString&(Library&)> in;
        QString code;
    } codes[] = {
        { "the business's GSTIN", [](Library& l) -> QString& { return l.business.taxID; }, gstin },
        { "the PAN", [](Library& l) -> QString& { return l.business.pan; }, u"AAPFU0939F"_s },
        { "the LUT's reference", [](Library& l) -> QString& { return l.business.lutReference; }, u"AD270325000123X"_s },
        { "the account number", [](Library& l) -> QString& { return l.business.bank.accountNumber; },
            u"000123456789"_s },
        { "the IFSC", [](Library& l) -> QString& { return l.business.bank.ifsc; }, u"EXMP0000123"_s },
        { "the SWIFT code", [](Library& l) -> QString& { return l.business.bank.swift; }, u"EXMPINBB"_s },
        { "the IBAN", [](Library& l) -> QString& { return l.business.bank.iban; }, u"GB29NWBK60161331926819"_s },
        { "the UPI ID", [](Library& l) -> QString& { return l.business.upiID; }, u"lotus@exmpbank"_s },
        { "a client's GSTIN", [](Library& l) -> QString& { return l.clients[0].taxID; }, gstin },
        { "a vendor's GSTIN", [](Library& l) -> QString& { return l.expenses[0].vendorTaxID; }, gstin },
        { "an item's HSN code", [](Library& l) -> QString& { return l.items[0].hsn; }, u"998314"_s },
        { "a line's SAC code", [](Library& l) -> QString& { return l.documents[0].lines[0].hsn; }, u"998314"_s },
        { "the buyer's GSTIN as issued", [](Library& l) -> QString& { return l.documents[0].billTo->taxID; }, gstin },
        { "the seller's GSTIN as issued", [](Library& l) -> QString& { return l.documents[0].seller->taxID; }, gstin },
    };
    const QString blanks[] = { u"\n"_s, u"\u2028"_s, u"\u00A0"_s, u"\t"_s, u"\u200B"_s };
    for (const auto& c : codes) {
        for (const QString& blank : blanks) {
            SCOPED_TRACE(
                std::string(c.field) + " holding U+" + QString::number(blank.at(0).unicode(), 16).toStdString());
            Library changed = before;
            const qsizetype half = c.code.size() / 2;
            c.in(changed) = c.code.first(half) + blank + c.code.sliced(half);

            // Read from a file written so, by the quick reader and by the thorough one, which reads
            // a file holding a key no record has.
            const QByteArray file = LibraryJSON::encode(changed);
            QByteArray unusual = file;
            unusual.insert(unusual.indexOf('{') + 1, "\n  \"aKeyNoRecordHas\": 0,");
            for (const QByteArray& bytes : { file, unusual }) {
                Library read;
                ASSERT_NO_THROW(read = LibraryJSON::decode(bytes));
                EXPECT_EQ(c.in(read), c.code) << "read from the file";
            }

            TextRules::keep(changed, &before);
            EXPECT_EQ(c.in(changed), c.code) << "written";
        }
    }
}
