#include "UnseenText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace UnseenText {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

template <size_t N>
bool within(const Range (&ranges)[N], char32_t c)
{
    return std::any_of(std::begin(ranges), std::end(ranges), [c](Range r) { return r.first <= c && c <= r.last; });
}

// The default-ignorable code points that are no format characters, which QChar does not tell:
// Unicode's Variation_Selector and Other_Default_Ignorable_Code_Point (DerivedCoreProperties.txt,
// Unicode 14 as Qt's tables are), the reserved ones among them included.
constexpr Range kIgnorableBeyondFormat[] = {
    { 0x034F, 0x034F },
    { 0x115F, 0x1160 },
    { 0x17B4, 0x17B5 },
    { 0x180B, 0x180D },
    { 0x180F, 0x180F },
    { 0x2065, 0x2065 },
    { 0x3164, 0x3164 },
    { 0xFE00, 0xFE0F },
    { 0xFFA0, 0xFFA0 },
    { 0xFFF0, 0xFFF8 },
    { 0xE0000, 0xE0FFF },
};

// Unicode's Prepended_Concatenation_Mark property (PropList.txt): format characters that draw a sign
// of their own, a number sign or an end of an ayah, over the digits after them.
constexpr Range kPrependedConcatenationMarks[] = {
    { 0x0600, 0x0605 },
    { 0x06DD, 0x06DD },
    { 0x070F, 0x070F },
    { 0x0890, 0x0891 },
    { 0x08E2, 0x08E2 },
    { 0x110BD, 0x110BD },
    { 0x110CD, 0x110CD },
};

// Unicode's Variation_Selector property.
constexpr Range kVariationSelectors[] = {
    { 0x180B, 0x180D },
    { 0x180F, 0x180F },
    { 0xFE00, 0xFE0F },
    { 0xE0100, 0xE01EF },
};

constexpr char32_t kNonJoiner = 0x200C;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kCancelTag = 0xE007F;

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c < kCancelTag;
}

// A code point of a text: its value, where it starts and where the next one starts. A surrogate
// standing alone is a code point of its own.
struct CodePoint {
    char32_t value = 0;
    qsizetype start = 0;
    qsizetype next = 0;
};

CodePoint codePointAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text[at + 1]), at, at + 2 };
    return { c.unicode(), at, at + 1 };
}

