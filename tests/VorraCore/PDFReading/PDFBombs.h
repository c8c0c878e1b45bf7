#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdlib>
#include <functional>
#include <utility>

#include <zlib.h>

// Small PDFs that cost a PDF reader far more than their size: drawing instructions compressed a
// thousandfold, and drawings nested in one another so that a few kilobytes draw millions of lines.
namespace PDFBombs {

// The data compressed with zlib, at its best or (level 0) stored as it is, its bytes as they were.
inline QByteArray deflated(const QByteArray& data, int times, int level);

inline QByteArray deflated(const QByteArray& data)
{
    return deflated(data, 1, 9);
}

inline QByteArray deflatedOnce(const QByteArray& data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
        uLong(data.size()), level);
    out.resize(qsizetype(size));
    return out;
}

// The data compressed `times` over.
inline QByteArray deflated(const QByteArray& data, int times, int level)
{
    QByteArray out = data;
    for (int i = 0; i < times; ++i)
        out = deflatedOnce(out, level);
    return out;
}

inline QByteArray deflated(const QByteArray& data, int times)
{
    return deflated(data, times, 9);
}

// The data written with LZW, as a PDF writer does: the table cleared first and whenever it fills,
// codes a bit wider one code early (`earlyChange`, the default) or when they must be, and the end
// code last.
inline QByteArray lzw(const QByteArray& data, bool earlyChange = true)
{
    QByteArray out;
    quint32 bits = 0;
    int count = 0;
    int width = 9;
    const auto put = [&](int code) {
        bits = bits << width | quint32(code);
        count += width;
        while (count >= 8) {
            out += char(bits >> (count - 8));
            count -= 8;
        }
        bits &= (1u << count) - 1;
    };
    // The reader's table runs one code behind the writer's: it adds a string as it reads the code
    // after it, and widens its codes from there.
    int readerNext = 258;
    bool readerHasPrevious = false;
    const auto read = [&](int code) {
        if (code == 256) {
            readerNext = 258;
            readerHasPrevious = false;
            width = 9;
            return;
        }
        if (readerHasPrevious && readerNext < 4096)
            ++readerNext;
        readerHasPrevious = true;
        if (readerNext + (earlyChange ? 1 : 0) >= (1 << width) && width < 12)
            ++width;
    };
    const auto send = [&](int code) {
        put(code);
        read(code);
    };
    QHash<std::pair<int, char>, int> table;
    int next = 258;
    send(256);
    int string = -1;
    for (const char c : data) {
        if (string < 0) {
            string = uchar(c);
            continue;
        }
        if (const auto known = table.constFind({ string, c }); known != table.cend()) {
            string = *known;
            continue;
        }
        send(string);
        if (next < 4096)
            table.insert({ string, c }, next++);
        if (next == 4096) {
            send(256);
            table.clear();
            next = 258;
        }
        string = uchar(c);
    }
    if (string >= 0)
        send(string);
    send(257);
    if (count > 0)
        out += char(bits << (8 - count));
    return out;
}

// The data written with run-length compression: repeats as repeats, the rest copied, and the end mark.
inline QByteArray runLength(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype at = 0; at < data.size();) {
        qsizetype run = 1;
        while (at + run < data.size() && run < 128 && data[at + run] == data[at])
            ++run;
        if (run > 1) {
            out += char(257 - run);
            out += data[at];
            at += run;
            continue;
        }
        qsizetype copied = 1;
        while (at + copied < data.size() && copied < 128
            && !(at + copied + 1 < data.size() && data[at + copied] == data[at + copied + 1]))
            ++copied;
        out += char(copied - 1);
        out += data.sliced(at, copied);
        at += copied;
    }
    return out + char(128);
}

// A stream of the data compressed `times` over, its filters saying so.
inline QByteArray flateStream(const QByteArray& data, const QByteArray& extra = {}, int times = 1)
{
    const QByteArray packed = deflated(data, times);
    const QByteArray filters
        = times == 1 ? QByteArray("/FlateDecode") : "[" + QByteArray("/FlateDecode ").repeated(times) + "]";
    return "<< /Length " + QByteArray::number(packed.size()) + " /Filter " + filters + ' ' + extra + ">>\nstream\n"
        + packed + "\nendstream";
}

// A PDF of the given objects, numbered from 1; object 1 is the catalogue.
inline QByteArray pdf(const QList<QByteArray>& objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A file's cross-reference lost: its table and the "startxref" that leads to it left out, its
// trailer kept, so that a reader finds its objects by reading it through.
inline QByteArray withoutCrossReference(const QByteArray& pdf)
{
    const qsizetype table = pdf.lastIndexOf("\nxref\n") + 1;
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (table <= 0 || trailer < table || start < trailer)
        return pdf;
    return pdf.first(table) + pdf.sliced(trailer, start - trailer);
}

// One A4 page whose content stream inflates to `lines` drawn lines, 14 bytes each.
inline QByteArray contentBomb(qsizetype lines)
{
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
        flateStream(QByteArray("0 0 m 1 1 l S\n").repeated(lines)) });
}

