#pragma once

#include <QStringView>

// A blank within a line: the tab or any Unicode space separator (the no-break space too); line
// breaks are not blanks.
inline bool isHorizontalBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The text without the characters `drop` accepts at either end.
template <typename Predicate>
QStringView trimmedWhere(QStringView text, Predicate drop)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

// The text without blanks at either end; line breaks stay.
inline QStringView trimmedHorizontally(QStringView text)
{
    return trimmedWhere(text, isHorizontalBlank);
}
