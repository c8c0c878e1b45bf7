#pragma once

#include "LibraryStore/PrivateFolder.h"
#include "Receipts/EmailReceipt.h"

#include <QString>

// One e-mail attachment on disk for as long as it is read as a receipt: written into a fresh
// private folder as "vorra-eml-", eight random hexadecimal digits, "-" and one safe component of
// its name (the extension kept, so it is read as what it claims to be). Whatever the name says —
// "../../x.pdf", "/etc/passwd", nothing at all — the file lands in that folder, and the folder
// with the file goes when the value goes.
class EmailAttachmentFile {
public:
    // Writes the attachment's bytes; throws FileError when they cannot be written.
    explicit EmailAttachmentFile(const EmailReceipt::Part& attachment);
    EmailAttachmentFile(const EmailAttachmentFile&) = delete;
    EmailAttachmentFile& operator=(const EmailAttachmentFile&) = delete;

    const QString& path() const { return m_path; }

private:
    PrivateFolder m_folder;
    QString m_path;
};
