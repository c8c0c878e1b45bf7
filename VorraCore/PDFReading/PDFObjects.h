#pragma once

#include "PDFReading/CheckWork.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <deque>
#include <optional>

// The objects of a PDF as its text writes them, read without the PDF library: its values (numbers,
// names, lists, dictionaries, "12 0 R" references), and each object found by its number, written
// out in the file or packed in a compressed object stream. Enough to follow the references of a
// file from outside before the library is given it; what cannot be made out is absent.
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
    void add(qint64 bytes) { m_left += bytes; }
    void spend() { m_spent = true; }
    BoundedPDF::CheckWork& work() { return m_work; }

private:
    qint64 m_left = 0;
    BoundedPDF::CheckWork& m_work;
    bool m_spent = false;
};

// Reads the values of PDF text one after another; with a budget, within it.
class Reader {
public:
    explicit Reader(QByteArrayView text, qsizetype at = 0, ReadingBudget* budget = nullptr);
    qsizetype at() const { return m_at; }
    // Takes `token` when it comes next.
    bool take(QByteArrayView token);
    // A run of regular characters (a number or a keyword); empty when none comes next.
    QByteArrayView word();
    // A name without its "/", its escapes undone; absent when none comes next.
    std::optional<QByteArray> name();
    // The next value; absent when none comes next, or it is cut off or nested too deep.
    std::optional<Value> value();
    // Moves to the value of `key` in the dictionary that comes next; false when it is no dictionary
    // or has no such key before its end (or a value that cannot be read).
    bool seek(QByteArrayView key);

private:
    // What the four above do, without settling with the budget.
    bool takeHere(QByteArrayView token);
    QByteArrayView wordHere();
    std::optional<QByteArray> nameHere();
    std::optional<Value> valueHere(int depth);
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
};

// The value of `key` in a dictionary's text; absent when it has none or is no dictionary.
std::optional<Value> member(QByteArrayView dictionary, QByteArrayView key);
// The values of a list.
QList<Value> elements(const Value& list);

// What reading a file's objects may cost besides reading its text; past any of it the file is
// beyond bounds.
struct Bounds {
    qsizetype largestObjectStream = 0; // inflated, each layer of its filters
    qsizetype objectStreamBytes = 0; // all of them inflated, every layer, those given up on included
};

// The objects of a PDF by number, as their text: each found by its "12 0 obj" wherever it lies, the
// last of a number standing (a later revision is written after the earlier), and the objects packed
// in object streams (compressed with Flate, once or more, and written in the text forms as the
// filters undo them), unpacked when one is first asked for that is not written out. Whatever the
// file holds, reading it costs a bounded time and memory: each byte of the file, and of what its
// object streams inflate to, is read a few times at most, each layer of an object stream inflates
// within the bounds, and once any of these is passed (or more objects are found than any receipt
// holds, or the work has ended) the objects are beyond bounds and nothing more is read.
class Objects {
public:
    Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work);
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    bool beyondBounds() const { return m_budget.spent(); }
    // The reference to the catalogue, as the last trailer or cross-reference stream names it.
    std::optional<Value> catalogue();
    // The object's value as written, and what follows it; absent when the file holds no such object.
    std::optional<QByteArrayView> text(qint64 number);
    // A reader at the value of `key` in the dictionary a value is, or the object it refers to is;
    // absent when there is none (as Reader::seek).
    std::optional<Reader> member(const Value& value, QByteArrayView key);
    // A reader at the first element of the list whose value comes next in `at`, or of the object it
    // refers to; one with nothing to read when neither is a list. Its elements are read one at a
    // time, as far as the list goes.
    Reader list(Reader at);

private:
    struct Packed {
        qsizetype stream = 0;
        qsizetype at = 0;
    };

    std::optional<qint64> numberBefore(qsizetype at) const;
    void unpackObjectStreams();

    QByteArrayView m_pdf;
    Bounds m_bounds;
    ReadingBudget m_budget;
    QHash<qint64, qsizetype> m_direct; // where each object's value begins
    QHash<qint64, Packed> m_packed;
    std::deque<QByteArray> m_streams; // the object streams unpacked
    bool m_unpacked = false;
    qsizetype m_inflated = 0; // by the object streams, those given up on included
};

} // namespace PDFObjects
