#include "Receipts/ReceiptReader.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A run whose box has its vertical middle at `middle` and the given height (lower-left origin).
TextRecognizer::Run run(const QString& text, double left, double middle, double height = 0.02)
{
    return { QRectF(left, middle - height / 2, 0.2, height), text };
}

} // namespace

TEST(ReceiptRows, JoinsRunsOfOneRowLeftToRightTopRowFirst)
{
    const QList<std::pair<QList<TextRecognizer::Run>, QStringList>> rows = {
        // An amount returned before its label, a little lower: one line, label first.
        { { run(u"590.00"_s, 0.7, 0.50), run(u"Total"_s, 0.1, 0.51) }, { u"Total  590.00"_s } },
        // Rows come top first whatever order the recognizer gave them in.
        { { run(u"Thanks"_s, 0.1, 0.1), run(u"Shop"_s, 0.1, 0.9), run(u"Total"_s, 0.1, 0.5) },
            { u"Shop"_s, u"Total"_s, u"Thanks"_s } },
        // Within tolerance of the row's first run, not of the last one added: the third opens a row.
        { { run(u"a"_s, 0.1, 0.500), run(u"b"_s, 0.3, 0.490), run(u"c"_s, 0.5, 0.480) }, { u"a  b"_s, u"c"_s } },
        // The tolerance is 0.55 of the taller of the two boxes.
        { { run(u"a"_s, 0.1, 0.5, 0.02), run(u"b"_s, 0.3, 0.49, 0.02) }, { u"a  b"_s } },
        { { run(u"a"_s, 0.1, 0.5, 0.02), run(u"b"_s, 0.3, 0.48, 0.02) }, { u"a"_s, u"b"_s } },
        { { run(u"a"_s, 0.1, 0.5, 0.02), run(u"b"_s, 0.3, 0.48, 0.04) }, { u"a  b"_s } },
        { { run(u"a"_s, 0.1, 0.5, 0.04), run(u"b"_s, 0.3, 0.48, 0.02) }, { u"a  b"_s } },
        // Equal middles and equal left edges keep the recognizer's order; texts are not trimmed.
        { { run(u" x "_s, 0.1, 0.5), run(u"y"_s, 0.1, 0.5) }, { u" x   y"_s } },
        { {}, {} },
    };
    for (const auto& [runs, expected] : rows)
        EXPECT_EQ(ReceiptReader::joinRows(runs), expected) << expected.join(u" | "_s).toStdString();
}
