#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace PDFObjects {

class Objects;

// What the object streams of a file may cost to unpack; past any of it the file is beyond bounds.
struct Bounds {
    qsizetype largestObjectStream = 0; // inflated, each layer of its filters
    qsizetype objectStreamBytes = 0; // all of them inflated, every layer, those given up on included
};

// The object streams of a file (/Type /ObjStm), unpacked as the PDF library unpacks them: through
// the filters of the stream's own dictionary, every one the library undoes with its predictor,
// each layer inflating within the bounds, and its objects found by the numbers and offsets of its
// head (/N pairs) from /First on. An object stream is unpacked once, the first time one of its
// objects is asked for or it is measured; while it is unpacked, what its own dictionary leads to
// inside it is not found. Every object stream is measured within the bounds, whether or not any
// of its objects is asked for: one that inflates past them puts the objects beyond bounds.
class ObjectStreams {
public:
    ObjectStreams(Objects& objects, const Bounds& bounds);

    // Unpacks the stream at `index` (among the file's streams) as an object stream, when it is
    // one: false when it is beyond bounds.
    bool unpack(qsizetype index);
    // The text of object `number` as the object stream at `index` holds it, unpacked the first
    // time; absent when it holds none.
    std::optional<QByteArrayView> text(qsizetype index, qint64 number);
    // The numbers of the objects an object stream unpacked holds, in the order it lists them.
    QList<qint64> packedIn(qsizetype index) const;
    // Whether a stream was unpacked here as an object stream.
    bool isObjectStream(qsizetype index) const { return m_unpacked.contains(index); }
    void clear() { m_unpacked.clear(); }

private:
    // An object stream unpacked: its text, and where each object it holds begins in it.
    struct Unpacked {
        QByteArray text;
        QHash<qint64, qsizetype> at;
        QList<qint64> order;
    };

    // Where each object an object stream holds begins: `count` numbers and their offsets first,
    // then the objects from `start` on.
    void index(Unpacked& unpacked, qint64 count, qint64 start);

    Objects& m_objects;
    Bounds m_bounds;
    QHash<qsizetype, Unpacked> m_unpacked; // by stream
    QSet<qsizetype> m_unpacking; // object streams being unpacked, whose objects are not found yet
    qsizetype m_inflated = 0; // by the object streams, those given up on included
};

} // namespace PDFObjects