// One A4 page whose drawing of `lines` lines is compressed twice: each layer inflates a
// thousandfold, so a few kilobytes hold what only its second layer shows to be megabytes.
inline QByteArray twiceCompressedDrawing(qsizetype lines)
{
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
        flateStream(QByteArray("0 0 m 1 1 l S\n").repeated(lines), {}, 2) });
}

// `count` objects, each a small compressed drawing on its own, the catalogue's pages among none of
// them so that each is looked at for packed objects: a file that costs the checks a little work for
// every few dozen bytes, and no more.
inline QByteArray manySmallDrawings(int count)
{
    const QByteArray stream = flateStream("q Q\n");
    QByteArray out = "%PDF-1.4\n";
    for (int number = 1; number <= count; ++number)
        out += QByteArray::number(number) + " 0 obj\n" + stream + "\nendobj\n";
    return out + "trailer\n<< /Root " + QByteArray::number(count + 1) + " 0 R >>\n";
}

// One A4 page that draws a form `fan` times, which draws the next `fan` times, `depth` deep: a
// few kilobytes that draw fan^depth lines.
inline QByteArray nestedDrawings(int depth, int fan)
{
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /XObject << /F 5 0 R "
        ">> >> >>",
        flateStream("/F Do\n") };
    for (int level = 0; level < depth; ++level) {
        const int number = 5 + level;
        const bool last = level == depth - 1;
        const QByteArray resources
            = last ? QByteArray() : "/Resources << /XObject << /F " + QByteArray::number(number + 1) + " 0 R >> >> ";
        objects.append(flateStream(last ? QByteArray("0 0 m 1 1 l S\n") : QByteArray("/F Do\n").repeated(fan),
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + resources));
    }
    return pdf(objects);
}

// A page tree whose root lists itself among its kids: a walker that does not look where it has been
// goes round it for ever.
inline QByteArray pageTreeHoldingItself()
{
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>" });
}

// A page tree `depth` levels deep whose every level lists the next twice, each with the true count of
// the pages below it: a few kilobytes whose walk, once for each way down, doubles with each level.
inline QByteArray pageTreeDoubling(int depth)
{
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>" };
    for (int level = 0; level < depth; ++level) {
        const QByteArray next = QByteArray::number(level + 3) + " 0 R";
        objects.append("<< /Type /Pages /Kids [" + next + ' ' + next + "] /Count "
            + QByteArray::number(quint64(1) << (depth - level)) + " >>");
    }
    objects.append("<< /Type /Page /MediaBox [0 0 595 842] >>");
    return pdf(objects);
}

// Objects that cost the page-tree check far more than their size when it reads each one to its end.
// The catalogue names an object that is not there, so every object is looked at for packed ones.

// `count` objects that each open a literal string and never close it.
inline QByteArray unclosedStrings(int count)
{
    QByteArray out = "%PDF-1.4\n";
    for (int number = 1; number <= count; ++number)
        out += QByteArray::number(number) + " 0 obj (";
    return out + "\ntrailer\n<< /Root " + QByteArray::number(count + 1) + " 0 R >>\n";
}

// `count` objects on one line that each begin a comment, which ends only with the line.
inline QByteArray unendedComments(int count)
{
    QByteArray out = "%PDF-1.4\n";
    for (int number = 1; number <= count; ++number)
        out += QByteArray::number(number) + " 0 obj %";
    return out + "\ntrailer\n<< /Root " + QByteArray::number(count + 1) + " 0 R >>\n";
}

// A page tree `depth` nodes deep with nothing missing, each node written inside a string of the one
// above it: each node's text runs on to the end of all those below it.
inline QByteArray nodesInsideStrings(int depth)
{
    QByteArray heads;
    QByteArray tails;
    for (int level = 0; level < depth; ++level)
        heads += QByteArray::number(level + 2) + " 0 obj\n<< /Type /Pages /Count 1 /T (";
    for (int level = depth - 1; level >= 0; --level) // the deepest string closes first
        tails += ") /Kids [" + QByteArray::number(level + 3) + " 0 R] >>\nendobj\n";
    return "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n" + heads + QByteArray::number(depth + 2)
        + " 0 obj\n<< /Type /Page /MediaBox [0 0 595 842] >>\nendobj\n" + tails + "trailer\n<< /Root 1 0 R >>\n";
}

