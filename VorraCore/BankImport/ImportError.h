#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace BankImport {

// Why a statement file gave no lines, with the sentence the user sees.
class ImportError : public std::exception {
public:
    enum class Kind {
        columns, // payload: the name of what is missing ("date", "amount", "date and amount")
        unknownFormat,
        noRows,
    };

    explicit ImportError(Kind kind);
    static ImportError columns(QString name);

    Kind kind() const { return m_kind; }
    // The missing column's name of `columns`.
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

// A statement that should be JSON but is not, with what is wrong in words.
class JSONError : public std::exception {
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
