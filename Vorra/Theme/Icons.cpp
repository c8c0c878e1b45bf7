/*
 * Turns symbol names into one-colour pictures rendered from SVG resources. resourcePath() looks a
 * name up in a table built once from kSymbols, and pixmap() renders that file, tints it and keeps
 * the result in Qt's pixmap cache. paint() and the icon engine both get their picture from
 * pixmap(), so they share the cache. An unknown name turns into an empty path, then a null pixmap,
 * which both of them skip.
 */
#include "Icons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Symbol {
    QStringView name; // the symbol name the library and the screens use
    QStringView file; // the SVG under :/icons, without ".svg"
};

// Every symbol name the application shows, with the icon that stands for it.
constexpr Symbol kSymbols[] = {
    { u"airplane", u"airplane" },
    { u"app.badge", u"app-window" },
    { u"archivebox", u"archive" },
    { u"archivebox.fill", u"archive-fill" },
    { u"arrow.down.doc", u"file-arrow-down" },
    { u"arrow.down.left.circle", u"arrow-circle-down-left" },
    { u"arrow.left.arrow.right", u"arrows-left-right" },
    { u"arrow.right.doc.on.clipboard", u"clipboard-text" },
    { u"arrow.up.forward.square", u"arrow-square-out" },
    { u"arrow.uturn.backward.circle", u"arrow-u-up-left" },
    { u"arrow.uturn.forward", u"arrow-u-up-right" },
    { u"banknote", u"money" },
    { u"briefcase", u"briefcase" },
    { u"building.2", u"buildings" },
    { u"building.columns", u"bank" },
    { u"building.columns.fill", u"bank-fill" },
    { u"car", u"car" },
    { u"chart.bar", u"chart-bar" },
    { u"chart.bar.xaxis", u"chart-bar" },
    { u"chart.bar.xaxis.fill", u"chart-bar-fill" },
    { u"checkmark", u"check" },
    { u"checkmark.circle", u"check-circle" },
    { u"checkmark.seal", u"seal-check" },
    { u"chevron.left", u"caret-left" },
    { u"chevron.right", u"caret-right" },
    { u"desktopcomputer", u"desktop" },
    { u"doc.badge.plus", u"file-plus" },
    { u"doc.richtext", u"article" },
    { u"doc.text", u"file-text" },
    { u"doc.text.fill", u"file-text-fill" },
    { u"doc.text.viewfinder", u"scan" },
    { u"ellipsis.circle", u"dots-three-circle" },
    { u"exclamationmark.triangle", u"warning" },
    { u"folder", u"folder" },
    { u"folder.badge.plus", u"folder-plus" },
    { u"fork.knife", u"fork-knife" },
    { u"globe", u"globe" },
    { u"house", u"house" },
    { u"link", u"link" },
    { u"magnifyingglass", u"magnifying-glass" },
    { u"megaphone", u"megaphone" },
    { u"minus.circle", u"minus-circle" },
    { u"paperclip", u"paperclip" },
    { u"percent", u"percent" },
    { u"person.2", u"users" },
    { u"person.2.fill", u"users-fill" },
    { u"plus", u"plus" },
    { u"questionmark", u"question" },
    { u"questionmark.folder", u"file-dashed" },
    { u"questionmark.square.dashed", u"selection" },
    { u"repeat", u"repeat" },
    { u"road.lanes", u"road-horizon" },
    { u"scroll", u"scroll" },
    { u"scroll.fill", u"scroll-fill" },
    { u"shippingbox", u"package" },
    { u"sidebar.right", u"sidebar-simple" },
    { u"sparkle.magnifyingglass", u"sparkle" },
    { u"sparkles", u"sparkle" },
    { u"square.and.pencil", u"note-pencil" },
    { u"tablecells", u"table" },
    { u"tag", u"tag" },
    { u"text.magnifyingglass", u"list-magnifying-glass" },
    { u"trash", u"trash" },
    { u"tray", u"tray" },
    { u"tray.and.arrow.down", u"tray-arrow-down" },
    { u"wifi", u"wifi-high" },
    { u"xmark.circle", u"x-circle" },
    { u"xmark.circle.fill", u"x-circle-fill" },
    { u"xmark.seal", u"seal-warning" },
};

// Filled on the first call and kept until the program ends. Keys and values are views of the
// string literals in kSymbols, so no text is copied and the views stay valid. Were a name listed
// twice, insert() would keep the later row.
const QHash<QStringView, QStringView>& table()
{
    static const QHash<QStringView, QStringView> map = [] {
        QHash<QStringView, QStringView> m;
        for (const Symbol& s : kSymbols)
            m.insert(s.name, s.file);
        return m;
    }();
    return map;
}

} // namespace

