/*
 * Fixes the two texts that go with the enumerations: the raw name and the title shown to people.
 * The helpers walk allCases() and collect one text per case, so a single list comparison catches a
 * missing, added, renamed or reordered case. fromRawValue() is the way back from a raw name and
 * accepts nothing but an exact match.
 */
#include "Models/Enumerations.h"
#include "Models/RecurringExpense.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The enumeration appears in no parameter, so callers must name it, as in rawValues<DocKind>().
// The order is that of allCases(), which makes it part of what is tested.
template <typename E>
QStringList rawValues()
{
    QStringList texts;
    for (E value : allCases<E>())
        texts.append(rawValue(value));
    return texts;
}

// Works like rawValues(), so position n in both lists belongs to the same case.
template <typename E>
QStringList titles()
{
    QStringList texts;
    for (E value : allCases<E>())
        texts.append(title(value));
    return texts;
}

} // namespace

TEST(Enumerations, CasesInOrderWithTheirStoredNames)
{
    EXPECT_EQ(rawValues<DocKind>(), (QStringList { u"invoice"_s, u"estimate"_s, u"creditNote"_s }));
    // The third case is spelled void_ in code because void is a C++ keyword, but its raw name has
    // no underscore.
    EXPECT_EQ(
        rawValues<DocState>(), (QStringList { u"draft"_s, u"issued"_s, u"void"_s, u"accepted"_s, u"declined"_s }));
    EXPECT_EQ(rawValues<DocStatus>(),
        (QStringList { u"draft"_s, u"sent"_s, u"partial"_s, u"paid"_s, u"overdue"_s, u"void"_s, u"accepted"_s,
            u"declined"_s, u"converted"_s, u"expired"_s, u"applied"_s }));
    EXPECT_EQ(rawValues<PaymentMethod>(),
        (QStringList {
            u"upi"_s, u"card"_s, u"bank"_s, u"cash"_s, u"pettyCash"_s, u"cheque"_s, u"wallet"_s, u"other"_s }));
    EXPECT_EQ(rawValues<ExpenseKind>(), (QStringList { u"regular"_s, u"mileage"_s }));
    EXPECT_EQ(rawValues<DateOrder>(), (QStringList { u"dmy"_s, u"mdy"_s, u"ymd"_s }));
    EXPECT_EQ(rawValues<Frequency>(), (QStringList { u"weekly"_s, u"monthly"_s, u"quarterly"_s, u"yearly"_s }));
}

TEST(Enumerations, Titles)
{
    EXPECT_EQ(titles<DocKind>(), (QStringList { u"Invoice"_s, u"Estimate"_s, u"Credit note"_s }));
    EXPECT_EQ(plural(DocKind::creditNote), u"Credit notes"_s);
    EXPECT_EQ(plural(DocKind::invoice), u"Invoices"_s);
    // Titles do not always follow the raw names: partial reads "Part-paid", converted reads
    // "Invoiced" and applied reads "Issued". Changing a title therefore leaves the raw name alone,
    // and neither can be worked out from the other.
    EXPECT_EQ(titles<DocStatus>(),
        (QStringList { u"Draft"_s, u"Sent"_s, u"Part-paid"_s, u"Paid"_s, u"Overdue"_s, u"Void"_s, u"Accepted"_s,
            u"Declined"_s, u"Invoiced"_s, u"Expired"_s, u"Issued"_s }));
    EXPECT_EQ(titles<PaymentMethod>(),
        (QStringList { u"UPI"_s, u"Card"_s, u"Bank transfer"_s, u"Cash"_s, u"Petty cash"_s, u"Cheque"_s, u"Wallet"_s,
            u"Other"_s }));
    EXPECT_EQ(titles<DateOrder>(),
        (QStringList { u"Day / month / year"_s, u"Month / day / year"_s, u"Year / month / day"_s }));
    EXPECT_EQ(titles<Frequency>(), (QStringList { u"Weekly"_s, u"Monthly"_s, u"Quarterly"_s, u"Yearly"_s }));
}

TEST(Enumerations, TextsMakeCasesOnlyWhenExactlyTheirNames)
{
    EXPECT_EQ(fromRawValue<PaymentMethod>(u"pettyCash"), PaymentMethod::pettyCash);
    // Neither case nor spaces are forgiven: "Cash" and "card " give no value instead of the
    // nearest case, so callers must handle the empty result.
    EXPECT_EQ(fromRawValue<PaymentMethod>(u"Cash"), std::nullopt);
    EXPECT_EQ(fromRawValue<PaymentMethod>(u"card "), std::nullopt);
    EXPECT_EQ(fromRawValue<DocState>(u"void"), DocState::void_);
    // "sent" is a DocStatus but not a DocState, so the same text succeeds or fails depending on
    // the enumeration asked for.
    EXPECT_EQ(fromRawValue<DocState>(u"sent"), std::nullopt);
    EXPECT_EQ(fromRawValue<DocStatus>(u"sent"), DocStatus::sent);
    EXPECT_EQ(fromRawValue<ExpenseKind>(u"Mileage"), std::nullopt);
    EXPECT_EQ(fromRawValue<DateOrder>(u"DMY"), std::nullopt);
    EXPECT_EQ(fromRawValue<Frequency>(u"MONTHLY"), std::nullopt);
    EXPECT_EQ(fromRawValue<DocKind>(u"creditNote"), DocKind::creditNote);
}
