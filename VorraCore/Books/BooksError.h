#pragma once

#include "Support/UserError.h"

#include <QByteArray>
#include <QString>
#include <exception>

// A rule of the books that an operation would break, with the sentence the user sees.
class BooksError : public UserError {
public:
    enum class Kind {
        numberTooLong, // payload: the number that was formed
        overpaid, // payload: the balance still due
        missingRate, // payload: the currency code
        noClient,
        noLines,
        notDraft,
        issuedCannotDelete,
        alreadyVoid,
        notInvoice,
        creditExceeds,
        noSeries,
    };

    explicit BooksError(Kind kind);
    static BooksError numberTooLong(QString number);
    static BooksError overpaid(qint64 balance);
    static BooksError missingRate(QString code);

    Kind kind() const { return m_kind; }
    // The balance due of overpaid.
    qint64 balance() const { return m_balance; }
    // The user text.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

    bool operator==(const BooksError& other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text && m_balance == other.m_balance;
    }

private:
    BooksError(Kind kind, QString text, qint64 balance);

    Kind m_kind;
    QString m_text;
    qint64 m_balance = 0;
    QByteArray m_utf8;
};