// The code point that ends where `end` stands; `end` must be above 0.
CodePoint codePointBefore(QStringView text, qsizetype end)
{
    const QChar c = text[end - 1];
    if (c.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return { QChar::surrogateToUcs4(text[end - 2], c), end - 2, end };
    return { c.unicode(), end - 1, end };
}

// Every line break, and a tab: the white space that is no blank.
bool isBreak(char32_t c)
{
    if (!QChar::isSpace(c))
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

bool isVirama(char32_t c)
{
    return QChar::combiningClass(c) == 9;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// A character drawn as something, not as room.
bool isDrawn(char32_t c)
{
    return !isUnseen(c) && !QChar::isSpace(c);
}

// The joining type of the nearest character before `from`, or from `to` on, that is not transparent,
// as the Arabic and Syriac scripts join letters; none past either end of the text.
QChar::JoiningType joiningBefore(QStringView text, qsizetype from)
{
    while (from > 0) {
        const CodePoint c = codePointBefore(text, from);
        if (QChar::joiningType(c.value) != QChar::Joining_Transparent)
            return QChar::joiningType(c.value);
        from = c.start;
    }
    return QChar::Joining_None;
}

QChar::JoiningType joiningAfter(QStringView text, qsizetype to)
{
    while (to < text.size()) {
        const CodePoint c = codePointAt(text, to);
        if (QChar::joiningType(c.value) != QChar::Joining_Transparent)
            return QChar::joiningType(c.value);
        to = c.next;
    }
    return QChar::Joining_None;
}

// Whether the characters a person sees run on across `at`: no grapheme boundary stands there.
bool joinedAt(QStringView text, qsizetype at)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(at);
    return !finder.isAtBoundary();
}

bool joinerShows(QStringView text, const CodePoint& joiner, qsizetype caret)
{
    const bool first = joiner.start == 0;
    const char32_t before = first ? 0 : codePointBefore(text, joiner.start).value;
    if (!first && isVirama(before))
        return true;
    // Typed at the end of a line, it waits for the letter it is meant to join or part.
    const bool lineEnds = joiner.next == text.size() || isBreak(codePointAt(text, joiner.next).value);
    if (caret == joiner.next && lineEnds)
        return !first && isDrawn(before);
    if (joiner.next == text.size())
        return false;
    const char32_t after = codePointAt(text, joiner.next).value;
    if (joiner.value == kNonJoiner) {
        const QChar::JoiningType left = joiningBefore(text, joiner.start);
        const QChar::JoiningType right = joiningAfter(text, joiner.next);
        return (left == QChar::Joining_Left || left == QChar::Joining_Dual)
            && (right == QChar::Joining_Right || right == QChar::Joining_Dual);
    }
    if (isVirama(after))
        return true;
    return isDrawn(after) && !isMark(after) && joinedAt(text, joiner.next);
}

// A variation selector picks the form of a symbol, a punctuation mark or a digit (an emoji's colour
// or text form, a keycap), an ideograph or a Mongolian letter.
bool takesVariation(char32_t base)
{
    switch (QChar::category(base)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Number_DecimalDigit:
        return true;
    default:
        return QChar::script(base) == QChar::Script_Han || QChar::script(base) == QChar::Script_Mongolian;
    }
}

// A tag stands in an emoji flag: a run of tags after a pictograph, ended by the cancel tag.
bool tagShows(QStringView text, const CodePoint& tag)
{
    qsizetype runStart = tag.start;
    while (runStart > 0 && isTag(codePointBefore(text, runStart).value))
        runStart = codePointBefore(text, runStart).start;
    if (runStart == 0 || QChar::category(codePointBefore(text, runStart).value) != QChar::Symbol_Other)
        return false;
    if (tag.value == kCancelTag)
        return runStart < tag.start;
    for (qsizetype at = tag.next; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        if (c.value == kCancelTag)
            return true;
        if (!isTag(c.value))
            return false;
        at = c.next;
    }
    return false;
}

// What is kept of one code point of a text, or of a run of them up to `next`: the characters
// themselves, or a replacement (none when they are left out).
struct Kept {
    bool asItIs;
    qsizetype next;
    QStringView replacement = {};
};

// A character of one unit that every rule keeps as it is, whatever stands around it: one that can be
// seen, a line break and a tab too where lines are kept. Most texts are made of nothing else.
bool keptAsItIs(char16_t u, bool linesKept)
{
    if (u >= 0x20 && u < 0x7F)
        return true;
    if (u < 0xA0)
        return linesKept && (u == u'\n' || u == u'\r' || u == u'\t');
    return !QChar::isSurrogate(u) && !isUnseen(u);
}

// How many characters the text begins with that are ASCII and seen (the space to the tilde), looked
// at four at a time: with no lane at 0x80 or above, a lane below n sets its top bit in
// (word - n in every lane) & ~word. A borrow carried into the next lane only ends the quick look
// early; the rest is looked at one at a time.
qsizetype seenAsciiPrefix(QStringView text)
{
    constexpr quint64 kPastAscii = 0xFF80FF80FF80FF80;
    constexpr quint64 kTopBits = 0x8000800080008000;
    constexpr quint64 kLanes = 0x0001000100010001;
    const char16_t* const units = text.utf16();
    qsizetype at = 0;
    for (; at + 4 <= text.size(); at += 4) {
        quint64 word;
        std::memcpy(&word, units + at, sizeof word);
        const quint64 deletes = word ^ (kLanes * 0x7F);
        if ((word & kPastAscii) != 0 || ((word - kLanes * 0x20) & ~word & kTopBits) != 0
            || ((deletes - kLanes) & ~deletes & kTopBits) != 0)
            break;
    }
    while (at < text.size() && units[at] >= 0x20 && units[at] < 0x7F)
        ++at;
    return at;
}

// The text as `keptOf` keeps each of its code points, given what is kept before it, those of runs
// kept as they are aside; the text itself when all are kept as they are.
template <typename KeptOf>
QString keep(const QString& text, int* caret, bool linesKept, KeptOf keptOf)
{
    const QStringView view(text);
    // Most texts are seen ASCII alone, which every rule keeps.
    const qsizetype plain = seenAsciiPrefix(view);
    if (plain == view.size())
        return text;
    const int before = caret ? *caret : 0;
    int moved = before;
    QString result;
    bool changed = false;
    for (qsizetype i = plain; i < view.size();) {
        qsizetype run = i;
        while (run < view.size() && keptAsItIs(view[run].unicode(), linesKept))
            ++run;
        if (changed)
            result.append(view.sliced(i, run - i));
        i = run;
        if (i == view.size())
            break;
        const Kept kept = keptOf(view, codePointAt(view, i), changed ? QStringView(result) : view.first(i));
        if (!kept.asItIs && !changed) {
            changed = true;
            result.reserve(view.size());
            result.append(view.first(i));
        }
        if (kept.asItIs) {
            if (changed)
                result.append(view.sliced(i, kept.next - i));
        } else {
            result.append(kept.replacement);
            if (caret && before > i)
                moved -= int(std::min<qsizetype>(before, kept.next) - i - kept.replacement.size());
        }
        i = kept.next;
    }
    if (!changed)
        return text;
    if (caret)
        *caret = std::clamp(moved, 0, int(result.size()));
    return result;
}

} // namespace

bool isSeenAscii(QStringView text)
{
    return seenAsciiPrefix(text) == text.size();
}

bool isUnseen(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
        return !within(kPrependedConcatenationMarks, c);
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return within(kIgnorableBeyondFormat, c);
    }
}

