#pragma once

#include "PDFReading/CheckWork.h"
#include "PDFReading/StreamFilters.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>

#include <deque>
#include <optional>
#include <vector>

// The objects of a PDF as its text writes them, read without the PDF library and as it reads them:
// its values (numbers, names, strings, lists, dictionaries, "12 0 R" references), each object found
// by its number, written out in the file or packed in a compressed object stream, and each stream
// with its dictionary and its data. Enough to follow the references of a file from outside before
// the library is given it; what cannot be made out is absent.
namespace PDFObjects {

struct Value {
    enum class Kind { reference, list, dictionary, name, other };
    Kind kind = Kind::other;
    QByteArrayView text; // the value as written
    qint64 number = -1; // of a reference
    QByteArray name; // of a name, its "#xx" escapes undone
};

// How much of a file may still be read: each reader given it reads no further than it allows and
// is charged for what it reads, so that a file written to be read over and over (a string left
// open in each of its objects) is read only so far. What is read is counted as work too, each
// reading at least one unit. Once it is spent, or the work has ended, those readers read nothing
// more.
class ReadingBudget {
public:
    ReadingBudget(qint64 bytes, BoundedPDF::CheckWork& work);
    bool spent() const { return m_spent || m_work.ended(); }
    // What may still be read.
    qint64 room() const { return spent() ? 0 : m_left; }
    void charge(qint64 bytes);
    qint64 charged() const { return m_charged; }
    void add(qint64 bytes) { m_left += bytes; }
    void spend() { m_spent = true; }
    BoundedPDF::CheckWork& work() { return m_work; }

private:
    qint64 m_left = 0;
    qint64 m_charged = 0;
    BoundedPDF::CheckWork& m_work;
    bool m_spent = false;
};

// Reads the values of PDF text one after another, as the PDF library does; with a budget, within it.
// A dictionary is read as the library reads it: what stands where a key should is passed over, a key
// whose value cannot be read is dropped, "endobj" ends it, and of a key written twice the last
// stands.
class Reader {
public:
    explicit Reader(QByteArrayView text, qsizetype at = 0, ReadingBudget* budget = nullptr);
    qsizetype at() const { return m_at; }
    // Takes `token` when it comes next.
    bool take(QByteArrayView token);
    // A run of regular characters (a number or a keyword); empty when none comes next.
    QByteArrayView word();
    // The next value; absent when none comes next, or it is cut off or nested too deep.
    std::optional<Value> value();
    // The same, and when it is a dictionary, its entries, each key as written (its slash left off,
    // its escapes not undone) with its value's text, in the order written.
    std::optional<Value> value(QList<std::pair<QByteArrayView, QByteArrayView>>& entries);
    // Where the values of each of `keys` begin (with the key's place among them), wherever a key
    // stands in the text the reader reads from where it is (one value, its end the text's), in a
    // dictionary inside it too, outside its strings.
    QList<std::pair<qsizetype, qsizetype>> keysThroughout(const QList<QByteArrayView>& keys);
    // The objects the value that comes next refers to, wherever a reference stands in it (in the
    // lists and dictionaries it holds too), outside its strings; the reader moves past that value.
    QList<qint64> everyReference();

private:
    // What those above do, without settling with the budget.
    bool takeHere(QByteArrayView token);
    // What a value is made of, outside its strings and comments.
    enum class Token { name, word, other };
    // Passes over the value that comes next, telling each name (from its slash), word and other
    // delimiter or string in it as it comes, with where it begins and ends; false when no value
    // comes next.
    template <typename Told>
    bool tokensHere(Told&& told);
    // The same for the text from `from` to `to`, known to be one value.
    template <typename Told>
    void tokensIn(qsizetype from, qsizetype to, Told&& told);
    QByteArrayView wordHere();
    std::optional<QByteArray> nameHere();
    // Passes over a name, its slash at the reader.
    void skipName();
    std::optional<Value> valueHere(int depth);
    // The entries of the dictionary whose "<<" was taken, each told with its key as written and where
    // its value begins, the reader just past the value; false when it is cut off or nested too deep.
    template <typename Entry>
    bool entriesHere(int depth, Entry&& entry);
    // Passes over one word as the PDF library reads a word: a run of regular characters, or a
    // delimiter ("<<" and ">>" as one).
    void skipWordHere();
    void skipWhite();
    // A literal string, "(" taken: its brackets nest and a backslash escapes the next byte.
    bool skipString();
    // Charges the budget for what was read since it was last charged, and lets the reader read
    // only as far as the budget still allows; each of the reader's readings ends with it.
    void settle();

