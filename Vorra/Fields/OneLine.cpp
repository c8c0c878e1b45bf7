#include "OneLine.h"

#include "Support/UnseenText.h"

#include <algorithm>

namespace {

// What breaks a line or leaves a gap in it: every line break, and a tab.
bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

} // namespace

namespace OneLine {

bool holds(QStringView text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return isBreak(c) || UnseenText::isUnseen(c); });
}

QString of(QStringView text, int* caret)
{
    QString result;
    result.reserve(text.size());
    const int before = caret ? *caret : 0;
    int moved = before;
    const auto dropBefore = [&](qsizetype from, qsizetype to, qsizetype replacedBy) {
        if (caret && before > from)
            moved -= int(std::min<qsizetype>(before, to) - from - replacedBy);
    };
    for (qsizetype i = 0; i < text.size();) {
        if (isBreak(text[i])) {
            const qsizetype start = i;
            while (i < text.size() && (isBreak(text[i]) || UnseenText::isUnseen(text[i])))
                ++i;
            const bool atEnd = result.isEmpty() || i == text.size();
            const bool besideBlank
                = (!result.isEmpty() && result.back().isSpace()) || (i < text.size() && text[i].isSpace());
            const bool space = !atEnd && !besideBlank;
            if (space)
                result.append(u' ');
            dropBefore(start, i, space ? 1 : 0);
        } else if (UnseenText::isUnseen(text[i])) {
            dropBefore(i, i + 1, 0);
            ++i;
        } else {
            result.append(text[i++]);
        }
    }
    if (caret)
        *caret = std::clamp(moved, 0, int(result.size()));
    return result;
}

QString asOneValue(QStringView text)
{
    return of(text).trimmed();
}

Validator::Validator(QObject* parent, std::function<bool()> showing)
    : QValidator(parent)
    , m_showing(std::move(showing))
{
}

QValidator::State Validator::validate(QString& input, int& caret) const
{
    if (!m_showing() && !holds(input))
        input = of(input, &caret);
    return Acceptable;
}

} // namespace OneLine
