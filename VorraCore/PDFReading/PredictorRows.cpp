/*
 * Checks a predictor's parameters and turns predicted bytes back into plain ones, row by row.
 * Predictor::of comes first: the row size it lets through is what feed divides by, so it must not
 * be zero. Then feed takes pieces of whatever size in the order of the data, and finish follows
 * the last; both undo rows through undoRow, which picks the PNG or the TIFF way. The unfinished
 * row and, for PNG, the row above carry over between calls, so one object serves one run of data.
 */
#include "PredictorRows.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace StreamFilters {

namespace {

// Ties go to left, then up. With left 10, up 20 and upLeft 12 the estimate is 18, the distances
// are 8, 2 and 6, and up is taken.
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
    // From 10 up the number makes no difference, since each PNG row names its own way in its tag.
    named.kind = predictor >= 10 ? Kind::png : predictor == 2 ? Kind::tiff : Kind::none;
    // The library takes none below zero, nor a row of more bits than it counts (columns × colors,
    // and then × bits, each within its whole numbers).
    const bool fits = colors >= 0 && bitsPerComponent >= 0 && columns >= 0 && colors <= kLargest
        && bitsPerComponent <= kLargest && columns <= kLargest && columns * colors <= kLargest
        && columns * colors * bitsPerComponent <= kLargest - 7;
    // The tests above stop at the first that fails, so each product has factors already known to
    // fit an int and cannot overflow 64 bits.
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
    // Rounded up to whole bytes: 10 columns of 3 one-bit colors are 30 bits, so 4 bytes.
    return (qint64(colors) * bitsPerComponent * columns + 7) / 8;
}

PredictorRows::PredictorRows(const Predictor& predictor)
    : m_predictor(predictor)
    , m_png(predictor.kind == Predictor::Kind::png)
    , m_written(predictor.rowBytes() + (m_png ? 1 : 0))
{
    const qint64 bits = qint64(predictor.colors) * predictor.bitsPerComponent;
    // PNG looks back at least one byte even when a pixel is smaller: 3 colors of 4 bits are 12
    // bits, so 2 bytes here.
    m_pixelBytes = m_png ? (bits + 7) / 8 : bits / 8;
}

qsizetype PredictorRows::undoneSize(qsizetype written) const
{
    return m_png ? std::max<qsizetype>(written - 1, 0) : written;
}

// With rows of 5 bytes as written, 3 held and 9 given, 12 / 5 makes two rows: 2 bytes finish the
// held one, 5 are undone in place and 2 are held for the next call.
qint64 PredictorRows::feed(QByteArrayView bytes, QByteArray& out)
{
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = at + bytes.size();
    // The rows it completes, made room for at once.
    const qint64 rows = (qint64(m_row.size()) + bytes.size()) / m_written;
    qsizetype filled = out.size();
    out.resize(filled + qsizetype(rows * undoneSize(qsizetype(m_written))));
    // Taken only after the resize, which may move the buffer.
    auto* undone = reinterpret_cast<uchar*>(out.data());
    // A row begun before is made whole first.
    if (!m_row.empty()) {
        const qsizetype taken = qsizetype(std::min<qint64>(m_written - qint64(m_row.size()), end - at));
        m_row.insert(m_row.end(), at, at + taken);
        at += taken;
        // Still short, so no row was counted above and `out` has not grown.
        if (qint64(m_row.size()) < m_written)
            return 0;
        undoRow(m_row.data(), qsizetype(m_written), undone + filled);
        filled += undoneSize(qsizetype(m_written));
        m_row.clear();
    }
    // Whole rows where they lie, then what begins the next.
    for (; end - at >= m_written; at += m_written) {
        undoRow(at, qsizetype(m_written), undone + filled);
        filled += undoneSize(qsizetype(m_written));
    }
    m_row.insert(m_row.end(), at, end);
    return rows;
}

qint64 PredictorRows::finish(QByteArray& out)
{
    if (m_row.empty())
        return 0;
    const qsizetype start = out.size();
    // A PNG row cut off after its tag adds no bytes here, yet counts as a row.
    out.resize(start + undoneSize(qsizetype(m_row.size())));
    undoRow(m_row.data(), qsizetype(m_row.size()), reinterpret_cast<uchar*>(out.data()) + start);
    m_row.clear();
    return 1;
}

void PredictorRows::undoRow(const uchar* written, qsizetype size, uchar* row)
{
    if (m_png) {
        undoPNG(written, size, row);
        return;
    }
    std::copy_n(written, size, row);
    undoTIFF(row, size);
}

void PredictorRows::undoPNG(const uchar* written, qsizetype size, uchar* row)
{
    const uchar tag = written[0];
    const qsizetype bytes = size - 1;
    ++written;
    const qsizetype aboveSize = qsizetype(m_above.size());
    const auto above
        = [this, aboveSize](qsizetype at) { return at >= 0 && at < aboveSize ? int(m_above[size_t(at)]) : 0; };
    const qsizetype pixel = qsizetype(m_pixelBytes);
    switch (tag) {
    case 1:
        // Left to right, as the byte to the left must already be undone; sums wrap at 256, so 200
        // + 100 gives 44.
        for (qsizetype at = 0; at < bytes; ++at)
            row[at] = uchar(written[at] + (at >= pixel ? row[at - pixel] : 0));
        break;
    case 2:
        for (qsizetype at = 0; at < bytes; ++at)
            row[at] = uchar(written[at] + above(at));
        break;
    case 3:
        // The mean is taken in int, before any wrapping: 255 and 255 give 255.
        for (qsizetype at = 0; at < bytes; ++at)
            row[at] = uchar(written[at] + (above(at) + (at >= pixel ? row[at - pixel] : 0)) / 2);
        break;
    case 4:
        for (qsizetype at = 0; at < bytes; ++at) {
            const int left = at >= pixel ? row[at - pixel] : 0;
            const int upLeft = at >= pixel ? above(at - pixel) : 0;
            row[at] = uchar(written[at] + paeth(left, above(at), upLeft));
        }
        break;
    default:
        std::copy_n(written, bytes, row);
        break;
    }
    // Kept whatever the tag, since the next row may look up at this one.
    m_above.assign(row, row + bytes);
}

void PredictorRows::undoTIFF(uchar* row, qsizetype size) const
{
    if (m_predictor.bitsPerComponent == 1) {
        const qint64 bits = std::min<qint64>(qint64(m_predictor.colors) * m_predictor.columns, size * 8);
        // A bit that differs from the undone bit before it becomes 1, otherwise 0: 1010 turns into
        // 1100.
        for (qint64 bit = 1; bit < bits; ++bit) {
            const bool before = (row[(bit - 1) / 8] >> (7 - (bit - 1) % 8) & 1) != 0;
            const auto mask = uchar(1 << (7 - bit % 8));
            if (((row[bit / 8] & mask) != 0) != before)
                row[bit / 8] |= mask;
            else
                row[bit / 8] &= uchar(~mask);
        }
    } else if (m_predictor.bitsPerComponent == 16) {
        // Samples are high byte first and summed whole, so that a carry crosses the bytes: 0x01FF
        // + 0x0001 gives 0x0200. An odd last byte of a cut row stays as it is.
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
