#pragma once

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

// Reads the values of PDF text one after another.
class Reader {
public:
    explicit Reader(QByteArrayView text, qsizetype at = 0)
        : m_text(text)
        , m_at(at)
    {
    }
    qsizetype at() const { return m_at; }
    // Takes `token` when it comes next.
    bool take(QByteArrayView token);
    // A run of regular characters (a number or a keyword); empty when none comes next.
    QByteArrayView word();
    // A name without its "/", its escapes undone; absent when none comes next.
    std::optional<QByteArray> name();
    // The next value; absent when none comes next, or it is cut off or nested too deep.
    std::optional<Value> value(int depth = 0);

private:
    void skipWhite();
    // A literal string, "(" taken: its brackets nest and a backslash escapes the next byte.
    bool skipString();

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// The value of `key` in a dictionary's text; absent when it has none or is no dictionary.
std::optional<Value> member(QByteArrayView dictionary, QByteArrayView key);
// The values of a list.
QList<Value> elements(const Value& list);
// The reference to the catalogue, as the last trailer or cross-reference stream names it.
std::optional<Value> catalogue(QByteArrayView pdf);

// The objects of a PDF by number, as their text: each found by its "12 0 obj" wherever it lies, the
// last of a number standing (a later revision is written after the earlier), and the objects packed
// in object streams compressed with Flate alone, unpacked when one is first asked for that is not
// written out. Past a number of objects no receipt holds, it indexes no more (tooMany).
class Objects {
public:
    explicit Objects(QByteArrayView pdf);

    bool tooMany() const;
    // The object's value as written, and what follows it; absent when the file holds no such object.
    std::optional<QByteArrayView> text(qint64 number);
    // The dictionary a value is, or the object it refers to is; absent for anything else.
    std::optional<QByteArrayView> dictionary(const Value& value);
    // The values of the list a value is, or the object it refers to is.
    QList<Value> list(const Value& value);

private:
    struct Packed {
        qsizetype stream = 0;
        qsizetype at = 0;
    };

    std::optional<qint64> numberBefore(qsizetype at) const;
    void unpackObjectStreams();

    QByteArrayView m_pdf;
    QHash<qint64, qsizetype> m_direct; // where each object's value begins
    QHash<qint64, Packed> m_packed;
    std::deque<QByteArray> m_streams; // the object streams unpacked
    bool m_unpacked = false;
};

} // namespace PDFObjects
