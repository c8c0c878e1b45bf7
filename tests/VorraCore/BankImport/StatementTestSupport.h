/*
 * Shared helpers for the statement tests. Fixtures are loaded by name, and both the lines read and
 * the lines expected are turned into text of one layout, so whole statements compare as lists of
 * strings and a mismatch prints readably. Failed reads are turned into the message the user would
 * see.
 */
#pragma once

#include "BankImport/BankImport.h"
#include "Support/FileError.h"

#include <QFile>
#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The fixture statements in tests/data/statements.
inline QString statementPath(const char* name)
{
    return QStringLiteral(VORRA_TEST_DATA "/statements/") + QString::fromUtf8(name);
}

inline QByteArray statementBytes(const char* name)
{
    QFile file(statementPath(name));
    // A fixture that cannot be opened yields empty bytes and no failure here; the test notices
    // only through its own expectations.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QString statementText(const char* name)
{
    // Decodes as UTF-8 whatever the bytes are, without the encoding detection that
    // BankImport::read applies.
    return QString::fromUtf8(statementBytes(name));
}

// What a test expects of one line read from a statement.
struct ExpectedLine {
    const char* date;
    // In the currency's minor unit: -45000 is -450.00 rupees.
    qint64 amount;
    const char16_t* text;
    const char16_t* reference = u"";
    // Left out, this means that no balance is expected, not that the balance is ignored: it is
    // described as "none" and compared.
    std::optional<qint64> balance = std::nullopt;
};

// One line in a readable form, so a failing comparison shows what was read.
inline std::string describeLine(const BankTransaction& line)
{
    // Only these fields and the balance are compared; a wrong source or category hint goes
    // unnoticed.
    std::string text = line.date.iso().toStdString() + " " + std::to_string(line.amount) + " \""
        + line.text.toStdString() + "\" ref=\"" + line.reference.toStdString() + "\"";
    text += " balance=" + (line.balance ? std::to_string(*line.balance) : std::string("none"));
    return text;
}

inline std::string describeExpected(const ExpectedLine& line)
{
    // The layout must match describeLine character for character, or equal lines compare as
    // different.
    std::string text = std::string(line.date) + " " + std::to_string(line.amount) + " \""
        + QString::fromUtf16(line.text).toStdString() + "\" ref=\"" + QString::fromUtf16(line.reference).toStdString()
        + "\"";
    text += " balance=" + (line.balance ? std::to_string(*line.balance) : std::string("none"));
    return text;
}

inline std::vector<std::string> describeLines(const QList<BankTransaction>& lines)
{
    std::vector<std::string> result;
    for (const BankTransaction& line : lines)
        result.push_back(describeLine(line));
    return result;
}

inline std::vector<std::string> describeExpectedLines(const std::vector<ExpectedLine>& lines)
{
    std::vector<std::string> result;
    for (const ExpectedLine& line : lines)
        result.push_back(describeExpected(line));
    return result;
}

// The user text of what a read throws; empty when it throws nothing.
template <typename Read>
QString failureOf(Read&& read)
{
    try {
        // An exception of a type not caught below passes on to the calling test.
        read();
    } catch (const BankImport::ImportError& error) {
        return error.errorDescription();
    } catch (const BankImport::JSONError& error) {
        return error.errorDescription();
    } catch (const FileError& error) {
        return error.description();
    }
    return {};
}
