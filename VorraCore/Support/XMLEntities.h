#pragma once

#include <QString>
#include <QStringView>

// The character references of XML and SGML text: the five named ones («&amp;», «&lt;», «&gt;»,
// «&quot;», «&apos;») and numeric ones in decimal («&#38;») or hexadecimal («&#x26;»).
namespace XMLEntities {

// The text with every reference it knows turned into its character. Anything else stays as written:
// a bare "&" («AT&T»), a name of no known character («&nbsp;»), a reference without its ";", and a
// number that names no character a text can hold (0, a surrogate, beyond U+10FFFF).
QString decoded(QStringView text);

} // namespace XMLEntities
