// Renders the sample documents to PDF files and to one PNG picture per page, for looking at:
//   InvoiceSamplePages <folder> [pixel width]
#include "InvoicePDF/InvoicePDF.h"
#include "PDFCanvas/ImageFile.h"
#include "PDFCanvas/PDFPages.h"
#include "support/InvoiceSamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Exits with 2 when no folder is given, with 1 at the first PDF that cannot be written in full,
// leaving the files of earlier samples in place, and with 0 at the end.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: InvoiceSamplePages <folder> [pixel width]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const double width = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1240;
    QCoreApplication application(argc, argv);
    QDir().mkpath(folder);
    const Library library = InvoiceSamples::library();
    const QImage logo = InvoiceSamples::logo();
    for (const InvoiceSamples::Sample& sample : InvoiceSamples::samples(library)) {
        // The day is fixed, so the pages do not change with the date on which the program runs.
        const QByteArray pdf = InvoicePDF::render(sample.document, library, logo, Day(2025, 6, 15));
        QFile file(folder + u'/' + sample.name + u".pdf"_s);
        // write returns the number of bytes taken, or -1, so a partial write counts as a failure
        // too.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        const QList<QImage> pages = PDFPages::images(pdf, width);
        // Pictures are numbered from 1: two pages of a sample end in "-1.png" and "-2.png".
        for (int page = 0; page < pages.size(); ++page)
            ImageFile::writePNG(pages.at(page), folder + u'/' + sample.name + u"-%1.png"_s.arg(page + 1));
        std::printf("%s: %lld pages\n", qPrintable(sample.name), static_cast<long long>(pages.size()));
    }
    return 0;
}