// How an object stream's compressed data ends.
enum class Ending {
    whole,
    cutShort, // before its last bytes, so that it inflates all but whole
};

// `count` object streams that each inflate to `inflatedBytes` of spaces, the catalogue among none of
// them: a few kilobytes each that inflate a thousandfold, compressed `times` over.
inline QByteArray inflatingObjectStreams(
    int count, qsizetype inflatedBytes, Ending ending = Ending::whole, int times = 1)
{
    QByteArray packed = deflated(QByteArray(inflatedBytes, ' '), times);
    if (ending == Ending::cutShort)
        packed.chop(16);
    const QByteArray filters
        = times == 1 ? QByteArray("/FlateDecode") : "[" + QByteArray("/FlateDecode ").repeated(times) + "]";
    QByteArray out = "%PDF-1.4\n";
    for (int number = 1; number <= count; ++number) {
        out += QByteArray::number(number) + " 0 obj\n<< /Type /ObjStm /N 1 /First 4 /Filter " + filters + " /Length "
            + QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
    }
    return out + "trailer\n<< /Root " + QByteArray::number(count + 1) + " 0 R >>\n";
}

// An object stream of `zeds` «z»s, compressed, that a catalogue's pages are looked for in: each «z»
// gives four zero bytes once its ASCII85 is undone.
inline QByteArray zedsInAnObjectStream(qsizetype zeds)
{
    const QByteArray packed = deflated(QByteArray(zeds, 'z') + "~>");
    return pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
        "<< /Type /ObjStm /N 1 /First 4 /Filter [/FlateDecode /ASCII85Decode] /Length "
            + QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream" });
}

// One node of pages whose kids are one page listed `count` times.
inline QByteArray onePageListed(int count)
{
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + QByteArray("3 0 R ").repeated(count) + "] /Count " + QByteArray::number(count)
            + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>" });
}

