#include "PressCount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

// Sees every event of the program before its receiver does, and takes none. An event passed on to a
// parent is seen again, which only counts it more than once: what is asked is whether any came.
class PressCounter final : public QObject {
public:
    using QObject::QObject;

    quint64 presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::Wheel:
            ++presses;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

namespace PressCount {

quint64 soFar()
{
    static QPointer<PressCounter> counter;
    if (!counter) {
        counter = new PressCounter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(counter);
    }
    return counter->presses;
}

} // namespace PressCount
