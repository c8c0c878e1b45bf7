/*
 * Words the errors of a statement import for the user. Each constructor builds its sentence once
 * and keeps it as UTF-8, so that what(), which is noexcept, only hands out a pointer, valid as
 * long as the error object lives and is not changed.
 */
#include "ImportError.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

ImportError::ImportError(Kind kind)
    : ImportError(kind, QString())
{
}

ImportError::ImportError(Kind kind, QString name)
    : m_kind(kind)
    , m_name(std::move(name))
{
    // Must come after the kind and name are set, as the sentence is made from both.
    m_utf8 = errorDescription().toUtf8();
}

ImportError ImportError::columns(QString name)
{
    return ImportError(Kind::columns, std::move(name));
}

ImportError ImportError::encoding(QString name)
{
    return ImportError(Kind::encoding, std::move(name));
}

QString ImportError::errorDescription() const
{
    switch (m_kind) {
    case Kind::columns:
        return u"Vorra couldn\u2019t find the "_s + m_name + u" column. Check the file has a header row."_s;
    case Kind::unknownFormat:
        return u"Vorra doesn\u2019t recognise that file. Export a CSV, OFX or QIF statement from your bank."_s;
    case Kind::noRows:
        return u"No transactions were found in that file."_s;
    case Kind::tooLarge:
        return u"That file is too large for a bank statement (more than "_s
            + QString::number(kLargestStatementBytes / (1024 * 1024))
            + u" MB). Export a shorter period from your bank."_s;
    case Kind::tooManyEntries:
        // The fixed locale groups the digits to suit the English sentence, "100,000", whatever the
        // user's own locale is.
        return u"That file has too many transactions for a bank statement (more than "_s
            + QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(kMostStatementEntries))
            + u"). Export a shorter period from your bank."_s;
    case Kind::encoding:
        return u"Vorra can\u2019t read that file: its text is written in "_s + m_name
            + u". Save it as UTF-8 and import it again."_s;
    }
    return {};
}

// Relies on m_problem being declared before m_utf8: members are initialised in that order, and the
// sentence reads m_problem.
JSONError::JSONError(QString problem)
    : m_problem(std::move(problem))
    , m_utf8(errorDescription().toUtf8())
{
}

QString JSONError::errorDescription() const
{
    return u"That file isn\u2019t valid JSON: "_s + m_problem + u'.';
}

} // namespace BankImport
