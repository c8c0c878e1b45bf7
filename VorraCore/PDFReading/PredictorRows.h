#pragma once

#include "PDFReading/StreamFilters.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace StreamFilters {

// A predictor undone a row at a time, as the PDF library undoes it, as the rows come: each row is
// held only until it is whole (never more of it than has come), and the last, cut short, is undone
// as far as it goes. A row costs a step of its own besides its bytes, however short it is: rows of
// one byte are millions in a few kilobytes of a file, so nothing is allocated for a row, and a row
// that comes whole is undone where it lies.
class PredictorRows {
public:
    explicit PredictorRows(const Predictor& predictor);

    // Takes what the layer gave; appends every row it completes, undone, to `out`, and returns how
    // many it completed.
    qint64 feed(QByteArrayView bytes, QByteArray& out);
    // The data has ended: its last row, cut short, undone as far as it goes; returns how many rows
    // that was (none or one).
    qint64 finish(QByteArray& out);

private:
    // Undoes a row as written (`size` bytes of it, a whole row or the last cut short) into `row`,
    // which has room for it.
    void undoRow(const uchar* written, qsizetype size, uchar* row);
    // A tag, then the row: each byte as written (0, or a tag it does not know), or added to the byte
    // to its left (1), above it (2), their mean (3) or the nearest of left, above and their sum less
    // the byte above left (4). The first row has zeros above it.
    void undoPNG(const uchar* written, qsizetype size, uchar* row);
    // Each sample added to the one a pixel before it: bits one at a time for one bit a sample, pairs
    // of bytes for sixteen, bytes for any other (a pixel of under a byte counts none before).
    void undoTIFF(uchar* row, qsizetype size) const;
    // The bytes of a row undone from `written` bytes of it.
    qsizetype undoneSize(qsizetype written) const;

    Predictor m_predictor;
    bool m_png = false;
    qint64 m_written = 0; // the bytes of a row as written
    qint64 m_pixelBytes = 0;
    std::vector<uchar> m_row; // a row as written, while it is not whole
    std::vector<uchar> m_above; // the row before, undone
};

} // namespace StreamFilters
