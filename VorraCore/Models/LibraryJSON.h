#pragma once

#include "Library.h"
#include "Support/ReadFilePart.h"
#include "Support/UserError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <span>

// The library file's JSON form: the one writer of the file and its strict reader.
namespace LibraryJSON {

// A library file that is not a whole library, with what is wrong and where, such as
// `Missing key "expenses" in library` or `"method": unknown value "Cash" in expenses[3]`.
class DecodeError : public UserError {
public:
    explicit DecodeError(QString description);
    // A fault of the file as a whole, said of it: `has "expenses" twice`.
    static DecodeError ofTheFile(const QString& predicate);

    // Says a fault of the whole file of "The library file".
    const QString& description() const { return m_description; }
    // Says a fault of the whole file of the file at `path`; any other as description does.
    QString description(const QString& path) const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QString m_predicate; // of a fault of the whole file
    QByteArray m_utf8;
};

// The file's bytes: pretty-printed, the members of every object in ascending key order, every "/"
// in a string written "\/", instants in UTC with whole seconds. Never fails.
QByteArray encode(const Library& library);
// The same bytes as encode, in parts handed to onPart one after another, on the calling thread, as
// soon as each is ready; quicker for a large library, whose long lists are written on a few threads
// at once. The threads yield to the rest of the program and write only a few parts ahead of onPart,
// and each part is dropped once onPart returns: a large library's text never lies whole in memory.
// What onPart throws ends the encoding.
void encodeInParts(const Library& library, const std::function<void(const QByteArray&)>& onPart);
// The parts, kept.
QList<QByteArray> encodeInParts(const Library& library);

// Reads a whole library; throws DecodeError on the first thing that is missing or wrong. Bytes that
// are not UTF-8 inside a text are read as U+FFFD; keys no record has are ignored.
Library decode(const QByteArray& bytes);
// The same, of text of which `readable` bytes from its start may be read (the text's and a little
// room after it), which the reader may change while it reads it: with 64 bytes of room the text is
// read where it lies, its long lists too, not copied. The text is as it was when this returns.
Library decode(std::span<char> text, qsizetype readable);

// The largest library file read, and so the largest written: books whose file would be larger are
// not saved (LibraryStore::save), so a saved file can always be read back. Ten years of books come
// to about 200 MB; a file of more than this is no library, and reading it whole would take
// gigabytes of memory and many seconds.
inline constexpr qsizetype kLargestFile = qsizetype(1) << 30;

// A size in bytes as people read it: "2.1 GB", "58.2 kB", "1 byte".
QString sizeForPeople(qsizetype bytes);

// The same, of a file of `size` bytes that `read` reads. A file larger than `largest`, or one that
// does not begin as an object, is refused before the rest of it is read. A file in the writer's
// layout is read a run at a time as its bytes come in, never whole in memory; any other is read
// whole. What `read` throws is thrown here.
Library decodeFile(qsizetype size, const ReadFilePart& read, qsizetype largest = kLargestFile);

} // namespace LibraryJSON
