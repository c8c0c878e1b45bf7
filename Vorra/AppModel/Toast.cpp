#include "Toast.h"

Toast::Toast(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

void Toast::show(
    const QString& text, const QString& symbol, const std::optional<QString>& action, std::function<void()> onAction)
{
    Message message { QUuid::createUuid(), text, symbol, action };
    const int delay = action ? kHideAfterWithActionMs : kHideAfterMs;
    setCurrent(std::move(message));
    m_onAction = std::move(onAction);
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

void Toast::pressAction()
{
    // Taken out first: the callback may show a toast of its own, which must stay.
    auto callback = std::move(m_onAction);
    m_onAction = nullptr;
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
