#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Has a drag go as the person drives it, whatever they drag from: a box of one line or of several,
// a list. A drag belongs to one press: it starts while the button of that press is held, and once.
// Escape calls it off (nothing is dropped), as the release ends it. When it ends, either way, the
// press is over for what it was dragged from, which takes it as let go where it went down: a box of
// several lines would otherwise go on scrolling after a drag that left it quickly, and on its
// scrolling timer start the drag again, with the button held (the release then dropped what Escape
// had called off) or with no button at all, a drag no release ends, in which the window waits for
// ever. Until the next press, moving with the button still held drags and selects nothing. A drag
// that starts any other way is called off as it begins. Installed on the application while its
// parent lives.
class DragGuard : public QObject {
    Q_OBJECT
public:
    explicit DragGuard(QObject* parent);
    ~DragGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(QWidget* widget, const QMouseEvent* event);
    // Notes an object made in what the press went down on or in one of its containers, where a drag
    // of the press is made: it is known for a drag once whole, when the event loop next turns.
    void childAdded(QObject* parent, QObject* child);
    void meetDrags();
    // Once the event in whose handling a drag of the press was made has been handled, and the drag
    // with it, what the press went down on takes it as let go there.
    void handled(int press);

    struct Press {
        int serial = 0;
        QPointer<QWidget> widget; // what the press went down on
        QPoint at; // where, in its own place
        Qt::MouseButton button = Qt::NoButton;
        quint64 time = 0;
        bool held = true; // no release of the button seen since
        bool dragged = false;
        bool ended = false; // taken as let go after its drag
    };
    Press m_press;
    QList<QPointer<QObject>> m_made; // made since the loop last turned, perhaps drags
    QPointer<QObject> m_handled; // deleted once the event being handled now has been
};
