#include "RemovalKeys.h"

#include "AppModel/AppModel.h"
#include "Theme/ButtonKeys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

class KeyGuard : public QObject {
public:
    KeyGuard(QAbstractButton* button, AppModel& model, std::function<Question()> question)
        : QObject(button)
        , m_button(button)
        , m_model(&model)
        , m_question(std::move(question))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!presses(key))
            return QObject::eventFilter(watched, event);
        // The press asks; neither it nor its release reaches the button, which would remove at once.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            ask();
        return true;
    }

private:
    // Whether the key presses the button: Space any button; Return and Enter a button outside a
    // sheet, and a push button that takes them in one (the default, or one that stands in for it).
    bool presses(const QKeyEvent* key) const
    {
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Space || ButtonKeys::presses(key, m_button))
            return true;
        const auto* push = qobject_cast<const QPushButton*>(m_button.data());
        return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && push
            && (push->autoDefault() || push->isDefault());
    }

    void ask()
    {
        if (!m_button || !m_model || !m_button->isEnabled())
            return;
        Question question = m_question();
        question.risk = Question::Risk::loses;
        // The question runs an event loop of its own, in which this guard and its button may go.
        const QPointer<QAbstractButton> button = m_button;
        const bool yes = m_model->confirm && m_model->confirm(question);
        if (yes && button)
            button->click();
    }

    QPointer<QAbstractButton> m_button;
    QPointer<AppModel> m_model;
    std::function<Question()> m_question;
};

} // namespace

namespace RemovalKeys {

void askFirst(QAbstractButton* button, AppModel& model, std::function<Question()> question)
{
    new KeyGuard(button, model, std::move(question));
}

} // namespace RemovalKeys
