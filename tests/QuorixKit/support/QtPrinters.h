#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Texts as GoogleTest shows them in a failure: readable, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(u", ").toStdString() << ']';
}
