#pragma once

#include "PDFReading/StreamFilters.h"

#include <QByteArray>
#include <QByteArrayView>

namespace StreamFilters {

// A predictor undone a row at a time, as the PDF library undoes it, as the rows come: each row is
// held only until it is whole (never more of it than has come), and the last, cut short, is undone
// as far as it goes.
class PredictorRows {
public:
    explicit PredictorRows(const Predictor& predictor);

    // Takes what the layer gave; appends every row it completes, undone, to `out`.
    void feed(QByteArrayView bytes, QByteArray& out);
    // The data has ended: its last row, cut short, undone as far as it goes.
    void finish(QByteArray& out);

private:
    void undoRow(QByteArray& out);
    // A tag, then the row: each byte as written (0, or a tag it does not know), or added to the byte
    // to its left (1), above it (2), their mean (3) or the nearest of left, above and their sum less
    // the byte above left (4). The first row has zeros above it.
    void undoPNG(QByteArray& out) const;
    // Each sample added to the one a pixel before it: bits one at a time for one bit a sample, pairs
    // of bytes for sixteen, bytes for any other (a pixel of under a byte counts none before).
    void undoTIFF(QByteArray& out) const;

    Predictor m_predictor;
    qint64 m_written = 0; // the bytes of a row as written
    qint64 m_pixelBytes = 0;
    QByteArray m_row;
    QByteArray m_above; // the row before, undone
};

} // namespace StreamFilters
