#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

// What is asked of a PDF from outside and what reading it gave, and how both travel between the
// program and the helper process that reads such PDFs: the helper gets a request on its standard
// input and answers with a reading on its standard output, read with readHere.
namespace PDFReadingWire {

struct Request {
    QByteArray pdf;
    int textPages = 0; // the size and text layer of the first pages, at most this many
    QList<std::pair<int, double>> pictures; // each a page (from 0) drawn on white this many pixels wide

    bool operator==(const Request&) const = default;
};

struct Page {
    QSizeF size; // in points
    QString text; // the text layer; empty when it has none

    bool operator==(const Page&) const = default;
};

struct Reading {
    bool readable = false; // false: not a PDF the reader could open
    int pageCount = 0;
    QList<Page> pages; // the first pages asked for, as many as there are
    QList<std::optional<QImage>> pictures; // one for each asked for, absent when it could not be drawn

    bool operator==(const Reading&) const = default;
};

// Bounds of what a request and a reading may hold; anything beyond them is refused when decoded.
inline constexpr qint64 kLargestPDF = 256 * 1024 * 1024;
inline constexpr int kMostPages = 16;
inline constexpr int kMostPictures = 4;
inline constexpr qsizetype kLongestPageText = 1'000'000; // characters; the rest is cut off

QByteArray encode(const Request& request);
// A request as it is written around the PDF's own bytes: what comes before them and what follows.
// The bytes are written between the two from where they lie, so that a large PDF is never copied to
// be sent; the three together are what encode() gives.
struct Framing {
    QByteArray before;
    QByteArray after;
};
Framing framing(const Request& request);
// The request the bytes hold; its PDF takes the bytes' own storage when they are not shared.
std::optional<Request> decodeRequest(QByteArray bytes);
// How many bytes, at most, a request takes, from its head (the first kRequestHeadSize bytes); -1
// when fewer have come.
inline constexpr qsizetype kRequestHeadSize = 8;
qsizetype requestSize(QByteArrayView head);
QByteArray encode(const Reading& reading);
std::optional<Reading> decodeReading(const QByteArray& bytes);

// Reads the PDF in this process: the helper's reading. Bytes that are not a readable PDF give an
// unreadable reading.
Reading readHere(const Request& request);

} // namespace PDFReadingWire
