#include "Support/XMLEntities.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

TEST(XMLEntities, FullyDecodedLeavesNoReference)
{
    const struct {
        QString text;
        QString decoded;
    } cases[] = {
        { u"TPAY &amp;lt;DEFTPYMT&amp;gt;"_s, u"TPAY <DEFTPYMT>"_s },
        { u"&amp;amp;amp;amp;"_s, u"&"_s },
        { u"&#38;#38;#x26;lt;"_s, u"<"_s },
        // A character a reference gives completes one with what stands before or after it.
        { u"&amp&#59;"_s, u"&"_s },
        { u"&amp;&#108;t;"_s, u"<"_s },
        { u"&#x26;#x1F600;"_s, u"\U0001F600"_s },
        // What is no reference stays as written, at any depth.
        { u"AT&T; &amp;nbsp; &amp;#0; &#xD800;"_s, u"AT&T; &nbsp; &#0; &#xD800;"_s },
        { u"&amp;#00000000000000038;"_s, u"&#00000000000000038;"_s },
        { u"A &amp B;"_s, u"A &amp B;"_s },
    };
    for (const auto& row : cases)
        EXPECT_EQ(XMLEntities::fullyDecoded(row.text), row.decoded) << row.text.toStdString();

    // However deep the escaping, one pass over the text.
    EXPECT_EQ(XMLEntities::fullyDecoded(u"&"_s + u"amp;"_s.repeated(100'000) + u"lt;"_s), u"<"_s);
}

// The same text as decoding once and again until nothing changes, so a text read once and the same
// text read twice decode alike.
TEST(XMLEntities, FullyDecodedIsDecodingRepeated)
{
    const QString pieces[] = { u"&"_s, u";"_s, u"amp"_s, u"lt"_s, u"#"_s, u"#x"_s, u"38"_s, u"59"_s, u"26"_s, u"3b"_s,
        u"a"_s, u"&amp;"_s, u"&#59;"_s };
    std::mt19937 random(52);
    std::uniform_int_distribution<qsizetype> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int round = 0; round < 20'000; ++round) {
        QString text;
        for (int i = length(random); i > 0; --i)
            text += pieces[piece(random)];
        QString repeated = text;
        for (QString next = XMLEntities::decoded(repeated); next != repeated; next = XMLEntities::decoded(repeated))
            repeated = next;
        ASSERT_EQ(XMLEntities::fullyDecoded(text), repeated) << text.toStdString();
        ASSERT_EQ(XMLEntities::fullyDecoded(XMLEntities::decoded(text)), repeated) << text.toStdString();
    }
}
