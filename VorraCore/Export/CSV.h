#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A table of text cells with a header row: the one form behind every comma-separated file
// written and read. Rows may have fewer or more cells than the header.
struct CSV {
    QStringList header;
    QList<QStringList> rows;

    CSV() = default;
    explicit CSV(QStringList headerRow)
        : header(std::move(headerRow))
    {
    }

    void add(QStringList row) { rows.append(std::move(row)); }

    // One cell in its written form: without the characters no one sees (line breaks and tabs stay),
    // formula-like starts disarmed with "'", then quoted when needed.
    static QString escape(const QString& cell);
    // A copy with the same header and the rows stably ordered by their first cell's text; a row
    // without cells counts as empty text.
    CSV sortedByFirstColumn() const;
    // The whole table, every line ending in CR LF.
    QString text() const;
    // The byte-order mark and the text, written atomically. Throws FileError.
    void write(const QString& path) const;
    // Rows of cells from CSV text, separated by ",", ";" or a tab as the first line suggests.
    static QList<QStringList> parse(QStringView text);
    // The same rows handed to `visit` one at a time as they are read, so a long text is never held
    // as cells all at once; `visit` may take the row's cells, and stops the reading by throwing.
    static void parseRows(QStringView text, const std::function<void(QStringList&)>& visit);

    bool operator==(const CSV&) const = default;
};