namespace Icons {

bool has(QStringView name)
{
    return table().contains(name);
}

QStringList names()
{
    // Read from kSymbols rather than the hash, so the names come in the order they are written
    // there.
    QStringList all;
    for (const Symbol& s : kSymbols)
        all.append(s.name.toString());
    return all;
}

QString resourcePath(QStringView name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return {};
    // "trash" gives ":/icons/trash.svg", while "chart.bar.xaxis" gives ":/icons/chart-bar.svg",
    // the same file as "chart.bar".
    return u":/icons/"_s + it->toString() + u".svg"_s;
}

QPixmap pixmap(QStringView name, qreal size, const QColor& color, qreal devicePixelRatio)
{
    const QString path = resourcePath(name);
    // Rounded up to whole device pixels: a size of 15 at a ratio of 1.25 is 18.75, so the picture
    // is 19 pixels wide.
    const int side = int(std::ceil(size * devicePixelRatio));
    if (path.isEmpty() || side <= 0)
        return {};
    // Built on the path, not the name, so two names for one file, such as "sparkles" and
    // "sparkle.magnifyingglass", share a picture. The colour goes in with its alpha, as
    // hexadecimal digits.
    const QString key = u"vorra-symbol|%1|%2|%3"_s.arg(path).arg(side).arg(color.rgba(), 0, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this fill, leftovers around the shape would be
    // tinted along with it.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted to a pixmap below.
        QPainter p(&image);
        QSvgRenderer svg(path);
        svg.render(&p, QRectF(0, 0, side, side));
        // Keep the drawn shape, in the one colour asked for.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // Each pixel ends with the colour's alpha multiplied by the shape's: with an opaque
        // colour, an edge pixel half covered by the SVG stays half transparent, which keeps the
        // edges smooth.
        p.fillRect(image.rect(), color);
    }
    cached = QPixmap::fromImage(image);
    // At a ratio of 2, a picture 32 pixels wide then counts as 16 logical pixels wide.
    cached.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

void paint(QPainter& painter, QStringView name, const QRectF& square, const QColor& color)
{
    const qreal side = std::min(square.width(), square.height());
    // A painter with no device yet is taken to have a ratio of 1.
    const QPixmap pm = pixmap(name, side, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (pm.isNull())
        return;
    // For a rectangle of 40 by 20 at (0, 0), the side is 20 and the centre (20, 10), so the
    // symbol's corner lies at (10, 0).
    const QPointF corner = square.center() - QPointF(side / 2, side / 2);
    // The target is in logical pixels and the source in the pixmap's own pixels, so the whole
    // picture is fitted to the square even when its side was rounded up.
    painter.drawPixmap(QRectF(corner, QSizeF(side, side)), pm, QRectF(pm.rect()));
}

namespace {

// A symbol drawn at the size asked for when it is first shown; the other modes (disabled, selected)
// are made from it by the style, as for any picture.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(color)
    {
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // At a scale of 1, logical and device pixels are the same, so the size passes through
        // unchanged.
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Icons::pixmap() takes logical pixels and multiplies by the scale again: 32 by 48 at a
        // scale of 2 becomes a side of 16, rendered 32 pixels wide. The shorter side counts, so
        // the symbol fits the size asked for.
        QPixmap drawn = Icons::pixmap(m_name, std::min(size.width(), size.height()) / scale, m_color, scale);
        // Widget styles exist only under a QApplication. Under any other application object, the
        // disabled and selected modes get the plain picture.
        if (drawn.isNull() || mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return drawn;
        QStyleOption option;
        // The style takes its colours for the changed modes from this palette, read at each call,
        // so a new application palette is used the next time.
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The rectangle is in logical pixels, but scaledPixmap() expects device pixels, hence the
        // multiplication.
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        if (!drawn.isNull())
            painter->drawPixmap(rect, drawn);
    }
    // QIcon calls this when a shared icon has to be detached, and it owns the engine returned.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_color); }
    QString key() const override { return u"vorra-symbol"_s; }
    QString iconName() override { return m_name; }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

QIcon icon(QStringView name, const QColor& color)
{
    // Checked before an engine is made, because an icon holding this engine would not count as
    // null even if it drew nothing.
    if (!has(name))
        return {};
    // The engine keeps its own copy of the name, since the view may not outlive this call. QIcon
    // takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name.toString(), color));
}

qreal sizeFor(qreal fontPixels)
{
    // Text of 13 pixels gives 16.25, so 16; text of 14 gives 17.5, which rounds up to 18.
    return std::round(fontPixels * 1.25);
}

} // namespace Icons
