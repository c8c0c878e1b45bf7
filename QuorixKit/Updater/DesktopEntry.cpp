/*
 * Replaces the program in the Exec lines of a folder's desktop entries. `pointAt` reads each
 * entry, `withProgram` picks out its Exec lines, and `execWithProgram` finds where the first word
 * ends and puts the newly quoted program before the rest. Two layers of escaping are in play, the
 * Exec quoting inside and the file's string escapes outside, so the outer one is undone first and
 * put back last.
 */
#include "DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace DesktopEntry {

namespace {

constexpr qint64 largestEntry = 64 * 1024;

// A value as the file holds it, and back: the escapes every string value of an entry has.
QString escaped(QStringView value)
{
    QString text;
    for (const QChar c : value) {
        if (c == u'\\')
            text += "\\\\"_L1;
        else if (c == u'\n')
            text += "\\n"_L1;
        else if (c == u'\t')
            text += "\\t"_L1;
        else if (c == u'\r')
            text += "\\r"_L1;
        else
            text += c;
    }
    return text;
}

QString unescaped(QStringView text)
{
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the end of the text has nothing to escape and is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const QChar next = text[++i];
        value += next == u's' ? QChar(u' ')
            : next == u'n'    ? QChar(u'\n')
            : next == u't'    ? QChar(u'\t')
            : next == u'r'    ? QChar(u'\r')
                              : next;
    }
    return value;
}

// The Exec value `text` (as the file holds it) with its first word, the program, replaced.
QString execWithProgram(QStringView text, const QString& program)
{
    const QString value = unescaped(text);
    qsizetype end = value.indexOf(u' ');
    if (value.startsWith(u'"')) {
        end = 1;
        // Inside quotes a backslash takes the next character with it, so an escaped quote does not
        // end the word; the clamp below covers a missing closing quote. For "/old dir/app" %u the
        // rest that is kept is the space and %u.
        while (end < value.size() && value[end] != u'"')
            end += value[end] == u'\\' ? 2 : 1;
        end = std::min(end + 1, value.size());
    }
    return quotedProgram(program) + escaped(end < 0 ? QStringView() : QStringView(value).mid(end));
}

} // namespace

QString quotedProgram(const QString& program)
{
    QString quoted = u"\""_s;
    for (const QChar c : program) {
        // A $ becomes \$ here and \\$ once `escaped` has doubled the backslash; a % is doubled
        // because Exec uses it for field codes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return escaped(quoted + u'"');
}

QString withProgram(const QString& text, const QString& program)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith("Exec="_L1))
            line = "Exec="_L1 + execWithProgram(QStringView(line).mid(5), program);
    }
    return lines.join(u'\n');
}

void pointAt(const QString& folder, const QString& program)
{
    const QFileInfoList entries = QDir(QDir(folder).filePath(u"share/applications"_s))
                                      .entryInfoList({ u"*.desktop"_s }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // One byte over the limit is asked for, so a file larger than 64 KiB is noticed and left
        // alone rather than rewritten cut short.
        const QByteArray before = file.read(largestEntry + 1);
        file.close();
        if (before.size() > largestEntry)
            continue;
        const QByteArray after = withProgram(QString::fromUtf8(before), program).toUtf8();
        if (after == before)
            continue;
        // The entry is replaced only by `commit`; after a failed open or write the old file stays.
        QSaveFile rewritten(entry.filePath());
        if (rewritten.open(QIODevice::WriteOnly) && rewritten.write(after) == after.size())
            rewritten.commit();
    }
}

} // namespace DesktopEntry
