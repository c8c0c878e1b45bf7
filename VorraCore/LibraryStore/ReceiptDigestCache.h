#pragma once

#include "FileDigest.h"

#include <QList>
#include <QString>

#include <functional>

// The digests of the receipt files filed in a library folder, kept between runs in a small file of
// the program's own beside the books, so that the files are not read again at every start: a line
// that names the form, then one line a file (its digest, size, inode change time and stored path),
// and a last line with the digest of all before it. The file is only ever written as a new file
// put in its place, never through a link put where it belongs. It is a cache and nothing more: one
// missing, damaged anywhere, cut short or of another form gives nothing, and the files are read
// again; so does one of the form before, which kept modification times, which can be set back.
namespace ReceiptDigestCache {

struct Entry {
    QString storedPath; // "Receipts/2026-10/…"
    FileDigest content;

    bool operator==(const Entry&) const = default;
};

// The entries of the file that `wanted` asks for, in the file's order; none when the file is not
// whole.
QList<Entry> read(const QString& file, const std::function<bool(const Entry&)>& wanted);
// Writes the file with the entries; whether it could (its folder must be there).
bool write(const QString& file, const QList<Entry>& entries);

} // namespace ReceiptDigestCache
