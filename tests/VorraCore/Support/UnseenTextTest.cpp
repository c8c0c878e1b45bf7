#include "Support/UnseenText.h"

#include <QList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string shown(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80 && c >= 0x20)
            out.append(QChar(c));
        else
            out.append(u"<U+%1>"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper());
    }
    return out.toStdString();
}

} // namespace

// Unseen are the controls, the format characters, the line and paragraph separators and the
// default-ignorables, by each character's own properties; everything drawn, a space of any width
// among them, is seen, and so are the format characters that draw a sign of their own over the
// digits after them (the prepended concatenation marks).
TEST(UnseenText, KnowsACharacterByItsUnicodeProperties)
{
    const char32_t unseen[] = { 0x00, 0x07, 0x09, 0x0A, 0x0D, 0x1B, 0x7F, 0x85, 0x9F, 0xAD, 0x034F, 0x061C, 0x115F,
        0x180E, 0x200B, 0x200C, 0x200D, 0x200E, 0x2028, 0x2029, 0x202E, 0x2060, 0x2063, 0x2065, 0x2066, 0x206E, 0x3164,
        0xFE0F, 0xFEFF, 0xFFA0, 0xFFF9, 0x1D173, 0xE0001, 0xE0067, 0xE007F, 0xE0100, 0xE0FFF };
    for (const char32_t c : unseen)
        EXPECT_TRUE(UnseenText::isUnseen(c)) << std::hex << uint(c);
    const char32_t seen[] = { 0x20, 0x41, 0x7E, 0xA0, 0x0915, 0x094D, 0x0D4D, 0x2010, 0x2027, 0x2070, 0x2400, 0x3000,
        0xFE10, 0xFFFD, 0x1F469, 0xE1000, 0x0600, 0x0605, 0x06DD, 0x070F, 0x08E2, 0x110BD, 0x110CD };
    for (const char32_t c : seen)
        EXPECT_FALSE(UnseenText::isUnseen(c)) << std::hex << uint(c);
}

// A text of ASCII that is seen, which every rule keeps as it is, is told apart at a glance wherever
// in it the first other character stands, the ends of that range included.
TEST(UnseenText, KnowsATextOfSeenAsciiWhereverAnotherCharacterStands)
{
    const QString plain = u" ~Asha Traders 0042 ~"_s;
    EXPECT_TRUE(UnseenText::isSeenAscii(plain));
    EXPECT_TRUE(UnseenText::isSeenAscii(QString()));
    for (const char16_t other : { u'\0', u'\t', u'\n', char16_t(0x1F), char16_t(0x7F), char16_t(0x80), char16_t(0xA0),
             char16_t(0x200B), char16_t(0xFFFD) }) {
        for (qsizetype at = 0; at <= plain.size(); ++at) {
            QString text = plain;
            text.insert(at, QChar(other));
            EXPECT_FALSE(UnseenText::isSeenAscii(text)) << std::hex << uint(other) << " at " << std::dec << at;
            // Past the quick look the text is read as the rest: the character is kept when it is seen.
            EXPECT_EQ(UnseenText::withoutUnseen(text), UnseenText::isUnseen(other) ? plain : text);
        }
    }
}

