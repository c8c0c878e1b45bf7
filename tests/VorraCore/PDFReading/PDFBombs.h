#pragma once

#include <QByteArray>
#include <QList>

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

} // namespace PDFBombs
