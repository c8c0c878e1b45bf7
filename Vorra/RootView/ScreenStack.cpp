#include "ScreenStack.h"

#include "ViewFactory.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "Focus/RowFocus.h"
#include "Views/PaneFocus.h"
#include "Views/ScreenView.h"

#include <QStackedLayout>

using namespace Qt::Literals::StringLiterals;

ScreenStack::ScreenStack(AppModel& model, const ViewFactory& views, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_views(views)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(u"screens"_s);
    m_stack->setContentsMargins(0, 0, 0, 0);
    connect(&ScreenState::of(model), &ScreenState::screenChanged, this, &ScreenStack::showScreen);
    connect(&OpenBooks::of(model), &OpenBooks::waitingForBooksChanged, this, &ScreenStack::showScreen);
    showScreen();
}

QWidget* ScreenStack::current() const
{
    return m_stack->currentWidget();
}

void ScreenStack::showScreen()
{
    // While the books are read the screens give way to blank paper: the window is drawn first, and
    // the screen made once there are books for it to show.
    if (OpenBooks::of(m_model).waitingForBooks())
        return;
    const Screen screen = ScreenState::of(m_model).screen();
    QWidget* widget = m_screens.value(int(screen));
    if (!widget) {
        widget = m_views.screen(screen, m_model);
        widget->setObjectName(
            widget->objectName().isEmpty() ? u"screen."_s + Screens::rawValue(screen) : widget->objectName());
        m_screens.insert(int(screen), widget);
        m_stack->addWidget(widget);
    }
    QWidget* old = m_stack->currentWidget();
    QWidget* focus = window()->focusWidget();
    if (old == widget || !old || !focus || !old->isAncestorOf(focus)) {
        m_stack->setCurrentWidget(widget);
        return;
    }
    // The keyboard goes from the screen that had it straight to where it lands in the new one: the
    // new screen shows and catches up while the old one still shows, then takes the focus where it
    // puts it (the first field of a new record), and only then the old one hides.
    // Hidden with the focus inside, a screen would send it first to the next stop of the window (the
    // rail's first entry), and the screen to the first stop of its own, each said in passing.
    widget->show();
    widget->raise();
    if (auto* view = qobject_cast<ScreenView*>(widget))
        view->deferredRefresh()->flush();
    if (old->isAncestorOf(window()->focusWidget()))
        focusInto(widget);
    m_stack->setCurrentWidget(widget);
}

void ScreenStack::focusInto(QWidget* screen)
{
    const auto stops = [](const QWidget* target) {
        return target && target->isVisible() && target->isEnabled() && (target->focusPolicy() & Qt::TabFocus);
    };
    // Where the screen is about to put it (the first field of a new record), else where the keyboard
    // was in the screen last, else its first stop. In a list, that is the row it was on, never a
    // button in the row: a screen shown again is entered afresh, and Space or Return pressed at
    // once presses nothing there.
    QWidget* target = PaneFocus::pending();
    if (!target || !screen->isAncestorOf(target) || !stops(target))
        target = screen->focusWidget();
    for (QWidget* next = screen->nextInFocusChain(); !stops(target) && next != screen && screen->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (!next->focusProxy())
            target = next;
    }
    if (!stops(target))
        return;
    RowFocus::toRowOf(target);
    target->setFocus(Qt::OtherFocusReason);
}
