#pragma once

#include "Support/UserError.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace BankImport {

// The largest statement file read: ten years of a busy account as OFX stay well inside it, and
// anything larger would hold the books' growth and the reading memory to no purpose.
inline constexpr qint64 kLargestStatementBytes = 32 * 1024 * 1024;
// The most entries (rows, blocks, records) read from one statement: a busy account's several years.
// Past it, a file of tiny rows within the size above would be millions of lines, every one of them
// held while it is read and then by the books, and written again by every save.
inline constexpr qsizetype kMostStatementEntries = 100'000;
// The longest narration, reference, category or counterparty kept from a statement line, in
// characters; banks write a few hundred at most, and the rest of a longer one is cut off.
inline constexpr qsizetype kLongestLineText = 1000;

// Why a statement file gave no lines, with the sentence the user sees.
class ImportError : public UserError {
public:
    enum class Kind {
        columns, // payload: the name of what is missing ("date", "amount", "date and amount")
        unknownFormat,
        noRows,
        tooLarge, // the file is larger than any statement: kLargestStatementBytes
        tooManyEntries, // the file holds more than kMostStatementEntries
        encoding, // payload: the name of a text encoding the file is written in and Vorra does not read
    };

    explicit ImportError(Kind kind);
    static ImportError columns(QString name);
    static ImportError encoding(QString name);

    Kind kind() const { return m_kind; }
    // The missing column's name of `columns`, the encoding's of `encoding`.
    const QString& name() const { return m_name; }
    QString errorDescription() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

    bool operator==(const ImportError& other) const { return m_kind == other.m_kind && m_name == other.m_name; }

private:
    ImportError(Kind kind, QString name);

    Kind m_kind;
    QString m_name;
    QByteArray m_utf8;
};

// Counts one more entry of a statement being read; throws tooManyEntries past the most there can be.
inline void countEntry(qsizetype& entries)
{
    if (++entries > kMostStatementEntries)
        throw ImportError(ImportError::Kind::tooManyEntries);
}

// A statement that should be JSON but is not, with what is wrong in words.
class JSONError : public UserError {
public:
    explicit JSONError(QString problem);

    const QString& problem() const { return m_problem; }
    QString errorDescription() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_problem;
    QByteArray m_utf8;
};

} // namespace BankImport
