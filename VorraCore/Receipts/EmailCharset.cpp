#include "EmailReceipt.h"

#include "Support/Windows1252.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace {

// Charset names are short runs of letters, digits and a few marks; anything else names none.
constexpr qsizetype kLongestCharsetName = 40;

bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_' || u == u'.' || u == u':'
        || u == u'+';
}

// The charset name lower-cased, without the language that may follow an asterisk («utf-8*en»);
// empty when it is not a plausible name.
QByteArray charsetName(QStringView charset)
{
    const qsizetype star = charset.indexOf(u'*');
    const QString name = (star < 0 ? charset : charset.first(star)).trimmed().toString().toLower();
    if (name.isEmpty() || name.size() > kLongestCharsetName
        || !std::all_of(name.cbegin(), name.cend(), isNameCharacter))
        return {};
    return name.toLatin1();
}

} // namespace

QString EmailReceipt::textInCharset(QByteArrayView bytes, QStringView charset)
{
    const QByteArray name = charsetName(charset);
    // ASCII is read as UTF-8, its superset: a sender that writes UTF-8 under an ASCII label is read
    // as meant, and ASCII text is the same either way.
    if (name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
        return QString::fromUtf8(bytes);
    // Latin-1 labels are read as Windows-1252, as mail programs do: the two agree on every
    // printable character, and Windows senders label their curly quotes and euro signs Latin-1.
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" || name == "latin1" || name == "latin-1"
        || name == "windows-1252" || name == "cp1252")
        return fromWindows1252(bytes);
    // The simplified Chinese labels name subsets of GB18030, and senders put characters of the
    // larger sets under the older labels: mail programs read all of them as GB18030.
    const bool chinese = name == "gb2312" || name == "csgb2312" || name == "gb_2312-80" || name == "gbk"
        || name == "x-gbk" || name == "cp936" || name == "windows-936";
    // Every other charset Qt knows, through ICU; an unknown one is read as UTF-8.
    QStringDecoder decoder(chinese ? "gb18030" : name.constData());
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // The bytes are not in the charset the label names. Mail programs that write UTF-8 under an
    // older label are common; bytes that are valid UTF-8 are read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUTF8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUTF8;
    // Otherwise what could not be read shows as U+FFFD, never as the control character some
    // decoders put in its place.
    if (!bytes.contains('\x1A'))
        text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return text;
}
