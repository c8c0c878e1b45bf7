#include "PageFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

namespace {

// Hands each new layout of the page on to the area, which then fits the page to its view again.
class PageWatcher : public QObject {
public:
    explicit PageWatcher(QScrollArea* area)
        : QObject(area)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* page = m_area->widget();
        if (watched == page) {
            // A new layout of the page, or a page left wider than the view by a fit made while its
            // content was still wider: fit again, once the events of this turn are through.
            const bool relaid = event->type() == QEvent::LayoutRequest;
            const bool tooWide = event->type() == QEvent::Resize && page->width() > m_area->viewport()->width();
            if (relaid || tooWide)
                QCoreApplication::postEvent(m_area, new QEvent(QEvent::LayoutRequest));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
};

} // namespace

void fitPageToView(QScrollArea* area)
{
    if (QWidget* page = area->widget())
        page->installEventFilter(new PageWatcher(area));
}
