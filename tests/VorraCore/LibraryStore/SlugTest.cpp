#include "LibraryStore/LibraryStore.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Slug, Table)
{
    const std::pair<QString, QString> rows[] = {
        { QString(), u"receipt"_s },
        { u"---"_s, u"receipt"_s },
        { u"  !! ,, ;"_s, u"receipt"_s },
        { u"Café Coffee Day"_s, u"café-coffee-day"_s },
        { u"A&B  Traders, Ltd."_s, u"a-b-traders-ltd"_s },
        { u"Invoice #2024/17"_s, u"invoice-2024-17"_s },
        { u"IMG_0042"_s, u"img-0042"_s },
        { u"  -Asha- "_s, u"asha"_s },
        // Letters and digits of every script stay; emoji and flags are separators.
        { u"राम स्टोर्स"_s, u"राम-स्टोर्स"_s },
        { u"Καφέ ΩΜΕΓΑ"_s, u"καφέ-ωμεγα"_s },
        { u"Shop ٣٤٥"_s, u"shop-٣٤٥"_s },
        { u"Tea☕Shop 🇮🇳"_s, u"tea-shop"_s },
        { u"Family 👨‍👩‍👧 Store"_s, u"family-store"_s },
        // What no one sees is no part of a name: a joiner of no width does not ride along in the
        // letter before it, and an override parts nothing; a line break parts words as a space does.
        { u"Saffron\u200D Labs\u200C"_s, u"saffron-labs"_s },
        { u"Kav\u0007ya\u202E Shetty\uFEFF"_s, u"kavya-shetty"_s },
        { u"Blue\nTokai"_s, u"blue-tokai"_s },
        // A base with its combining marks is one character, and so is a digit with the sign drawn
        // over it (the Arabic number sign, the end of an ayah), which stand before it; a sign over
        // nothing parts words as a symbol does.
        { u"E\u0301clair"_s, u"e\u0301clair"_s },
        { u"Noor \u06001 Traders"_s, u"noor-\u06001-traders"_s },
        { u"Ayah \u06DD\u0663\u0664"_s, u"ayah-\u06DD\u0663\u0664"_s },
        { u"Sign \u0600 alone"_s, u"sign-alone"_s },
        // Roman numerals, superscripts and circled letters count as letters or numbers.
        { u"Louis XIV Ⅻ²"_s, u"louis-xiv-ⅻ²"_s },
        { u"Ⓐ Shop"_s, u"ⓐ-shop"_s },
        // The cut to forty characters comes after the trimming, so it can end in "-".
        { QString(39, u'a') + u" bbbb"_s, QString(39, u'a') + u"-"_s },
        { QString(100, u'w'), QString(40, u'w') },
        { u"--"_s + QString(45, u'é'), QString(40, u'é') },
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(LibraryStore::slug(text), expected) << qPrintable(text);
}

TEST(Slug, LongCharactersAreCutToAHundredAndTwentyBytesAtACharacterBoundary)
{
    QString devanagari;
    QString bold;
    QString stacked = u"a"_s;
    for (int index = 0; index < 40; ++index) {
        devanagari += u"\u0915\u093F"_s; // six bytes
        bold += u"\U0001D400"_s; // MATHEMATICAL BOLD CAPITAL A: four bytes, a letter without lower case
    }
    for (int index = 0; index < 100; ++index)
        stacked += u"\u0301"_s; // one character of 201 bytes
    const std::pair<QString, QString> rows[] = {
        { devanagari, devanagari.left(40) },
        { bold, bold.left(60) },
        { stacked, stacked.left(60) },
    };
    for (const auto& [text, expected] : rows) {
        const QString slug = LibraryStore::slug(text);
        EXPECT_EQ(slug, expected);
        EXPECT_LE(slug.toUtf8().size(), 120);
    }
}
