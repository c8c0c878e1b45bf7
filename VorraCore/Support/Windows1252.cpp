#include "Windows1252.h"

#include <QStringDecoder>

QString fromWindows1252(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1252");
    // Qt knows the code page through ICU; without it, Latin-1 still reads every printable character.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
