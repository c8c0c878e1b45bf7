#include "RowPress.h"

#include "RowActions.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>

RowPress::RowPress(QAbstractItemView* view)
    : Press::Target(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    m_viewport->installEventFilter(this);
}

RowPress* RowPress::of(const QAbstractItemView* view)
{
    return view ? view->findChild<RowPress*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool RowPress::isDown(const QWidget* view, const QModelIndex& index, int button)
{
    const RowPress* press = of(qobject_cast<const QAbstractItemView*>(view));
    return press && press->m_pointer.isDown({ QPersistentModelIndex(index), button });
}

std::optional<RowPress::Spot> RowPress::spotAt(const QModelIndex& index, QPoint at) const
{
    if (!index.isValid())
        return std::nullopt;
    const QList<RowActions::Button> buttons = RowActions::of(m_view)->rowButtons(index, m_view->visualRect(index));
    for (int button = 0; button < buttons.size(); ++button) {
        if (buttons.at(button).rect.marginsAdded(buttons.at(button).reach).contains(at))
            return Spot { QPersistentModelIndex(index), button };
    }
    return std::nullopt;
}

QEvent::Type RowPress::clickEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool RowPress::actsAt(QPoint at) const
{
    const QPoint inViewport = m_view->viewport()->mapFrom(m_view, at);
    return spotAt(m_view->indexAt(inViewport), inViewport).has_value();
}

void RowPress::repaint(const QPersistentModelIndex& row) const
{
    if (row.isValid())
        m_view->viewport()->update(m_view->visualRect(row));
}

bool RowPress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return Press::Target::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool RowPress::mouse(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = m_view->indexAt(at);
    const std::optional<Spot> spot = spotAt(index, at);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_pointer.move(spot))
            repaint(m_held);
        return false;
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !m_pointer.isHeld())
            return m_pointer.isHeld();
        const std::optional<Spot> pressed = m_pointer.release(event, spot);
        repaint(std::exchange(m_held, {}));
        event->accept();
        // What the button does may change the list, or take it away: it comes last.
        if (pressed && pressed->row.isValid())
            RowActions::of(m_view)->pressButton(pressed->row, pressed->button);
        return true;
    }
    default:
        break;
    }
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return false;
    m_pointer.press(event, spot);
    m_held = spot ? spot->row : QPersistentModelIndex();
    repaint(m_held);
    QEvent clicked(clickEvent());
    QCoreApplication::sendEvent(m_view, &clicked);
    event->accept();
    RowActions* actions = RowActions::of(m_view);
    if (!spot && Press::begins(event) && actions->isRowPressable(index)) {
        if (m_view->focusPolicy() & Qt::ClickFocus)
            m_view->setFocus(Qt::MouseFocusReason);
        actions->pressRow(index);
    }
    return true;
}
