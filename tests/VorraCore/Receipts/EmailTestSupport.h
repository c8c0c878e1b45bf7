#pragma once

#include "Receipts/EmailReceipt.h"

#include <QFile>
#include <QString>

#include <string>
#include <vector>

// Saved e-mails of tests/data/mail and the content of the PDF and PNG parts they carry.
inline QByteArray mailFixture(const QString& name)
{
    QFile file(QStringLiteral(VORRA_TEST_DATA "/mail/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline const QByteArray kFixturePDF = QByteArrayLiteral("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n");
inline const QByteArray kFixturePNG = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452fffe");

// "name | mime | size" for each attachment, readable in a failure message.
inline std::vector<std::string> describeAttachments(const EmailReceipt::Message& message)
{
    std::vector<std::string> result;
    for (const EmailReceipt::Part& part : message.attachments)
        result.push_back(
            (part.name + QStringLiteral(" | ") + part.mime + QStringLiteral(" | ") + QString::number(part.data.size()))
                .toStdString());
    return result;
}
