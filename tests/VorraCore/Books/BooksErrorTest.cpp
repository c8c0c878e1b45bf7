#include "Books/BooksError.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = BooksError::Kind;

TEST(BooksError, Texts)
{
    const std::pair<BooksError, QString> rows[] = {
        { BooksError::numberTooLong(u"INVOICE-25-26-0001"_s),
            u"\u201CINVOICE-25-26-0001\u201D is longer than the 16 characters GST allows. Shorten the series pattern in Settings."_s },
        { BooksError::numberTooLong(QString()),
            u"\u201C\u201D is longer than the 16 characters GST allows. Shorten the series pattern in Settings."_s },
        { BooksError::overpaid(12345), u"That\u2019s more than the balance due."_s },
        { BooksError::missingRate(u"usd "_s), u"Add a rate for usd  to your home currency first."_s },
        { BooksError(Kind::noClient), u"Choose who this is for first."_s },
        { BooksError(Kind::noLines), u"Add at least one line with an amount."_s },
        { BooksError(Kind::notDraft), u"Only drafts can be changed this way."_s },
        { BooksError(Kind::issuedCannotDelete),
            u"Issued documents keep their number. Void it instead, so the series has no gaps."_s },
        { BooksError(Kind::alreadyVoid), u"That\u2019s already void."_s },
        { BooksError(Kind::notInvoice), u"That works on invoices only."_s },
        { BooksError(Kind::creditExceeds),
            u"A credit note can\u2019t be more than what\u2019s left on the invoice."_s },
        { BooksError(Kind::noSeries), u"There\u2019s no number series for this kind of document."_s },
    };
    for (const auto& [error, text] : rows) {
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
        EXPECT_FALSE(text.contains(u'\''));
    }
}

TEST(BooksError, EqualityHeedsPayload)
{
    EXPECT_NE(BooksError::overpaid(1), BooksError::overpaid(2));
    EXPECT_EQ(BooksError::overpaid(2), BooksError::overpaid(2));
    EXPECT_NE(BooksError::missingRate(u"USD"_s), BooksError::missingRate(u"usd"_s));
    EXPECT_NE(BooksError(Kind::noLines), BooksError(Kind::noClient));
}
