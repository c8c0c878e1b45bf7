// Where records enter the books their texts are kept by their fields' rules, and only what the
// change made is looked at: a record in a block the books share with those before, or a text they
// share, is kept already, and a record whose texts are kept is not copied.
#include "Models/TextRules.h"
#include "Models/Library.h"

#include <gtest/gtest.h>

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
