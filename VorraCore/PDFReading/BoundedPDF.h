#pragma once

#include "PDFReading/CheckWork.h"
#include "PDFReading/PDFReadingWire.h"
#include "PDFReading/ReaderTurn.h"
#include "PDFReading/RefusedPDFs.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>

#include <memory>

// PDFs from outside (receipts, e-mail attachments, thumbnails of them) read so that one file can
// cost only a bounded time and memory, whatever it holds: a page whose few hundred compressed
// kilobytes inflate to hundreds of megabytes of drawing instructions, or drawings nested in one
// another thousands of times over, would otherwise take minutes and gigabytes, or end the program.
// Two guards: the compressed drawing instructions are measured and the page tree is walked before the
// PDF library sees them, both ending by the reading's deadline, and the library then reads the file
// in a helper process of its own, limited in memory and processor time and stopped when it runs too
// long. One such reading runs at a time in the whole program (ReaderTurn), and a file refused as too
// complex by what it holds is remembered by its content, where the reading is given somewhere to
// remember it, and refused at once when it comes again, unless a person asks for it to be read again.
// Runs on any thread, but never the main thread: a reading may
// wait for the one before it. The program's own PDFs (its documents, their preview) are read in place.
namespace BoundedPDF {

enum class Outcome {
    read,
    unreadable, // not a PDF the reader can open
    tooComplex, // more than a receipt could need: refused unread, or stopped at a limit
    noReader, // the helper is missing or could not start: nothing is read in this process instead
    dropped, // no longer wanted (Limits::interest): not read, or its helper stopped
};

struct Reading {
    Outcome outcome = Outcome::unreadable;
    int pageCount = 0;
    QList<PDFReadingWire::Page> pages; // the first pages asked for
    QList<std::optional<QImage>> pictures; // one for each asked for, absent when it could not be drawn
};

// What a reading does with a file remembered as refused.
enum class RefusedBefore {
    refuse, // refused again at once, unread
    readAgain, // read once more, as a person asked; once the helper reads it, its refusal is forgotten
};

// The limits of the helper process for one reading.
struct Limits {
    qint64 memoryBytes = qint64(1) << 30; // its whole address space
    int processorSeconds = 20;
    int waitSeconds = 40; // from the start of the reading, the checks made in the program included
    QString helper; // the helper program to run; when empty, helperProgram()
    // The moment by which the reading ends, whatever the wait above, so that readings that share one
    // allowance of time (the attachments of one e-mail) end together. A reading asked for once it
    // has passed is not started, and is too complex; one whose checks in the program reach it is
    // too complex too. The time a reading waits for its turn is not its own: the moment moves on by
    // as much, for that reading.
    QDeadlineTimer deadline { QDeadlineTimer::Forever };
    // Whether whoever asked still wants the reading.
    Interest interest;
    // Where refusals are remembered: a file remembered there is too complex at once, unread (unless
    // `refusedBefore` says to read it again), and one refused as too complex by what it holds is
    // remembered: by the checks' bounds, or by the helper running out of memory or failing on it
    // while its memory is no less than the standard. A refusal the state of the machine caused is
    // not: the helper ended from outside (by the system's memory killer, by another program), its
    // processor time run out (which a busy machine uses up sooner), its wait or the deadline passed.
    // None: nothing is remembered.
    std::shared_ptr<RefusedPDFs> refused;
    RefusedBefore refusedBefore = RefusedBefore::refuse;
};

// The largest drawing stream and the most drawing data in all, inflated, that a PDF may hold.
inline constexpr qint64 kLargestStream = 8 * 1024 * 1024;
inline constexpr qint64 kLargestContent = 64 * 1024 * 1024;

// Reads the first `textPages` pages' sizes and text layers and draws the pictures asked for (a
// page from 0, and a width in pixels). The helper is given the PDF from these bytes, a piece at a
// time, with no copy of them made.
Reading read(
    const QByteArray& pdf, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits = {});
// The same for a file: only a regular file that declares itself a PDF, of at most 256 MB (a larger
// one is too complex), read once and by the deadline (one that passes while it is read makes it too
// complex).
Reading readFile(
    const QString& path, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits = {});

// The bounds of the walk of a page tree, far beyond any receipt's, past any of which a file is too
// complex. Besides these, a file of more objects than any receipt holds is not looked through. Each
// of the file's dictionaries (and of what its object streams inflate to) is read once however many
// parts name it, so that each byte is read a few times at most; only a file whose objects run on
// into one another (a string left open in each) would be read more, and is too complex.
struct TreeBounds {
    int mostKids = 10'000; // listed by one node of pages
    int deepest = 128; // nodes of pages, each below the one before
    qsizetype largestObjectStream = 8 * 1024 * 1024; // inflated, each layer of its filters
    qsizetype objectStreamBytes = 32 * 1024 * 1024; // all of them inflated, every layer, those given up on included
};

// Whether the compressed drawing instructions would inflate beyond the limits: one layer of a stream
// beyond `largestStream` bytes, or all of them beyond `largestTotal`, each layer of every stream
// counted (a stream compressed twice, «[/Fl /Fl]», gives two; an ASCII85 text form «[/Fl /A85]»
// gives one more, four bytes for each «z»), and a drawing counted each time it is drawn: as often
// as the pages list it, and a form as often as the drawings that draw it do. A form that draws
// itself, at once or through others, is beyond the limits, as is a stream that names more filters
// than any PDF writer uses. Pictures, fonts, embedded files and
// the file's metadata are not counted, but as drawings; every object stream of the file is measured
// with the objects, within the bounds of TreeBounds, and one past them is beyond the limits too.
bool contentTooLarge(QByteArrayView pdf, qint64 largestStream = kLargestStream, qint64 largestTotal = kLargestContent);
// The same, its work counted in `work`: once that ends (by its deadline), the content is too large
// to be measured in time. The object streams are unpacked within `bounds`.
bool contentTooLarge(QByteArrayView pdf, CheckWork& work, qint64 largestStream = kLargestStream,
    qint64 largestTotal = kLargestContent, const TreeBounds& bounds = {});

// What the walk of a page tree found.
enum class PageTree {
    sound, // no node of pages met twice, or no tree that could be made out
    loops, // a node of pages met twice: no PDF that can be opened
    tooComplex, // past the walk's bounds (TreeBounds) or its deadline
};

// Whether the page tree leads to one of its nodes of pages twice: a node among its own kids or among
// those of a node below it, which the PDF library would walk round for ever, or one node under two
// parents, which it walks once for each way down to it (twice as many ways with each level). A
// page listed twice is no such fault. Objects packed in compressed object streams are looked at too,
// through every layer of their filters, each within the bounds of what an object stream may inflate
// to. The walk ends by the deadline, whatever the file holds.
PageTree pageTree(QByteArrayView pdf, const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever),
    const TreeBounds& bounds = {});
// The same, its work counted in `work` and ended with it.
PageTree pageTree(QByteArrayView pdf, CheckWork& work, const TreeBounds& bounds = {});

// The helper program, when one is installed beside the running program (or was built with it);
// empty when there is none, and PDFs from outside are then not read at all (Outcome::noReader).
QString helperProgram();

} // namespace BoundedPDF