    QByteArrayView m_whole;
    QByteArrayView m_text; // what may be read of it
    qsizetype m_at = 0;
    qsizetype m_looked = 0; // the furthest a look ahead went before it came back
    ReadingBudget* m_budget = nullptr;
    qsizetype m_charged = 0; // how far the budget was charged for
    // Where the entries of the dictionary read by value(entries) go.
    QList<std::pair<QByteArrayView, QByteArrayView>>* m_entries = nullptr;
};

// The values of a list.
QList<Value> elements(const Value& list);

// The value whose text this is, a dictionary or a list told by how it begins, with nothing inside it
// read again.
Value valueOf(QByteArrayView text);

// Whether a name as written (its slash left off) is `name`, its escapes undone.
bool isName(QByteArrayView written, QByteArrayView name);

// What reading a file's objects may cost besides reading its text; past any of it the file is
// beyond bounds.
struct Bounds {
    qsizetype largestObjectStream = 0; // inflated, each layer of its filters
    qsizetype objectStreamBytes = 0; // all of them inflated, every layer, those given up on included
};

// A stream of the file: its dictionary and its data.
struct Stream {
    qint64 number = -1; // of its object, when it can be made out
    qsizetype dictionary = 0; // where its dictionary begins in the file
    qsizetype dictionaryEnd = 0; // and where it ends
    qsizetype data = 0; // where its data begins: the line after its keyword, as the PDF library takes it
    // Where its data ends at the furthest the library may take it: its length, or else the first
    // "endstream" or "endobj" (the end of the file when there is none).
    qsizetype end = 0;
    // Where the values of the keys that say how its data is read (its lengths, filters and their
    // early change), wherever they stand in its dictionary, lie in the objects' list of them.
    qsizetype firstKey = 0;
    qsizetype keyCount = 0;
};

// The objects of a PDF by number, as their text: each found by its "12 0 obj" wherever it lies, the
// last of a number standing (a later revision is written after the earlier), and the objects packed
// in object streams, every object stream of the file unpacked (or measured, when its filters are not
// all undone here, or the PDF library refuses their parameters) whether anything refers to it or
// not. Whatever the file holds, reading it costs a bounded time and memory: each layer of an object
// stream inflates within the bounds, and each dictionary is read once, however many parts name it
// and however often they are looked at, its entries kept in a table (a small record each) that
// every later look goes through, so that each byte of the file, and of what its object streams
// inflate to, is read a few times at most. A file whose objects are written inside one another
// (a string left open in each) would still be read over and over: once any of these is passed (or
// more objects are found than any receipt holds, or the work has ended) the objects are beyond
// bounds and nothing more is read.
class Objects {
public:
    Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work);
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    bool beyondBounds() const { return m_budget.spent(); }
    // How many bytes have been read so far, of the file and of what its object streams inflate to.
    qint64 bytesRead() const { return m_budget.charged(); }
    BoundedPDF::CheckWork& work() { return m_budget.work(); }
    QByteArrayView pdf() const { return m_pdf; }
    // The reference to the catalogue, as the last trailer or cross-reference stream names it.
    std::optional<Value> catalogue();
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

    // Every stream of the file, in the order they are written.
    const std::vector<Stream>& streams() const { return m_streams; }
    // The dictionary of a stream.
    std::optional<Value> dictionary(const Stream& stream);
    // Where the stream an object is lies in streams(); -1 when it is none.
    qsizetype streamOf(qint64 number) const { return m_streamOfObject.value(number, -1); }
    // The filter lists a stream may be undone through, the one the PDF library reads first: one for
    // each /Filter written in its dictionary, wherever it stands, each LZW with the early change its
    // parameters give it, and with the other too when an early change is written that is not plain;
    // a list of none when none is written. A last filter the library undoes no data with is passed
    // over, as the library passes it over (/Crypt, a picture's). More
    // than one only in a dictionary written to be read two ways. Each with the predictors its
    // /DecodeParms names, as the PDF library pairs them with filters.
    QList<StreamFilters::Named> filters(const Stream& stream);
    // Whether an object stream was measured here.
    bool isObjectStream(qsizetype stream) const { return m_objectStreams.contains(stream); }

private:
    struct Packed {
        qsizetype stream = 0;
        qsizetype at = 0;
    };
    // An entry of a dictionary read into the table, where its key and value lie from the
    // dictionary's beginning.
    struct Entry {
        quint32 key = 0;
        quint32 keySize = 0;
        quint32 value = 0;
        quint32 valueSize = 0;
    };
    // The dictionary whose text begins at `text`, read into the table the first time it is asked
    // for: where its entries lie in m_entries.
    std::pair<qsizetype, qsizetype> tableOf(QByteArrayView text);

