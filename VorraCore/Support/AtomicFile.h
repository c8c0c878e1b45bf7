#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file atomically: the target is either the complete new file or what was
// there before. Throws FileError with the platform's description on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
