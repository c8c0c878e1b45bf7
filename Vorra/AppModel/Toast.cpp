#include "Toast.h"

#include <utility>

Toast::Toast(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

void Toast::show(const QString& text, const QString& symbol, Button action, Button secondAction)
{
    const auto title
        = [](const Button& button) { return button.title.isEmpty() ? std::nullopt : std::optional(button.title); };
    if (!title(action))
        secondAction = {};
    present({ QUuid::createUuid(), text, symbol, title(action), title(secondAction) }, std::move(action.onPress),
        std::move(secondAction.onPress));
}

void Toast::present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction)
{
    const int delay = message.action ? kHideAfterWithActionMs : kHideAfterMs;
    // What the buttons do is in place before anyone hears of the message.
    m_onAction = std::move(onAction);
    m_onSecondAction = std::move(onSecondAction);
    setCurrent(std::move(message));
    m_scheduler.cancel(m_hide);
    m_hide = m_scheduler.after(delay, [this] {
        m_hide = 0;
        setCurrent(std::nullopt);
    });
}

bool Toast::hidePending() const
{
    return m_hide != 0 && m_scheduler.isPending(m_hide);
}

bool Toast::offersUndo() const
{
    return m_current && m_current->action == QStringLiteral("Undo") && m_onAction;
}

void Toast::pressAction()
{
    press(std::exchange(m_onAction, nullptr));
}

void Toast::pressSecondAction()
{
    press(std::exchange(m_onSecondAction, nullptr));
}

void Toast::press(std::function<void()> callback)
{
    // Taken out first: the callback may show a toast of its own, which must stay.
    m_onAction = nullptr;
    m_onSecondAction = nullptr;
    m_scheduler.cancel(m_hide);
    m_hide = 0;
    setCurrent(std::nullopt);
    if (callback)
        callback();
}

void Toast::dismiss()
{
    m_scheduler.cancel(m_hide);
    m_hide = 0;
    setCurrent(std::nullopt);
}

void Toast::setCurrent(std::optional<Message> message)
{
    if (!message && !m_current)
        return;
    m_current = std::move(message);
    emit currentChanged();
}
