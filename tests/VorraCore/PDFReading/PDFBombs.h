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

inline QByteArray flateStream(const QByteArray& data, const QByteArray& extra = {})
{
    const QByteArray packed = deflated(data);
    return "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode " + extra + ">>\nstream\n"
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

// The objects packed, by number, in one object stream compressed with Flate.
inline QByteArray objectStream(const QList<std::pair<int, QByteArray>>& objects)
{
    QByteArray offsets;
    QByteArray bodies;
    for (const auto& [number, body] : objects) {
        offsets += QByteArray::number(number) + ' ' + QByteArray::number(bodies.size()) + ' ';
        bodies += body + '\n';
    }
    return flateStream(offsets + bodies,
        "/Type /ObjStm /N " + QByteArray::number(objects.size()) + " /First " + QByteArray::number(offsets.size())
            + ' ');
}

} // namespace PDFBombs
