#include "HeldReceipts.h"

#include <QDir>

void HeldReceipts::hold(const QString& folder, const QList<Attachment>& attachments)
{
    for (const Attachment& attachment : attachments)
        ++m_held[{ folder, QDir::cleanPath(attachment.path) }];
}

void HeldReceipts::letGo(const QString& folder, const QList<Attachment>& attachments)
{
    for (const Attachment& attachment : attachments) {
        const auto held = m_held.find({ folder, QDir::cleanPath(attachment.path) });
        if (held != m_held.end() && --held.value() <= 0)
            m_held.erase(held);
    }
}

bool HeldReceipts::holds(const QString& folder, const QString& storedPath) const
{
    return m_held.contains({ folder, QDir::cleanPath(storedPath) });
}
