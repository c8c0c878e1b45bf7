#pragma once

#include "PDFReading/CheckWork.h"
#include "PDFReading/PDFReader.h"
#include "PDFReading/StreamFilters.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>

#include <deque>
#include <optional>
#include <vector>

namespace PDFObjects {

// What reading a file's objects may cost besides reading its text; past any of it the file is
// beyond bounds.
struct Bounds {
    qsizetype largestObjectStream = 0; // inflated, each layer of its filters
    qsizetype objectStreamBytes = 0; // all of them inflated, every layer, those given up on included
};

// A stream of the file: its dictionary and its data.
struct Stream {
    qint64 number = -1; // of its object
    qsizetype dictionary = 0; // where its dictionary begins in the file
    qsizetype dictionaryEnd = 0; // and where it ends
    qsizetype data = 0; // where its data begins: the line after its keyword, as the PDF library takes it
    // Where its data ends at the furthest the library may take it: its length, or else the first
    // "endstream" or "endobj" (the end of the file when there is none).
    qsizetype end = 0;
};

// Where an object lies, as the file's cross-reference gives it: written out in the file, its
// "12 0 obj" at `at`, or packed in the object stream numbered `stream`.
struct Location {
    enum class Kind : quint8 { written, packed };
    Kind kind = Kind::written;
    quint16 generation = 0;
    qsizetype at = 0;
    qint64 stream = -1;
};

// The objects of a PDF by number, found as the PDF library finds them: through the cross-reference
// the file's last "startxref" leads to, each section before it and the object streams its rows
// name, the newer section standing over the older; or, where that is broken or leads to no pages,
// through every "12 0 obj" met on one reading of the file from its start (each object's own text
// passed over, its strings and stream data included), the last of a number standing but for one
// packed in an object stream. An object no row names, or that is not where its row says, is no
// object of the file, as the library has none. Whatever the file holds, reading it costs a bounded
// time and memory: each layer of an object stream inflates within the bounds, and each dictionary
// is read once, however many parts name it and however often they are looked at, its entries kept
// in a table (a small record each) that every later look goes through by its key, so that each
// byte of the file, and of what its object streams inflate to, is read a few times at most. Once
// any bound is passed (or more objects are found than any receipt holds, or the work has ended)
// the objects are beyond bounds and nothing more is read.
class Objects {
public:
    Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work);
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    bool beyondBounds() const { return m_budget.spent(); }
    // How many bytes have been read so far, of the file and of what its object streams inflate to.
    qint64 bytesRead() const { return m_budget.charged(); }
    BoundedPDF::CheckWork& work() { return m_budget.work(); }
    ReadingBudget& budget() { return m_budget; }
    QByteArrayView pdf() const { return m_pdf; }
    // The reference to the catalogue, as the trailers of the cross-reference name it.
    std::optional<Value> catalogue() const { return m_root; }
    // The object's value as written, and what follows it; absent when the file holds no such object.
    std::optional<QByteArrayView> text(qint64 number);
    // A reader at the value of `key` in the dictionary a value is, or the object it refers to is;
    // absent when there is none (the last of a key written twice standing).
    std::optional<Reader> member(const Value& value, QByteArrayView key);
    // A reader at the first element of the list whose value comes next in `at`, or of the object it
    // refers to; one with nothing to read when neither is a list. Its elements are read one at a
    // time, as far as the list goes.
    Reader list(Reader at);

    // The value itself, or what it refers to (and that refers to, a few times over); absent when a
    // reference leads nowhere.
    std::optional<Value> resolved(const Value& value);
    // The value of `key` in the dictionary a value is or refers to, resolved; absent when it has none.
    std::optional<Value> memberValue(const Value& value, QByteArrayView key);
    // The text of the value of `key` as written last in the dictionary a value is or refers to
    // (unresolved); absent when it has none.
    std::optional<QByteArrayView> written(const Value& value, QByteArrayView key);
    // The elements of the list a value is or refers to, each resolved; the value alone when it is no
    // list.
    QList<Value> listed(const Value& value);
    // The entries of the dictionary a value is or refers to, each key as written (its slash left off,
    // its escapes not undone) with its value's text, in the order written.
    QList<std::pair<QByteArrayView, QByteArrayView>> entries(const Value& value);

