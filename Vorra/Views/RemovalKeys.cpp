#include "RemovalKeys.h"

#include "AppModel/AppModel.h"
#include "Theme/ButtonKeys.h"
#include "Theme/Press.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// Asks through the model's hook, the question marked as one that loses something.
bool confirmed(AppModel* model, std::function<Question()>& question)
{
    Question asked = question();
    asked.risk = Question::Risk::loses;
    return model && model->confirm && model->confirm(asked);
}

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
        // The press asks; neither the key going down nor coming up reaches the button, which would
        // remove at once.
        if (Press::byKey(key, m_button))
            ask();
        return true;
    }

private:
    // Whether the key presses the button: any press key but Return and Enter, which press a button
    // outside a sheet, and a push button that takes them in one (the default, or one that stands in
    // for it).
    bool presses(const QKeyEvent* key) const
    {
        if (!Press::isPlainPressKey(key))
            return false;
        if (!Press::isDefaultKey(key) || ButtonKeys::presses(key, m_button))
            return true;
        const auto* push = qobject_cast<const QPushButton*>(m_button.data());
        return push && (push->autoDefault() || push->isDefault());
    }

    void ask()
    {
        if (!m_button || !m_model || !m_button->isEnabled())
            return;
        // The question runs an event loop of its own, in which this guard and its button may go.
        const QPointer<QAbstractButton> button = m_button;
        if (confirmed(m_model, m_question) && button)
            button->click();
    }

    QPointer<QAbstractButton> m_button;
    QPointer<AppModel> m_model;
    std::function<Question()> m_question;
};

class MenuKeyGuard : public QObject {
public:
    MenuKeyGuard(QAction* item, QMenu* menu, AppModel& model, std::function<Question()> question)
        : QObject(menu)
        , m_item(item)
        , m_menu(menu)
        , m_model(&model)
        , m_question(std::move(question))
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_menu || event->type() != QEvent::KeyPress || !m_item || !m_item->isEnabled()
            || m_menu->activeAction() != m_item)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!Press::isPlainPressKey(key))
            return QObject::eventFilter(watched, event);
        // The menu and those it opened from close first; the question runs an event loop of its own,
        // after which the item is acted on only if it is still there.
        const QPointer<QAction> item = m_item;
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        // In a menu every press key chooses as it goes down, as menus take them.
        if (!key->isAutoRepeat() && confirmed(m_model, m_question) && item)
            item->trigger();
        return true;
    }

private:
    QPointer<QAction> m_item;
    QMenu* m_menu;
    QPointer<AppModel> m_model;
    std::function<Question()> m_question;
};

} // namespace

namespace RemovalKeys {

void askFirst(QAbstractButton* button, AppModel& model, std::function<Question()> question)
{
    new KeyGuard(button, model, std::move(question));
}

void askFirst(QAction* item, QMenu* menu, AppModel& model, std::function<Question()> question)
{
    new MenuKeyGuard(item, menu, model, std::move(question));
}

} // namespace RemovalKeys
