#include "Numbering.h"

#include "Models/TextRules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString padded(qint64 value, qsizetype width)
{
    if (value < 0) {
        // The sign counts towards the width; the zeros go after it.
        const QString digits = QString::number(value).mid(1);
        return u'-' + digits.rightJustified(width - 1, u'0');
    }
    return QString::number(value).rightJustified(width, u'0');
}

struct CounterToken {
    qsizetype position = -1;
    qsizetype length = 0; // braces included
};

// The first "{", one or more "#", "}" from the left.
CounterToken firstCounterToken(const QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i) != u'{')
            continue;
        qsizetype end = i + 1;
        while (end < size && text.at(end) == u'#')
            ++end;
        if (end > i + 1 && end < size && text.at(end) == u'}')
            return { i, end - i + 1 };
    }
    return {};
}

} // namespace

namespace Numbering {

QString periodKey(const QString& pattern, const Day& date, qint64 fyStart)
{
    if (pattern.contains(u"{FY}"_s))
        return date.financialYear(fyStart).shortLabel();
    if (pattern.contains(u"{YYYY}"_s) || pattern.contains(u"{YY}"_s)) {
        if (pattern.contains(u"{MM}"_s))
            return date.monthKey();
        return QString::number(date.y);
    }
    return u"all"_s;
}

QString format(const QString& pattern, qint64 counter, const Day& date, qint64 fyStart)
{
    QString text = pattern;
    if (text.contains(u"{FY}"_s))
        text.replace(u"{FY}"_s, date.financialYear(fyStart).shortLabel());
    text.replace(u"{YYYY}"_s, QString::number(date.y));
    text.replace(u"{YY}"_s, padded(((date.y % 100) + 100) % 100, 2));
    text.replace(u"{MM}"_s, padded(date.m, 2));
    const CounterToken token = firstCounterToken(text);
    if (token.position < 0)
        text += QString::number(counter);
    else
        text.replace(token.position, token.length, padded(counter, token.length - 2));
    // As the books keep a document's number, so that the number given is the number held, and
    // compared with those held.
    return TextRules::kept(text, TextRule::line);
}

QString preview(const NumberSeries& series, const Day& date, qint64 fyStart)
{
    const qint64 counter = series.next.value(periodKey(series.pattern, date, fyStart), 1);
    return format(series.pattern, counter, date, fyStart);
}

} // namespace Numbering
