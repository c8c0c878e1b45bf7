#include "BooksError.h"

using namespace Qt::Literals::StringLiterals;

BooksError::BooksError(Kind kind)
    : BooksError(kind, QString(), 0)
{
}

BooksError::BooksError(Kind kind, QString text, qint64 balance)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_balance(balance)
{
    m_utf8 = errorDescription().toUtf8();
}

BooksError BooksError::numberTooLong(QString number)
{
    return BooksError(Kind::numberTooLong, std::move(number), 0);
}

BooksError BooksError::overpaid(qint64 balance)
{
    return BooksError(Kind::overpaid, QString(), balance);
}

BooksError BooksError::missingRate(QString code)
{
    return BooksError(Kind::missingRate, std::move(code), 0);
}

QString BooksError::errorDescription() const
{
    switch (m_kind) {
    case Kind::numberTooLong:
        return u"\u201C"_s + m_text
            + u"\u201D is longer than the 16 characters GST allows. Shorten the series pattern in Settings."_s;
    case Kind::overpaid:
        return u"That\u2019s more than the balance due."_s;
    case Kind::missingRate:
        return u"Add a rate for "_s + m_text + u" to your home currency first."_s;
    case Kind::noClient:
        return u"Choose who this is for first."_s;
    case Kind::noLines:
        return u"Add at least one line with an amount."_s;
    case Kind::notDraft:
        return u"Only drafts can be changed this way."_s;
    case Kind::issuedCannotDelete:
        return u"Issued documents keep their number. Void it instead, so the series has no gaps."_s;
    case Kind::alreadyVoid:
        return u"That\u2019s already void."_s;
    case Kind::notInvoice:
        return u"That works on invoices only."_s;
    case Kind::creditExceeds:
        return u"A credit note can\u2019t be more than what\u2019s left on the invoice."_s;
    case Kind::noSeries:
        return u"There\u2019s no number series for this kind of document."_s;
    }
    return {};
}
