#pragma once

// The characters no one sees, told by each character's own Unicode properties and never by a list of
// the program's: a control or format character, a line or paragraph separator, or one renderers show
// nothing for. Of them only the two joiners ever spell something, and only where Unicode's rules for
// joiners in names say they do (after a virama, or a non-joiner between letters that join); and the
// ways in put them among a text, each where what a box keeps of it is plain.

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

// Whether Unicode has renderers show nothing for the code point where they cannot show it (its
// property Default_Ignorable_Code_Point, which QChar does not give).
bool ignorable(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5)
        || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0
        || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A)
        || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool isUnseen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return ignorable(c);
    }
}

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kNonJoiner = 0x200C;

bool isJoiner(char32_t c)
{
    return c == kJoiner || c == kNonJoiner;
}

// Whether the letter joins what follows it, and what comes before it (in the order of the text).
bool joinsFollowing(char32_t c)
{
    const QChar::JoiningType type = QChar::joiningType(c);
    return type == QChar::Joining_Left || type == QChar::Joining_Dual;
}

bool joinsPreceding(char32_t c)
{
    const QChar::JoiningType type = QChar::joiningType(c);
    return type == QChar::Joining_Right || type == QChar::Joining_Dual;
}

// Whether the joiner at `at` spells the word it stands in: after a virama (the sign that joins two
// consonants), or a non-joiner between a letter that joins what follows it and one that joins what
// comes before it, with only marks between.
bool spells(const QList<char32_t>& text, qsizetype at)
{
    if (at > 0 && QChar::combiningClass(text.at(at - 1)) == 9)
        return true;
    if (text.at(at) != kNonJoiner)
        return false;
    qsizetype before = at - 1;
    while (before >= 0 && QChar::joiningType(text.at(before)) == QChar::Joining_Transparent)
        --before;
    qsizetype after = at + 1;
    while (after < text.size() && QChar::joiningType(text.at(after)) == QChar::Joining_Transparent)
        ++after;
    return before >= 0 && after < text.size() && joinsFollowing(text.at(before)) && joinsPreceding(text.at(after));
}

// The text's code points, and back: every one as it stands, a byte-order mark at the start too.
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            points.append(QChar::surrogateToUcs4(c, text.at(++i)));
        else
            points.append(c.unicode());
    }
    return points;
}

QString fromCodePoints(const QList<char32_t>& points)
{
    QString text;
    for (const char32_t c : points) {
        if (QChar::requiresSurrogates(c)) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            text.append(QChar(char16_t(c)));
        }
    }
    return text;
}

// The text without the characters no one sees: the line breaks kept where `lineBreaks` says, and
// the joiners that spell where `joiners` says.
QString withoutUnseen(const QString& text, bool joiners, bool lineBreaks = false)
{
    QList<char32_t> left;
    for (const char32_t c : codePoints(text)) {
        if (!isUnseen(c) || isJoiner(c) || (lineBreaks && c == u'\n'))
            left.append(c);
    }
    QList<char32_t> kept;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (!isJoiner(left.at(i)) || (joiners && spells(left, i)))
            kept.append(left.at(i));
    }
    return fromCodePoints(kept);
}

// The text as a box of one line keeps it: each run of line breaks a space, none beside a blank or
// at either end.
QString oneLine(const QString& text)
{
    static const QRegularExpression breaks(u"[\\r\\n]+"_s);
    QString line;
    for (const QString& part : text.split(breaks)) {
        if (part.isEmpty())
            continue;
        if (!line.isEmpty() && !line.back().isSpace() && !part.front().isSpace())
            line.append(u' ');
        line.append(part);
    }
    return line;
}

// Whether the text brings nothing anyone can see.
bool bringsNothing(const QString& text)
{
    return !text.isEmpty() && withoutUnseen(text, false).isEmpty();
}

// The characters no one sees that the ways in put among a text: controls (C0 and C1), the marks,
// embeddings, overrides and isolates of direction, those of no width, the soft hyphen, the
// invisible separator, a deprecated format character, and a language tag and a musical format
// character beyond the first plane; and the line and paragraph separators, which go only beside a
// blank inside a text of one line, where a box reads them alike as a break or as nothing.
const QList<char32_t>& unseenToPut()
{
    static const QList<char32_t> characters = { 0x01, 0x07, 0x08, 0x1B, 0x7F, 0x80, 0x9B, 0x00AD, 0x061C, 0x180E,
        0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2060, 0x2063, 0x2066, 0x2067,
        0x2068, 0x2069, 0x206E, 0xFEFF, 0xE0041, 0x1D173, 0x2028, 0x2029 };
    return characters;
}

bool isSeparator(char32_t c)
{
    return c == 0x2028 || c == 0x2029;
}

// The text with one to three characters no one sees put in it. None goes beside a joiner already
// there, a joiner goes only into a text of plain ASCII (where it never spells), and a separator only
// beside a blank inside a text of one line (at its end it would meet the text it is put beside).
QString withUnseen(const QString& text, std::mt19937_64& rng, bool lines)
{
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QList<char32_t> points = codePoints(text);
    bool ascii = true;
    for (const char32_t c : points)
        ascii = ascii && c < 0x80;
    const int count = 1 + pick(3);
    for (int i = 0, tries = 0; i < count && tries < 40; ++tries) {
        const char32_t c = unseenToPut().at(pick(int(unseenToPut().size())));
        const qsizetype at = pick(int(points.size()) + 1);
        const bool besideJoiner
            = (at > 0 && isJoiner(points.at(at - 1))) || (at < points.size() && isJoiner(points.at(at)));
        const bool besideBlank = at > 0 && at < points.size() && (points.at(at - 1) == u' ' || points.at(at) == u' ');
        if (besideJoiner || (isJoiner(c) && !ascii) || (isSeparator(c) && (lines || !besideBlank)))
            continue;
        points.insert(at, c);
        ++i;
    }
    return fromCodePoints(points);
}

// The text with one character no one sees that a key of its own may bring (none of the controls
// below 128, which no key brings) put inside it, between two of its characters.
QString withUnseenInside(const QString& text, std::mt19937_64& rng)
{
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QList<char32_t> points = codePoints(text);
    if (points.size() < 2)
        return text;
    char32_t c = 0;
    while (c < 0x80 || isSeparator(c))
        c = unseenToPut().at(pick(int(unseenToPut().size())));
    points.insert(1 + pick(int(points.size()) - 1), c);
    return fromCodePoints(points);
}

// A text made only of one to three characters no one sees, as a person copies from a page by mistake;
// no line or paragraph separator, which a box may take for a line break.
QString unseenAlone(std::mt19937_64& rng)
{
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QList<char32_t> points;
    const int count = 1 + pick(3);
    while (points.size() < count) {
        const char32_t c = unseenToPut().at(pick(int(unseenToPut().size())));
        if (!isSeparator(c))
            points.append(c);
    }
    return fromCodePoints(points);
}

// The text as a person could read it in a failure: the characters no one sees named, and line breaks.
QString readable(const QString& text)
{
    QString out;
    for (const char32_t c : codePoints(text)) {
        if (isUnseen(c) || c == u'\n')
            out += u"<U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u'>';
        else
            out += fromCodePoints({ c });
    }
    return out;
}

} // namespace WaysIn

} // namespace
