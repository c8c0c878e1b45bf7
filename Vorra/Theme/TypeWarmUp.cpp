/*
 * Fills Qt's font caches ahead of need by measuring and drawing a sample text in each font of a
 * list. warmUpType creates a TypeWarmer, which posts itself a low-priority event, warms one font
 * when it arrives and posts the next, until the list is empty and it deletes itself. The work
 * needs a running event loop in the warmer's thread.
 */
#include "TypeWarmUp.h"

#include "Typo.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace Theme {

namespace {

struct Face {
    qreal pixels;
    QFont::Weight weight;
    Design design;
};

// The faces and sizes the screens ask for besides the named ones of Typo (Theme::font).
const Face kFaces[] = {
    { 10, QFont::Normal, Design::sans },
    { 10, QFont::Medium, Design::sans },
    { 10.5, QFont::DemiBold, Design::sans },
    { 10.5, QFont::Bold, Design::sans },
    { 11, QFont::DemiBold, Design::sans },
    { 12, QFont::Normal, Design::sans },
    { 15, QFont::Medium, Design::sans },
    { 11, QFont::DemiBold, Design::serif },
    { 16, QFont::DemiBold, Design::serif },
    { 18, QFont::DemiBold, Design::serif },
    { 20, QFont::DemiBold, Design::serif },
    { 21, QFont::DemiBold, Design::serif },
    { 24, QFont::DemiBold, Design::serif },
    { 25, QFont::DemiBold, Design::serif },
    { 26, QFont::DemiBold, Design::serif },
    { 10, QFont::Normal, Design::mono },
    { 11, QFont::Normal, Design::mono },
    { 11, QFont::Medium, Design::mono },
    { 12, QFont::Normal, Design::mono },
    { 12, QFont::Medium, Design::mono },
    { 12, QFont::DemiBold, Design::mono },
    { 13, QFont::DemiBold, Design::mono },
};

QList<QFont> fonts()
{
    // The nine named fonts come first, then the 22 of kFaces, which makes 31 turns.
    QList<QFont> all { Typo::body(), Typo::amount(), Typo::bodyStrong(), Typo::small(), Typo::smallStrong(),
        Typo::kicker(), Typo::heading(), Typo::title(), Typo::display() };
    for (const Face& face : kFaces)
        all.append(font(face.pixels, face.weight, face.design));
    return all;
}

// What the screens write: letters, figures, amounts and their marks.
const QString kSample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ₹$€£,.:;-–—…%/()&@#’“”"_s;

void warm(const QFont& font)
{
    QFontMetricsF(font).horizontalAdvance(kSample);
    // The picture is thrown away and only the work of drawing counts, so a tiny one will do.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.drawText(QPointF(0, 4), kSample);
}

// Warms one font a turn, each turn posted behind everything else that waits (the paints among
// them), so input and paints come first.
class TypeWarmer : public QObject {
public:
    explicit TypeWarmer(QObject* parent)
        : QObject(parent)
        , m_left(fonts())
    {
        post();
    }

protected:
    bool event(QEvent* event) override
    {
        // The deletion asked for by deleteLater arrives here as an event too and must reach
        // QObject::event, or the finished warmer would not be destroyed.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (!m_left.isEmpty())
            warm(m_left.takeFirst());
        // The next event is posted only once this font is done, so no more than one of them waits
        // at a time.
        if (m_left.isEmpty())
            deleteLater();
        else
            post();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

    QList<QFont> m_left;
};

} // namespace

void warmUpType(QObject* context)
{
    // A context owns the warmer as its parent: deleting it early deletes the warmer, and Qt drops
    // the event still waiting. With a null context the warmer lives until its list is empty.
    new TypeWarmer(context);
}

} // namespace Theme
