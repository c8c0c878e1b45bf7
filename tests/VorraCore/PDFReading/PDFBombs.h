#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

#include <zlib.h>

// Small PDFs that cost a PDF reader far more than their size: drawing instructions compressed a
// thousandfold, and drawings nested in one another so that a few kilobytes draw millions of lines.
namespace PDFBombs {

inline QByteArray deflated(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
        uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

// The data compressed `times` over.
inline QByteArray deflated(QByteArray data, int times)
{
    for (int i = 0; i < times; ++i)
        data = deflated(data);
    return data;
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

// The objects packed, by number, in one object stream compressed with Flate `times` over.
inline QByteArray objectStream(const QList<std::pair<int, QByteArray>>& objects, int times = 1)
{
    QByteArray offsets;
    QByteArray bodies;
    for (const auto& [number, body] : objects) {
        offsets += QByteArray::number(number) + ' ' + QByteArray::number(bodies.size()) + ' ';
        bodies += body + '\n';
    }
    return flateStream(offsets + bodies,
        "/Type /ObjStm /N " + QByteArray::number(objects.size()) + " /First " + QByteArray::number(offsets.size())
            + ' ',
        times);
}

} // namespace PDFBombs
