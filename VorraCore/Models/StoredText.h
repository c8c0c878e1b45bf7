#pragma once

#include <QString>

#include <memory>
#include <string_view>

// A long text of a record that is seldom read (the text recognised on a receipt). Read from the
// books file it is kept as the file holds it, between its quotes, escapes and all, until someone
// asks for it: opening the books then makes no text that nobody looks at, and writing the books
// copies the bytes back. A text the program sets is held as it is. Texts compare as Unicode text,
// as every text of the books does.
class StoredText {
public:
    StoredText() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a text is a stored text.
    StoredText(QString text)
        : m_text(std::move(text))
    {
    }

    // The text of the contents of a JSON string in the books' writer's own form
    // (JSONWriter::isWrittenForm), kept as they are in a buffer shared with the texts kept before it
    // on this thread, until a fresh one is started.
    static StoredText keptAsWritten(std::string_view contents);
    // Lets go of this thread's buffer: the next text kept starts a fresh one.
    static void endKeeping();

    QString text() const;
    bool isEmpty() const { return m_buffer ? m_size == 0 : m_text.isEmpty(); }
    bool contains(const QString& part) const { return text().contains(part); }
    // The contents to write between quotes, when kept as written; empty otherwise.
    std::string_view asWritten() const
    {
        return m_buffer ? std::string_view(m_buffer->data() + m_from, size_t(m_size)) : std::string_view();
    }
    bool isKeptAsWritten() const { return m_buffer != nullptr; }
    // Whether the contents as written hold nothing but ASCII that can be seen and the escapes of a
    // line break, a tab and the characters written escaped: a text every rule of several lines keeps
    // as it is. Looked at without reading the text.
    static bool isPlainWritten(std::string_view contents);
    // Whether both are the very same text in memory, which is known without reading either.
    bool isSharedWith(const StoredText& other) const
    {
        if (m_buffer || other.m_buffer)
            return m_buffer == other.m_buffer && m_from == other.m_from && m_size == other.m_size;
        return m_text.constData() == other.m_text.constData() && m_text.size() == other.m_text.size();
    }

    friend bool operator==(const StoredText& a, const StoredText& b);
    friend bool operator==(const StoredText& a, const QString& b) { return a == StoredText(b); }

private:
    QString m_text;
    std::shared_ptr<const std::string> m_buffer;
    qsizetype m_from = 0;
    qsizetype m_size = 0;
};
