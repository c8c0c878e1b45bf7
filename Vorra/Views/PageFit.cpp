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
        // A new layout of the page, or a new size given to it by a fit made while its content was
        // still another: fit again, once the events of this turn are through. A fit that changes
        // nothing resizes nothing, so this ends. The kind of event is looked at first: the page
        // still has events (its children going) while the area it is in is being destroyed, when
        // the area is no scroll area any more and must not be asked for its page.
        const bool relaid = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize;
        if (relaid && watched == m_area->widget())
            QCoreApplication::postEvent(m_area, new QEvent(QEvent::LayoutRequest));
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