// `nodes` nodes of pages under the root that each list as their kids one list of `pages` references
// to a page, written once: read again for each node that names it.
inline QByteArray sharedKids(int nodes, int pages)
{
    const QByteArray list = QByteArray::number(nodes + 3) + " 0 R";
    const QByteArray page = QByteArray::number(nodes + 4) + " 0 R ";
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", {} };
    QByteArray kids;
    for (int node = 0; node < nodes; ++node) {
        kids += QByteArray::number(node + 3) + " 0 R ";
        objects.append("<< /Type /Pages /Parent 2 0 R /Kids " + list + " >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] >>";
    objects.append("[" + page.repeated(pages) + "]");
    objects.append("<< /Type /Page /MediaBox [0 0 595 842] >>");
    return pdf(objects);
}

// A page tree `depth` nodes of pages deep, each the only kid of the one above, with one page at the
// bottom: no loop, only depth.
inline QByteArray deepPageTree(int depth)
{
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>" };
    for (int level = 0; level < depth; ++level) {
        const QByteArray parent = level == 0 ? QByteArray() : " /Parent " + QByteArray::number(level + 1) + " 0 R";
        objects.append("<< /Type /Pages" + parent + " /Kids [" + QByteArray::number(level + 3) + " 0 R] /Count 1 >>");
    }
    objects.append("<< /Type /Page /Parent " + QByteArray::number(depth + 1) + " 0 R /MediaBox [0 0 595 842] >>");
    return pdf(objects);
}

// Objects packed by number as an object stream holds them: each number with where its object
// begins, then the objects; and the entries of the stream's dictionary that say so.
struct Packed {
    QByteArray text;
    QByteArray entries; // "/Type /ObjStm /N … /First …"
};

inline Packed packedObjects(const QList<std::pair<int, QByteArray>>& objects)
{
    QByteArray offsets;
    QByteArray bodies;
    for (const auto& [number, body] : objects) {
        offsets += QByteArray::number(number) + ' ' + QByteArray::number(bodies.size()) + ' ';
        bodies += body + '\n';
    }
    return { offsets + bodies,
        "/Type /ObjStm /N " + QByteArray::number(objects.size()) + " /First " + QByteArray::number(offsets.size()) };
}

// The objects packed, by number, in one object stream compressed with Flate `times` over.
inline QByteArray objectStream(const QList<std::pair<int, QByteArray>>& objects, int times = 1)
{
    const Packed packing = packedObjects(objects);
    return flateStream(packing.text, packing.entries + ' ', times);
}

// The data written a row of `columns` bytes at a time with the PNG predictors, as a PDF writer
// writes it before compressing it: each row's tag (0 as it is, 1 less the byte to its left, 2 less
// the byte above, 3 less their mean, 4 less the nearest of them and their sum less the byte above
// left) is the row's number modulo five, over pixels of `pixelBytes`; the last row may be short.
inline QByteArray pngRows(const QByteArray& data, qsizetype columns, qsizetype pixelBytes = 1)
{
    QByteArray out;
    const auto at
        = [](const QByteArray& row, qsizetype i) { return i >= 0 && i < row.size() ? int(uchar(row[i])) : 0; };
    QByteArray above;
    for (qsizetype start = 0, number = 0; start < data.size(); start += columns, ++number) {
        const QByteArray row = data.sliced(start, std::min(columns, data.size() - start));
        const int tag = int(number % 5);
        out += char(tag);
        for (qsizetype i = 0; i < row.size(); ++i) {
            const int left = at(row, i - pixelBytes);
            const int up = at(above, i);
            const int upLeft = i >= pixelBytes ? at(above, i - pixelBytes) : 0;
            const int estimate = left + up - upLeft;
            const int paeth = std::abs(estimate - left) <= std::abs(estimate - up)
                    && std::abs(estimate - left) <= std::abs(estimate - upLeft)
                ? left
                : std::abs(estimate - up) <= std::abs(estimate - upLeft) ? up
                                                                         : upLeft;
            const int predicted[] = { 0, left, up, (left + up) / 2, paeth };
            out += char(uchar(row[i]) - predicted[tag]);
        }
        above = row;
    }
    return out;
}

// The data written a row of `columns` bytes at a time with the TIFF predictor, one byte a sample:
// each byte less the one `pixelBytes` before it in its row.
inline QByteArray tiffRows(const QByteArray& data, qsizetype columns, qsizetype pixelBytes = 1)
{
    QByteArray out = data;
    for (qsizetype start = 0; start < data.size(); start += columns) {
        for (qsizetype i = pixelBytes; i < columns && start + i < data.size(); ++i)
            out[start + i] = char(uchar(data[start + i]) - uchar(data[start + i - pixelBytes]));
    }
    return out;
}

// How the rows of an object stream are written before it is compressed, and the parameters that
// say so.
struct Rows {
    QByteArray parameters; // the /DecodeParms value; empty for none
    // The rows as written: as they are, unless it says otherwise.
    std::function<QByteArray(const QByteArray&)> write = [](const QByteArray& data) { return data; };
};

// How an object stream's data is written: the entries of its dictionary that say how (its filters
// and their parameters), and its data made from the text of the objects it packs.
struct Written {
    QByteArray entries;
    std::function<QByteArray(const QByteArray&)> data;
};

// Compressed with Flate after its rows are written with `rows`.
inline Written withRows(const Rows& rows)
{
    return { "/Filter /FlateDecode" + (rows.parameters.isEmpty() ? QByteArray() : " /DecodeParms " + rows.parameters),
        [write = rows.write](const QByteArray& text) { return deflated(write(text)); } };
}

// The objects packed, by number, in one object stream written as `written` says.
inline QByteArray objectStream(const QList<std::pair<int, QByteArray>>& objects, const Written& written)
{
    const Packed packing = packedObjects(objects);
    const QByteArray data = written.data(packing.text);
    return "<< " + packing.entries + " /Length " + QByteArray::number(data.size()) + ' ' + written.entries
        + " >>\nstream\n" + data + "\nendstream";
}

// The objects packed, by number, in one object stream written with `rows` and then compressed.
inline QByteArray objectStream(const QList<std::pair<int, QByteArray>>& objects, const Rows& rows)
{
    return objectStream(objects, withRows(rows));
}

// Where streams of predicted rows stand in a file.
enum class RowsIn {
    objectStreams, // the catalogue among none of them, so that each is unpacked
    drawings, // streams of no kind, measured as drawing data
};

// `count` streams, each of `bytes` of spaces written a row of `columns` bytes at a time with the PNG
// predictors (`png`) or the TIFF predictor and then compressed: rows of one byte make a few
// kilobytes give millions of rows.
inline QByteArray predictedRows(int count, qsizetype bytes, qsizetype columns, bool png, RowsIn in)
{
    const QByteArray spaces(bytes, ' ');
    const QByteArray packed = deflated(png ? pngRows(spaces, columns) : tiffRows(spaces, columns));
    const QByteArray head = (in == RowsIn::objectStreams ? QByteArray("/Type /ObjStm /N 1 /First 4 ") : QByteArray())
        + "/Filter /FlateDecode /DecodeParms << /Predictor " + (png ? "12" : "2") + " /Columns "
        + QByteArray::number(columns) + " >> /Length " + QByteArray::number(packed.size());
    QByteArray out = "%PDF-1.4\n";
    for (int number = 1; number <= count; ++number)
        out += QByteArray::number(number) + " 0 obj\n<< " + head + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
    return out + "trailer\n<< /Root " + QByteArray::number(count + 1) + " 0 R >>\n";
}

// How the chain that streams share ends.
enum class ChainEnd {
    found, // at a list of nothing
    missing, // at a reference to an object the file does not hold
};

// `streams` object streams whose dictionaries each refer to the head of one chain of `depth` lists,
// each listing the next `fan` times: what a stream's dictionary leads to is the whole chain, which a
// walk that follows every reference it meets reads fan^depth times over for each stream, and one that
// reads each object once reads once in all.
inline QByteArray streamsSharingAChain(int streams, int depth, int fan, ChainEnd end)
{
    // The catalogue is object 1, its pages 2, the chain 3 on and the object streams after it, each
    // packing one object of its own.
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>" };
    for (int link = 0; link < depth; ++link) {
        const bool last = link == depth - 1;
        const QByteArray next = last && end == ChainEnd::found ? QByteArray()
            : last                                             ? QByteArray("999999 0 R ")
                                                               : QByteArray::number(4 + link) + " 0 R ";
        objects.append("[" + next.repeated(last ? 1 : fan) + "]");
    }
    for (int stream = 0; stream < streams; ++stream) {
        const int packed = 1'000'000 + stream;
        objects.append(objectStream({ { packed, "null" } }).replace("/Type /ObjStm", "/Type /ObjStm /Extends 3 0 R"));
    }
    return pdf(objects);
}

// One page, its node of pages and the page itself packed in an object stream written as `written`
// says, that lists a drawing of `lines` lines `times` over in its contents; after it, the objects
// `beside` packed in a plain object stream of their own, and then the objects `after`.
inline QByteArray drawingListedInAPackedPage(const Written& written, qsizetype lines, int times,
    const QList<std::pair<int, QByteArray>>& beside = {}, const QList<QByteArray>& after = {})
{
    // The catalogue is object 1, the drawing 2 and the object stream 3, the other after it; the
    // packed node of pages 20 and its page 21.
    QList<QByteArray> objects
        = { "<< /Type /Catalog /Pages 20 0 R >>", flateStream(QByteArray("0 0 m 1 1 l S\n").repeated(lines)),
              objectStream({ { 20, "<< /Type /Pages /Kids [21 0 R] /Count 1 >>" },
                               { 21,
                                   "<< /Type /Page /Parent 20 0 R /MediaBox [0 0 595 842] /Contents ["
                                       + QByteArray("2 0 R ").repeated(times) + "] >>" } },
                  written) };
    if (!beside.isEmpty())
        objects.append(objectStream(beside));
    return pdf(objects + after);
}

inline QByteArray drawingListedInAPackedPage(const Rows& rows, qsizetype lines, int times)
{
    return drawingListedInAPackedPage(withRows(rows), lines, times);
}

// One page that draws a form `fan` times, which draws the next `fan` times, `depth` deep, every
// resources dictionary (the page's and each form's) packed in an object stream written with `rows`;
// its cross-reference lost, so that a reader finds them by reading the file through.
inline QByteArray nestedDrawingsWithPackedResources(int depth, int fan, const Rows& rows)
{
    // The page is object 3, its drawing 4, the forms 5 on, the object stream after them; the
    // resources 1000 on.
    const auto resources = [](int level) { return QByteArray::number(1000 + level) + " 0 R"; };
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources " + resources(0) + " >>",
        flateStream("/F Do\n") };
    QList<std::pair<int, QByteArray>> packed;
    for (int level = 0; level < depth; ++level) {
        const bool last = level == depth - 1;
        packed.append({ 1000 + level, "<< /XObject << /F " + QByteArray::number(5 + level) + " 0 R >> >>" });
        objects.append(flateStream(last ? QByteArray("0 0 m 1 1 l S\n") : QByteArray("/F Do\n").repeated(fan),
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] "
                + (last ? QByteArray() : "/Resources " + resources(level + 1) + ' ')));
    }
    objects.append(objectStream(packed, rows));
    return withoutCrossReference(pdf(objects));
}

