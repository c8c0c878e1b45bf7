/*
 * Builds the kinds of file that panels offer, each a name with its "*.ext" patterns, and tests
 * paths against them. Each kind is made afresh on every call, so nothing is shared between
 * callers. The same patterns drive both the test of a path and the filter lines of a dialog, so an
 * extension added to a kind reaches both.
 */
#include "FileType.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

bool FileType::matches(const QString& path) const
{
    const QString fileName = QFileInfo(path).fileName();
    return std::any_of(patterns.cbegin(), patterns.cend(), [&fileName](const QString& pattern) {
        // Only the star is cut off; the dot stays, so "*.pdf" takes "Scan.PDF" but not "notpdf".
        return pattern.startsWith(u"*."_s) && fileName.endsWith(pattern.mid(1), Qt::CaseInsensitive);
    });
}

FileType FileType::pdf()
{
    return { u"PDF document"_s, { u"*.pdf"_s } };
}

FileType FileType::image()
{
    return { u"Image"_s,
        { u"*.png"_s, u"*.jpg"_s, u"*.jpeg"_s, u"*.heic"_s, u"*.heif"_s, u"*.tif"_s, u"*.tiff"_s, u"*.gif"_s,
            u"*.webp"_s, u"*.bmp"_s } };
}

FileType FileType::png()
{
    return { u"PNG image"_s, { u"*.png"_s } };
}

FileType FileType::jpeg()
{
    return { u"JPEG image"_s, { u"*.jpg"_s, u"*.jpeg"_s } };
}

FileType FileType::heic()
{
    return { u"HEIC image"_s, { u"*.heic"_s, u"*.heif"_s } };
}

FileType FileType::tiff()
{
    return { u"TIFF image"_s, { u"*.tif"_s, u"*.tiff"_s } };
}

FileType FileType::email()
{
    return { u"Saved e-mail"_s, { u"*.eml"_s, u"*.emlx"_s } };
}

FileType FileType::commaSeparatedText()
{
    return { u"CSV file"_s, { u"*.csv"_s } };
}

FileTypes FileType::receipts()
{
    return { pdf(), image(), email() };
}

FileTypes chooserTypes(const QString& name, const FileTypes& types)
{
    FileType every { name, {} };
    for (const FileType& type : types) {
        for (const QString& pattern : type.patterns) {
            // Kinds may overlap, as image() and png() both hold "*.png"; the pattern is kept once,
            // where it first came.
            if (!every.patterns.contains(pattern))
                every.patterns.append(pattern);
        }
    }
    return FileTypes { every } + types;
}

bool matchesAny(const FileTypes& types, const QString& path)
{
    return std::any_of(types.cbegin(), types.cend(), [&path](const FileType& type) { return type.matches(path); });
}

QStringList nameFilters(const FileTypes& types)
{
    QStringList filters;
    for (const FileType& type : types) {
        // Blanks part the patterns, as Qt's dialogs expect: "JPEG image (*.jpg *.jpeg)".
        filters << (type.patterns.isEmpty() ? type.name + u" (*)"_s
                                            : type.name + u" ("_s + type.patterns.join(u' ') + u')');
    }
    return filters;
}
