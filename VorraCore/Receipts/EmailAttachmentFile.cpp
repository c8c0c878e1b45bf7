#include "EmailAttachmentFile.h"

#include "LibraryStore/FolderOps.h"
#include "Support/FileError.h"
#include "Support/SafeFileName.h"

#include <QFile>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

EmailAttachmentFile::EmailAttachmentFile(const EmailReceipt::Part& attachment)
{
    // The random part keeps two scans of equally named attachments apart, even in one folder.
    const QString random = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    m_path = m_folder.path() + u"/vorra-eml-"_s + random + u'-' + SafeFileName::component(attachment.name);
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(attachment.data) != attachment.data.size()
        || !file.flush())
        throw FileError(FolderOps::describe(m_path, file.errorString()));
}
