#include "FuzzFail.h"

#include "Export/CSV.h"

#include <cstdint>

// Any text gives rows of cells; rows written by the exports read back as they were written, a cell
// that looks like a formula with the apostrophe that disarms it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QStringList> rows = CSV::parse(text);

    CSV table(QStringList { QStringLiteral("Date"), QStringLiteral("Vendor"), QStringLiteral("Amount") });
    QList<QStringList> expected { table.header };
    for (const QStringList& row : rows) {
        table.add(row);
        QStringList written;
        for (const QString& cell : row) {
            // The apostrophe goes before the cell's own text, inside the quotes when there are any.
            const QString escaped = CSV::escape(cell);
            const bool guarded
                = !cell.startsWith(u'\'') && (escaped.startsWith(u'\'') || escaped.startsWith(QStringLiteral("\"'")));
            written.append(guarded ? u'\'' + cell : cell);
        }
        expected.append(written);
    }
    if (CSV::parse(table.text()) != expected)
        fuzzFail("written rows do not read back");
    return 0;
}