// One page that draws form F, which draws G twice, which draws F twice, each naming the other in
// its resources: a reader that draws a form inside itself until some depth draws two to the power of
// that depth.
inline QByteArray formsDrawingEachOther()
{
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /XObject << /F 5 0 R "
        ">> >> >>",
        flateStream("/F Do\n"),
        flateStream("/G Do /G Do\n",
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /G 6 0 R >> >> "),
        flateStream("/F Do /F Do\n",
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /F 5 0 R >> >> ") });
}

// One page that draws a form which draws itself `times` times, its drawing stored as it is.
inline QByteArray formDrawingItself(int times)
{
    const QByteArray drawing = QByteArray("/F Do\n").repeated(times);
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /XObject << /F 5 0 R "
        ">> >> >>",
        flateStream("/F Do\n"),
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /F 5 0 R >> >> /Length "
            + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream" });
}

// One page that draws the first of `count` forms, each drawing the next once, the last a line, their
// drawings stored as they are.
inline QByteArray chainOfForms(int count)
{
    const auto form = [](const QByteArray& drawing, const QByteArray& resources) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] " + resources + "/Length "
            + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream";
    };
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /XObject << /F 5 0 R "
        ">> >> >>",
        form("/F Do", {}) };
    for (int link = 0; link < count; ++link) {
        const bool last = link == count - 1;
        objects.append(last
                ? form("0 0 m 1 1 l S", {})
                : form("/F Do", "/Resources << /XObject << /F " + QByteArray::number(6 + link) + " 0 R >> >> "));
    }
    return pdf(objects);
}

