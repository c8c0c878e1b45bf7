#include "UnseenText.h"

#include <algorithm>

namespace UnseenText {

bool isUnseen(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return true;
    switch (u) {
    case 0x061C:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x200E:
    case 0x200F:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    }
}

bool holdsUnseen(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isUnseen);
}

QString withoutUnseen(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isUnseen(c))
            result.append(c);
    }
    return result;
}

QString asOneLine(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            result.append(u' ');
        else if (!isUnseen(c))
            result.append(c);
    }
    return result;
}

QString printable(const QString& text)
{
    const auto dropped = [](QChar c) { return isUnseen(c) && c != u'\n' && c != u'\r' && c != u'\t'; };
    if (std::none_of(text.begin(), text.end(), dropped))
        return text;
    QString result = text;
    result.removeIf(dropped);
    return result;
}

} // namespace UnseenText