bool shows(QStringView text, qsizetype at, qsizetype caret)
{
    const CodePoint c = codePointAt(text, at);
    if (c.value == kJoiner || c.value == kNonJoiner)
        return joinerShows(text, c, caret);
    if (within(kVariationSelectors, c.value))
        return at > 0 && takesVariation(codePointBefore(text, at).value);
    if (isTag(c.value) || c.value == kCancelTag)
        return tagShows(text, c);
    return false;
}

QString withoutUnseen(const QString& text)
{
    return keep(text, nullptr, false, [](QStringView, const CodePoint& c, QStringView) -> Kept {
        return { !isUnseen(c.value), c.next };
    });
}

QString withoutUnseen(QStringView text)
{
    return withoutUnseen(text.toString());
}

QString asCode(const QString& text, int* caret)
{
    const QStringView view(text);
    const auto kept = [](const CodePoint& c) { return !isUnseen(c.value) && !QChar::isSpace(c.value); };
    qsizetype first = 0; // the first character left out
    while (first < view.size() && kept(codePointAt(view, first)))
        first = codePointAt(view, first).next;
    if (first == view.size())
        return text;
    QString result;
    result.reserve(view.size());
    result.append(view.first(first));
    int moved = caret ? *caret : 0;
    for (qsizetype i = first; i < view.size();) {
        const CodePoint c = codePointAt(view, i);
        if (kept(c))
            result.append(view.sliced(i, c.next - i));
        else if (caret && *caret > i)
            moved -= int(std::min<qsizetype>(*caret, c.next) - i);
        i = c.next;
    }
    if (caret)
        *caret = std::clamp(moved, 0, int(result.size()));
    return result;
}

QString asOneLine(const QString& text, Kind kind, int* caret, bool typing)
{
    const qsizetype caretAt = caret && typing ? *caret : -1;
    return keep(text, caret, false, [&](QStringView view, const CodePoint& c, QStringView kept) -> Kept {
        if (isBreak(c.value)) {
            // The run of line breaks and tabs, with the unseen characters in it, is one gap.
            qsizetype end = c.next;
            while (end < view.size() && isUnseen(codePointAt(view, end).value))
                end = codePointAt(view, end).next;
            const bool atAnEnd = kept.isEmpty() || end == view.size();
            const bool besideBlank = (!kept.isEmpty() && kept.back().isSpace())
                || (end < view.size() && QChar::isSpace(codePointAt(view, end).value));
            return { false, end, atAnEnd || besideBlank ? QStringView() : QStringView(u" ") };
        }
        if (isUnseen(c.value) && !(kind == Kind::text && shows(view, c.start, caretAt)))
            return { false, c.next };
        return { true, c.next };
    });
}

QString printable(const QString& text, int* caret, bool typing)
{
    const qsizetype caretAt = caret && typing ? *caret : -1;
    return keep(text, caret, true, [&](QStringView view, const CodePoint& c, QStringView) -> Kept {
        if (c.value == u'\n' || c.value == u'\r' || c.value == u'\t')
            return { true, c.next };
        if (isBreak(c.value))
            return { false, c.next, QStringView(u"\n") };
        if (isUnseen(c.value) && !shows(view, c.start, caretAt))
            return { false, c.next };
        return { true, c.next };
    });
}

} // namespace UnseenText