// An object's body as a file writes it: its number and its text.
struct Body {
    int number = 0;
    QByteArray text;
};

// How a row of a cross-reference leads to an object: to the body written at `body` (its place among
// those written), to where `text` stands first in the file, or to its place in an object stream.
struct Row {
    int number = 0;
    int body = -1;
    QByteArray text; // looked for in the file, when no body is given
    int stream = 0; // the object stream that packs it, when neither is given
    int index = 0;
};

// The bodies written in order after the header, then a cross-reference table with the rows given
// (object 0 free, a number with no row free too) and a trailer that names the catalogue, object 1;
// a stream of rows instead (`asStream`), which can lead into object streams, as object `self`.
inline QByteArray withRows(const QList<Body>& bodies, const QList<Row>& rows, bool asStream = false, int self = 0)
{
    QByteArray out = "%PDF-1.5\n";
    QList<qsizetype> offsets;
    for (const Body& body : bodies) {
        offsets.append(out.size());
        out += QByteArray::number(body.number) + " 0 obj\n" + body.text + "\nendobj\n";
    }
    const qsizetype at = out.size();
    int size = self + 1;
    for (const Row& row : rows)
        size = std::max(size, row.number + 1);
    QList<std::pair<int, qint64>> kinds(size, { 0, 0 }); // 0 free, 1 written at, 2 packed in
    QList<int> indexes(size, 0);
    for (const Row& row : rows) {
        if (row.body >= 0)
            kinds[row.number] = { 1, offsets[row.body] };
        else if (!row.text.isEmpty())
            kinds[row.number] = { 1, out.indexOf(row.text) };
        else
            kinds[row.number] = { 2, row.stream };
        indexes[row.number] = row.index;
    }
    if (!asStream) {
        out += "xref\n0 " + QByteArray::number(size) + "\n";
        for (int number = 0; number < size; ++number) {
            out += kinds[number].first == 1
                ? QByteArray::number(kinds[number].second).rightJustified(10, '0') + " 00000 n \n"
                : QByteArray("0000000000 65535 f \n");
        }
        return out + "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R >>\nstartxref\n"
            + QByteArray::number(at) + "\n%%EOF\n";
    }
    kinds[self] = { 1, at };
    QByteArray data;
    for (int number = 0; number < size; ++number) {
        data += char(kinds[number].first);
        for (int shift = 24; shift >= 0; shift -= 8)
            data += char(kinds[number].second >> shift & 0xff);
        data += char(indexes[number]);
    }
    return out + QByteArray::number(self) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(size)
        + " /W [1 4 1] /Root 1 0 R /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
        + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(at) + "\n%%EOF\n";
}

// A form whose drawing, stored as it is, is `drawing`, with the resources given.
inline QByteArray storedForm(const QByteArray& drawing, const QByteArray& resources = {})
{
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] " + resources + "/Length "
        + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream";
}

// The entry of resources that gives the font a page's receipt is written in, /F1.
inline const QByteArray kFontEntry = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> ";

