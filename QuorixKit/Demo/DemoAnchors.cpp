/*
 * Keeps the shared table of widget frames current by listening to the events of each tagged
 * widget. `demoAnchor` gives a widget one reporter as its direct child, so the reporter dies with
 * it, and takes a first reading at once. The recorder's moves to an anchor read the table that the
 * reporters write.
 */
#include "DemoAnchors.h"

#include <QEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reports its widget's frame after each change that can move it on the screen.
class AnchorReporter : public QObject {
public:
    AnchorReporter(QWidget* widget, QString id)
        : QObject(widget)
        , m_widget(widget)
        , m_id(std::move(id))
    {
        setObjectName(u"demoAnchorReporter"_s);
        widget->installEventFilter(this);
    }

    void setID(const QString& id) { m_id = id; }

    void report() const
    {
        // A hidden widget keeps the entry it last wrote.
        if (!m_widget->isVisible())
            return;
        DemoAnchors::shared().frames.insert(m_id, QRectF(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::LayoutRequest:
            report();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
    QString m_id;
};

} // namespace

DemoAnchors& DemoAnchors::shared()
{
    static DemoAnchors anchors;
    return anchors;
}

void demoAnchor(QWidget* widget, const QString& id)
{
    // The reporter has no Q_OBJECT, so it is found by object name and the cast rests on that name.
    auto* reporter = static_cast<AnchorReporter*>(
        widget->findChild<QObject*>(u"demoAnchorReporter"_s, Qt::FindDirectChildrenOnly));
    if (reporter)
        reporter->setID(id);
    else
        reporter = new AnchorReporter(widget, id);
    reporter->report();
}
