#include "EmailReceipt.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// What an attachment is called: the name its headers give, in any of the forms mail programs
// write, and the extension its type implies when the name has none, so that it is read and filed
// as what it is.

namespace {

bool isASCIILetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isASCIIDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the name ends in an extension: a "." and one to ten ASCII letters and digits, one of
// them a letter («bill.pdf», «scan.jpeg», «song.mp3»; not «Invoice No. 12» or «12.03.2024»).
bool hasExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.sliced(dot + 1);
    return !extension.isEmpty() && extension.size() <= 10
        && std::all_of(extension.begin(), extension.end(), [](QChar c) { return isASCIILetter(c) || isASCIIDigit(c); })
        && std::any_of(extension.begin(), extension.end(), isASCIILetter);
}

// The extension a PDF or picture type implies ("pdf", "png", "jpg", "tiff" …); empty for any
// other type and for a picture type without a plain name.
QString typeExtension(const QString& lowerType)
{
    const QString media = lowerType.section(u';', 0, 0).trimmed();
    if (media == u"application/pdf"_s || media == u"application/x-pdf"_s)
        return u"pdf"_s;
    if (!media.startsWith(u"image/"_s))
        return {};
    QString kind = media.sliced(6);
    if (kind.startsWith(u"x-"_s))
        kind = kind.sliced(2);
    if (kind == u"jpeg"_s || kind == u"pjpeg"_s)
        kind = u"jpg"_s;
    else if (kind == u"tif"_s)
        kind = u"tiff"_s;
    else if (kind == u"ms-bmp"_s)
        kind = u"bmp"_s;
    const bool simple = !kind.isEmpty() && kind.size() <= 8
        && std::all_of(kind.cbegin(), kind.cend(), [](QChar c) { return isASCIILetter(c) || isASCIIDigit(c); });
    return simple ? kind : QString();
}

// A parameter's value in its extended form, one piece or continued, else in its plain form with
// any encoded words decoded; none when the header gives no name or an empty one.
std::optional<QString> named(const QString& headerValue, QStringView parameter)
{
    if (std::optional<QString> name = EmailReceipt::extendedParameter(headerValue, parameter))
        return name;
    const std::optional<QString> plain
        = EmailReceipt::parameter(headerValue, parameter, EmailReceipt::ParameterForm::plainOnly);
    if (!plain)
        return std::nullopt;
    const QString decoded = EmailReceipt::decodeHeader(*plain).trimmed();
    if (decoded.isEmpty())
        return std::nullopt;
    return decoded;
}

} // namespace

std::optional<QString> EmailReceipt::partName(const QString& disposition, const QString& contentType)
{
    if (std::optional<QString> name = named(disposition, u"filename"))
        return name;
    return named(contentType, u"name");
}

QString EmailReceipt::attachmentFileName(const std::optional<QString>& name, const QString& lowerType)
{
    const QString extension = typeExtension(lowerType);
    // Control characters are no part of a file name (a NUL sent as «%00» included). What is left of
    // a name that was nothing but them and an extension («.pdf») names nothing either: the part is
    // named by its type, as an unnamed one.
    QString given = name.value_or(QString());
    given.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    given = given.trimmed();
    if (given.startsWith(u'.') && given.lastIndexOf(u'.') == 0 && hasExtension(given))
        given.clear();
    if (given.isEmpty()) {
        // A part without a name reaches here as a PDF or a picture; a picture of a kind without
        // a plain name is still read as a picture: no extension says PDF.
        if (!extension.isEmpty())
            return u"receipt."_s + extension;
        return lowerType.startsWith(u"image/"_s) ? u"receipt"_s : u"receipt.pdf"_s;
    }
    // A name of nothing but marks («..») is no name a type could complete.
    const bool wordy = std::any_of(given.cbegin(), given.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (extension.isEmpty() || hasExtension(given) || !wordy)
        return given;
    return given + u'.' + extension;
}
