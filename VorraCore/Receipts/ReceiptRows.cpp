#include "ReceiptReader.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptReader {

namespace {

double middle(const QRectF& box)
{
    return box.y() + box.height() / 2;
}

} // namespace

QStringList joinRows(const QList<TextRecognizer::Run>& runs)
{
    // Highest first; runs at the same height keep the recognizer's order.
    QList<TextRecognizer::Run> sorted = runs;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TextRecognizer::Run& a, const TextRecognizer::Run& b) { return middle(a.box) > middle(b.box); });

    // Each run is compared with the run that opened the row, never with the last one added, so a
    // slanted photo cannot chain its whole page into one row.
    QList<QList<TextRecognizer::Run>> rows;
    for (const TextRecognizer::Run& run : sorted) {
        if (!rows.isEmpty()) {
            const QRectF& first = rows.last().first().box;
            const double tolerance = 0.55 * std::max(run.box.height(), first.height());
            if (std::abs(middle(run.box) - middle(first)) < tolerance) {
                rows.last().append(run);
                continue;
            }
        }
        rows.append({ run });
    }

    QStringList lines;
    lines.reserve(rows.size());
    for (QList<TextRecognizer::Run>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
            [](const TextRecognizer::Run& a, const TextRecognizer::Run& b) { return a.box.x() < b.box.x(); });
        QStringList texts;
        texts.reserve(row.size());
        for (const TextRecognizer::Run& run : row)
            texts.append(run.text);
        lines.append(texts.join(u"  "_s));
    }
    return lines;
}

} // namespace ReceiptReader