    // Every stream of the file's objects, in the order they are written.
    const std::vector<Stream>& streams() const { return m_streams; }
    // The dictionary of a stream.
    Value dictionary(const Stream& stream) const;
    // Where the stream an object is lies in streams(); -1 when it is none.
    qsizetype streamOf(qint64 number) const { return m_streamOfObject.value(number, -1); }
    // Whether a stream was unpacked here as an object stream.
    bool isObjectStream(qsizetype stream) const { return m_packed.contains(stream); }

    // The cross-reference's rows, as they are found: an object's location, set or replaced.
    void locate(qint64 number, const Location& location);
    const QHash<qint64, Location>& locations() const { return m_locations; }
    // Forgets every row and what was found through them, for the rows to be found again otherwise.
    void forgetLocations();
    void setCatalogue(std::optional<Value> root) { m_root = std::move(root); }
    // Where the PDF's own offsets count from: its header's "%PDF-".
    qsizetype header() const { return m_header; }
    // The value of the object written at `at` ("12 0 obj" there, white space and comments before
    // it), when its number is `number`; where its value begins.
    std::optional<qsizetype> valueAt(qsizetype at, qint64 number);
    // Notes the streams of the written objects, each once, now that every object is found.
    void findStreams();
    // Unpacks the stream at `index` as an object stream, when it is one: false when it is beyond
    // bounds. Its objects are then found by number.
    bool unpack(qsizetype index);
    // The numbers of the objects an object stream unpacked holds, in the order it lists them.
    QList<qint64> packedIn(qsizetype index) const;

private:
    // An entry of a dictionary read into the table, where its key and value lie from the
    // dictionary's beginning.
    struct Entry {
        quint32 key = 0;
        quint32 keySize = 0;
        quint32 value = 0;
        quint32 valueSize = 0;
    };
    // A dictionary read into the table: where its entries lie in m_entries, and for one of many
    // entries, its keys (escapes undone) by the entry of each that stands.
    struct Table {
        qsizetype first = 0;
        qsizetype count = 0;
        qsizetype index = -1; // in m_indexes
    };
    // An object stream unpacked: its text, and where each object it holds begins in it.
    struct Unpacked {
        QByteArray text;
        QHash<qint64, qsizetype> at;
        QList<qint64> order;
    };

    // The dictionary whose text begins at `text`, read into the table the first time it is asked
    // for.
    Table& tableOf(QByteArrayView text);
    // Puts a dictionary read at once with its entries into the table.
    void table(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries);
    // The entry of `key` that stands in a dictionary of the table; -1 when it has none.
    qsizetype standing(Table& table, QByteArrayView text, QByteArrayView key);
    // The stream whose object's value begins at `at`, when it is one.
    void findStream(qsizetype at, qint64 number);
    // The first "endstream" or "endobj" at or after `from`, each a word of its own.
    qsizetype endKeyword(qsizetype from);
    // Where a stream's data ends at the furthest, its length resolved.
    qsizetype dataEnd(const Stream& stream);
    void indexPacked(Unpacked& unpacked, qint64 count, qint64 start);

    QByteArrayView m_pdf;
    Bounds m_bounds;
    ReadingBudget m_budget;
    qsizetype m_header = 0;
    QHash<qint64, Location> m_locations;
    std::optional<Value> m_root;
    QHash<qint64, qsizetype> m_written; // where the value of each written object found begins
    QHash<qsizetype, Unpacked> m_packed; // by stream
    QSet<qsizetype> m_unpacking; // object streams being unpacked, whose objects are not found yet
    qsizetype m_inflated = 0; // by the object streams, those given up on included
    std::vector<Stream> m_streams;
    QHash<qint64, qsizetype> m_streamOfObject;
    QHash<qint64, Value> m_resolved; // references followed before
    QHash<const char*, Table> m_tables; // the dictionaries read, by where their text begins
    std::vector<Entry> m_entries;
    std::vector<QHash<QByteArray, qsizetype>> m_indexes; // of the dictionaries looked up often
    qsizetype m_endSearchFrom = -1; // the last search for an end keyword, and what it found
    qsizetype m_endFound = -1;
};

} // namespace PDFObjects