// The catalogue (1), its pages (2), a page (3) drawing object 4 with `resources` (which give the
// font, kFontEntry), and that drawing: a receipt's shop and total, then `drawing`.
inline QList<Body> pageDrawing(const QByteArray& drawing, const QByteArray& resources)
{
    return { { 1, "<< /Type /Catalog /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>" },
        { 3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources " + resources + " >>" },
        { 4,
            PDFBombs::flateStream(
                "BT /F1 10 Tf 20 800 Td (LOTUS PAPER MART) Tj 0 -14 Td (TOTAL Rs. 1,234.00) Tj ET\n" + drawing) } };
}

// Form F, object 5, drawing itself a thousand times; and a harmless form of that number, a line.
inline QByteArray selfDrawingForm()
{
    return storedForm(QByteArray("/F Do\n").repeated(1'000), "/Resources << /XObject << /F 5 0 R >> >> ");
}

inline QByteArray harmlessForm()
{
    return storedForm("0 0 m 10 10 l S");
}

// The rows of objects 1 to `count`, each to its body in the order written.
inline QList<Row> rowsInOrder(int count)
{
    QList<Row> rows;
    for (int number = 1; number <= count; ++number)
        rows.append({ number, number - 1 });
    return rows;
}

// How a file may hold two bodies of form F (object 5), one drawing itself and one harmless, only one
// of which the PDF library reads, as its cross-reference says.
enum class TwoBodies {
    rowNamesTheFirst, // both written, one after the other, the row leading to the first
    laterInsideAStream, // the second written inside the data of a stream after the first
    rowInsideAnObject, // the first inside the data of a stream, the row leading there; the second after
    newerSectionNamesTheOlder, // the second written in a later save, whose section names the first
    packedResourcesBodyAfterTheEnd, // the page's resources (7) packed, and written after the file's end
};

// Form F drawn by a page, its bodies `first` and `second` written as `how` says: the PDF library
// reads the first (with the resources naming F, in that shape) and never the second.
inline QByteArray twoBodiesOfForm(TwoBodies how, const QByteArray& first, const QByteArray& second)
{
    const QByteArray resources = "<< " + kFontEntry + "/XObject << /F 5 0 R >> >>";
    QList<Body> bodies = pageDrawing("/F Do\n", resources);
    const auto inStream = [](const QByteArray& body) {
        const QByteArray data = "5 0 obj\n" + body + "\nendobj\n";
        return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    switch (how) {
    case TwoBodies::rowNamesTheFirst:
        return withRows(bodies + QList<Body> { { 5, first }, { 5, second } }, rowsInOrder(5));
    case TwoBodies::laterInsideAStream:
        return withRows(bodies + QList<Body> { { 5, first }, { 6, inStream(second) } }, rowsInOrder(6));
    case TwoBodies::rowInsideAnObject: {
        QList<Row> rows = rowsInOrder(4);
        rows.append({ 5, -1, "5 0 obj\n" + first });
        rows.append({ 6, 4 });
        return withRows(bodies + QList<Body> { { 6, inStream(first) }, { 5, second } }, rows);
    }
    case TwoBodies::newerSectionNamesTheOlder: {
        QByteArray out = withRows(bodies + QList<Body> { { 5, first } }, rowsInOrder(5));
        const qsizetype before = out.sliced(out.lastIndexOf("startxref") + 10).trimmed().split('\n')[0].toLongLong();
        const qsizetype older = out.indexOf("5 0 obj");
        out += "5 0 obj\n" + second + "\nendobj\n";
        const qsizetype xref = out.size();
        return out + "xref\n5 1\n" + QByteArray::number(older).rightJustified(10, '0')
            + " 00000 n \ntrailer\n<< /Size 6 /Root 1 0 R /Prev " + QByteArray::number(before) + " >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
    }
    case TwoBodies::packedResourcesBodyAfterTheEnd: {
        bodies[2].text.replace(resources, "7 0 R");
        const Packed packing = packedObjects({ { 7, first } });
        const QByteArray packedStream = "<< " + packing.entries + " /Length " + QByteArray::number(packing.text.size())
            + " >>\nstream\n" + packing.text + "\nendstream";
        QList<Row> rows = rowsInOrder(6);
        rows.append({ 7, -1, {}, 6, 0 });
        return withRows(bodies + QList<Body> { { 5, selfDrawingForm() }, { 6, packedStream } }, rows, true, 8)
            + "7 0 obj\n" + second + "\nendobj\n";
    }
    }
    return {};
}

// A page that draws form F (object 5), and F's drawing `drawing` with resources naming F and G
// (object 6), G's `other`: forms whose words a measure might misread.
inline QByteArray formsDrawnAs(const QByteArray& drawing, const QByteArray& other = "0 0 m 1 1 l S")
{
    const QByteArray resources = "/Resources << /XObject << /F 5 0 R /G 6 0 R >> >> ";
    return withRows(pageDrawing("/F Do\n", "<< " + kFontEntry + "/XObject << /F 5 0 R >> >>")
            + QList<Body> { { 5, storedForm(drawing, resources) }, { 6, storedForm(other, resources) } },
        rowsInOrder(6));
}

// A page (3) that lists two drawings (4 and 6), `first` after the receipt's lines and `second`,
// which the PDF library reads as one with a space between them, and form F (5) `form`, which the
// page's resources name.
inline QByteArray pageOfTwoDrawings(const QByteArray& first, const QByteArray& second, const QByteArray& form)
{
    QList<Body> bodies = pageDrawing(first, "<< " + kFontEntry + "/XObject << /F 5 0 R >> >>");
    bodies[2].text.replace("/Contents 4 0 R", "/Contents [4 0 R 6 0 R]");
    return withRows(bodies + QList<Body> { { 5, form }, { 6, flateStream(second) } }, rowsInOrder(6));
}

// A page that fills with tiling pattern P (object 5), whose cell draws `cell` with resources naming
// P and form F (object 6), F's drawing `form` with the same resources.
inline QByteArray patternDrawn(const QByteArray& cell, const QByteArray& form = "0 0 m 1 1 l S")
{
    const QByteArray resources = "/Resources << /Pattern << /P 5 0 R >> /XObject << /F 6 0 R >> >> ";
    const QByteArray pattern = "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                               "/XStep 10 /YStep 10 "
        + resources + "/Length " + QByteArray::number(cell.size()) + " >>\nstream\n" + cell + "\nendstream";
    return withRows(
        pageDrawing("/Pattern cs /P scn 0 0 595 842 re f\n", "<< " + kFontEntry + "/Pattern << /P 5 0 R >> >>")
            + QList<Body> { { 5, pattern }, { 6, storedForm(form, resources) } },
        rowsInOrder(6));
}

// A page whose drawing inflates to `bytes` of spaces, its dictionary naming its filter in `depth`
// dictionaries each inside the one before, as well as its own /Filter.
inline QByteArray filterInNestedDictionaries(int depth, qsizetype bytes)
{
    const QByteArray packed = deflated(QByteArray(bytes, ' '));
    const QByteArray nested
        = QByteArray("/A << /Filter /FlateDecode ").repeated(depth) + QByteArray(">> ").repeated(depth);
    return pdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
        "<< /Filter /FlateDecode " + nested + "/Length " + QByteArray::number(packed.size()) + " >>\nstream\n" + packed
            + "\nendstream" });
}

// `count` pages, each drawing a form of its own, sharing one resources dictionary that names all
// `count` forms, their tree as PDF writers write it: nodes of at most 100 kids, as few levels as
// that takes.
inline QByteArray sharedResourcesOfManyForms(int count)
{
    // The catalogue is object 1, the root of the pages 2, the resources 3, the forms 4 on, then the
    // pages, their drawings and the nodes of pages below the root.
    constexpr int kMostKids = 100;
    const int firstForm = 4;
    const int firstPage = firstForm + count;
    const int firstDrawing = firstPage + count;
    const int firstNode = firstDrawing + count;
    struct Node {
        QList<int> kids;
        int pages = 0;
    };
    QHash<int, Node> nodes; // by number
    QHash<int, int> parents; // by the kid's number
    QList<int> level;
    for (int at = 0; at < count; ++at)
        level.append(firstPage + at);
    const auto pagesUnder = [&](int kid) { return nodes.contains(kid) ? nodes[kid].pages : 1; };
    int nextNode = firstNode;
    while (level.size() > kMostKids) {
        QList<int> above;
        for (qsizetype first = 0; first < level.size(); first += kMostKids) {
            Node node;
            node.kids = level.mid(first, kMostKids);
            for (const int kid : std::as_const(node.kids)) {
                node.pages += pagesUnder(kid);
                parents.insert(kid, nextNode);
            }
            nodes.insert(nextNode, node);
            above.append(nextNode++);
        }
        level = above;
    }
    for (const int kid : std::as_const(level))
        parents.insert(kid, 2);
    const auto kidsOf = [](const QList<int>& kids) {
        QByteArray listed;
        for (const int kid : kids)
            listed += QByteArray::number(kid) + " 0 R ";
        return listed;
    };
    QByteArray names;
    for (int at = 0; at < count; ++at)
        names += "/F" + QByteArray::number(at) + ' ' + QByteArray::number(firstForm + at) + " 0 R ";
    QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kidsOf(level) + "] /Count " + QByteArray::number(count) + " >>",
        "<< /XObject << " + names + ">> >>" };
    for (int at = 0; at < count; ++at)
        objects.append(storedForm("0 0 m 1 1 l S"));
    for (int at = 0; at < count; ++at)
        objects.append("<< /Type /Page /Parent " + QByteArray::number(parents[firstPage + at])
            + " 0 R /MediaBox [0 0 595 842] /Resources 3 0 R /Contents " + QByteArray::number(firstDrawing + at)
            + " 0 R >>");
    for (int at = 0; at < count; ++at)
        objects.append(flateStream("/F" + QByteArray::number(at) + " Do"));
    for (int number = firstNode; number < nextNode; ++number) {
        objects.append("<< /Type /Pages /Parent " + QByteArray::number(parents[number]) + " 0 R /Kids ["
            + kidsOf(nodes[number].kids) + "] /Count " + QByteArray::number(nodes[number].pages) + " >>");
    }
    return pdf(objects);
}

} // namespace PDFBombs
