/*
 * Checks how tables become CSV text and how such text is read back. Escaping works on one cell,
 * the table's text joins escaped cells into lines, writing puts that text in a file behind a UTF-8
 * mark, and parsing turns text into rows. The way back is not exact: the apostrophe put before a
 * formula stays in the cell that parsing returns.
 */
#include "Export/CSV.h"
#include "Support/FileError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The order matters: the apostrophe goes in before the quotes are put round the cell, so that it
// ends up inside them, as in -1,234.50. Its comma keeps that text from passing as a plain number,
// so it is treated as a formula, while -12.50 and -3e2 stay unchanged.
TEST(CSV, EscapesFormulasThenQuotes)
{
    // The zero-width joiner is dropped between Latin letters but kept at the end of the Malayalam
    // word, where it shapes the last letter.
    const std::pair<QString, QString> rows[] = {
        { u"=SUM(A1:A3)"_s, u"'=SUM(A1:A3)"_s },
        { u"+5"_s, u"'+5"_s },
        { u"@cmd"_s, u"'@cmd"_s },
        { u"-12.50"_s, u"-12.50"_s },
        { u"-3e2"_s, u"-3e2"_s },
        { u"-.5"_s, u"-.5"_s },
        { u"-"_s, u"'-"_s },
        { u"-1,234.50"_s, u"\"'-1,234.50\""_s },
        { u"a,b"_s, u"\"a,b\""_s },
        { u"say \"hi\""_s, u"\"say \"\"hi\"\"\""_s },
        { u"two\nlines"_s, u"\"two\nlines\""_s },
        { u"back\rreturn"_s, u"\"back\rreturn\""_s },
        { u""_s, u""_s },
        { u"semi;colon\ttab "_s, u"semi;colon\ttab "_s },
        { u"\t=1+1"_s, u"'\t=1+1"_s },
        { u"\r=1+1"_s, u"\"'\r=1+1\""_s },
        // What no one sees is left out, and a formula behind it is still disarmed; line breaks and
        // tabs stay.
        { u"=1+1 Kavya\u0007\u001B\u202E Shetty"_s, u"'=1+1 Kavya Shetty"_s },
        { u"\u200B=1+1"_s, u"'=1+1"_s },
        { u"\uFEFF-5"_s, u"-5"_s },
        { u"27AAPFU0939F1Z\u200DV"_s, u"27AAPFU0939F1ZV"_s },
        { u"14 Lake\u2066 Road\nMysuru\u2069"_s, u"\"14 Lake Road\nMysuru\""_s },
        { u"\u0000\u061C\u200E\u2060\u00AD\u2063"_s, u""_s },
        { u"a\u0085b\u2028c"_s, u"\"a\nb\nc\""_s },
        { u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D"_s, u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D"_s },
    };
    for (const auto& [cell, expected] : rows)
        EXPECT_EQ(CSV::escape(cell), expected) << cell.toStdString();
}

TEST(CSV, TextEndsEveryLineWithCRLF)
{
    CSV table({ u"A"_s, u"B"_s });
    EXPECT_EQ(table.text(), u"A,B\r\n"_s);
    table.add({ u"1"_s, u"2"_s });
    // A row shorter than the header is written as it is, without padding commas.
    table.add({ u"3"_s });
    EXPECT_EQ(table.text(), u"A,B\r\n1,2\r\n3\r\n"_s);
}

// The separator is picked by count in the first line, and the comma wins a tie. Separators inside
// quotes count as well: "x,y";"z" has one comma and one semicolon, so the comma is chosen and the
// whole line becomes one cell.
TEST(CSV, ParsesAsTheFirstLineSuggests)
{
    using Rows = QList<QStringList>;
    // A line without text gives no row, even when it holds an empty quoted cell, but two commas
    // give three empty cells. A quote left open runs to the end of the text.
    const std::pair<QString, Rows> cases[] = {
        { u""_s, {} },
        { u"\r\n\n\r\n"_s, {} },
        { u"a,b\r\n\r\n1,2\r\n"_s, { { u"a"_s, u"b"_s }, { u"1"_s, u"2"_s } } },
        { u",,"_s, { { u""_s, u""_s, u""_s } } },
        { u"a\n\"\"\nb"_s, { { u"a"_s }, { u"b"_s } } },
        { u"a;b,c;d"_s, { { u"a"_s, u"b,c"_s, u"d"_s } } },
        { u"a\tb\tc\n1\t2"_s, { { u"a"_s, u"b"_s, u"c"_s }, { u"1"_s, u"2"_s } } },
        { u"a\tb,c"_s, { { u"a\tb"_s, u"c"_s } } },
        { u"\"x,y\";\"z\""_s, { { u"x,y;z"_s } } },
        { u"\"one\ntwo\",3\n4"_s, { { u"one\ntwo"_s, u"3"_s }, { u"4"_s } } },
        { u"\"a\"\"b\""_s, { { u"a\"b"_s } } },
        { u"ab\"cd\"ef"_s, { { u"abcdef"_s } } },
        { u"a\rb"_s, { { u"ab"_s } } },
        { u"\uFEFFa,b"_s, { { u"a"_s, u"b"_s } } },
        { u"a,\uFEFFb"_s, { { u"a"_s, u"\uFEFFb"_s } } },
        { u"a,b,c\r\n1;2;3;4\r\n"_s, { { u"a"_s, u"b"_s, u"c"_s }, { u"1;2;3;4"_s } } },
        { u"\"open,cell\nstill"_s, { { u"open,cell\nstill"_s } } },
        { u"x,\"q\""_s, { { u"x"_s, u"q"_s } } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CSV::parse(text), expected) << text.toStdString();
}

TEST(CSV, WritesBOMAtomicallyAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"table.csv"_s);
    CSV table({ u"Name"_s, u"Note"_s });
    table.add({ u"Café, Ltd"_s, u"line\nbreak \"quoted\""_s });
    table.add({ u"=2+2"_s, u""_s });
    table.write(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const auto rows = CSV::parse(QString::fromUtf8(bytes));
    ASSERT_EQ(rows.size(), 3);
    // Also shows that the mark at the start of the file did not end up in the first header cell.
    EXPECT_EQ(rows[0], table.header);
    EXPECT_EQ(rows[1], table.rows[0]);
    EXPECT_EQ(rows[2], (QStringList { u"'=2+2"_s, u""_s }));

    // A missing folder is not created; the write reports it by throwing.
    EXPECT_THROW(table.write(dir.filePath(u"missing/table.csv"_s)), FileError);
}
