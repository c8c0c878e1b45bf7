#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Where the data of a picture written inline in a drawing («BI», its dictionary, «ID», its data,
// «EI») ends, as the PDF library finds it from the picture's dictionary: past as many bytes as its
// rows take (its width, height, bits and colour components, each row whole bytes) when it names no
// filter; past the first «>» of hexadecimal data, or the first byte that is no base-85 digit of
// base-85 data; nowhere (the data ends at once) for no rows or a filter the library does not know.
// The library then reads on, as it reads instructions, to the first «EI» that is a word of its own,
// and draws after it. Where that cannot be told from the dictionary alone (a colour space the
// resources name, a filter whose data ends where its own decoding says), the end is unknown.
class InlinePicture {
public:
    // A value of the picture's dictionary, as a drawing's instructions give it.
    struct Value {
        enum class Kind : quint8 { number, name, string, list, other };
        Kind kind = Kind::other;
        QByteArray text; // a number as written, a name with its escapes undone, a string's bytes
        // Of a list: its first elements (their kinds and texts), and how many it holds.
        QList<std::pair<Kind, QByteArray>> first;
        qsizetype count = 0;
    };

    // How the data ends, from the byte after «ID» and the one white space the library passes over.
    struct End {
        enum class Kind : quint8 { after, atGreater, afterBase85, unknown };
        Kind kind = Kind::unknown;
        qint64 bytes = 0; // of `after`
    };

    // Notes an entry of the dictionary, its key's escapes undone: the last of a key standing, and a
    // value that is none (an operator's word) taking the key away.
    void note(const QByteArray& key, const Value& value);
    void remove(const QByteArray& key);

    End end() const;

private:
    // The value of a key written in full or abbreviated; absent when neither is written, and a
    // value of kind `other` when both are.
    const Value* entry(QByteArrayView full, QByteArrayView abbreviated, bool& both) const;

    QList<std::pair<QByteArray, Value>> m_entries;
};
