/*
 * Turns the character references of HTML text into the characters they stand for, as the last step
 * of stripHTML before it trims the lines. Coming after the tags are gone, a decoded «&lt;b&gt;»
 * stays in the text as «<b>» and is not taken for a tag. decodeHTMLEntities looks for each "&" and
 * asks referenceAt what starts there; the answer is the replacement text and the length to skip,
 * or nothing, and then the "&" is kept. Named references are looked up in a sorted constant table,
 * numeric ones are computed digit by digit and mapped by numericCharacter. No state is kept
 * between calls.
 */
#include "EmailReceipt.h"

#include "Support/HexDigit.h"
#include "Support/Windows1252.h"

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

// Character references in the text of HTML e-mails: every named one of HTML 4 («&mdash;»,
// «&copy;», «&eacute;»), which are the ones mail programs write, and numeric ones in decimal or
// hexadecimal. The text is read once from left to right, so «&amp;lt;» is the text «&lt;».

namespace {

// One row of the name table. Names are compared with case, since «Dagger» and «dagger» are
// different characters.
struct Entity {
    // Without the "&" and the ";", which referenceAt checks itself.
    QStringView name;
    // One UTF-16 unit is enough for each character in the table; one beyond U+FFFF would not fit
    // here.
    char16_t character;
};

// Sorted by name, upper case first, as the search needs.
// clang-format off
constexpr Entity kEntities[] = {
    { u"AElig", 0x00C6 }, { u"Aacute", 0x00C1 }, { u"Acirc", 0x00C2 }, { u"Agrave", 0x00C0 }, { u"Alpha", 0x0391 },
    { u"Aring", 0x00C5 }, { u"Atilde", 0x00C3 }, { u"Auml", 0x00C4 }, { u"Beta", 0x0392 }, { u"Ccedil", 0x00C7 },
    { u"Chi", 0x03A7 }, { u"Dagger", 0x2021 }, { u"Delta", 0x0394 }, { u"ETH", 0x00D0 }, { u"Eacute", 0x00C9 },
    { u"Ecirc", 0x00CA }, { u"Egrave", 0x00C8 }, { u"Epsilon", 0x0395 }, { u"Eta", 0x0397 }, { u"Euml", 0x00CB },
    { u"Gamma", 0x0393 }, { u"Iacute", 0x00CD }, { u"Icirc", 0x00CE }, { u"Igrave", 0x00CC }, { u"Iota", 0x0399 },
    { u"Iuml", 0x00CF }, { u"Kappa", 0x039A }, { u"Lambda", 0x039B }, { u"Mu", 0x039C }, { u"Ntilde", 0x00D1 },
    { u"Nu", 0x039D }, { u"OElig", 0x0152 }, { u"Oacute", 0x00D3 }, { u"Ocirc", 0x00D4 }, { u"Ograve", 0x00D2 },
    { u"Omega", 0x03A9 }, { u"Omicron", 0x039F }, { u"Oslash", 0x00D8 }, { u"Otilde", 0x00D5 }, { u"Ouml", 0x00D6 },
    { u"Phi", 0x03A6 }, { u"Pi", 0x03A0 }, { u"Prime", 0x2033 }, { u"Psi", 0x03A8 }, { u"Rho", 0x03A1 },
    { u"Scaron", 0x0160 }, { u"Sigma", 0x03A3 }, { u"THORN", 0x00DE }, { u"Tau", 0x03A4 }, { u"Theta", 0x0398 },
    { u"Uacute", 0x00DA }, { u"Ucirc", 0x00DB }, { u"Ugrave", 0x00D9 }, { u"Upsilon", 0x03A5 }, { u"Uuml", 0x00DC },
    { u"Xi", 0x039E }, { u"Yacute", 0x00DD }, { u"Yuml", 0x0178 }, { u"Zeta", 0x0396 }, { u"aacute", 0x00E1 },
    { u"acirc", 0x00E2 }, { u"acute", 0x00B4 }, { u"aelig", 0x00E6 }, { u"agrave", 0x00E0 }, { u"alefsym", 0x2135 },
    { u"alpha", 0x03B1 }, { u"amp", 0x0026 }, { u"and", 0x2227 }, { u"ang", 0x2220 }, { u"apos", 0x0027 },
    { u"aring", 0x00E5 }, { u"asymp", 0x2248 }, { u"atilde", 0x00E3 }, { u"auml", 0x00E4 }, { u"bdquo", 0x201E },
    { u"beta", 0x03B2 }, { u"brvbar", 0x00A6 }, { u"bull", 0x2022 }, { u"cap", 0x2229 }, { u"ccedil", 0x00E7 },
    { u"cedil", 0x00B8 }, { u"cent", 0x00A2 }, { u"chi", 0x03C7 }, { u"circ", 0x02C6 }, { u"clubs", 0x2663 },
    { u"cong", 0x2245 }, { u"copy", 0x00A9 }, { u"crarr", 0x21B5 }, { u"cup", 0x222A }, { u"curren", 0x00A4 },
    { u"dArr", 0x21D3 }, { u"dagger", 0x2020 }, { u"darr", 0x2193 }, { u"deg", 0x00B0 }, { u"delta", 0x03B4 },
    { u"diams", 0x2666 }, { u"divide", 0x00F7 }, { u"eacute", 0x00E9 }, { u"ecirc", 0x00EA }, { u"egrave", 0x00E8 },
    { u"empty", 0x2205 }, { u"emsp", 0x2003 }, { u"ensp", 0x2002 }, { u"epsilon", 0x03B5 }, { u"equiv", 0x2261 },
    { u"eta", 0x03B7 }, { u"eth", 0x00F0 }, { u"euml", 0x00EB }, { u"euro", 0x20AC }, { u"exist", 0x2203 },
    { u"fnof", 0x0192 }, { u"forall", 0x2200 }, { u"frac12", 0x00BD }, { u"frac14", 0x00BC }, { u"frac34", 0x00BE },
    { u"frasl", 0x2044 }, { u"gamma", 0x03B3 }, { u"ge", 0x2265 }, { u"gt", 0x003E }, { u"hArr", 0x21D4 },
    { u"harr", 0x2194 }, { u"hearts", 0x2665 }, { u"hellip", 0x2026 }, { u"iacute", 0x00ED }, { u"icirc", 0x00EE },
    { u"iexcl", 0x00A1 }, { u"igrave", 0x00EC }, { u"image", 0x2111 }, { u"infin", 0x221E }, { u"int", 0x222B },
    { u"iota", 0x03B9 }, { u"iquest", 0x00BF }, { u"isin", 0x2208 }, { u"iuml", 0x00EF }, { u"kappa", 0x03BA },
    { u"lArr", 0x21D0 }, { u"lambda", 0x03BB }, { u"lang", 0x2329 }, { u"laquo", 0x00AB }, { u"larr", 0x2190 },
    { u"lceil", 0x2308 }, { u"ldquo", 0x201C }, { u"le", 0x2264 }, { u"lfloor", 0x230A }, { u"lowast", 0x2217 },
    { u"loz", 0x25CA }, { u"lrm", 0x200E }, { u"lsaquo", 0x2039 }, { u"lsquo", 0x2018 }, { u"lt", 0x003C },
    { u"macr", 0x00AF }, { u"mdash", 0x2014 }, { u"micro", 0x00B5 }, { u"middot", 0x00B7 }, { u"minus", 0x2212 },
    { u"mu", 0x03BC }, { u"nabla", 0x2207 }, { u"nbsp", 0x00A0 }, { u"ndash", 0x2013 }, { u"ne", 0x2260 },
    { u"ni", 0x220B }, { u"not", 0x00AC }, { u"notin", 0x2209 }, { u"nsub", 0x2284 }, { u"ntilde", 0x00F1 },
    { u"nu", 0x03BD }, { u"oacute", 0x00F3 }, { u"ocirc", 0x00F4 }, { u"oelig", 0x0153 }, { u"ograve", 0x00F2 },
    { u"oline", 0x203E }, { u"omega", 0x03C9 }, { u"omicron", 0x03BF }, { u"oplus", 0x2295 }, { u"or", 0x2228 },
    { u"ordf", 0x00AA }, { u"ordm", 0x00BA }, { u"oslash", 0x00F8 }, { u"otilde", 0x00F5 }, { u"otimes", 0x2297 },
    { u"ouml", 0x00F6 }, { u"para", 0x00B6 }, { u"part", 0x2202 }, { u"permil", 0x2030 }, { u"perp", 0x22A5 },
    { u"phi", 0x03C6 }, { u"pi", 0x03C0 }, { u"piv", 0x03D6 }, { u"plusmn", 0x00B1 }, { u"pound", 0x00A3 },
    { u"prime", 0x2032 }, { u"prod", 0x220F }, { u"prop", 0x221D }, { u"psi", 0x03C8 }, { u"quot", 0x0022 },
    { u"rArr", 0x21D2 }, { u"radic", 0x221A }, { u"rang", 0x232A }, { u"raquo", 0x00BB }, { u"rarr", 0x2192 },
    { u"rceil", 0x2309 }, { u"rdquo", 0x201D }, { u"real", 0x211C }, { u"reg", 0x00AE }, { u"rfloor", 0x230B },
    { u"rho", 0x03C1 }, { u"rlm", 0x200F }, { u"rsaquo", 0x203A }, { u"rsquo", 0x2019 }, { u"sbquo", 0x201A },
    { u"scaron", 0x0161 }, { u"sdot", 0x22C5 }, { u"sect", 0x00A7 }, { u"shy", 0x00AD }, { u"sigma", 0x03C3 },
    { u"sigmaf", 0x03C2 }, { u"sim", 0x223C }, { u"spades", 0x2660 }, { u"sub", 0x2282 }, { u"sube", 0x2286 },
    { u"sum", 0x2211 }, { u"sup", 0x2283 }, { u"sup1", 0x00B9 }, { u"sup2", 0x00B2 }, { u"sup3", 0x00B3 },
    { u"supe", 0x2287 }, { u"szlig", 0x00DF }, { u"tau", 0x03C4 }, { u"there4", 0x2234 }, { u"theta", 0x03B8 },
    { u"thetasym", 0x03D1 }, { u"thinsp", 0x2009 }, { u"thorn", 0x00FE }, { u"tilde", 0x02DC }, { u"times", 0x00D7 },
    { u"trade", 0x2122 }, { u"uArr", 0x21D1 }, { u"uacute", 0x00FA }, { u"uarr", 0x2191 }, { u"ucirc", 0x00FB },
    { u"ugrave", 0x00F9 }, { u"uml", 0x00A8 }, { u"upsih", 0x03D2 }, { u"upsilon", 0x03C5 }, { u"uuml", 0x00FC },
    { u"weierp", 0x2118 }, { u"xi", 0x03BE }, { u"yacute", 0x00FD }, { u"yen", 0x00A5 }, { u"yuml", 0x00FF },
    { u"zeta", 0x03B6 }, { u"zwj", 0x200D }, { u"zwnj", 0x200C },
};
// clang-format on

// Longer numbers than this are no character: the longest, 0x10FFFF, has seven decimal digits.
constexpr qsizetype kLongestNumber = 8;

// Limited to ASCII because the table's names are; an accented letter therefore ends a name, which
// then fails for want of its ";".
bool isASCIIAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The digit's value in base 10 or 16, or -1.
int digitValue(QChar c, int base)
{
    // One lookup serves both bases: «a» has the value 10, which is a digit in base 16 but gives -1
    // in base 10. The -1 of a character that is no digit passes through unchanged.
    const int value = hexDigitValue(c.unicode());
    return value < base ? value : -1;
}

// The text a numeric reference stands for. Numbers 128 to 159 are read as Windows-1252, as
// browsers read them (e-mails from Windows programs write their dashes and quotes so); nothing,
// a surrogate and anything past the last character are U+FFFD.
QString numericCharacter(char32_t value)
{
    // This must come before the general conversion, which would turn these numbers into control
    // characters: 151 is 0x97, the em dash of Windows-1252, but U+0097 is a control code.
    if (value >= 0x80 && value <= 0x9F) {
        const char byte = char(value);
        return fromWindows1252(QByteArrayView(&byte, 1));
    }
    // A lone surrogate would leave the string malformed UTF-16, so it is replaced along with zero
    // and numbers that are too large.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return QString(QChar::ReplacementCharacter);
    // A value above 0xFFFF becomes two UTF-16 units, which is why the result is a string and not a
    // single QChar.
    return QString::fromUcs4(&value, 1);
}

// The reference starting at `at` (an "&") and how far it reaches; nothing when none starts there.
std::optional<std::pair<QString, qsizetype>> referenceAt(QStringView text, qsizetype at)
{
    // Throughout, `i` is the next unread position, so `i - at` is the length read so far, "&"
    // included.
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        int base = 10;
        if (i < text.size() && (text[i] == u'x' || text[i] == u'X')) {
            base = 16;
            ++i;
        }
        // Set after the optional "x", so that the digit count below leaves out the prefix.
        const qsizetype digits = i;
        char32_t value = 0;
        while (i < text.size() && digitValue(text[i], base) >= 0) {
            // Eight digits fit in 32 bits in either base (at most 0xFFFFFFFF), so the sum cannot
            // overflow. Further digits are still passed over, so that the whole run belongs to the
            // reference and none of it is left in the text.
            if (i - digits < kLongestNumber)
                value = value * char32_t(base) + char32_t(digitValue(text[i], base));
            ++i;
        }
        // «&#;» and «&#x;» have no digits and stay as written.
        if (i == digits)
            return std::nullopt;
        // The value holds only the first eight digits here and could look like a real character;
        // 0x110000 is one past the last one, so numericCharacter gives U+FFFD.
        if (i - digits > kLongestNumber)
            value = 0x110000;
        // The closing ";" may be left out, as browsers allow.
        if (i < text.size() && text[i] == u';')
            ++i;
        // «&#65;» gives «A» and a length of 5, «&#65» without the ";" a length of 4.
        return std::pair { numericCharacter(value), i - at };
    }
    // Reads at most ten characters of a name; the longest in the table, «thetasym», has eight. A
    // longer run stops at a character that is not ";" and is refused below.
    while (i < text.size() && i - at <= 10 && isASCIIAlphanumeric(text[i]))
        ++i;
    // Unlike a number, a name needs its ";", so «a&copy=1» in a written-out address is left alone.
    if (i >= text.size() || text[i] != u';')
        return std::nullopt;
    const QStringView name = text.sliced(at + 1, i - at - 1);
    // Binary search by UTF-16 unit, the order the table is sorted in; a row out of place could
    // make its own or other names impossible to find.
    const auto* found = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
        [](const Entity& entity, QStringView wanted) { return entity.name < wanted; });
    // The search gives the first name not less than the wanted one, so equality is still to be
    // checked: «&foo;» lands on «forall» and is no reference.
    if (found == std::end(kEntities) || found->name != name)
        return std::nullopt;
    // The 1 counts the ";", at which `i` still stands: «&lt;» gives a length of 4.
    return std::pair { QString(QChar(found->character)), i + 1 - at };
}

} // namespace

// `copied` marks the end of the input already dealt with; text from there on is pending and is
// added in one piece when the next reference or the end is reached.
QString EmailReceipt::decodeHTMLEntities(QStringView text)
{
    QString result;
    // A reference is never shorter than what replaces it, so the input's length is room enough.
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
        const auto reference = referenceAt(text, at);
        if (!reference)
            continue;
        // Only references are changed: a no-break space that stands in the text as a character is
        // copied as it is.
        result += text.sliced(copied, at - copied);
        // A no-break space is a plain space in the text read, like every other space.
        result += reference->first == u"\u00A0"_s ? u" "_s : reference->first;
        copied = at + reference->second;
        // The loop searches from `at + 1`, which is then the first character after the reference.
        // In «&amp;lt;» the search goes on at «lt;», so the new "&" is not read again.
        at = copied - 1;
    }
    // Adds what follows the last reference, or the whole text when it held none.
    result += text.sliced(copied);
    return result;
}
