/*
 * Lets Return and Enter click a button: the event filter that follow() attaches asks presses()
 * about each key press.
 */
#include "ButtonKeys.h"

#include "Press.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>

namespace {

class ReturnPresses : public QObject {
public:
    explicit ReturnPresses(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Leaves other keys, Space among them, to the button itself.
        if (!ButtonKeys::presses(key, m_button))
            return false;
        key->accept();
        // A key that byKey() refuses is still swallowed, so it reaches neither the button nor its
        // parents.
        if (Press::byKey(key, m_button))
            m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

bool ButtonKeys::presses(const QKeyEvent* event, const QWidget* button)
{
    return Press::isDefaultKey(event) && !qobject_cast<const QDialog*>(button->window());
}

void ButtonKeys::follow(QAbstractButton* button)
{
    // Owned by the button and deleted with it.
    new ReturnPresses(button);
}
