#pragma once

#include "BankImport/BankImport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The kinds of statement file the program reads, in one table: the file chooser's list, what a drop
// or an open takes as a statement, and the reader of a file all come from it.
namespace BankImport {

struct StatementFormat {
    using Reader = Parsed (*)(
        const QByteArray& bytes, QStringView text, DateOrder order, const Currency& currency, const Day& today);

    // What a file chooser calls the kind ("CSV file"); empty for a kind read but not offered.
    QString name;
    // The file-name extensions of the kind: lower case, without the dot.
    QStringList extensions;
    // Whether a file of the kind dropped on the window or opened with the program is imported as a
    // statement; the others go to the receipt intake.
    bool takenAsStatement = false;
    // Whether a text reads as the kind whatever the file is called; none: known by extension only.
    bool (*looksLike)(QStringView text) = nullptr;
    // The order the kinds are tried in when a file is read (lower first); a kind named by its
    // content is read as such even when its extension names a later one.
    int precedence = 0;
    Reader reader = nullptr;

    // Whether the file's name ends in one of the extensions, in any letter case.
    bool hasExtension(const QString& path) const;
    // The chooser's patterns: "*.csv".
    QStringList patterns() const;
};

// Every kind, in the order a file chooser offers them.
const QList<StatementFormat>& statementFormats();
// The kind a file with this name and text is read as: by precedence, the first that its extension
// or its content names; none when no kind does.
const StatementFormat* formatOf(const QString& path, QStringView text);
// Whether a file with this name is imported as a statement when dropped or opened.
bool takenAsStatement(const QString& path);

} // namespace BankImport
