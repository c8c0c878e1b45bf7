#pragma once

#include "PDFReading/DrawCounter.h"
#include "PDFReading/ObjectTable.h"
#include "PDFReading/StreamFilters.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

// The streams a PDF's pages and forms draw, each measured once however often it is drawn: its data
// read through the layers its own dictionary names (StreamLayers) into a DrawCounter, which notes
// the forms and patterns it draws by name, how often it draws one whose name cannot be made out,
// what its layers give, and what the next drawing a page lists goes on from. A stream a page lists
// after one that does not end clean is read once more, as words alone. Each name counted is kept
// once for all the streams, and the names of all the streams together are bounded; what a stream's
// layers give is bounded as the largest stream's, and what all give, each stream counted once (each
// is drawn once at least), as all the drawings together are.
class DrawingStreams {
public:
    // Where a run of records lies in the list that holds them all.
    struct Run {
        qint32 first = 0;
        qint32 count = 0;
    };

    // A name counted in a stream's instructions: its number (name()), what it draws and the times it
    // is drawn.
    struct CountedName {
        qint32 name = 0;
        DrawCounter::Kind kind = DrawCounter::Kind::form;
        qint64 times = 0;
    };

    // A stream as measured: the forms and patterns it draws by name (countedName()), those drawn by a
    // name that cannot be made out, and what its layers gave.
    struct Counted {
        bool measured = false;
        Run names;
        qint64 unnamed = 0;
        qint64 given = 0;
        // What the next drawing of a page goes on from: whether it ends clean, what it gives at its end
        // (a name's number, or -1 for what cannot be named, when it gives anything), and what it
        // begins with.
        bool endsClean = true;
        bool givesAtEnd = false;
        qint32 nameAtEnd = -1;
        DrawCounter::Beginning beginning = DrawCounter::Beginning::nothing;
        // Read as words alone, when a page lists it after one that does not end clean.
        bool measuredAsWords = false;
        Run wordNames;
        qint64 wordUnnamed = 0;
    };

    DrawingStreams(
        PDFObjects::Objects& objects, StreamFilters::Decoder& decoder, qint64 largestStream, qint64 largestTotal);

    // Measures a stream, the first time it is asked for, as instructions or as words alone; false
    // when it is beyond the bounds, or the work has ended.
    bool measure(qint32 stream);
    bool measureAsWords(qint32 stream);

    const Counted& counted(qint32 stream) const { return m_counted[size_t(stream)]; }
    const CountedName& countedName(qint32 at) const { return m_countedNames[size_t(at)]; }
    // A name counted, by its number, its escapes undone.
    const QByteArray& name(qint32 number) const { return m_names[size_t(number)]; }

private:
    // A counter for a stream read so, counting as many names as the names counted in all the streams
    // leave room for.
    DrawCounter counterOf(DrawCounter::Reading reading) const;
    // Reads a stream's data through its layers into the counter, and finishes it; what its layers
    // gave, or absent when that is beyond the bounds.
    std::optional<qint64> read(qint32 stream, DrawCounter& counter);
    // The names a counter counted, kept with the others.
    Run countedNames(const DrawCounter& counter);
    // The number of a name, each name kept once for all the streams.
    qint32 nameNumber(const QByteArray& name);

    PDFObjects::Objects& m_objects;
    StreamFilters::Decoder& m_decoder;
    qint64 m_largestStream = 0;
    qint64 m_largestTotal = 0;
    std::vector<Counted> m_counted; // by stream
    std::vector<CountedName> m_countedNames;
    std::vector<QByteArray> m_names; // by number
    QHash<QByteArray, qint32> m_nameNumbers;
    qint64 m_once = 0; // what every stream measured gives, each once
};
