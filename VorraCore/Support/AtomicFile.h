#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes bytes to a file atomically: the target is either the complete new file or what was
// there before. Throws FileError with the platform's description on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a file made of parts, written one after another.
void writeFileAtomically(const QString& path, const QList<QByteArray>& parts);
