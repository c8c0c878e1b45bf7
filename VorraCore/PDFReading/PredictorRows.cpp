#include "PredictorRows.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace StreamFilters {

namespace {

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

} // namespace

Predictor Predictor::of(qint64 predictor, qint64 colors, qint64 bitsPerComponent, qint64 columns)
{
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    Predictor named;
    named.kind = predictor >= 10 ? Kind::png : predictor == 2 ? Kind::tiff : Kind::none;
    // The library takes none below zero, nor a row of more bits than it counts (columns × colors,
    // and then × bits, each within its whole numbers).
    const bool fits = colors >= 0 && bitsPerComponent >= 0 && columns >= 0 && colors <= kLargest
        && bitsPerComponent <= kLargest && columns <= kLargest && columns * colors <= kLargest
        && columns * colors * bitsPerComponent <= kLargest - 7;
    if (!fits)
        return { Kind::refused };
    named.colors = int(colors);
    named.bitsPerComponent = int(bitsPerComponent);
    named.columns = int(columns);
    // A predictor over rows of no bytes is one it cannot undo.
    if (named.kind != Kind::none && named.rowBytes() == 0)
        named.kind = Kind::refused;
    return named;
}

qint64 Predictor::rowBytes() const
{
    return (qint64(colors) * bitsPerComponent * columns + 7) / 8;
}

PredictorRows::PredictorRows(const Predictor& predictor)
    : m_predictor(predictor)
    , m_written(predictor.rowBytes() + (predictor.kind == Predictor::Kind::png ? 1 : 0))
{
    const qint64 bits = qint64(predictor.colors) * predictor.bitsPerComponent;
    m_pixelBytes = predictor.kind == Predictor::Kind::png ? (bits + 7) / 8 : bits / 8;
}

void PredictorRows::feed(QByteArrayView bytes, QByteArray& out)
{
    while (!bytes.isEmpty()) {
        const qsizetype taken = qsizetype(std::min<qint64>(m_written - m_row.size(), bytes.size()));
        m_row += bytes.first(taken);
        bytes = bytes.sliced(taken);
        if (m_row.size() == m_written)
            undoRow(out);
    }
}

void PredictorRows::finish(QByteArray& out)
{
    if (!m_row.isEmpty())
        undoRow(out);
}

void PredictorRows::undoRow(QByteArray& out)
{
    const qsizetype start = out.size();
    if (m_predictor.kind == Predictor::Kind::png)
        undoPNG(out);
    else
        undoTIFF(out);
    m_row.clear();
    if (m_predictor.kind == Predictor::Kind::png)
        m_above = out.sliced(start);
}

void PredictorRows::undoPNG(QByteArray& out) const
{
    const uchar tag = uchar(m_row[0]);
    const qsizetype size = m_row.size() - 1;
    const qsizetype start = out.size();
    out.resize(start + size);
    uchar* row = reinterpret_cast<uchar*>(out.data() + start);
    const auto above = [this](qsizetype at) { return at >= 0 && at < m_above.size() ? int(uchar(m_above[at])) : 0; };
    for (qsizetype at = 0; at < size; ++at) {
        const uchar written = uchar(m_row[at + 1]);
        const int left = at >= m_pixelBytes ? row[at - m_pixelBytes] : 0;
        const int up = above(at);
        const int upLeft = at >= m_pixelBytes ? above(at - m_pixelBytes) : 0;
        switch (tag) {
        case 1:
            row[at] = uchar(written + left);
            break;
        case 2:
            row[at] = uchar(written + up);
            break;
        case 3:
            row[at] = uchar(written + (up + left) / 2);
            break;
        case 4:
            row[at] = uchar(written + paeth(left, up, upLeft));
            break;
        default:
            row[at] = written;
            break;
        }
    }
}

void PredictorRows::undoTIFF(QByteArray& out) const
{
    const qsizetype start = out.size();
    out += m_row;
    uchar* row = reinterpret_cast<uchar*>(out.data() + start);
    const qsizetype size = m_row.size();
    if (m_predictor.bitsPerComponent == 1) {
        const qint64 bits = std::min<qint64>(qint64(m_predictor.colors) * m_predictor.columns, size * 8);
        for (qint64 bit = 1; bit < bits; ++bit) {
            const bool before = (row[(bit - 1) / 8] >> (7 - (bit - 1) % 8) & 1) != 0;
            const auto mask = uchar(1 << (7 - bit % 8));
            if (((row[bit / 8] & mask) != 0) != before)
                row[bit / 8] |= mask;
            else
                row[bit / 8] &= uchar(~mask);
        }
    } else if (m_predictor.bitsPerComponent == 16) {
        for (qint64 at = m_pixelBytes; at + 1 < size; at += 2) {
            const int sum = (row[at - m_pixelBytes] << 8 | row[at - m_pixelBytes + 1]) + (row[at] << 8 | row[at + 1]);
            row[at] = uchar(sum >> 8);
            row[at + 1] = uchar(sum);
        }
    } else {
        for (qint64 at = m_pixelBytes; at < size; ++at)
            row[at] = uchar(row[at] + row[at - m_pixelBytes]);
    }
}

} // namespace StreamFilters
