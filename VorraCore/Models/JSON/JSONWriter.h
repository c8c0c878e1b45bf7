#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstring>
#include <string_view>

// Writes the library file's JSON: pretty-printed with two spaces per level, strings in UTF-8 with
// every "/" written "\/", control characters escaped, and anything that is not valid UTF-16 (a lone
// surrogate) written as U+FFFD. The caller hands over members in the order they are to stand.
class JSONWriter {
public:
    // `expectedSize` is a guess of the bytes to come, to spare the buffer growing.
    explicit JSONWriter(qsizetype expectedSize = 0);
    // A writer of a run of elements of an array open at `depth` (the depth() of its writer), for
    // writing the parts of a long list side by side; `first` when the run starts the array.
    JSONWriter(int depth, bool first, qsizetype expectedSize);

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The next member's key: an ASCII key needing no escapes, or any text (the keys of a map).
    void key(std::string_view asciiKey)
    {
        element();
        plainString(asciiKey);
        colon();
    }
    void key(QStringView text)
    {
        element();
        quoted(text);
        colon();
    }
    // Starts the next element of an array.
    void element()
    {
        if (!m_empty) {
            *reserve(1) = ',';
            ++m_size;
        }
        m_empty = false;
        lineBreak();
    }

    void string(QStringView text) { quoted(text); }
    // A string whose contents are in this writer's form already (isWrittenForm).
    void writtenString(std::string_view contents)
    {
        raw("\"");
        raw(contents);
        raw("\"");
    }
    // Whether the contents of a JSON string (the bytes between its quotes) are as this writer writes
    // the text they stand for, escapes and all: written back as they are, they write that text.
    static bool isWrittenForm(std::string_view contents);
    // A string known to need no escaping: ASCII without quotes, backslashes, slashes or controls.
    void plainString(std::string_view ascii)
    {
        char* out = reserve(qsizetype(ascii.size()) + 2);
        out[0] = '"';
        std::memcpy(out + 1, ascii.data(), ascii.size());
        out[ascii.size() + 1] = '"';
        m_size += qsizetype(ascii.size()) + 2;
    }
    void integer(qint64 value);
    void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }

    // The text written, ending with a line break.
    QByteArray finish();
    // The text written, as it stands: a run of elements, or a part of a longer text.
    QByteArray finishPart();
    // Hands over the text written so far; writing goes on as if it were still in place.
    QByteArray takeWritten();
    // The innermost open array was given its elements by writers of its parts.
    void elementsWrittenElsewhere() { m_empty = false; }
    // How many objects and arrays are open.
    int depth() const { return m_depth; }

private:
    // Room for `count` more bytes; returns where they go. Write, then advance m_size.
    char* reserve(qsizetype count)
    {
        if (m_size + count > m_capacity)
            grow(count);
        return m_data + m_size;
    }
    void grow(qsizetype count);
    void raw(std::string_view text)
    {
        std::memcpy(reserve(qsizetype(text.size())), text.data(), text.size());
        m_size += qsizetype(text.size());
    }
    void colon() { raw(": "); }
    void lineBreak();
    void open(char bracket);
    void close(char bracket);
    void quoted(QStringView text);

    QByteArray m_buffer;
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    int m_depth = 0;
    bool m_empty = true; // nothing written yet in the innermost open object or array
};