    // A number of a dictionary of a filter's parameters as the PDF library reads it: `unwritten`
    // when the key is not there, and 0 when its value is no number or leads nowhere.
    qint64 integerOf(const Value& parameters, QByteArrayView key, qint64 unwritten);
    // The predictor a dictionary of a filter's parameters names.
    StreamFilters::Predictor predictorOf(const Value& parameters);
    std::optional<qint64> numberBefore(qsizetype at);
    // Back from `at` over white space and the comments at the ends of lines.
    qsizetype backOverWhite(qsizetype at);
    // The stream whose object's value begins at `at`, when it is one.
    void findStream(qsizetype at, std::optional<qint64> number);
    // The first "endstream" or "endobj" at or after `from`, each a word of its own.
    qsizetype endKeyword(qsizetype from);
    // Where a stream's data ends at the furthest, its lengths resolved.
    qsizetype dataEnd(const Stream& stream);
    // Sets where each stream's data ends, now that every object that can be found has been.
    void settleEnds();
    void unpackObjectStreams();
    // Unpacks, or measures, the stream at `index` when it is an object stream; false when it must
    // wait for an object not found yet (and `last` is false).
    bool unpack(StreamFilters::Decoder& decoder, qsizetype index, bool last);
    // Whether a value refers to an object not found yet, itself or through what it holds or refers
    // to, however far. Each object it leads to is read once: what is learnt of it stands for every
    // value that leads to it after, until an object stream unpacked finds an object that was not
    // found or replaces one that was read.
    bool refersToUnfound(const Value& value);
    // Forgets what was learnt of what leads to the object `number`, now that an object stream has
    // found it (`replaced`: found it again, in place of the one found before).
    void forgetWhatLeadsTo(qint64 number, bool replaced);
    void indexPacked(QByteArray unpacked, qint64 packed, qint64 start, bool over);

    QByteArrayView m_pdf;
    Bounds m_bounds;
    ReadingBudget m_budget;
    QHash<qint64, qsizetype> m_direct; // where each object's value begins
    QHash<qint64, Packed> m_packed;
    std::deque<QByteArray> m_unpacked; // the object streams unpacked (one written as it is, read in the file)
    qsizetype m_inflated = 0; // by the object streams, those given up on included
    std::vector<Stream> m_streams;
    QHash<qint64, qsizetype> m_streamOfObject;
    QHash<qint64, Value> m_resolved; // references followed before
    // The dictionaries read, by where their text begins: where their entries lie in m_entries.
    QHash<const char*, std::pair<qsizetype, qsizetype>> m_tables;
    std::vector<Entry> m_entries;
    // The keys that say how a stream's data is read, wherever they stand in its dictionary.
    enum class StreamKey : qsizetype { length, filter, earlyChange };
    struct KeyAt {
        StreamKey key = StreamKey::length;
        qsizetype at = 0; // where its value begins in the file
    };
    std::vector<KeyAt> m_streamKeys;
    // Where the values of a stream's key stand.
    QList<qsizetype> keysOf(const Stream& stream, StreamKey key) const;
    // Puts a dictionary read at once with its entries into the table.
    void table(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries);
    QSet<qsizetype> m_objectStreams;
    // The objects refersToUnfound() has read: those that lead only to objects found, and those that
    // lead to one not found yet (an object not found leads to itself).
    QSet<qint64> m_leadingToFound;
    QSet<qint64> m_leadingToUnfound;
    qsizetype m_endSearchFrom = -1; // the last search for an end keyword, and what it found
    qsizetype m_endFound = -1;
};

} // namespace PDFObjects
