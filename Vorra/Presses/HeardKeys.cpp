#include "HeardKeys.h"

#include <QKeyEvent>

#include <algorithm>

void HeardKeys::heard(int key, bool repeat, quint64 at, bool passes)
{
    if (!m_clock.isValid())
        m_clock.start();
    m_lastAt = at;
    m_lastMs = m_clock.elapsed();
    // Presses whose copies never came (no screen reader listens) make way.
    m_waiting.removeIf([this](const Press& press) { return m_lastMs - press.heardMs > kWaitMs; });
    if (m_waiting.size() >= kWaiting)
        m_waiting.removeFirst();
    m_waiting.append({ key, repeat, passes, at, m_lastMs });
}

void HeardKeys::delivered(quint64 at)
{
    m_waiting.removeIf([at](const Press& press) { return press.at == at; });
}

void HeardKeys::takenAsShortcut()
{
    if (!m_waiting.isEmpty())
        m_waiting.removeLast();
}

bool HeardKeys::isCopy(const QKeyEvent* event) const
{
    return event->timestamp() == 0 && !event->spontaneous() && m_lastAt != 0;
}

std::optional<bool> HeardKeys::pressCopied(const QKeyEvent* event)
{
    const auto copies
        = [event](const Press& press) { return press.key == event->key() && press.repeat == event->isAutoRepeat(); };
    // The copy offered to the widgets after it was offered as a shortcut.
    if (event->type() == QEvent::KeyPress && m_asShortcut && copies(*m_asShortcut))
        return std::exchange(m_asShortcut, std::nullopt)->passes;
    const auto first = std::find_if(m_waiting.begin(), m_waiting.end(), copies);
    if (first == m_waiting.end())
        return std::nullopt;
    const Press press = *first;
    // Those before it were taken by the screen reader, whose copies never come.
    m_waiting.erase(m_waiting.begin(), first + 1);
    m_asShortcut.reset();
    if (event->type() == QEvent::ShortcutOverride)
        m_asShortcut = press;
    return press.passes;
}

quint64 HeardKeys::keyboardNow() const
{
    return m_lastAt + quint64(std::max<qint64>(1, m_clock.elapsed() - m_lastMs));
}
