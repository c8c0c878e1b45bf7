#pragma once

#include "PDFReading/CheckWork.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

// The values of PDF text as the PDF library reads them: numbers, names, strings, lists, dictionaries
// and "12 0 R" references, each read one after another from where a reader stands, within a budget
// of how much may be read.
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

} // namespace PDFObjects
