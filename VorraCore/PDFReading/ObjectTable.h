#pragma once

#include "PDFReading/CheckWork.h"
#include "PDFReading/FileStreams.h"
#include "PDFReading/ObjectStreams.h"
#include "PDFReading/PDFReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

namespace PDFObjects {

// Where an object lies, as the file's cross-reference gives it: written out in the file, its
// "12 0 obj" at `at`, or packed in the object stream numbered `stream`.
struct Location {
    enum class Kind : quint8 { written, packed };
    Kind kind = Kind::written;
    quint16 generation = 0;
    qsizetype at = 0;
    qint64 stream = -1;
};

// The objects of a PDF by number, found as the PDF library finds them (CrossReference): an object
// no row names, or that is not where its row says, is no object of the file, as the library has
// none. Whatever the file holds, reading it costs a bounded time and memory: each dictionary is read
// once, however many parts name it and however often they are looked at, its entries kept in a
// table (a small record each) that every later look goes through by its key, so that each byte of
// the file, and of what its object streams inflate to, is read a few times at most. Once any bound
// is passed (or more objects are found than any receipt holds, or the work has ended) the objects
// are beyond bounds and nothing more is read.
class Objects {
public:
    // More objects than any receipt holds: a file of more is beyond bounds rather than indexed here,
    // in the program's own memory.
    static constexpr qsizetype kMostObjects = 250'000;
    // How many times over the file, and what its object streams inflate to, may be read: the
    // cross-reference once, each object's value once as the objects are found, each dictionary into
    // the table as it is (those written inside another, the first time they are asked for), so that
    // any file is read about twice, whatever its parts share. Only objects that run on into one
    // another are read more: a file written to be read over and over.
    static constexpr qint64 kReadsPerByte = 6;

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
    // Puts a dictionary read with its entries into the table, unless it is there.
    void noteDictionary(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries);

    // Every stream of the file's objects, in the order they are written.
    const std::vector<Stream>& streams() const { return m_streams.all(); }
    // The dictionary of a stream.
    Value dictionary(const Stream& stream) const;
    // Where the stream an object is lies in streams(); -1 when it is none.
    qsizetype streamOf(qint64 number) const { return m_streams.of(number); }
    // Whether a stream was unpacked as an object stream.
    bool isObjectStream(qsizetype stream) const { return m_objectStreams.isObjectStream(stream); }

    // What finds the objects: the streams of those written, and the object streams.
    FileStreams& fileStreams() { return m_streams; }
    ObjectStreams& objectStreams() { return m_objectStreams; }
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

    // The dictionary whose text begins at `text`, read into the table the first time it is asked
    // for.
    Table& tableOf(QByteArrayView text);
    // The entry of `key` that stands in a dictionary of the table; -1 when it has none.
    qsizetype standing(Table& table, QByteArrayView text, QByteArrayView key);

    QByteArrayView m_pdf;
    ReadingBudget m_budget;
    qsizetype m_header = 0;
    QHash<qint64, Location> m_locations;
    std::optional<Value> m_root;
    QHash<qint64, qsizetype> m_written; // where the value of each written object found begins
    FileStreams m_streams;
    ObjectStreams m_objectStreams;
    QHash<qint64, Value> m_resolved; // references followed before
    QHash<const char*, Table> m_tables; // the dictionaries read, by where their text begins
    std::vector<Entry> m_entries;
    std::vector<QHash<QByteArray, qsizetype>> m_indexes; // of the dictionaries looked up often
};

} // namespace PDFObjects
