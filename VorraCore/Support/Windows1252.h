#pragma once

#include <QByteArrayView>
#include <QString>

// Text written by Windows programs in their Western code page. Windows-1252 agrees with Latin-1 on
// every printable character and puts the euro sign, dashes, curly quotes and a few letters where
// Latin-1 has the invisible control characters 0x80 to 0x9F; the five bytes it leaves unassigned
// read as Latin-1 reads them.
QString fromWindows1252(QByteArrayView bytes);
