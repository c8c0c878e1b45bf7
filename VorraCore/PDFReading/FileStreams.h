#pragma once

#include "PDFReading/PDFReader.h"

#include <QByteArrayView>
#include <QHash>

#include <vector>

namespace PDFObjects {

class Objects;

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

// Where a stream's data begins when its keyword "stream" ends at `keywordEnd`: on the line after
// it, whatever stands after the keyword on its own line, as the PDF library takes it.
qsizetype dataAfterKeyword(QByteArrayView pdf, qsizetype keywordEnd);

// The streams of the objects written in the file, found once every object is: where each one's
// dictionary and data lie, by the object it is. Each object's dictionary goes into the objects'
// table as it is read here, so that none is read again for what it holds, and the search for the
// end of each stream's data goes on from where the last one's ended.
class FileStreams {
public:
    explicit FileStreams(Objects& objects);

    // Notes the streams of the written objects, each once.
    void find();
    // Every stream noted, in the order they are written.
    const std::vector<Stream>& all() const { return m_streams; }
    // Where the stream an object is lies in all(); -1 when it is none.
    qsizetype of(qint64 number) const { return m_ofObject.value(number, -1); }
    void clear();

private:
    // The stream whose object's value begins at `at`, when it is one.
    void findAt(qsizetype at, qint64 number);
    // The first "endstream" or "endobj" at or after `from`, each a word of its own.
    qsizetype endKeyword(qsizetype from);
    // Where a stream's data ends at the furthest, its length resolved.
    qsizetype dataEnd(const Stream& stream);

    Objects& m_objects;
    std::vector<Stream> m_streams;
    QHash<qint64, qsizetype> m_ofObject;
    qsizetype m_endSearchFrom = -1; // the last search for an end keyword, and what it found
    qsizetype m_endFound = -1;
};

} // namespace PDFObjects