// Names in every script are kept as their writers spell them, joiners and all where they do their
// work; where a joiner or a variation selector does nothing that can be seen it goes, and a code
// (a tax ID, a number, a file's name) keeps none.
TEST(UnseenText, KeepsTheJoinersANameIsSpelledWith)
{
    const struct {
        const char* what;
        QString text;
        QString asText; // the text as one line of a name keeps it
    } rows[] = {
        // Seven real names.
        { "Malayalam chillu: virama, joiner", u"മോഹന്\u200Dലാല്\u200D"_s, u"മോഹന്\u200Dലാല്\u200D"_s },
        { "Sinhala rakaaraansaya: al-lakuna, joiner, ra", u"ශ්\u200Dරී ලංකා"_s, u"ශ්\u200Dරී ලංකා"_s },
        { "Bengali ra with ya-phala: ra, joiner, virama, ya", u"র\u200D্যাম্প স্টুডিও"_s, u"র\u200D্যাম্প স্টুডিও"_s },
        { "Persian: non-joiner between joining letters", u"علی\u200Cرضا حسین\u200Cزاده"_s,
            u"علی\u200Cرضا حسین\u200Cزاده"_s },
        { "Marathi eyelash ra: ra, virama, joiner", u"कुर्\u200Dहाडे"_s, u"कुर्\u200Dहाडे"_s },
        { "Hindi", u"श्रीनिवास अग्रवाल"_s, u"श्रीनिवास अग्रवाल"_s },
        { "Tamil", u"முருகன் ஸ்டோர்ஸ்"_s, u"முருகன் ஸ்டோர்ஸ்"_s },
        // Emoji and the forms a variation selector picks.
        { "an emoji of several joined", u"\U0001F469\u200D\U0001F4BB Studio"_s,
            u"\U0001F469\u200D\U0001F4BB Studio"_s },
        { "an emoji in colour", u"Chai \u2615\uFE0F Co"_s, u"Chai \u2615\uFE0F Co"_s },
        { "a keycap", u"1\uFE0F\u20E3 Stop"_s, u"1\uFE0F\u20E3 Stop"_s },
        { "a flag of tags", u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F Cafe"_s,
            u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F Cafe"_s },
        { "an ideograph's variant", u"\u845B\U000E0100\u98FE"_s, u"\u845B\U000E0100\u98FE"_s },
        // Signs drawn over the digits after them, kept by every rule.
        { "the Arabic number sign and end of ayah", u"\u0600\u0661\u0662 \u06DD\u0663"_s,
            u"\u0600\u0661\u0662 \u06DD\u0663"_s },
        { "the Syriac abbreviation mark and Kaithi number sign", u"\u070F\u0710\u0712 \U000110BD\u0967"_s,
            u"\u070F\u0710\u0712 \U000110BD\u0967"_s },
        // Where they do nothing.
        { "a joiner between Latin letters", u"Asha\u200D Tra\u200Dders"_s, u"Asha Traders"_s },
        { "a non-joiner after a letter that never joins on", u"ر\u200Cضا"_s, u"رضا"_s },
        { "a non-joiner at the start", u"\u200Cعلی"_s, u"علی"_s },
        { "a variation selector on a letter", u"Asha\uFE0F"_s, u"Asha"_s },
        { "tags after no pictograph", u"Cafe\U000E0067\U000E007F"_s, u"Cafe"_s },
        { "a flag's tags without the cancel tag", u"\U0001F3F4\U000E0067\U000E0062"_s, u"\U0001F3F4"_s },
        { "a joiner after an emoji, then a letter", u"\U0001F469\u200Da"_s, u"\U0001F469a"_s },
        // What the old list missed, and the rest of the kinds.
        { "soft hyphen, invisible separator, digit shapes", u"Kav\u00ADya\u2063 Shet\u206Ety"_s, u"Kavya Shetty"_s },
        { "controls, overrides, no width", u"=1+1 Kavya\u0007\u001B\u202E Shetty\uFEFF\u2060"_s,
            u"=1+1 Kavya Shetty"_s },
        { "Hangul fillers and a grapheme joiner", u"\u3164Asha\u034F\uFFA0"_s, u"Asha"_s },
        { "a line separator", u"Meera Textiles\u2028Amount due"_s, u"Meera Textiles Amount due"_s },
        { "a line break", u"Meera Textiles\nAmount due: \u20B9 0.00"_s, u"Meera Textiles Amount due: \u20B9 0.00"_s },
        { "breaks at either end or beside a blank", u"\r\nKavya \n\tShetty\n"_s, u"Kavya Shetty"_s },
    };
    for (const auto& row : rows) {
        const QString asText = UnseenText::asOneLine(row.text);
        EXPECT_EQ(shown(asText), shown(row.asText)) << row.what;
        // Read again, the text is as it was: the books read what they wrote.
        EXPECT_EQ(shown(UnseenText::asOneLine(asText)), shown(asText)) << row.what;
        EXPECT_EQ(shown(UnseenText::printable(asText)), shown(asText)) << row.what;
        // A code keeps no unseen character at all.
        const QString asCode = UnseenText::asOneLine(row.text, UnseenText::Kind::code);
        EXPECT_EQ(shown(asCode), shown(UnseenText::withoutUnseen(asText))) << row.what;
    }
    // A text with nothing to change is not copied.
    const QString name = u"മോഹന്\u200Dലാല്\u200D"_s;
    EXPECT_EQ(UnseenText::asOneLine(name).constData(), name.constData());
}

// A joiner typed last waits for the letter it joins or parts while the caret stands after it; with
// the caret elsewhere, or in a text read from the books, it goes.
TEST(UnseenText, AJoinerTypedLastWaitsForTheNextLetter)
{
    const struct {
        QString text;
        int caret;
        QString kept;
        int caretAfter;
    } rows[] = {
        { u"علی\u200C"_s, 4, u"علی\u200C"_s, 4 },
        { u"র\u200D"_s, 2, u"র\u200D"_s, 2 },
        { u"\U0001F469\u200D"_s, 3, u"\U0001F469\u200D"_s, 3 },
        { u"علی\u200C"_s, 3, u"علی"_s, 3 },
        { u"Asha \u200C"_s, 6, u"Asha "_s, 5 },
        { u"\u200C"_s, 1, u""_s, 0 },
    };
    for (const auto& row : rows) {
        int caret = row.caret;
        EXPECT_EQ(shown(UnseenText::asOneLine(row.text, UnseenText::Kind::text, &caret)), shown(row.kept));
        EXPECT_EQ(caret, row.caretAfter) << shown(row.text);
    }
    EXPECT_EQ(shown(UnseenText::asOneLine(u"علی\u200C"_s)), shown(u"علی"_s));
    int caret = 4;
    EXPECT_EQ(shown(UnseenText::asOneLine(u"علی\u200C"_s, UnseenText::Kind::code, &caret)), shown(u"علی"_s));
    // In a text of several lines, at the end of a line.
    caret = 4;
    EXPECT_EQ(shown(UnseenText::printable(u"علی\u200C\nرضا"_s, &caret)), shown(u"علی\u200C\nرضا"_s));
}

// Written out, a text of many lines keeps its line breaks and tabs, every other kind of line break
// as one; made one line, each run of them is a space. The caret moves with the text before it.
TEST(UnseenText, PrintedOrMadeOneLine)
{
    const QString text = u"14 Lake\u2066 Road\r\nMysuru\tKA\u0007\u2028Flat 2\u000B3\u200D"_s;
    EXPECT_EQ(shown(UnseenText::printable(text)), shown(u"14 Lake Road\r\nMysuru\tKA\nFlat 2\n3"_s));
    EXPECT_EQ(shown(UnseenText::asOneLine(text)), shown(u"14 Lake Road Mysuru KA Flat 2 3"_s));
    const QString plain = QString::fromUtf8("Saffron Labs\nBengaluru");
    EXPECT_EQ(UnseenText::printable(plain).constData(), plain.constData()); // nothing to leave out: no copy

    int caret = 7; // after the «y»
    EXPECT_EQ(UnseenText::asOneLine(u"\u200BKa\u202Ev\nya"_s, UnseenText::Kind::text, &caret), u"Kav ya"_s);
    EXPECT_EQ(caret, 5);
    caret = 3;
    EXPECT_EQ(UnseenText::printable(u"a\u2028\u200Bb"_s, &caret), u"a\nb"_s);
    EXPECT_EQ(caret, 2);
}

// A code keeps no blank of any kind, wherever it came from, nor anything unseen; the caret moves
// with the text before it.
TEST(UnseenText, ACodeKeepsNoBlank)
{
    const struct {
        const char* name;
        QString text;
    } codes[] = {
        { "a space", u"27AAPFU 0939F1ZV"_s },
        { "a line break", u"27AAPFU\r\n0939F1ZV"_s },
        { "a line separator", u"27AAPFU\u20280939F1ZV"_s },
        { "a paragraph separator and a tab", u"27AAPFU\u2029\t0939F1ZV"_s },
        { "a no-break space", u"27AAPFU\u00A00939F1ZV"_s },
        { "a narrow no-break space", u"27AAPFU\u202F0939F1ZV"_s },
        { "a thin space and an ideographic one", u"27AAPFU\u2009\u30000939F1ZV"_s },
        { "an Ogham space", u"27AAPFU\u16800939F1ZV"_s },
        { "a zero-width space and a byte order mark", u"\uFEFF27AAPFU\u200B0939F1ZV"_s },
    };
    for (const auto& code : codes)
        EXPECT_EQ(shown(UnseenText::asCode(code.text)), shown(u"27AAPFU0939F1ZV"_s)) << code.name;
    const QString plain = QString::fromUtf8("27AAPFU0939F1ZV");
    EXPECT_EQ(UnseenText::asCode(plain).constData(), plain.constData()); // nothing to leave out: no copy

    int caret = 10; // after the «0» of «0939»
    EXPECT_EQ(UnseenText::asCode(u"27 AAPFU\n0939F1ZV"_s, &caret), u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(caret, 8);
}
