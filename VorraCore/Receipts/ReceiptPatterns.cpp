/*
 * Rewrites a pattern's source in one left-to-right pass before QRegularExpression compiles it,
 * tracking brackets because a shorthand inside them adds bare members to the open class, while
 * outside it becomes a class of its own.
 */
#include "ReceiptPatterns.h"

using namespace Qt::Literals::StringLiterals;

namespace ReceiptPatterns {

namespace {

// The members of the classes, to be placed inside brackets.
constexpr QStringView kSpaceMembers = u"\\t\\n\\f\\r\\p{Z}";
constexpr QStringView kWordMembers = u"\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}";

QString bracketed(QStringView members)
{
    QString result(u'[');
    result.append(members).append(u']');
    return result;
}

} // namespace

QString translated(QStringView pattern)
{
    const QString space = bracketed(kSpaceMembers);
    const QString word = bracketed(kWordMembers);
    // Both branches are zero-width, and the negative lookarounds also hold at the ends of the
    // text, so "\bRS" matches at its very start.
    const QString boundary = u"(?:(?<=%1)(?!%1)|(?<!%1)(?=%1))"_s.arg(word);

    QString result;
    result.reserve(pattern.size() * 2);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            // Taking the escaped character here keeps "\[" and "\]" from toggling inClass, and
            // "\\s" stays a literal backslash followed by s.
            const QChar escaped = pattern[++i];
            if (escaped == u's')
                result += inClass ? kSpaceMembers.toString() : space;
            else if (escaped == u'w')
                result += inClass ? kWordMembers.toString() : word;
            else if (escaped == u'b' && !inClass)
                result += boundary;
            else
                result += pattern.sliced(i - 1, 2);
            continue;
        }
        if (c == u'[' && !inClass)
            inClass = true;
        else if (c == u']' && inClass)
            inClass = false;
        result += c;
    }
    return result;
}

QRegularExpression compile(QStringView pattern)
{
    // "\d" passes through translated unchanged; this option is what widens it beyond 0-9.
    return QRegularExpression(translated(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace ReceiptPatterns
