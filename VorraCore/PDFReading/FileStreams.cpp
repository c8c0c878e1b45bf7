/*
 * Finds the streams of a file and where the data of each begins and ends. find() goes through the
 * written objects in file order, and findAt() records those whose dictionary is followed by the
 * word "stream", with an end taken from the next closing keyword. A second pass then lets
 * dataEnd() move that end further on where the dictionary's Length reaches past it.
 */
#include "FileStreams.h"
#include "ObjectTable.h"
#include "PDFCharacters.h"

#include <algorithm>

namespace PDFObjects {

// Passes over the rest of the keyword's line, then one line end: a CR, an LF or both. For "stream
// \r\nBT" with the keyword ending at 6, the data begins at 9. Without a line end the result is the
// file's size.
qsizetype dataAfterKeyword(QByteArrayView pdf, qsizetype keywordEnd)
{
    qsizetype data = keywordEnd;
    while (data < pdf.size() && pdf[data] != '\n' && pdf[data] != '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\n')
        ++data;
    return data;
}

FileStreams::FileStreams(Objects& objects)
    : m_objects(objects)
{
}

void FileStreams::clear()
{
    m_streams.clear();
    m_ofObject.clear();
    m_endSearchFrom = -1;
    m_endFound = -1;
}

void FileStreams::find()
{
    // In the order they are written, so that the search for each one's end goes on from the last.
    std::vector<std::pair<qsizetype, qint64>> written;
    for (auto at = m_objects.locations().cbegin(); at != m_objects.locations().cend(); ++at) {
        if (at->kind == Location::Kind::written)
            written.push_back({ at->at, at.key() });
    }
    std::sort(written.begin(), written.end());
    for (const auto& [at, number] : written) {
        if (m_objects.beyondBounds())
            return;
        // The subtraction needs text() to give a view into the same bytes as pdf().
        if (const std::optional<QByteArrayView> value = m_objects.text(number))
            findAt(value->data() - m_objects.pdf().data(), number);
    }
    for (Stream& stream : m_streams) {
        if (m_objects.beyondBounds())
            return;
        // If the bounds are passed here, the streams left over keep the end that endKeyword()
        // found.
        stream.end = dataEnd(stream);
    }
}

void FileStreams::findAt(qsizetype at, qint64 number)
{
    const QByteArrayView pdf = m_objects.pdf();
    Reader reader(pdf, at, &m_objects.budget());
    QList<std::pair<QByteArrayView, QByteArrayView>> entries;
    const std::optional<Value> head = reader.value(entries);
    if (head && head->kind == Value::Kind::dictionary)
        m_objects.noteDictionary(head->text, entries);
    if (!head || head->kind != Value::Kind::dictionary || reader.word() != "stream")
        return;
    const qsizetype data = dataAfterKeyword(pdf, reader.at());
    m_objects.budget().charge(data - reader.at());
    Stream stream;
    stream.number = number;
    stream.dictionary = head->text.data() - pdf.data();
    stream.dictionaryEnd = stream.dictionary + head->text.size();
    stream.data = data;
    stream.end = endKeyword(data);
    // Taken before the push, the size is the index the stream is about to get.
    m_ofObject.insert(number, qsizetype(m_streams.size()));
    m_streams.push_back(stream);
}

qsizetype FileStreams::endKeyword(qsizetype from)
{
    const QByteArrayView pdf = m_objects.pdf();
    // No keyword lies between the last search's start and what it found. After a search from 100
    // that found 500, a start at 300 also gives 500, while 600 searches anew.
    if (m_endSearchFrom >= 0 && from >= m_endSearchFrom && (m_endFound < 0 || from <= m_endFound))
        return m_endFound < 0 ? pdf.size() : m_endFound;
    m_endSearchFrom = from;
    m_endFound = -1;
    for (qsizetype at = BoundedPDF::indexOf(pdf, "end", from, m_objects.work()); at >= 0;
         at = BoundedPDF::indexOf(pdf, "end", at + 3, m_objects.work())) {
        if (PDFCharacters::wordAt(pdf, at, "endstream") || PDFCharacters::wordAt(pdf, at, "endobj")) {
            m_endFound = at;
            break;
        }
    }
    return m_endFound < 0 ? pdf.size() : m_endFound;
}

qsizetype FileStreams::dataEnd(const Stream& stream)
{
    qsizetype end = stream.end;
    const std::optional<Value> length = m_objects.memberValue(m_objects.dictionary(stream), "Length");
    const std::optional<qint64> bytes = length ? PDFCharacters::wholeNumber(length->text.trimmed()) : std::nullopt;
    // Compared by subtracting, so a huge Length cannot overflow the sum below. With data at 1000
    // and a keyword at 1400, a Length of 600 gives 1600, and one of 300 leaves 1400.
    if (bytes && *bytes > 0 && *bytes <= m_objects.pdf().size() - stream.data)
        end = std::max(end, stream.data + qsizetype(*bytes));
    return end;
}

} // namespace PDFObjects
