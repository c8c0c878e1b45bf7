/*
 * Reduces a name to its last part, drops the unseen characters, replaces what cannot name a file,
 * and shortens what is too long at the end of its stem, so that the extension survives.
 */
#include "SafeFileName.h"

#include "UnseenText.h"

#include <QList>
#include <QStringView>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kLongestExtension = 10;
constexpr qsizetype kLongestComponent = 200;

// The longest start of `text` that fits in `bytes` UTF-8 bytes, cut between code points.
QString fittingBytes(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype size = QStringView(text).mid(end, width).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += width;
    }
    return text.left(end);
}

} // namespace

qsizetype SafeFileName::extensionDot(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
    // Also refuses a dot in a folder's name: in "a.b/c" the dot is at 1 and the name starts at 4.
    if (dot <= nameStart || dot == fileName.size() - 1)
        return -1;
    if (QStringView(fileName).sliced(dot + 1).toUcs4().size() > kLongestExtension)
        return -1;
    return dot;
}

QString SafeFileName::component(const QString& name)
{
    QString component = UnseenText::withoutUnseen(
        QStringView(name).sliced(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1));
    // Tested after the removal, since two dots with a joiner between them become ".." only then.
    if (component.isEmpty() || component == u"."_s || component == u".."_s)
        return u"attachment"_s;
    if (component.toUtf8().size() <= kLongestComponent)
        return component;
    const qsizetype dot = extensionDot(component);
    const QString extension = dot < 0 ? QString() : component.mid(dot);
    const QString stem = dot < 0 ? component : component.left(dot);
    // An extension takes at most 41 bytes (the dot and ten characters of four), so the stem keeps
    // at least 159. With ".pdf", 300 ASCII letters are cut to 196.
    return fittingBytes(stem, kLongestComponent - extension.toUtf8().size()) + extension;
}
