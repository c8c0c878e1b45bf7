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

// The text decoded again and again until no reference is left («&amp;lt;» → «&lt;» → «<»), in one
// pass: a reference is decoded as soon as its ";" is reached, and the character it gives may
// complete a reference with what stands before or after it. For comparing texts written with
// their references escaped once more than once, whatever the depth, never for showing them.
QString fullyDecoded(QStringView text);

} // namespace XMLEntities
