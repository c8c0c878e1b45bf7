/*
 * Turns a table into comma-separated text and such text back into rows. On the way out text()
 * writes the header and then the rows, passing each cell through appendEscaped, and write() adds
 * the byte-order mark and saves the UTF-8 bytes. On the way in parseRows walks the text once, one
 * character at a time, and hands over each finished row; parse only collects them. The two
 * directions are not exact inverses: reading does not take off the "'" put before a formula-like
 * cell, and characters dropped in writing do not come back.
 */
#include "CSV.h"

#include "Support/AtomicFile.h"
#include "Support/UnseenText.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tells a negative amount from a formula that starts with a minus. "-12.50" and "-1e5" match and
// stay numbers for a spreadsheet; "-1+2" and "-1,234.50" do not, so needsGuard has them disarmed.
bool isPlainNumber(const QString& cell)
{
    static const QRegularExpression number(u"^-([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    return number.match(cell).hasMatch();
}

bool needsGuard(const QString& cell)
{
    if (cell.isEmpty())
        return false;
    switch (cell.front().unicode()) {
    case u'=':
    case u'+':
    case u'@':
    case u'\t': // a spreadsheet also takes these two as the start of a formula
    case u'\r':
        return true;
    case u'-':
        return !isPlainNumber(cell);
    default:
        return false;
    }
}

// Semicolons and tabs need no quotes here because text() separates cells by commas alone.
bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

// Appends the cell in its written form; the same text as escape() gives, without a copy per cell.
// Characters no one sees are left out first: a file read in a spreadsheet or another program must
// say what the books showed, and a formula hidden behind one is still disarmed.
void appendEscaped(QString& out, const QString& text)
{
    const QString cell = UnseenText::printable(text);
    const bool guard = needsGuard(cell);
    if (!needsQuotes(cell)) {
        if (guard)
            out += u'\'';
        out += cell;
        return;
    }
    // The guard goes inside the quotes, so it is the first character of the cell once the quotes
    // are read away: =A1,"x" is written as "'=A1,""x""".
    out += u'"';
    if (guard)
        out += u'\'';
    for (const QChar c : cell) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

} // namespace

QString CSV::escape(const QString& cell)
{
    QString text;
    appendEscaped(text, cell);
    return text;
}

CSV CSV::sortedByFirstColumn() const
{
    CSV sorted = *this;
    const auto first = [](const QStringList& row) { return row.isEmpty() ? QStringView() : QStringView(row.first()); };
    // Plain comparison of character codes, not a language's order. Dates written year first
    // therefore sort by time, and rows with the same first cell keep the order they were added in.
    std::stable_sort(sorted.rows.begin(), sorted.rows.end(),
        [&first](const QStringList& a, const QStringList& b) { return first(a) < first(b); });
    return sorted;
}

QString CSV::text() const
{
    // One allocation for the whole text in the common case: the cells plus separators and line ends.
    qsizetype size = 0;
    // One extra per cell for its separator and two for CR LF: the cells "ab" and "c" measure 7 and
    // take 6. The sixteenth added below leaves room for quotes and guards; a text that needs more
    // just grows.
    const auto measure = [&size](const QStringList& cells) {
        for (const QString& cell : cells)
            size += cell.size() + 1;
        size += 2;
    };
    measure(header);
    for (const QStringList& row : rows)
        measure(row);

    QString out;
    out.reserve(size + size / 16);
    const auto writeLine = [&out](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += u',';
            appendEscaped(out, cells[i]);
        }
        out += u"\r\n"_s;
    };
    writeLine(header);
    for (const QStringList& row : rows)
        writeLine(row);
    return out;
}

void CSV::write(const QString& path) const
{
    writeFileAtomically(path, QByteArrayLiteral("\xEF\xBB\xBF") + text().toUtf8());
}

QList<QStringList> CSV::parse(QStringView text)
{
    QList<QStringList> result;
    parseRows(text, [&result](QStringList& row) { result.append(std::move(row)); });
    return result;
}

void CSV::parseRows(QStringView text, const std::function<void(QStringList&)>& visit)
{
    // Left in, the mark would become part of the first header cell and that column would not be
    // found by name.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);

    qsizetype firstBreak = 0;
    while (firstBreak < text.size() && text[firstBreak] != u'\n' && text[firstBreak] != u'\r')
        ++firstBreak;
    // The first line alone decides for the whole text. "a;b;c,d" has two semicolons against one
    // comma, so the semicolon wins; a tie stays with the comma, and a tab is taken only when the
    // line has no comma.
    const QStringView firstLine = text.first(firstBreak);
    const qsizetype commas = firstLine.count(u',');
    const qsizetype semicolons = firstLine.count(u';');
    QChar separator = u',';
    if (semicolons > commas)
        separator = u';';
    else if (firstLine.contains(u'\t'))
        separator = commas > 0 ? u',' : u'\t';

    QStringList row;
    QString cell;
    bool inside = false;
    const auto endRow = [&]() {
        row.append(cell);
        cell.clear();
        // A blank line arrives as one empty cell and is not passed on. The row is cleared after
        // the visit because the visitor may have moved its cells out.
        if (!(row.size() == 1 && row.first().isEmpty()))
            visit(row);
        row.clear();
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inside) {
            if (c != u'"') {
                cell += c;
                continue;
            }
            // Two quotes inside a quoted cell stand for one; the second is skipped so that it does
            // not close the cell.
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
                continue;
            }
            inside = false; // the character after the closing quote is read as outside
            continue;
        }
        if (c == u'"') {
            inside = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            endRow();
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
                endRow();
            }
        } else {
            cell += c;
        }
    }
    // A last row without a line end is still pending here. "a," gives two cells, the second empty;
    // after a closing line end both are empty and no row is added.
    if (!(cell.isEmpty() && row.isEmpty())) {
        row.append(cell);
        visit(row);
    }
}
